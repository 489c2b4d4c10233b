/*
 * Checks how app addresses are turned into compressed entries and served with a status, a content
 * type and, for pages, a security policy. Most tests use a small set compressed at run time, so
 * paths, bodies and script hashes are known exactly; the last two examine the set built into the
 * program. An address is resolved to an entry, the entry is decompressed, and the policy for that
 * page is completed with script hashes and, where the page needs it, a nonce. Entries hold raw
 * pointers, so the bytes behind them must outlive each use.
 */
#include "app/actifs.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "app/configuration.h"

namespace kavro {
namespace {

using namespace std::string_literals;

std::string compresser(const std::string& texte) {
  std::string sortie(BrotliEncoderMaxCompressedSize(texte.size()) + 16, '\0');
  // Holds the capacity on the way in and the compressed length on the way out, which is why the
  // string is cut to it afterwards.
  std::size_t taille = sortie.size();
  // An ASSERT macro cannot be used here because it returns without a value, and this function
  // returns a string.
  EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, texte.size(),
                                    reinterpret_cast<const uint8_t*>(texte.data()), &taille,
                                    reinterpret_cast<uint8_t*>(sortie.data())));
  sortie.resize(taille);
  return sortie;
}

std::string sha256_base64(std::string_view octets) {
  unsigned char empreinte[32];
  unsigned int longueur = 0;
  EVP_Digest(octets.data(), octets.size(), empreinte, &longueur, EVP_sha256(), nullptr);
  // 32 bytes encode to 44 characters plus a terminating zero, so 64 is enough.
  unsigned char texte[64] = {};
  EVP_EncodeBlock(texte, empreinte, 32);
  // The single quotes are part of a hash source in a Content-Security-Policy, so the result can be
  // compared with the policy as it stands.
  return "'sha256-"s + reinterpret_cast<char*>(texte) + "'";
}

// The s suffix keeps the zero bytes; built from a plain literal, the string would end at the first
// one and be empty.
const std::string police = "\x00\x01\x00\x00\x00police"s;
// The literal is split because a hex escape takes in every hex digit that follows: without the
// break, the f of ftyp would become part of \x20.
const std::string son = "\x00\x00\x00\x20" "ftypM4A \x00\x00\x02\x00"s;

// A small set of built pages, compressed like the real one.
class EnsembleFactice {
 public:
  explicit EnsembleFactice(std::map<std::string, std::string> fichiers,
                           std::vector<std::string> en_ligne_index = {})
      : fichiers_(std::move(fichiers)), en_ligne_index_(std::move(en_ligne_index)) {
    // All the compressed strings must exist before an address is taken from them. Growing the
    // vector moves its strings, which can change where their bytes lie and leave the entries
    // pointing at nothing valid.
    for (auto& [chemin, contenu] : fichiers_) compresses_.push_back(compresser(contenu));
    std::size_t i = 0;
    // The map iterates in the same order as in the loop above, so index i matches each file with
    // its compressed form. It also leaves the entries sorted by path, as in the embedded set.
    for (auto& [chemin, contenu] : fichiers_) {
      entrees_.push_back({chemin, reinterpret_cast<const unsigned char*>(compresses_[i].data()),
                          compresses_[i].size(), contenu.size()});
      if (chemin.ends_with(".js")) hachages_.push_back(sha256_base64(contenu));
      ++i;
    }
    // Sorted before the views are taken, because sorting moves the strings the views would refer
    // to. The embedded list is sorted in the same way.
    std::sort(hachages_.begin(), hachages_.end());
    for (auto& h : hachages_) vues_.push_back(h);
    for (auto& h : en_ligne_index_) vues_en_ligne_.push_back(h);
    pages_.push_back({"/index.html", vues_en_ligne_});
  }
  // The entries point into this object's strings, so the result can be used only while the object
  // lives.
  EnsembleActifs ensemble() const { return {entrees_, vues_, pages_}; }
  const std::vector<std::string>& hachages() const { return hachages_; }

 private:
  std::map<std::string, std::string> fichiers_;
  std::vector<std::string> en_ligne_index_;
  std::vector<std::string> compresses_;
  std::vector<EntreeActif> entrees_;
  std::vector<std::string> hachages_;
  std::vector<std::string_view> vues_, vues_en_ligne_;
  std::vector<HachagesPage> pages_;
};

const EnsembleFactice& pages_factices() {
  // Built once and kept until the program ends, so entries and references handed to different
  // tests stay valid.
  static const EnsembleFactice ensemble(
      {
          {"/index.html", "<html>principale</html>"},
          {"/barre.html", "<html>barre</html>"},
          {"/dossier/index.html", "<html>dossier</html>"},
          {"/identite/identite.html",
           "<style nonce=\"__KAVRO_NONCE_STYLE__\">a{}</style><p>identite</p>"},
          {"/assets/principale-AbCd1234.js", "console.log('principale')"},
          {"/assets/api-Zz99Yy88.js", "export const x = 1"},
          {"/assets/principale-Y3hVPGf-.css", "body{}"},
          {"/assets/BarlowCondensed-800-BdFBoAAT.ttf", police},
          {"/Fonts/BarlowCondensed-800.ttf", police},
          {"/assets/level-up-BWQIUgXp.m4a", son},
          {"/assets/kavro-intro-IFifyQUu.mp4", "\x00\x00\x00\x18" "ftypisom"s},
      },
      {"'sha256-enligne'"});
  return ensemble;
}

struct CasResolution {
  std::string adresse;
  std::string chemin_attendu;  // the entry whose body is served
};

// GoogleTest finds this by its name and prints the address for a failing case, instead of the
// bytes of the structure.
void PrintTo(const CasResolution& cas, std::ostream* os) { *os << '"' << cas.adresse << '"'; }

class Resolution : public ::testing::TestWithParam<CasResolution> {};

TEST_P(Resolution, ServesTheExpectedEntry) {
  const auto& cas = GetParam();
  auto ensemble = pages_factices().ensemble();
  const EntreeActif* entree = resoudre_actif(ensemble, cas.adresse);
  // Stops here on a null pointer, since the next line dereferences it.
  ASSERT_NE(entree, nullptr);
  EXPECT_EQ(entree->chemin, cas.chemin_attendu);

  auto reponse = servir_actif(ensemble, cas.adresse, politique_securite);
  EXPECT_EQ(reponse.statut, 200);
  // A failed decompression becomes "?", which then shows up as a difference in the body.
  auto stocke = decompresser_actif(*entree).value_or("?");
  // A page with the nonce marker is rewritten on each load, so its body cannot equal the stored
  // text; a test below covers that case.
  if (stocke.find(marqueur_nonce_style) == std::string::npos) {
    EXPECT_EQ(reponse.corps, stocke);
  }
}

// The query and fragment are cut off, %2F and backslashes become slashes, and repeated slashes are
// merged. A path that is not found as it stands may still match with ".html" or "/index.html"
// added, as /barre and /dossier do. Otherwise the main page answers with status 200, even for a
// missing script.
INSTANTIATE_TEST_SUITE_P(
    Adresses, Resolution,
    ::testing::Values(
        CasResolution{"", "/index.html"},
        CasResolution{"/", "/index.html"},
        CasResolution{"kavro-app://localhost", "/index.html"},
        CasResolution{"kavro-app://localhost/", "/index.html"},
        CasResolution{"kavro-app://localhost/barre.html?x=1#haut", "/barre.html"},
        CasResolution{"kavro-app://localhost/barre", "/barre.html"},
        CasResolution{"kavro-app://localhost/dossier", "/dossier/index.html"},
        CasResolution{"kavro-app://localhost/identite/identite.html?ecran=clan&hote=1",
                      "/identite/identite.html"},
        CasResolution{"kavro-app://localhost/identite%2Fidentite.html", "/identite/identite.html"},
        CasResolution{"kavro-app://localhost/assets\\principale-AbCd1234.js",
                      "/assets/principale-AbCd1234.js"},
        CasResolution{"kavro-app://localhost//assets//api-Zz99Yy88.js", "/assets/api-Zz99Yy88.js"},
        // A screen name, a path of another case, an unknown file: the main page.
        CasResolution{"kavro-app://localhost/equipe", "/index.html"},
        CasResolution{"kavro-app://localhost/Barre.html", "/index.html"},
        CasResolution{"kavro-app://localhost/assets/absent-00000000.js", "/index.html"}));

// A window's page starts in the core's language; a page that names its own language keeps it.
TEST(Actifs, APageAddressCarriesTheLanguageUnlessItNamesOne) {
  // The parameter goes before the fragment and reuses an existing question mark. The name must
  // match in full: "langue" does not count as a language, while a bare "lang" with no value does.
  const std::pair<std::string_view, std::string_view> cas[] = {
      {"index.html", "kavro-app://localhost/index.html?lang=fr"},
      {"barre.html?", "kavro-app://localhost/barre.html?lang=fr"},
      {"rouge.html?demo=1", "kavro-app://localhost/rouge.html?demo=1&lang=fr"},
      {"menu.html#haut", "kavro-app://localhost/menu.html?lang=fr#haut"},
      {"index.html?lang=en", "kavro-app://localhost/index.html?lang=en"},
      {"index.html?x=1&lang=en#a", "kavro-app://localhost/index.html?x=1&lang=en#a"},
      {"index.html?langue=en", "kavro-app://localhost/index.html?langue=en&lang=fr"},
      {"index.html?lang", "kavro-app://localhost/index.html?lang"},
  };
  for (const auto& [page, attendue] : cas) EXPECT_EQ(adresse_de_page(page, "fr"), attendue) << page;
}

TEST(Actifs, BothFontPathsGiveTheSameBytes) {
  auto ensemble = pages_factices().ensemble();
  auto a = servir_actif(ensemble, "kavro-app://localhost/Fonts/BarlowCondensed-800.ttf", "");
  auto b = servir_actif(ensemble, "kavro-app://localhost/assets/BarlowCondensed-800-BdFBoAAT.ttf", "");
  EXPECT_EQ(a.corps, police);
  EXPECT_EQ(a.corps, b.corps);
  // The type is found from the first bytes, since .ttf is not decided by its extension.
  EXPECT_EQ(a.type, "application/font-sfnt");
  EXPECT_TRUE(a.entetes.empty()) << "only pages carry a policy";
}

struct CasType {
  std::string chemin;
  std::string debut;
  std::string attendu;
};

TEST(Actifs, ContentTypeFromExtensionThenFromTheFirstBytes) {
  // A dot in a folder name, as in /dossier.v2/page, is not an extension. Text that is not
  // recognised and empty content both give text/html, even for .m4a. The woff2 sample has no s
  // suffix, so it ends at its zero byte, and the four letters wOF2 must suffice.
  const CasType cas[] = {
      {"/a.css", "", "text/css"},          {"/a.less", "", "text/css"},
      {"/a.sass", "", "text/css"},         {"/a.styl", "", "text/css"},
      {"/a.csv", "", "text/csv"},          {"/a.ico", "", "image/vnd.microsoft.icon"},
      {"/a.js", "", "text/javascript"},    {"/a.mjs", "", "text/javascript"},
      {"/a.json", "", "application/json"}, {"/a.jsonld", "", "application/ld+json"},
      {"/a.mp4", "", "video/mp4"},         {"/a.svg", "", "image/svg+xml"},
      {"/a.txt", "", "text/plain"},        {"/a.rtf", "", "application/rtf"},
      {"/a.bin", "", "application/octet-stream"},
      // The extension wins over the content.
      {"/a.js", police, "text/javascript"},
      // Recognised from the content.
      {"/a.ttf", police, "application/font-sfnt"},
      {"/a.m4a", son, "audio/mp4"},
      {"/a.woff2", "wOF2\x00\x01", "font/woff2"},
      {"/a.png", "\x89PNG\r\n\x1a\n", "image/png"},
      {"/index.html", "<!doctype html>", "text/html"},
      {"/sans-extension", "rien", "text/html"},
      {"/dossier.v2/page", "<p>", "text/html"},
      {"/vide.m4a", "", "text/html"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(type_de_contenu(c.chemin, c.debut), c.attendu) << c.chemin;
}

std::map<std::string, std::vector<std::string>> directives(const std::string& politique) {
  std::map<std::string, std::vector<std::string>> resultat;
  std::regex separateur(";\\s*");
  // The index -1 asks for the text between the separators, so each step gives one whole directive.
  for (std::sregex_token_iterator it(politique.begin(), politique.end(), separateur, -1), fin;
       it != fin; ++it) {
    std::istringstream mots(*it);
    std::string nom, source;
    mots >> nom;
    // Creates the entry even when no source follows, so a directive without sources is kept with
    // an empty list.
    auto& sources = resultat[nom];
    while (mots >> source) sources.push_back(source);
  }
  return resultat;
}

std::string politique_de(const ReponseActif& reponse) {
  for (auto& [nom, valeur] : reponse.entetes)
    if (nom == "Content-Security-Policy") return valeur;
  // An absent policy gives an empty text, so the checks on its directives fail instead of reading
  // a missing value.
  return "";
}

TEST(Actifs, PagePolicyAllowsExactlyTheEmbeddedScripts) {
  const auto& factice = pages_factices();
  auto reponse = servir_actif(factice.ensemble(), "kavro-app://localhost/", politique_securite);
  ASSERT_EQ(reponse.type, "text/html");
  auto politique = directives(politique_de(reponse));
  auto configuree = directives(std::string(politique_securite));

  std::vector<std::string> scripts_attendus{"'self'"};
  // The order is part of the expectation: 'self', then the sorted hashes of the script files, then
  // the hash of the inline script on this page.
  scripts_attendus.insert(scripts_attendus.end(), factice.hachages().begin(), factice.hachages().end());
  scripts_attendus.push_back("'sha256-enligne'");
  EXPECT_EQ(politique["script-src"], scripts_attendus);
  // 1 + 2 + 1 = 4. Without this count, the comparison above would also pass if the hashes were
  // missing on both sides.
  EXPECT_EQ(scripts_attendus.size(), 4u) << "'self', two scripts, one inline script";

  // Every configured directive is kept as it was.
  configuree.erase("script-src");
  for (auto& [nom, sources] : configuree) EXPECT_EQ(politique[nom], sources) << nom;
}

TEST(Actifs, EachLoadOfAStyledPageGetsAFreshNonceMatchingItsBody) {
  auto ensemble = pages_factices().ensemble();
  std::set<std::string> vus;
  for (int i = 0; i < 2; ++i) {
    auto reponse = servir_actif(ensemble, "kavro-app://localhost/identite/identite.html?x", politique_securite);
    // The marker must not reach the browser: the value in the body has to be the one announced in
    // the header.
    EXPECT_EQ(reponse.corps.find(marqueur_nonce_style), std::string::npos);
    std::smatch trouve;
    ASSERT_TRUE(std::regex_search(reponse.corps, trouve, std::regex("nonce=\"([0-9a-f]{32})\"")));
    std::string nonce = trouve[1];
    // The copy is needed because the map of directives is a temporary that is gone at the end of
    // this line.
    auto styles = directives(politique_de(reponse))["style-src"];
    // The nonce is added after the configured sources, which stay in place.
    EXPECT_EQ(styles, (std::vector<std::string>{"'self'", "'unsafe-inline'", "'nonce-" + nonce + "'"}));
    vus.insert(nonce);
  }
  // A set keeps equal values once, so a size of 2 proves that the two loads had different nonces.
  EXPECT_EQ(vus.size(), 2u);
}

TEST(Actifs, RequestsThatMatchNothingAreANotFound) {
  // With no /index.html there is nothing to fall back on, so an unknown path and the root both
  // become a 404.
  EnsembleFactice sans_page_principale(std::map<std::string, std::string>{{"/barre.html", "<p>barre</p>"}});
  auto ensemble = sans_page_principale.ensemble();
  // /barre.html exists in this set, so the three addresses that ask for it are refused for their
  // scheme or host alone. The host localhostx shows that a matching prefix is not enough.
  for (std::string adresse : {"kavro-app://localhost/inconnu", "kavro-app://localhost/",
                              "https://example.com/barre.html", "kavro-app://localhostx/barre.html",
                              "kavro-fichier://localhost/barre.html"}) {
    auto reponse = servir_actif(ensemble, adresse, politique_securite);
    EXPECT_EQ(reponse.statut, 404) << adresse;
    EXPECT_TRUE(reponse.entetes.empty());
  }
  // This set does have a main page, so the result shows that a foreign origin is refused before
  // the fallback applies.
  auto autre_origine = servir_actif(pages_factices().ensemble(), "https://example.com/", politique_securite);
  EXPECT_EQ(autre_origine.statut, 404);
}

TEST(Actifs, DamagedStreamIsNotDecoded) {
  const unsigned char abime[] = {0x1b, 0x03, 0x00, 0xf8, 0xff};
  EntreeActif entree{"/x.js", abime, sizeof abime, 4};
  EXPECT_FALSE(decompresser_actif(entree).has_value());
  auto bon = compresser("abcd");
  // The stream itself is valid and decodes to 4 bytes, but the entry records 3. The recorded size
  // must match exactly, so nothing is returned.
  EntreeActif taille_fausse{"/x.js", reinterpret_cast<const unsigned char*>(bon.data()), bon.size(), 3};
  EXPECT_FALSE(decompresser_actif(taille_fausse).has_value());
}

// The set built into the program: each entry decodes to its recorded size and
// the script hashes are those of the embedded scripts.
TEST(ActifsEmbarques, EveryEntryDecodesAndTheHashListMatchesTheScripts) {
  const auto& ensemble = actifs_embarques();
  ASSERT_FALSE(ensemble.entrees.empty());
  std::vector<std::string> hachages;
  for (const auto& entree : ensemble.entrees) {
    auto corps = decompresser_actif(entree);
    ASSERT_TRUE(corps.has_value()) << entree.chemin;
    EXPECT_EQ(corps->size(), entree.taille);
    // Hashes the decompressed text, since that is what the browser receives and compares with the
    // policy.
    if (entree.chemin.ends_with(".js")) hachages.push_back(sha256_base64(*corps));
  }
  // The entries come in path order and the recorded hashes in their own sorted order, so the
  // computed ones are sorted before the comparison.
  std::sort(hachages.begin(), hachages.end());
  EXPECT_EQ(std::vector<std::string>(ensemble.hachages_scripts.begin(), ensemble.hachages_scripts.end()),
            hachages);
  EXPECT_TRUE(std::is_sorted(ensemble.entrees.begin(), ensemble.entrees.end(),
                             [](auto& a, auto& b) { return a.chemin < b.chemin; }));
}

TEST(ActifsEmbarques, EveryWindowPageIsInTheSet) {
  // Looks up the exact path. Resolving the address instead would fall back to the main page and
  // hide a page that is absent.
  for (std::string page : {"/index.html", "/barre.html", "/menu.html", "/rouge.html"})
    EXPECT_NE(trouver_actif(actifs_embarques(), page), nullptr) << page;
  // The configured page names have no leading slash, while the paths in the set start with one.
  for (const auto& fenetre : fenetres_configurees())
    EXPECT_NE(trouver_actif(actifs_embarques(), "/" + std::string(fenetre.page)), nullptr);
}

}  // namespace
}  // namespace kavro
