// Site icons on a scripted network: the name rules, the link scanner, the order
// of the addresses tried, the size and type checks, and the file cache with its
// seven-day marker.
#include "windows/icones_sites.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <mutex>

#include "platform/fake/horloge_factice.h"
#include "state/ecriture.h"

namespace kavro {
namespace {

namespace fs = std::filesystem;

// A PNG signature followed by filler: `type_image` only reads the first bytes.
std::string png(size_t taille) {
  // The result has exactly the size asked for, which the size limits below rely on. Under 8 bytes
  // the signature itself would be cut.
  std::string o = "\x89PNG\r\n\x1a\n";
  o.resize(taille, 'x');
  return o;
}

// URL → reply; every request is noted, and the cap is honoured as libcurl does.
class ReseauFactice {
 public:
  // adresse_finale stands for where redirects ended. Left empty, it becomes the requested address
  // when the reply is given.
  void page(const std::string& url, std::string corps, std::string adresse_finale = "") {
    reponses_[url] = ReponseHttp{.statut = 200, .corps = std::move(corps), .adresse_finale = std::move(adresse_finale)};
  }
  void fichier(const std::string& url, std::string corps, uint16_t statut = 200) {
    reponses_[url] = ReponseHttp{.statut = statut, .corps = std::move(corps)};
  }
  // Returns a copy made under the lock, so the caller can compare it while other requests are
  // noted.
  std::vector<std::string> demandes() const {
    std::lock_guard g(verrou_);
    return demandes_;
  }
  int clients() const { return clients_; }
  void oublier() {
    std::lock_guard g(verrou_);
    demandes_.clear();
  }

  // Each call makes a new client and counts it, which lets a test see how many were used. The
  // clients refer back to this object, so it must outlive them.
  FabriqueAccesIcones fabrique() {
    return [this] {
      ++clients_;
      return std::make_unique<Acces>(*this);
    };
  }

 private:
  // Keeps no state of its own: all clients write to one list, so the order of requests can be
  // checked across them.
  struct Acces : AccesIcones {
    explicit Acces(ReseauFactice& r) : reseau(r) {}
    Resultat<ReponseHttp> obtenir(const std::string& url, std::size_t plafond) override {
      std::lock_guard g(reseau.verrou_);
      reseau.demandes_.push_back(url);
      auto i = reseau.reponses_.find(url);
      // An address that was not scripted fails like a dead host, with an error and no reply at
      // all. To get a 404, a test has to script one.
      if (i == reseau.reponses_.end()) return std::unexpected("Could not resolve host");
      // Works on a copy, so that cutting the body below does not shorten the scripted reply for
      // later requests.
      ReponseHttp r = i->second;
      if (r.adresse_finale.empty()) r.adresse_finale = url;
      if (r.corps.size() > plafond) {
        r.corps.resize(plafond);
        r.tronque = true;
      }
      return r;
    }
    ReseauFactice& reseau;
  };

  std::map<std::string, ReponseHttp> reponses_;
  mutable std::mutex verrou_;
  std::vector<std::string> demandes_;
  int clients_ = 0;
};

// The network and the clock are scripted but the cache is a real folder, so the tests can place,
// date and inspect its files directly.
class IconesSites : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modele = (fs::temp_directory_path() / "kavro-icones-XXXXXX").string();
    racine = ::mkdtemp(modele.data());
  }
  void TearDown() override { fs::remove_all(racine); }

  // Every call gives a new context on the same folder, network and clock. Two calls in a row
  // therefore show what the cache on disk alone remembers.
  ContexteIcones contexte() { return {racine / "icones", reseau.fabrique(), &horloge}; }
  fs::path fichier(const std::string& cle) { return racine / "icones" / cle; }

  fs::path racine;
  ReseauFactice reseau;
  // Starts at the real time, because it is compared with the write times that the file system
  // gives to markers.
  HorlogeFactice horloge{static_cast<double>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count())};
};

TEST(NomsDeSites, SeulsLesNomsDeDomaineDonnentUnSite) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cas = {
      {"www.github.com \xC2\xB7 Chrome", "github.com"},
      {"  WWW.Example.COM  ", "example.com"},
      {"docs.rs/serde/latest", "docs.rs"},
      {"news.ycombinator.com \xC2\xB7 Firefox \xC2\xB7 x", "news.ycombinator.com"},
      {"\xC2\xA0mail.proton.me\xE2\x80\x83", "mail.proton.me"},  // Unicode blanks trimmed
      {"localhost", std::nullopt},                               // no dot
      {"my site.com", std::nullopt},                             // a space
      {"setup.EXE", std::nullopt},                               // a program
      {"caf\xC3\xA9.fr", std::nullopt},                          // a non-ASCII letter
      {"under_score.com", std::nullopt},
      {"www.", std::nullopt},
      {"Slack", std::nullopt},
  };
  for (const auto& [nom, site] : cas) EXPECT_EQ(site_de_nom(nom), site) << nom;
}

TEST(NomsDeSites, LaCleGardeLesLettresChiffresTiretsEtPoints) {
  EXPECT_EQ(nom_de_fichier("GitHub.com"), "github.com");
  EXPECT_EQ(nom_de_fichier("Visual Studio Code!"), "visualstudiocode");
  // Lower-casing has to come before the filter, or this sign would be dropped as non-ASCII. The
  // literal is split because a hex escape takes every hex digit that follows, and the "e" of
  // "eynote" is one.
  EXPECT_EQ(nom_de_fichier("\xE2\x84\xAA" "eynote"), "keynote");  // KELVIN SIGN lower-cases to "k"
  // Nothing is left of a name without ASCII letters or digits, so different names of this kind get
  // the same empty key.
  EXPECT_EQ(nom_de_fichier("\xE6\x97\xA5\xE6\x9C\xAC"), "");
}

TEST(Attributs, LesValeursDUneBalise) {
  // The tag is given without its closing ">". Attribute names match in any case, blanks around "="
  // are skipped, and an unquoted value ends at the next blank, here a tab. In the last row the
  // letter before "href" is not a blank, so no attribute starts there.
  const std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> cas = {
      {R"(<link rel="icon" href="/a.png")", "href", "/a.png"},
      {R"(<link rel='Apple-Touch-Icon' href=x)", "rel", "Apple-Touch-Icon"},  // case kept
      {R"(<link REL = icon HREF=/b.ico)", "href", "/b.ico"},
      {"<link rel=icon\thref=/c.ico sizes=32x32", "href", "/c.ico"},
      {R"(<link data-rel="x" rel="icon")", "rel", "icon"},   // "data-rel" is not "rel"
      {R"(<link href="/a.png)", "href", std::nullopt},       // no closing quote
      {R"(<link rel="icon" href=)", "href", std::nullopt},   // "=" with nothing after
      {R"(<link rel="icon" href)", "href", std::nullopt},
      {R"(<link rel="icon")", "href", std::nullopt},
      {"<link\xC2\xA0href=/nbsp.png", "href", "/nbsp.png"},  // a Unicode blank before the name
      {"<link\xC3\xA9href=/e.png rel=icon", "href", std::nullopt},
  };
  for (const auto& [balise, nom, valeur] : cas) EXPECT_EQ(attribut(balise, nom), valeur) << balise;
}

TEST(Attributs, LeTypeDImageVientDesOctets) {
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes that some signatures contain. For WebP, bytes 4 to 7 are a
  // length that may vary, so the format is recognised by "RIFF" at the start and "WEBP" at byte 8.
  const std::vector<std::pair<std::string, std::optional<std::string_view>>> cas = {
      {"\x89PNG\r\n"s, "image/png"},
      {"\x00\x00\x01\x00\x01"s, "image/x-icon"},
      {"\xFF\xD8\xFF"s, "image/jpeg"},
      {"GIF89a"s, "image/gif"},
      {"RIFF\x10\x00\x00\x00WEBPVP8 "s, "image/webp"},
      {"RIFF\x10\x00\x00\x00WEBP"s, std::nullopt},  // 12 bytes: too short
      {"\x89PNG"s, "image/png"},
      {"\x89PN"s, std::nullopt},  // 3 bytes: too short for the signature rules
      {"<svg xmlns='http://www.w3.org/2000/svg'/>"s, std::nullopt},
      {"<!doctype html><html>"s, std::nullopt},
      {"G"s, std::nullopt},
  };
  for (const auto& [octets, type] : cas) EXPECT_EQ(type_image(octets), type) << octets;
  // 6 bytes make exactly 8 base64 characters, with no padding. Bytes of unknown type give no
  // address at all.
  EXPECT_EQ(url_de_donnees("GIF89a"), "data:image/gif;base64,R0lGODlh");
  EXPECT_EQ(url_de_donnees("<html>"), std::nullopt);
}

TEST(Liens, LesIconesDeLaPlusGrandeALaPlusPetite) {
  const std::string page = R"(<html><head>
    <link rel="icon" sizes="16x16" href="/i16.png">
    <link rel="apple-touch-icon" href="/apple.png">
    <link rel="icon" href="/plain.png">
    </head>)";
  // The order follows the size and not the place in the page. An Apple icon without sizes goes
  // before a plain link, which counts as 32, and that one goes before the 16. The two well-known
  // addresses close the list, after everything the page names.
  EXPECT_EQ(adresses_a_essayer(page, "https://site.org/", "site.org"),
            (std::vector<std::string>{"https://site.org/apple.png", "https://site.org/plain.png",
                                      "https://site.org/i16.png", "https://site.org/apple-touch-icon.png",
                                      "https://site.org/favicon.ico"}));
}

TEST(Liens, CeQuiNEstJamaisEssaye) {
  // Four links are dropped: the mask icon, the SVG whatever its case, the data address and the
  // style sheet. So is the last one, whose tag is never closed.
  const std::string page = R"(
    <LINK rel="mask-icon" href="/mask.png">
    <link rel="icon" href="/logo.SVG">
    <link rel="icon" href="data:image/png;base64,AAAA">
    <link rel="stylesheet" href="/style.css">
    <link rel="icon" href="/q.png?a=1&amp;b=2" sizes="+48X48">
    <link rel="shortcut icon" href="big.ico" sizes="any">
    <link rel="icon" href="//cdn.other.net/i.png" sizes="64x64 128x128">
    <link rel="icon" href="http://site.org/plain-http.png" sizes="4000x4000">
    <link rel="icon" href="/no-end.png")";
  // Largest first. "64x64 128x128" counts as its first size, 64; "+48X48" is read as 48; "any"
  // gives no number and counts as 32. The "&amp;" in the address is decoded.
  EXPECT_EQ(candidats_icones(page),
            (std::vector<CandidatIcone>{{"http://site.org/plain-http.png", 4000}, {"//cdn.other.net/i.png", 64},
                                        {"/q.png?a=1&b=2", 48}, {"big.ico", 32}}));
  // Relative addresses resolve on the page's own address; plain http stays in the list
  // but is skipped when the addresses are tried.
  EXPECT_EQ(adresses_a_essayer(page, "https://www.site.org/blog/post", "site.org"),
            (std::vector<std::string>{"http://site.org/plain-http.png", "https://cdn.other.net/i.png",
                                      "https://www.site.org/q.png?a=1&b=2", "https://www.site.org/blog/big.ico",
                                      "https://site.org/apple-touch-icon.png", "https://site.org/favicon.ico"}));
}

TEST(Liens, UnePageAvecDesCaracteresNonAsciiSeLitJusquAuBout) {
  // The title mixes characters of two, three and four bytes with two bytes that are not valid
  // UTF-8. None of them may stop the scan or shift its position, or the link after them would be
  // missed or cut.
  std::string page = "<title>\xC3\x89T\xC3\x89 \xE2\x80\x94 \xF0\x9F\x8C\x9E \xFF\xFE</title>";
  page += R"(<link rel="ICON" href="/ete.png">)";
  EXPECT_EQ(candidats_icones(page), (std::vector<CandidatIcone>{{"/ete.png", 32}}));
}

TEST_F(IconesSites, LAdresseDeLaPageSuitLesRedirectionsEtLHttpNEstPasEssaye) {
  reseau.page("https://site.org/",
              R"(<link rel="icon" sizes="999x999" href="http://site.org/clair.png"><link rel=icon href="img/i.png">)",
              "https://www.site.org/accueil/");
  reseau.fichier("https://www.site.org/accueil/img/i.png", png(200));
  auto adresse = icone_de_site(contexte(), "site.org");
  ASSERT_TRUE(adresse);
  EXPECT_TRUE(adresse->starts_with("data:image/png;base64,iVBORw0KGg"));
  EXPECT_EQ(reseau.demandes(),
            (std::vector<std::string>{"https://site.org/", "https://www.site.org/accueil/img/i.png"}));
  // The cache holds the image's bytes as received; the data address is built from them when
  // answering.
  EXPECT_EQ(lire_fichier_entier(fichier("site.org.icone"), taille_icone_max), png(200));
}

TEST_F(IconesSites, LesTaillesAcceptees) {
  // Sizes from 61 to 1,499,999 bytes are accepted: each limit is tested on both of its sides.
  struct Cas {
    size_t taille;
    bool acceptee;
  };
  for (auto [taille, acceptee] : {Cas{60, false}, Cas{61, true}, Cas{1'499'999, true}, Cas{1'500'000, false},
                                  Cas{4'000'000, false}}) {
    SCOPED_TRACE(taille);
    // Without this, the marker left by the 60-byte case would answer the next one, and the network
    // would not be asked.
    fs::remove_all(racine / "icones");
    reseau.fichier("https://t.org/favicon.ico", png(taille));
    auto adresse = icone_de_site(contexte(), "t.org");
    EXPECT_EQ(adresse.has_value(), acceptee);
    // Every search leaves one of two files, the icon or the marker of a failed search, and not
    // both.
    EXPECT_EQ(fs::exists(fichier("t.org.icone")), acceptee);
    EXPECT_EQ(fs::exists(fichier("t.org.aucune")), !acceptee);
  }
}

TEST_F(IconesSites, UnCorpsQuiNEstPasUneImageNEstJamaisUneIcone) {
  // Each address fails for a different reason before the last: HTML sent with status 200, then
  // SVG, then a real PNG with status 404. The search goes on after each, and favicon.ico is
  // accepted by its signature.
  reseau.page("https://h.org/", R"(<link rel=icon href=/a.png><link rel=icon href=/b.png>)");
  reseau.fichier("https://h.org/a.png", "<!doctype html><html><body>" + std::string(200, 'x'));  // HTML as 200
  reseau.fichier("https://h.org/b.png", "<svg xmlns='http://www.w3.org/2000/svg'>" + std::string(200, ' '));
  reseau.fichier("https://h.org/apple-touch-icon.png", png(100), 404);
  // The length is given because the text begins with a zero byte and would otherwise be empty.
  reseau.fichier("https://h.org/favicon.ico", std::string("\x00\x00\x01\x00", 4) + std::string(100, '\0'));
  auto adresse = icone_de_site(contexte(), "h.org");
  ASSERT_TRUE(adresse);
  EXPECT_TRUE(adresse->starts_with("data:image/x-icon;base64,"));
}

TEST_F(IconesSites, LeDomaineParentEstEssayeAvecUnAutreClient) {
  // Only the parent domain has an icon. The three addresses of the full name are tried first, then
  // the same three on google.com.
  reseau.fichier("https://google.com/favicon.ico", png(100));
  ASSERT_TRUE(icone_de_site(contexte(), "mail.google.com"));
  EXPECT_EQ(reseau.clients(), 2);
  EXPECT_EQ(reseau.demandes(),
            (std::vector<std::string>{"https://mail.google.com/", "https://mail.google.com/apple-touch-icon.png",
                                      "https://mail.google.com/favicon.ico", "https://google.com/",
                                      "https://google.com/apple-touch-icon.png", "https://google.com/favicon.ico"}));
  // Kept under the site's own key: the next request makes no network call.
  reseau.fichier("https://google.com/favicon.ico", "");
  EXPECT_TRUE(icone_de_site(contexte(), "mail.google.com"));
  EXPECT_EQ(reseau.demandes().size(), 6u);
}

TEST_F(IconesSites, LeMarqueurBloqueSeptJoursSaufSIlEstDansLeFutur) {
  ASSERT_FALSE(icone_de_site(contexte(), "rien.org"));
  ASSERT_TRUE(fs::exists(fichier("rien.org.aucune")));
  EXPECT_EQ(fs::file_size(fichier("rien.org.aucune")), 0u);
  const auto demandes = reseau.demandes().size();
  // The home page and the two well-known addresses. The parent of "rien.org" would be "org" alone,
  // and it is not tried.
  EXPECT_EQ(demandes, 3u);

  struct Cas {
    const char* nom;
    double age;  // seconds before now of the marker's last write
    bool refait;
  };
  // Seven days are 7 × 86,400 = 604,800 seconds, and at exactly that age the search is made again.
  // A marker dated in the future is ignored; otherwise, after a clock was set back, it would block
  // the site for longer than seven days.
  for (auto [nom, age, refait] : {Cas{"une heure", 3600, false}, Cas{"presque 7 jours", 604'799, false},
                                  Cas{"7 jours", 604'800, true}, Cas{"dans le futur", -120, true}}) {
    SCOPED_TRACE(nom);
    reseau.oublier();
    auto t = fs::file_time_type::clock::now() - std::chrono::seconds(static_cast<int64_t>(age));
    // The date is set after the write, since writing gives the file the current time. Rewriting
    // the marker also makes each row independent of the one before.
    ecrire_atomiquement(fichier("rien.org.aucune"), "");
    fs::last_write_time(fichier("rien.org.aucune"), t);
    // The file clock may count from another origin than the system clock, hence the conversion.
    // This reading is taken a little after the one used for t, so the age is slightly over the
    // row's value; the row just under seven days has a whole second to spare.
    horloge.regler(std::chrono::duration<double>(
                      std::chrono::file_clock::to_sys(fs::file_time_type::clock::now()).time_since_epoch())
                      .count());
    EXPECT_FALSE(icone_de_site(contexte(), "rien.org"));
    EXPECT_EQ(reseau.demandes().empty(), !refait);
  }
}

TEST_F(IconesSites, UnFichierEnCacheSertSansReseau) {
  // The write returns an error, if there is one, so false means that the file is in place.
  ASSERT_FALSE(ecrire_atomiquement(fichier("a.org.icone"), png(80)));
  EXPECT_TRUE(icone_de_site(contexte(), "a.org"));
  // A cached file that is not an image gives nothing and is not fetched again.
  ASSERT_FALSE(ecrire_atomiquement(fichier("b.org.icone"), "<html>"));
  // The network could give a good icon, but the cached file has the last word: no request is made.
  reseau.fichier("https://b.org/favicon.ico", png(80));
  EXPECT_FALSE(icone_de_site(contexte(), "b.org"));
  EXPECT_TRUE(reseau.demandes().empty());
}

TEST_F(IconesSites, LaCommandeRepondAvecLeSiteOuNull) {
  reseau.fichier("https://github.com/favicon.ico", png(100));
  Json r = icone_site(contexte(), "www.github.com \xC2\xB7 Chrome");
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["site"], true);
  EXPECT_TRUE(r["adresse"].get<std::string>().starts_with("data:image/png;base64,"));
  // Refused names never reach the network.
  for (const char* nom : {"Terminal", "my site.com", "setup.exe", "caf\xC3\xA9.fr"})
    EXPECT_EQ(icone_site(contexte(), nom), Json(nullptr)) << nom;
  // The three requests belong to github.com: its page and the two well-known addresses. The
  // refused names added none.
  EXPECT_EQ(reseau.demandes().size(), 3u);
}

}  // namespace
}  // namespace kavro
