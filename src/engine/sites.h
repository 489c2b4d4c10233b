#pragma once
// Site classification: from what the browser address reader returns (address,
// window title, focus) to one site name — a main domain, a host, or a work label
// for the creator and business corners of social sites. Also the predicates the
// per-second loop applies to a site. Pure functions; host names in lower case.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/applications.h"
#include "state/sites_distrayants.h"

namespace kavro {

// Main domains and other hosts of the services named by the tables.
namespace domaines {
inline constexpr std::string_view facebook = "facebook.com";
inline constexpr std::string_view instagram = "instagram.com";
inline constexpr std::string_view x = "x.com";
inline constexpr std::string_view twitter = "twitter.com";  // X's former domain
inline constexpr std::string_view tiktok = "tiktok.com";
inline constexpr std::string_view youtube = "youtube.com";
inline constexpr std::string_view threads = "threads.net";
inline constexpr std::string_view snapchat = "snapchat.com";
inline constexpr std::string_view reddit = "reddit.com";
inline constexpr std::string_view linkedin = "linkedin.com";
inline constexpr std::string_view pinterest = "pinterest.com";
inline constexpr std::string_view twitch = "twitch.tv";
inline constexpr std::string_view whatsapp = "whatsapp.com";
inline constexpr std::string_view netflix = "netflix.com";
inline constexpr std::string_view kick = "kick.com";
inline constexpr std::string_view prime_video = "primevideo.com";
inline constexpr std::string_view zoom = "zoom.us";
}  // namespace domaines

// The work labels: "<domain> · <kind>".
namespace etiquettes {
inline constexpr std::string_view instagram_dm = "instagram.com \u00B7 DM";
inline constexpr std::string_view facebook_ads = "facebook.com \u00B7 Ads";
inline constexpr std::string_view youtube_studio = "youtube.com \u00B7 Studio";
inline constexpr std::string_view x_dm = "x.com \u00B7 DM";
inline constexpr std::string_view x_compose = "x.com \u00B7 Compose";
inline constexpr std::string_view linkedin_sales = "linkedin.com \u00B7 Sales";
inline constexpr std::string_view tiktok_creator = "tiktok.com \u00B7 Creator";
}  // namespace etiquettes

// The default of the setting "distractingSites".
inline constexpr std::string_view SITES_DISTRAYANTS_PAR_DEFAUT = SITES_DISTRAYANTS_DEFAUT;

// Browser kind used by the site reader (its own list: it knows a few more browsers
// than the known-app table names).
FamilleNavigateur famille_navigateur(std::string_view chemin);

std::optional<std::string> analyser_adresse(std::string_view adresse);
std::string retirer_identifiants(std::string_view autorite);
std::string domaine_principal(std::string_view hote);
std::optional<std::string> hote_de_l_adresse(std::string_view adresse);
// The work label of an address whose main domain is `hote`, if any.
std::optional<std::string> sous_site_de_travail(std::string_view adresse, std::string_view hote);

// The site of one successful browser reading.
std::optional<std::string> classer_lecture(std::string_view titre, std::string_view adresse, bool focus);

bool est_distrayant(std::string_view site, const std::vector<std::string>& liste);
bool est_site_de_reunion(const std::optional<std::string>& hote);

// The items of a comma-separated text, taken one by one.
class Morceaux {
 public:
  explicit Morceaux(std::string_view texte) : reste_(texte) {}
  std::optional<std::string_view> suivant();

 private:
  std::string_view reste_;
  bool fini_ = false;
};
// The next default site the user's list no longer covers (main domains, once each).
std::optional<std::string> prochain_site_retire(Morceaux& morceaux, const std::vector<std::string>& liste,
                                                std::set<std::string>& donnes);

}  // namespace kavro
