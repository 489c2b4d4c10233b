#pragma once
// Site icons: the icon a browser would show for a website, found in the page's
// link tags or at the site's root, kept in the "icones" folder of the data
// folder, with a seven-day marker for sites that have none.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/horloge.h"
#include "platform/types.h"
#include "server/client_http.h"

namespace kavro {

inline constexpr std::chrono::seconds delai_icones{6};
inline constexpr std::size_t caracteres_page_lus = 300'000;
// A page is read up to its first 300,000 characters: at most 4 bytes each.
inline constexpr std::size_t plafond_page = 4 * caracteres_page_lus;
inline constexpr std::size_t taille_icone_min = 61;
inline constexpr std::size_t taille_icone_max = 1'500'000;  // refused from this size
inline constexpr double duree_marqueur_aucune = 604'800;  // 7 days

// The network as the icon search sees it: one GET that reads at most `plafond`
// body bytes. One object serves every request made for one host.
class AccesIcones {
 public:
  virtual ~AccesIcones() = default;
  virtual Resultat<ReponseHttp> obtenir(const std::string& url, std::size_t plafond) = 0;
};
using FabriqueAccesIcones = std::function<std::unique_ptr<AccesIcones>()>;

// A fresh libcurl client per host: 6 s per request, https only, no cookie and
// no session. The routing is for tests; the real program passes none.
FabriqueAccesIcones acces_icones_curl(AiguillageHttp aiguillage = {});

struct ContexteIcones {
  std::filesystem::path dossier;  // the "icones" folder
  FabriqueAccesIcones acces;
  const Horloge* horloge = nullptr;
};

// The site named by a site label ("www.github.com · Chrome" → "github.com"), or nothing.
std::optional<std::string> site_de_nom(std::string_view nom);
// The cache key: lower-cased, keeping ASCII letters, digits, "-" and ".".
std::string nom_de_fichier(std::string_view texte);
// The image type of the first bytes (PNG, ICO, JPEG, GIF, WebP), or nothing.
std::optional<std::string_view> type_image(std::string_view octets);
// "data:<type>;base64,<bytes>", or nothing when the type is not an image's.
std::optional<std::string> url_de_donnees(std::string_view octets);
// One attribute of an HTML start tag, with its case kept; nothing when absent.
std::optional<std::string> attribut(std::string_view balise, std::string_view nom);

struct CandidatIcone {
  std::string adresse;  // the href as written, "&amp;" turned into "&"
  uint32_t taille = 0;
  bool operator==(const CandidatIcone&) const = default;
};
// The icon links of a page, largest first (page order among equal sizes).
std::vector<CandidatIcone> candidats_icones(std::string_view page);
// Every address to try for `hote`: the page's icons resolved against the
// address the page came from, then the two usual files at the root.
std::vector<std::string> adresses_a_essayer(std::string_view page, std::string_view adresse_page,
                                            std::string_view hote);

// The site's icon as a data URL, from the cache or the network; nothing when it has none.
std::optional<std::string> icone_de_site(const ContexteIcones& contexte, std::string_view site);

// The reply to `icone_site`: {"adresse", "site": true} or null.
Json icone_site(const ContexteIcones& contexte, std::string_view nom);

}  // namespace kavro
