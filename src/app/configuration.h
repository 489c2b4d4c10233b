#pragma once
// The constant description of the program the shell needs before any window
// exists: identity, the two windows created at start, web-view settings, the
// pages' content-security policy, the local-file scope and the link scheme.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/types.h"

namespace kavro {

struct Identite {
  std::string_view produit = "Kavro";
  std::string_view identifiant = "app.kavro.desktop";
  std::string_view description = "Kavro pour Windows";
  std::string_view executable = "kavro";
};
inline constexpr Identite identite{};

// One window created by the shell at start (sizes in logical pixels).
struct ConfigurationFenetre {
  std::string_view etiquette;
  std::string_view page;
  std::string_view titre;
  Taille taille;
  std::optional<Taille> taille_minimale;
  bool centree = false;
  bool visible = false;
  bool decorations = false;
  bool transparente = false;
  bool ombre = false;
  // The page's background before it has drawn; `fond_clair` instead on a light desktop.
  std::optional<Couleur> fond;
  std::optional<Couleur> fond_clair;
  bool redimensionnable = false;
  bool maximisable = false;
  bool minimisable = false;
  bool fermable = true;
  bool focus_a_la_creation = false;
  bool peut_prendre_focus = false;
  bool toujours_dessus = false;
  bool barre_des_taches = false;
  bool touches_zoom = false;
};

// "principale" then "barre".
std::span<const ConfigurationFenetre> fenetres_configurees();
const ConfigurationFenetre* fenetre_configuree(std::string_view etiquette);

// Browser arguments given to every web view. On WebKitGTK only the autoplay
// part has an equivalent (media playback without a user gesture).
inline constexpr std::string_view arguments_navigateur =
    "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection "
    "--autoplay-policy=no-user-gesture-required";
inline constexpr bool lecture_sans_geste = true;

// Scheme of the local music files given to pages by path.
inline constexpr std::string_view schema_fichiers = "kavro-fichier";
inline constexpr std::string_view origine_fichiers = "kavro-fichier://localhost";

// The pages' policy. The local-file scheme stands where music files are
// allowed; the bridge is a script-message handler, so it needs no origin.
inline constexpr std::string_view politique_securite =
    "default-src 'self'; style-src 'self' 'unsafe-inline'; font-src 'self'; "
    "img-src 'self' data: blob: https: kavro-fichier:; media-src 'self' blob: kavro-fichier:; "
    "connect-src 'self' kavro-fichier:";

// Local-file scope, relative to the data folder: "musique/*" covers the files
// directly inside, "musique-origine/**" every file at any depth.
struct MotifPortee {
  std::string_view dossier;
  bool toute_profondeur;
};
inline constexpr MotifPortee portee_fichiers[] = {{"musique", false}, {"musique-origine", true}};

// Link scheme of the deep links (kavro://…).
inline constexpr std::string_view schema_liens = "kavro";
Json configuration_liens();  // {"desktop": {"schemes": ["kavro"]}}

}  // namespace kavro
