#pragma once
// The embedded pages: every file of the built pages, brotli-compressed inside
// the program, and the answer given to a web view's request for one of them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavro {

// The origin our pages are served under.
inline constexpr std::string_view origine_pages = "kavro-app://localhost";

struct EntreeActif {
  std::string_view chemin;          // "/index.html", always starts with "/"
  const unsigned char* compresse;   // one complete brotli stream
  std::size_t taille_compressee;
  std::size_t taille;               // once decompressed
};

// The hashes of a page's own inline scripts.
struct HachagesPage {
  std::string_view chemin;
  std::span<const std::string_view> en_ligne;
};

struct EnsembleActifs {
  std::span<const EntreeActif> entrees;            // sorted by path
  std::span<const std::string_view> hachages_scripts;  // "'sha256-…'", sorted
  std::span<const HachagesPage> hachages_pages;
};

// The set built into the program (generated from the built pages).
const EnsembleActifs& actifs_embarques();

struct ReponseActif {
  int statut = 200;
  std::string type;
  std::string corps;
  std::vector<std::pair<std::string, std::string>> entetes;
};

// The entry named exactly by `chemin` (case included), or nullptr.
const EntreeActif* trouver_actif(const EnsembleActifs& ensemble, std::string_view chemin);

// Decompressed bytes of an entry; nothing when its stream is damaged.
std::optional<std::string> decompresser_actif(const EntreeActif& entree);

// The address a window loads for one of our pages ("barre.html", "index.html?x=1") in the
// interface language: "lang" added to its query unless the page names one itself.
std::string adresse_de_page(std::string_view page, std::string_view langue);

// The key a request address resolves to before the fallbacks: the origin,
// query and fragment dropped, percent-decoded, parts joined with "/".
std::string cle_de_requete(std::string_view adresse);

// The entry a request address is answered with: the key, then key + ".html",
// then key + "/index.html", then "/index.html". nullptr when none exists.
const EntreeActif* resoudre_actif(const EnsembleActifs& ensemble, std::string_view adresse);

// The content type: from the extension, else recognised from the first bytes.
std::string type_de_contenu(std::string_view chemin, std::string_view debut);

// Request → response. A page (".html") carries its content-security policy:
// `politique` with script-src = 'self' + script hashes + the page's inline
// hashes, and fresh nonces for the nonce markers found in the page.
// A request outside our origin, or that matches nothing, is a 404.
ReponseActif servir_actif(const EnsembleActifs& ensemble, std::string_view adresse,
                          std::string_view politique);
ReponseActif servir_actif(std::string_view adresse);  // the embedded set, our policy

// Markers the page build writes in nonce attributes; replaced when served.
inline constexpr std::string_view marqueur_nonce_script = "__KAVRO_NONCE_SCRIPT__";
inline constexpr std::string_view marqueur_nonce_style = "__KAVRO_NONCE_STYLE__";

}  // namespace kavro
