#include "engine/sites.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kavro {
namespace {

using namespace std::string_view_literals;

const std::array SCHEMAS_INTERNES{"arc://"sv,     "chrome://"sv, "chrome-extension://"sv, "about:"sv,
                                  "edge://"sv,    "brave://"sv,  "vivaldi://"sv,          "opera://"sv,
                                  "safari-resource:"sv, "file://"sv, "devtools://"sv};

const std::array<std::pair<std::string_view, std::string_view>, 20> ALIAS_DE_DOMAINES{{
    {"fb.com", domaines::facebook},
    {"fb.me", domaines::facebook},
    {domaines::facebook, domaines::facebook},
    {domaines::instagram, domaines::instagram},
    {"instagr.am", domaines::instagram},
    {domaines::twitter, domaines::x},
    {"t.co", domaines::x},
    {domaines::x, domaines::x},
    {domaines::tiktok, domaines::tiktok},
    {domaines::youtube, domaines::youtube},
    {"youtu.be", domaines::youtube},
    {"youtube-nocookie.com", domaines::youtube},
    {domaines::threads, domaines::threads},
    {"threads.com", domaines::threads},
    {domaines::snapchat, domaines::snapchat},
    {domaines::reddit, domaines::reddit},
    {domaines::linkedin, domaines::linkedin},
    {domaines::pinterest, domaines::pinterest},
    {domaines::twitch, domaines::twitch},
    {domaines::whatsapp, domaines::whatsapp},
}};

const std::array SOUS_SITES_DE_TRAVAIL{etiquettes::instagram_dm, etiquettes::facebook_ads,
                                       etiquettes::youtube_studio, etiquettes::x_dm,
                                       etiquettes::x_compose,    etiquettes::linkedin_sales,
                                       etiquettes::tiktok_creator};

const std::array SUFFIXES_DE_TITRE{
    " - Google Chrome"sv, " - Chromium"sv, " - Brave"sv, " - Vivaldi"sv, " - Opera"sv, " - Comet"sv,
    " - Arc"sv, " - DuckDuckGo"sv,
    " \u2013 Microsoft\u200B Edge"sv, " - Microsoft\u200B Edge"sv, " \u2013 Microsoft Edge"sv,
    " - Microsoft Edge"sv};

const std::array<std::pair<std::string_view, std::string_view>, 15> MOTS_DE_TITRE{{
    {"youtube studio", etiquettes::youtube_studio},
    {"gestionnaire de publicités", etiquettes::facebook_ads},
    {"ads manager", etiquettes::facebook_ads},
    {"meta business", etiquettes::facebook_ads},
    {"instagram", domaines::instagram},
    {"tiktok", domaines::tiktok},
    {"youtube", domaines::youtube},
    {"facebook", domaines::facebook},
    {"messenger", domaines::facebook},
    {"threads", domaines::threads},
    {"snapchat", domaines::snapchat},
    {"reddit", domaines::reddit},
    {"linkedin", domaines::linkedin},
    {"twitter", domaines::x},
    {"whatsapp", domaines::whatsapp},
}};

const std::array HOTES_DE_REUNION{"meet.google.com"sv, domaines::zoom, "teams.microsoft.com"sv,
                                  "teams.live.com"sv, "app.slack.com"sv};

bool finit_par(std::string_view t, std::string_view fin) {
  return t.size() >= fin.size() && t.substr(t.size() - fin.size()) == fin;
}

// x equals y, or is a sub-domain of y.
bool sous_domaine(std::string_view x, std::string_view y) {
  return x == y || (x.size() > y.size() && finit_par(x, y) && x[x.size() - y.size() - 1] == '.');
}

bool lettre_ascii(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool chiffre_ascii(char c) { return c >= '0' && c <= '9'; }

// Path of an address, lower case, without its trailing "/" (one character kept).
std::string chemin_de_l_adresse(std::string_view a) {
  auto i = a.find("://");
  if (i == std::string_view::npos) return {};
  auto reste = a.substr(i + 3);
  auto j = reste.find_first_of("/?#");
  if (j == std::string_view::npos || reste[j] != '/') return {};
  auto p = reste.substr(j);
  p = p.substr(0, p.find_first_of("?#"));
  while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
  return minuscules(p);
}

bool chemin_commence(std::string_view p, std::string_view x) {
  return p == x || (p.size() > x.size() && p.starts_with(x) && p[x.size()] == '/');
}

}  // namespace

FamilleNavigateur famille_navigateur(std::string_view chemin) {
  auto ligne = ligne_d_app(fichier_normalise(chemin));
  return ligne ? ligne->famille_site : FamilleNavigateur::aucune;
}

std::optional<std::string> analyser_adresse(std::string_view a) {
  auto i = a.find("://");
  if (i == std::string_view::npos || i == 0) return std::nullopt;
  auto schema = a.substr(0, i);
  if (!lettre_ascii(schema[0])) return std::nullopt;
  for (char c : schema)
    if (!lettre_ascii(c) && !chiffre_ascii(c) && c != '+' && c != '.' && c != '-') return std::nullopt;
  auto reste = a.substr(i + 3);
  auto autorite = reste.substr(0, reste.find_first_of("/?#\t\n\v\f\r "));
  if (autorite.empty()) return std::nullopt;
  return std::string(autorite);
}

std::string retirer_identifiants(std::string_view x) {
  if (auto i = x.rfind('@'); i != std::string_view::npos) x = x.substr(i + 1);
  return std::string(x.substr(0, x.find(':')));
}

std::string domaine_principal(std::string_view hote) {
  auto x = minuscules(hote);
  std::string_view v = x;
  while (!v.empty() && v.front() == '.') v.remove_prefix(1);
  while (!v.empty() && v.back() == '.') v.remove_suffix(1);
  for (const auto& [alias, principal] : ALIAS_DE_DOMAINES)
    if (sous_domaine(v, alias)) return std::string(principal);
  return std::string(v);
}

std::optional<std::string> hote_de_l_adresse(std::string_view adresse) {
  auto a = rogner(adresse);
  if (a.empty()) return std::nullopt;
  auto bas = minuscules(a);
  for (auto s : SCHEMAS_INTERNES)
    if (bas.starts_with(s)) return std::nullopt;
  auto autorite = analyser_adresse(a);
  if (!autorite) return std::nullopt;
  auto hote = retirer_identifiants(minuscules(*autorite));
  std::string_view h = hote;
  for (auto prefixe : {"www."sv, "m."sv, "mobile."sv})
    if (h.starts_with(prefixe)) h.remove_prefix(prefixe.size());
  if (h.empty()) return std::nullopt;
  return domaine_principal(h);
}

std::optional<std::string> sous_site_de_travail(std::string_view a, std::string_view h) {
  auto autorite_brute = analyser_adresse(rogner(a));
  auto A = autorite_brute ? retirer_identifiants(minuscules(*autorite_brute)) : std::string();
  auto P = chemin_de_l_adresse(rogner(a));
  auto etiquette = [](std::string_view e) { return std::optional<std::string>(std::string(e)); };
  if (h == domaines::x) {
    if (chemin_commence(P, "/messages") || chemin_commence(P, "/i/chat")) return etiquette(etiquettes::x_dm);
    if (chemin_commence(P, "/compose")) return etiquette(etiquettes::x_compose);
  } else if (h == domaines::tiktok) {
    if (chemin_commence(P, "/tiktokstudio") || chemin_commence(P, "/creator-center") ||
        sous_domaine(A, "creatormarketplace.tiktok.com"))
      return etiquette(etiquettes::tiktok_creator);
  } else if (h == domaines::youtube) {
    if (sous_domaine(A, "studio.youtube.com")) return etiquette(etiquettes::youtube_studio);
  } else if (h == domaines::facebook) {
    if (sous_domaine(A, "adsmanager.facebook.com") || sous_domaine(A, "business.facebook.com") ||
        chemin_commence(P, "/adsmanager") || chemin_commence(P, "/business"))
      return etiquette(etiquettes::facebook_ads);
  } else if (h == domaines::linkedin) {
    if (chemin_commence(P, "/sales")) return etiquette(etiquettes::linkedin_sales);
  } else if (h == domaines::instagram) {
    if (chemin_commence(P, "/direct")) return etiquette(etiquettes::instagram_dm);
  }
  return std::nullopt;
}

std::optional<std::string> classer_lecture(std::string_view titre, std::string_view adresse, bool focus) {
  std::string a;
  if (!focus) {
    auto brut = rogner(adresse);
    if (brut.empty() || brut.find("://") != std::string_view::npos || minuscules(brut).starts_with("about:"))
      a = brut;
    else if (!contient_blanc(brut))
      a = "https://" + std::string(brut);
  }
  auto t = rogner(titre);
  for (auto suffixe : SUFFIXES_DE_TITRE)
    if (finit_par(t, suffixe)) {
      t.remove_suffix(suffixe.size());
      break;
    }
  t = rogner(t);

  auto h = hote_de_l_adresse(a);
  if (h) {
    if (auto etiquette = sous_site_de_travail(a, *h)) return etiquette;
    return h;
  }
  if (!a.empty()) return std::nullopt;
  auto bas = minuscules(t);
  for (const auto& [mot, site] : MOTS_DE_TITRE)
    if (bas.find(mot) != std::string::npos) return std::string(site);
  if (bas == "x" || finit_par(bas, " / x") || finit_par(bas, " \u2014 x") || finit_par(bas, " - x"))
    return std::string(domaines::x);
  return std::nullopt;
}

bool est_distrayant(std::string_view site, const std::vector<std::string>& liste) {
  if (std::find(SOUS_SITES_DE_TRAVAIL.begin(), SOUS_SITES_DE_TRAVAIL.end(), site) != SOUS_SITES_DE_TRAVAIL.end())
    return false;
  auto hote = hote_de_l_adresse(site);
  auto m = domaine_principal(hote ? std::string_view(*hote) : site);
  for (const auto& entree : liste) {
    auto d = minuscules(rogner(entree));
    auto u = d.find("://") != std::string::npos ? d : "https://" + d;
    auto k = hote_de_l_adresse(u).value_or(d);
    if (k.empty()) continue;
    auto k2 = domaine_principal(k);
    if (m == k || m == k2 || finit_par(m, "." + k) || finit_par(m, "." + k2)) return true;
  }
  return false;
}

bool est_site_de_reunion(const std::optional<std::string>& hote) {
  if (!hote) return false;
  auto h = minuscules(*hote);
  return std::any_of(HOTES_DE_REUNION.begin(), HOTES_DE_REUNION.end(),
                     [&](auto r) { return sous_domaine(h, r); });
}

std::optional<std::string_view> Morceaux::suivant() {
  if (fini_) return std::nullopt;
  auto i = reste_.find(',');
  auto morceau = reste_.substr(0, i);
  if (i == std::string_view::npos)
    fini_ = true;
  else
    reste_.remove_prefix(i + 1);
  return morceau;
}

std::optional<std::string> prochain_site_retire(Morceaux& morceaux, const std::vector<std::string>& liste,
                                                std::set<std::string>& donnes) {
  while (auto brut = morceaux.suivant()) {
    auto morceau = rogner(*brut);
    if (morceau.empty() || est_distrayant(morceau, liste)) continue;
    auto m = domaine_principal(morceau);
    if (!donnes.insert(m).second) continue;
    return m;
  }
  return std::nullopt;
}

}  // namespace kavro
