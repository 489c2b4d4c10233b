/*
 * Turns a site label into an icon data URL, from a folder cache first and from the network after
 * that. The label is reduced to a host name, whose filtered form names the cache files. On a miss
 * the home page is fetched, its link tags are searched as plain text, and the resulting addresses
 * are tried in order until one answers with bytes that begin like an image. A hit is stored as a
 * .icone file; when every address fails, an empty .aucune file holds off new searches until it
 * expires.
 */
#include "windows/icones_sites.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>

#include "state/ecriture.h"
#include "state/texte.h"

namespace kavro {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view separateur_site = " \xC2\xB7 ";  // " · "

// Independent of the locale, and bytes from 0x80 up pass unchanged, so UTF-8 sequences stay
// intact.
char minuscule(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// ASCII letters only: every position stays valid in the unchanged text.
std::string minuscules_ascii(std::string_view texte) {
  std::string r(texte);
  for (auto& c : r) c = minuscule(c);
  return r;
}

bool lettre_chiffre(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The code point starting at `i` (U+FFFD for a broken sequence) and its length.
std::pair<char32_t, size_t> point_en(std::string_view t, size_t i) {
  // The caller guarantees i < t.size(). The returned length is at least 1, so a loop that advances
  // by it always ends.
  auto o = static_cast<unsigned char>(t[i]);
  if (o < 0x80) return {o, 1};
  size_t n = (o & 0xE0) == 0xC0 ? 2 : (o & 0xF0) == 0xE0 ? 3 : (o & 0xF8) == 0xF0 ? 4 : 1;
  if (n == 1 || i + n > t.size()) return {0xFFFD, 1};
  // The shift drops the length bits of the first byte. For C2 B7, n is 2, the mask is 0x1F, p
  // starts at 2, and the next byte makes it (2 << 6) | 0x37 = 0xB7.
  char32_t p = o & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    auto c = static_cast<unsigned char>(t[i + k]);
    if ((c & 0xC0) != 0x80) return {0xFFFD, 1};
    p = (p << 6) | (c & 0x3F);
  }
  return {p, n};
}

// The code point that ends just before `i`.
char32_t point_avant(std::string_view t, size_t i) {
  // Needs i ≥ 1. The search steps back over at most three continuation bytes.
  size_t debut = i - 1;
  while (debut > 0 && i - debut < 4 && (static_cast<unsigned char>(t[debut]) & 0xC0) == 0x80) --debut;
  auto [p, n] = point_en(t, debut);
  // The sequence found must end exactly at i; stray continuation bytes after a shorter character
  // give U+FFFD.
  return debut + n == i ? p : 0xFFFD;
}

// Unicode White_Space.
bool blanc(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

size_t sauter_blancs(std::string_view t, size_t i) {
  while (i < t.size()) {
    auto [p, n] = point_en(t, i);
    if (!blanc(p)) break;
    i += n;
  }
  return i;
}

std::string_view rogner_unicode(std::string_view t) {
  t.remove_prefix(std::min(sauter_blancs(t, 0), t.size()));
  while (!t.empty() && blanc(point_avant(t, t.size()))) {
    // The last code point is known to be a valid blank, so its continuation bytes lead back to its
    // first byte: a trailing C2 A0 is removed as a whole.
    size_t i = t.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) --i;
    t.remove_suffix(t.size() - i);
  }
  return t;
}

std::string remplacer_tout(std::string texte, std::string_view quoi, std::string_view par) {
  // The search resumes after the inserted text, so "&amp;amp;" becomes "&amp;" and is not reduced
  // again. An empty `quoi` would make the loop endless.
  for (size_t i = texte.find(quoi); i != std::string::npos; i = texte.find(quoi, i + par.size()))
    texte.replace(i, quoi.size(), par);
  return texte;
}

// An unsigned 32-bit decimal, with at most a leading "+".
std::optional<uint32_t> lire_taille(std::string_view texte) {
  if (texte.starts_with('+')) texte.remove_prefix(1);
  if (texte.empty()) return std::nullopt;
  uint32_t v = 0;
  auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), v);
  // The whole text must be digits: "32px" leaves a remainder and is refused, as is a number over
  // 32 bits.
  if (erreur != std::errc() || fin != texte.data() + texte.size()) return std::nullopt;
  return v;
}

// The first `n` characters of the body read as UTF-8, broken sequences replaced.
std::string debut_de_page(std::string_view corps, size_t n) {
  std::string texte = utf8_nettoye(corps);
  size_t i = 0;
  for (size_t compte = 0; i < texte.size() && compte < n; ++compte) i += point_en(texte, i).second;
  // i is a byte offset that lies between two characters, so the cut splits none of them.
  texte.resize(i);
  return texte;
}

// Ties the handle to a unique_ptr, so that each early return of resoudre frees it.
struct LibererUrl {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

std::optional<std::string> resoudre(std::string_view base, const std::string& relative) {
  std::unique_ptr<CURLU, LibererUrl> u(curl_url());
  if (!u || curl_url_set(u.get(), CURLUPART_URL, std::string(base).c_str(), 0) != CURLUE_OK) return std::nullopt;
  // Setting a URL on a handle that already holds one makes libcurl resolve it as relative: with
  // the base path /blog/, "icon.png" becomes /blog/icon.png on the same host. An absolute href
  // replaces the base.
  if (curl_url_set(u.get(), CURLUPART_URL, relative.c_str(), 0) != CURLUE_OK) return std::nullopt;
  char* texte = nullptr;
  if (curl_url_get(u.get(), CURLUPART_URL, &texte, 0) != CURLUE_OK || !texte) return std::nullopt;
  std::string r(texte);
  // libcurl allocated this text, so it must be released with curl_free, once copied.
  curl_free(texte);
  return r;
}

std::vector<std::string> hotes_a_essayer(const std::string& site) {
  std::vector<std::string> hotes{site};
  // A host with two dots or more gets a second try with its last two labels: "docs.github.com",
  // then "github.com".
  if (std::ranges::count(site, '.') >= 2) {
    auto dernier = site.rfind('.');
    // Two dots guarantee that dernier is at least 1 and that this search finds an earlier dot.
    auto avant = site.rfind('.', dernier - 1);
    hotes.push_back(site.substr(avant + 1));
  }
  return hotes;
}

// The marker still holds: written less than 7 days ago, and not in the future.
bool marqueur_valide(const fs::path& marqueur, const Horloge* horloge) {
  std::error_code e;
  // Only the modification time counts, as the marker is empty. The error code form does not throw:
  // a missing marker simply means that a search is due.
  auto ecrit = fs::last_write_time(marqueur, e);
  if (e) return false;
  auto systeme = std::chrono::file_clock::to_sys(ecrit);
  const double t = std::chrono::duration<double>(systeme.time_since_epoch()).count();
  const double maintenant =
      horloge ? horloge->maintenant()
              : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  return t <= maintenant && maintenant - t < duree_marqueur_aucune;
}

class AccesCurl : public AccesIcones {
 public:
  explicit AccesCurl(AiguillageHttp aiguillage) : client_(agent_utilisateur(), std::move(aiguillage)) {}
  Resultat<ReponseHttp> obtenir(const std::string& url, std::size_t plafond) override {
    return client_.envoyer(RequeteHttp{.methode = "GET",
                                       .url = url,
                                       .delai = std::chrono::duration_cast<std::chrono::milliseconds>(delai_icones),
                                       .plafond = plafond});
  }

 private:
  ClientHttp client_;
};

}  // namespace

FabriqueAccesIcones acces_icones_curl(AiguillageHttp aiguillage) {
  // The factory keeps its own copy of the routing and hands a copy to each client, so it can be
  // called once per host.
  return [aiguillage = std::move(aiguillage)] { return std::make_unique<AccesCurl>(aiguillage); };
}

std::optional<std::string> site_de_nom(std::string_view nom) {
  // What follows the first separator, such as a browser's name, is cut before trimming.
  if (auto i = nom.find(separateur_site); i != std::string_view::npos) nom = nom.substr(0, i);
  std::string site = minuscules_ascii(rogner_unicode(nom));
  if (site.size() > 3 && site.starts_with("www.")) site.erase(0, 4);
  // A program name such as "chrome.exe" also holds a dot and would otherwise pass for a host. A
  // label with an inner space is a title, not a host.
  if (site.find('.') == std::string::npos || site.find(' ') != std::string::npos || site.ends_with(".exe"))
    return std::nullopt;
  // Only the host is kept: "github.com/user" gives "github.com".
  site = site.substr(0, site.find('/'));
  if (!std::ranges::all_of(site, [](char c) { return lettre_chiffre(c) || c == '-' || c == '.'; }))
    return std::nullopt;
  return site;
}

std::string nom_de_fichier(std::string_view texte) {
  std::string cle;
  for (size_t i = 0; i < texte.size();) {
    auto [p, n] = point_en(texte, i);
    i += n;
    // Full lower-casing gives ASCII for two signs beyond ASCII: KELVIN SIGN and
    // the dotted capital I (whose combining dot is then dropped).
    if (p == 0x212A) p = 'k';
    if (p == 0x130) p = 'i';
    // Characters beyond ASCII are dropped, like spaces and slashes below, so the key holds no path
    // separator. Different texts can share a key: "Google Docs" and "googledocs" do.
    if (p >= 0x80) continue;
    char c = minuscule(static_cast<char>(p));
    if (lettre_chiffre(c) || c == '-' || c == '.') cle += c;
  }
  return cle;
}

std::optional<std::string_view> type_image(std::string_view o) {
  auto commence = [&](std::string_view debut) { return o.starts_with(debut); };
  if (o.size() > 3 && commence("\x89PNG")) return "image/png";
  // The explicit length is needed because the signature begins with a zero byte, which would end a
  // plain literal at once.
  if (o.size() > 3 && commence(std::string_view("\x00\x00\x01\x00", 4))) return "image/x-icon";
  if (o.size() < 2) return std::nullopt;
  if (commence("\xFF\xD8")) return "image/jpeg";
  if (o.size() < 4) return std::nullopt;
  if (commence("GIF8")) return "image/gif";
  // Bytes 4 to 7 of a RIFF file hold its size, so the format name is read at offset 8.
  if (o.size() > 12 && commence("RIFF") && o.substr(8, 4) == "WEBP") return "image/webp";
  return std::nullopt;
}

std::optional<std::string> url_de_donnees(std::string_view octets) {
  auto type = type_image(octets);
  if (!type) return std::nullopt;
  return "data:" + std::string(*type) + ";base64," + encoder_base64(octets);
}

std::optional<std::string> attribut(std::string_view balise, std::string_view nom) {
  if (nom.empty()) return std::nullopt;
  // The search runs on the lower-cased copy and the value is cut from the original, since both
  // share the same positions. `nom` must therefore be given in lower case.
  const std::string basse = minuscules_ascii(balise);
  for (size_t i = basse.find(nom); i != std::string::npos; i = basse.find(nom, i + 1)) {
    // A blank must come before the name, so that "data-href" is not taken for "href".
    if (i == 0 || !blanc(point_avant(balise, i))) continue;
    size_t j = sauter_blancs(balise, i + nom.size());
    // Without "=" after optional blanks this is a longer name or a bare attribute, and the search
    // goes on.
    if (j >= balise.size() || balise[j] != '=') continue;
    j = sauter_blancs(balise, j + 1);
    if (j >= balise.size()) return std::nullopt;
    if (balise[j] == '"' || balise[j] == '\'') {
      size_t fin = balise.find(balise[j], j + 1);
      if (fin == std::string_view::npos) return std::nullopt;
      return std::string(balise.substr(j + 1, fin - j - 1));
    }
    size_t fin = j;
    // An unquoted value runs up to the next blank or ">".
    while (fin < balise.size() && balise[fin] != '>') {
      auto [p, n] = point_en(balise, fin);
      if (blanc(p)) break;
      fin += n;
    }
    return std::string(balise.substr(j, fin - j));
  }
  return std::nullopt;
}

std::vector<CandidatIcone> candidats_icones(std::string_view page) {
  std::vector<CandidatIcone> candidats;
  const std::string basse = minuscules_ascii(page);
  for (size_t debut = basse.find("<link"); debut != std::string::npos; debut = basse.find("<link", debut)) {
    size_t fin = basse.find('>', debut);
    if (fin == std::string::npos) break;
    std::string_view balise = page.substr(debut, fin - debut);
    // Moves past the tag before any `continue`, because the loop's next search starts from this
    // position.
    debut = fin + 1;
    auto rel = attribut(balise, "rel");
    auto href = attribut(balise, "href");
    if (!rel || !href) continue;
    const std::string rel_bas = minuscules_ascii(*rel), href_bas = minuscules_ascii(*href);
    // "icon" matches "shortcut icon" and "apple-touch-icon" alike; "mask" rules out "mask-icon".
    if (rel_bas.find("icon") == std::string::npos || rel_bas.find("mask") != std::string::npos) continue;
    // Neither kind could succeed later: type_image does not know SVG, and only https addresses are
    // requested.
    if (href_bas.ends_with(".svg") || href_bas.starts_with("data:")) continue;
    std::optional<uint32_t> taille;
    if (auto tailles = attribut(balise, "sizes")) {
      std::string premier = minuscules_ascii(*tailles);
      // Only the first size counts: "180x180" gives 180, while "any" gives no number and falls to
      // the default below.
      premier = premier.substr(0, premier.find('x'));
      taille = lire_taille(rogner_unicode(premier));
    }
    if (!taille) taille = rel_bas.find("apple") != std::string::npos ? 180u : 32u;
    candidats.push_back({remplacer_tout(*href, "&amp;", "&"), *taille});
  }
  std::ranges::stable_sort(candidats, std::greater{}, &CandidatIcone::taille);
  return candidats;
}

std::vector<std::string> adresses_a_essayer(std::string_view page, std::string_view adresse_page,
                                            std::string_view hote) {
  std::vector<std::string> adresses;
  // An href that cannot be resolved is skipped. An empty page leaves just the two root files.
  for (const auto& c : candidats_icones(page))
    if (auto a = resoudre(adresse_page, c.adresse)) adresses.push_back(std::move(*a));
  const std::string racine = "https://" + std::string(hote) + "/";
  adresses.push_back(racine + "apple-touch-icon.png");
  adresses.push_back(racine + "favicon.ico");
  return adresses;
}

std::optional<std::string> icone_de_site(const ContexteIcones& contexte, std::string_view site) {
  const std::string cle = nom_de_fichier(site);
  if (cle.empty()) return std::nullopt;
  const fs::path fichier = contexte.dossier / (cle + ".icone");
  const fs::path marqueur = contexte.dossier / (cle + ".aucune");
  // A stored icon is looked up before the marker, so it wins when both exist.
  if (auto octets = lire_fichier_entier(fichier, taille_icone_max)) return url_de_donnees(*octets);
  if (marqueur_valide(marqueur, contexte.horloge)) return std::nullopt;
  // A failure to create the folder is ignored: the icon can still be fetched and returned, just
  // not kept.
  std::error_code ignore;
  fs::create_directories(contexte.dossier, ignore);

  for (const auto& hote : hotes_a_essayer(std::string(site))) {
    auto acces = contexte.acces();
    const std::string accueil = "https://" + hote + "/";
    std::string page, adresse_page = accueil;
    // The status is not checked, so link tags are read from an error page too. A failed request
    // leaves the page empty and the root files are still tried.
    if (auto r = acces->obtenir(accueil, plafond_page)) {
      page = debut_de_page(r->corps, caracteres_page_lus);
      // After a redirect, relative links must be resolved against the address that really served
      // the page.
      if (!r->adresse_finale.empty()) adresse_page = r->adresse_finale;
    }
    for (const auto& adresse : adresses_a_essayer(page, adresse_page, hote)) {
      if (!adresse.starts_with("https://")) continue;
      auto r = acces->obtenir(adresse, taille_icone_max);
      if (!r || r->statut < 200 || r->statut > 299 || r->tronque) continue;
      const auto& octets = r->corps;
      // The signature test turns away an HTML page sent with status 200 in place of an icon.
      if (octets.size() < taille_icone_min || octets.size() >= taille_icone_max || !type_image(octets)) continue;
      // Through a temporary file: a reader never sees half an icon, kept for ever.
      (void)ecrire_atomiquement(fichier, octets);
      return url_de_donnees(octets);
    }
  }
  (void)ecrire_atomiquement(marqueur, "");
  return std::nullopt;
}

Json icone_site(const ContexteIcones& contexte, std::string_view nom) {
  auto site = site_de_nom(nom);
  if (!site) return nullptr;
  auto adresse = icone_de_site(contexte, *site);
  if (!adresse) return nullptr;
  return Json{{"adresse", *adresse}, {"site", true}};
}

}  // namespace kavro
