// Music commands against the fake server: track names, the cache folders, the
// audio check, the styles list, and two downloads of one track at once.
#include "windows/musique.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <thread>

#include "platform/fake/horloge_factice.h"
#include "server/serveur_factice.h"
#include "state/ecriture.h"

namespace kavro::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The length 16 is given because the header holds zero bytes, where a plain literal would end:
// four bytes, the eight of "ftypM4A " and four zeros. The literal is split after \x20 because the
// f that follows would otherwise be read as a third hex digit.
const std::string m4a = std::string("\0\0\0\x20" "ftypM4A \0\0\0\0", 16) + std::string(500, 'a');
const std::string mp3 = "ID3\x04" + std::string(300, 'b');

// Gives each test its own data folder, fake server and core, so files and received requests can be
// counted exactly. The core is declared last, so it is destroyed before the clock and the server
// it was built against.
class Musique : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modele = (fs::temp_directory_path() / "kavro-musique-XXXXXX").string();
    // mkdtemp replaces the six X in place, hence the writable buffer, and creates the folder.
    donnees = ::mkdtemp(modele.data());
    coeur = creer_coeur(serveur.base());
  }
  void TearDown() override { fs::remove_all(donnees); }

  // Also lets a test aim a new core at another address while keeping the same data folder. The
  // token is set so that its absence from track requests means something.
  std::unique_ptr<Coeur> creer_coeur(const std::string& adresse) {
    Reglages r;
    r.serverUrl = adresse;
    return std::make_unique<Coeur>(donnees, r, "jeton", horloge);
  }
  // Every file under the data folder, relative to it.
  std::vector<std::string> fichiers() {
    std::vector<std::string> r;
    for (auto& f : fs::recursive_directory_iterator(donnees))
      if (f.is_regular_file()) r.push_back(fs::relative(f.path(), donnees).string());
    // Directory iteration has no fixed order, so the list is sorted to be compared with a literal
    // one.
    std::ranges::sort(r);
    return r;
  }

  fs::path donnees;
  ServeurFactice serveur;
  std::shared_ptr<HorlogeFactice> horloge = std::make_shared<HorlogeFactice>();
  std::unique_ptr<Coeur> coeur;
};

TEST(NomsDePistes, LesNomsDeStyle) {
  // With ".m4a" these make file names of 95 and 96 characters, one on each side of the longest
  // accepted.
  const std::string tige91(91, 'a'), tige92(92, 'a');
  const std::vector<std::pair<std::string, bool>> cas = {
      {"Rap/valid.mp3", true},
      {"Techno/x_y-Z9.m4a", true},
      {"Smooth/" + tige91 + ".m4a", true},
      {"Smooth/" + tige92 + ".m4a", false},
      {"rap/valid.mp3", false},
      {"Rap/valid.MP3", false},
      {"Rap/.mp3", false},
      {"Rap/-x.mp3", false},
      {"Rap/_x.mp3", false},
      {"Rap/valid.ogg", false},
      {"Rap/sous/valid.mp3", false},
      {"Rap/a.b.mp3", false},
      {"Rap/valid", false},
      {"Jazz/valid.mp3", false},
      {"s2-catatonia", false},
  };
  for (const auto& [nom, valide] : cas) EXPECT_EQ(lire_chemin_style(nom).has_value(), valide) << nom;
  EXPECT_EQ(lire_chemin_style("Rap/valid.mp3"), (std::pair<std::string, std::string>{"Rap", "valid.mp3"}));
  EXPECT_TRUE(nom_de_style_valide("Rap", "valid.mp3"));
  // A name already split from its style may not bring in a further folder.
  EXPECT_FALSE(nom_de_style_valide("Rap", "sous/valid.mp3"));
}

TEST(NomsDePistes, CeQuiPasseCommeAudio) {
  using namespace std::string_literals;
  // The extension chooses the check, so a valid MP3 body fails under an m4a name. An MP3 starts
  // with "ID3" or a frame sync, eleven set bits: FF FB has them, while FF C0 stops after ten. The
  // s suffix keeps the zero bytes of the 8-byte case, which is refused although its "ftyp" is in
  // place.
  const std::vector<std::tuple<std::string, std::string, bool>> cas = {
      {"a.mp3", "ID3", true},
      {"a.mp3", "\xFF\xFB\x90"s, true},
      {"a.mp3", "\xFF\xC0\x90"s, false},
      {"a.mp3", "ID"s, false},
      {"a.m4a", m4a, true},
      {"a.m4a", "\0\0\0\x20" "ftyp"s, false},  // 8 bytes
      {"a.m4a", "<!doctype html><html></html>", false},
      {"a.m4a", mp3, false},
  };
  for (const auto& [fichier, corps, audio] : cas)
    EXPECT_EQ(ressemble_a_de_l_audio(fichier, corps), audio) << fichier << " " << corps;
}

TEST_F(Musique, UnePisteDeStyleEstRangeeSousSonStyle) {
  fs::create_directories(donnees / "musique");
  // The write returns its error, so a false result means the file is there.
  ASSERT_FALSE(ecrire_atomiquement(donnees / "musique" / "ancienne.mp3", mp3));
  serveur.repondre("GET", "focus/Rap/valid.mp3", {200, mp3});
  auto chemin = musique_piste(*coeur, "Rap/valid.mp3");
  ASSERT_TRUE(chemin) << chemin.error();
  EXPECT_EQ(*chemin, (donnees / "musique-origine" / "Rap" / "valid.mp3").string());
  EXPECT_EQ(lire_fichier_entier(*chemin, plafond_piste), mp3);
  // The earlier cache folder is gone.
  EXPECT_EQ(fichiers(), (std::vector<std::string>{"musique-origine/Rap/valid.mp3"}));
}

// A refused name must leave no trace: no request reaches the server, and the earlier cache folder,
// which a successful download removes, is still there. The name is therefore judged before
// anything else is done.
TEST_F(Musique, LesNomsInconnusNeDemandentRien) {
  fs::create_directories(donnees / "musique");
  for (const char* nom : {"rap/valid.mp3", "Rap/valid.MP3", "Rap/.mp3", "Rap/-x.mp3", "Rap/valid.ogg",
                          "Rap/a/valid.mp3", "s2-CATATONIA", "../reglages", ""}) {
    auto r = musique_piste(*coeur, nom);
    ASSERT_FALSE(r) << nom;
    EXPECT_EQ(r.error(), "unknown track") << nom;
  }
  EXPECT_TRUE(serveur.recues().empty());
  EXPECT_TRUE(fs::exists(donnees / "musique"));
}

TEST_F(Musique, UnePisteIntegreeEstTelechargeeUneFois) {
  serveur.repondre("GET", "focus/s2-catatonia.m4a", {200, m4a});
  auto chemin = musique_piste(*coeur, "s2-catatonia");
  ASSERT_TRUE(chemin) << chemin.error();
  EXPECT_EQ(*chemin, (donnees / "musique-origine" / "s2-catatonia.m4a").string());
  // The second call gives the same path from the cached file; the single request counted below
  // shows that the server wasn't asked again.
  EXPECT_EQ(musique_piste(*coeur, "s2-catatonia"), *chemin);
  EXPECT_EQ(serveur.recues("focus/s2-catatonia.m4a").size(), 1u);
  // No session and no product header go with a track request.
  auto q = serveur.recues().front();
  EXPECT_EQ(q.entete("Authorization"), "");
  EXPECT_EQ(q.entete("User-Agent"), "");
}

TEST_F(Musique, LesRefusDuServeur) {
  struct Cas {
    const char* nom;
    ReponseFactice reponse;
    const char* erreur;
  };
  // Two rows answer 200 with a body that isn't m4a audio, so the status alone can't admit a file.
  // The MP3 row has real audio bytes but the wrong container for this track's name.
  for (auto& [nom, reponse, erreur] : {Cas{"introuvable", {404, "{}"}, "HTTP 404"},
                                       Cas{"page html", {200, "<!doctype html><title>Oops</title>"}, "not an audio file"},
                                       Cas{"mp3 pour m4a", {200, mp3}, "not an audio file"},
                                       Cas{"erreur serveur", {503, ""}, "HTTP 503"}}) {
    SCOPED_TRACE(nom);
    serveur.repondre("GET", "focus/s3-aquarius.m4a", reponse);
    auto r = musique_piste(*coeur, "s3-aquarius");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), erreur);
    // A refused body left on disk would be found by the next call and played as the track.
    EXPECT_EQ(fichiers(), std::vector<std::string>{}) << "nothing written";
  }
  // An address that cannot be reached is told in Kavro's own words, never the HTTP client's.
  coeur = creer_coeur("http://127.0.0.1:9");
  auto r = musique_piste(*coeur, "s3-aquarius");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "the server could not be reached");
  coeur = creer_coeur("ftp://serveur");
  // An ftp address gets the message for an invalid URL, not the one for a failed connection.
  EXPECT_EQ(musique_piste(*coeur, "s3-aquarius"), std::unexpected("Enter a valid server URL"));
}

TEST_F(Musique, DeuxTelechargementsDUnePisteLaissentUnFichierEntier) {
  std::string piste = m4a + std::string(2'000'000, 'z');
  // The 300 ms delay keeps the first download unfinished while the second starts, so neither finds
  // the file in the cache. The body of 2,000,516 bytes makes a partial or mixed write show up.
  serveur.toujours("GET", "focus/s3-pollinia.m4a", {200, piste, {}, 300ms});
  std::vector<Resultat<std::string>> resultats(2);
  std::vector<std::thread> fils;
  // Each thread writes its own slot of a vector that was sized beforehand, and the slots are read
  // after both joins.
  for (auto& r : resultats) fils.emplace_back([&] { r = musique_piste(*coeur, "s3-pollinia"); });
  for (auto& f : fils) f.join();
  // If one thread had found the other's file, the rest would prove nothing about simultaneous
  // writes.
  ASSERT_EQ(serveur.recues("focus/s3-pollinia.m4a").size(), 2u) << "both downloads ran";
  for (auto& r : resultats) {
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(*r, (donnees / "musique-origine" / "s3-pollinia.m4a").string());
  }
  EXPECT_EQ(lire_fichier_entier(*resultats[0], plafond_piste), piste);
  EXPECT_EQ(fichiers(), (std::vector<std::string>{"musique-origine/s3-pollinia.m4a"})) << "no temporary file left";
}

TEST_F(Musique, LesStylesGardentLesNomsValides) {
  // Rap loses the wrong extension and the number, and its remaining name gains the style as
  // prefix. Techno holds a string instead of a list and Smooth is absent, so both become empty
  // lists.
  serveur.repondre("GET", "focus/styles.json",
                   ReponseFactice::json(200, {{"styles", {{"Rap", {"ok.mp3", "bad.ogg", 5}}, {"Techno", "x.m4a"}}}}));
  EXPECT_EQ(musique_styles(*coeur), (Json{{"Techno", Json::array()}, {"Rap", {"Rap/ok.mp3"}}, {"Smooth", Json::array()}}));

  serveur.repondre("GET", "focus/styles.json", {200, "pas du json"});
  // Compared as text to pin the order of the keys as well: Techno, Rap, Smooth isn't alphabetical.
  EXPECT_EQ(musique_styles(*coeur).dump(), R"({"Techno":[],"Rap":[],"Smooth":[]})");
  serveur.repondre("GET", "focus/styles.json", {500, R"({"styles":{"Rap":["ok.mp3"]}})"});
  // A failed request gives an empty object even when its body is a valid list, whereas a 200 with
  // unreadable content gives the three styles empty. The caller can thus tell "no list obtained"
  // from "no tracks".
  EXPECT_EQ(musique_styles(*coeur), Json::object());
  coeur = creer_coeur("http://127.0.0.1:9");
  EXPECT_EQ(musique_styles(*coeur), Json::object());
}

}  // namespace
}  // namespace kavro::test
