/*
 * Supplies the constant descriptions of the start windows, a lookup by label and the link-scheme
 * settings as JSON.
 */
#include "app/configuration.h"

namespace kavro {
namespace {

// Fields not named keep the struct's defaults: both windows start hidden and undecorated, and
// `barre` takes no focus and has no taskbar entry.
constexpr ConfigurationFenetre fenetres[] = {
    {
        .etiquette = "principale",
        .page = "index.html",
        .titre = "Kavro",
        .taille = {1200, 760},
        .taille_minimale = Taille{1100, 700},
        .centree = true,
        .ombre = true,
        .fond = Couleur{15, 13, 11, 255},
        .fond_clair = Couleur{247, 244, 239, 255},
        .redimensionnable = true,
        .maximisable = true,
        .minimisable = true,
        .focus_a_la_creation = true,
        .peut_prendre_focus = true,
        .barre_des_taches = true,
    },
    {
        .etiquette = "barre",
        .page = "barre.html",
        .titre = "Kavro",
        .taille = {240, 48},
        .transparente = true,
        .toujours_dessus = true,
    },
};

}  // namespace

std::span<const ConfigurationFenetre> fenetres_configurees() { return fenetres; }

// Null for a label not configured here, such as `menu`.
const ConfigurationFenetre* fenetre_configuree(std::string_view etiquette) {
  for (const auto& f : fenetres)
    if (f.etiquette == etiquette) return &f;
  return nullptr;
}

// Json::array keeps `schemes` a list even with its single entry.
Json configuration_liens() {
  return Json{{"desktop", Json{{"schemes", Json::array({std::string(schema_liens)})}}}};
}

}  // namespace kavro
