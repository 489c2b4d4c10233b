#pragma once
// Application icons: the icon of a program seen in front, kept as an .ico file
// in the icon folder, or the site icon of the web version of a known web app.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/repartiteur.h"
#include "engine/capteurs.h"
#include "platform/icones_apps.h"
#include "windows/icones_sites.h"

namespace kavro {

struct ContexteIconesApps {
  ContexteIcones sites;  // the icon folder and the network, shared with the site icons
  // The app seen in front under that display name, if any.
  std::function<std::optional<AppVue>(const std::string& nom)> app_vue;
  std::shared_ptr<IconesApps> icones;  // null: no program icon can be read
};

// The main domain of the web version of a known web app ("Gmail" → "mail.google.com").
std::optional<std::string_view> domaine_d_app(std::string_view nom);

// The name of the app's icon file: "app-" + its cache key + ".ico". A name whose
// key holds no ASCII letter or digit is keyed by a hash of the name instead, so
// that such names do not share one file.
std::string fichier_icone_app(std::string_view nom);

// An ICO file with one 32-bit image; `pixels` in blue, green, red, alpha order,
// bottom row first.
std::string icone_d_app(uint32_t largeur, uint32_t hauteur, std::span<const uint8_t> pixels);

// The reply to `icone_app`: {"adresse", "site"} or null.
Json icone_app(const ContexteIconesApps& contexte, const std::string& nom);

// Registers `icone_site` and `icone_app`; neither ever fails.
void enregistrer_commandes_icones(Repartiteur& repartiteur, ContexteIconesApps contexte);

}  // namespace kavro
