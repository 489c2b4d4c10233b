/*
 * Checks which files a local-file address may reach, how byte ranges are answered, and how paths
 * are encoded into addresses. The fixture builds a real folder tree on disk for each test, with
 * allowed tracks, look-alike folders, a file outside the data folder and symbolic links that cross
 * the boundary. Each case passes an address, a range text and the data folder to
 * servir_fichier_local, then compares the status and, where it matters, the body and headers. The
 * data folder is an argument of each call, so the scope follows it and not some global setting.
 */
#include "app/fichiers_locaux.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/configuration.h"

namespace kavro {
namespace {
namespace fs = std::filesystem;

// Parent folders are created first because an output stream does not make them: without that the
// open would fail silently and the tests would see absent files.
void ecrire(const fs::path& chemin, const std::string& contenu) {
  fs::create_directories(chemin.parent_path());
  std::ofstream(chemin, std::ios::binary) << contenu;
}

// A data folder with music in and around the scope.
class FichiersLocaux : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs apart. A folder left by an interrupted run
    // is removed first, since creating a symbolic link that already exists would throw.
    racine = fs::temp_directory_path() / ("kavro-fichiers-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(racine);
    donnees = racine / "donnees";
    ecrire(donnees / "musique/calme.mp3", "ID3calme");
    ecrire(donnees / "musique/sous/profond.mp3", "ID3profond");
    ecrire(donnees / "musique-origine/a/b/source.m4a", "0123456789");
    ecrire(donnees / "musique-autre/voisin.mp3", "ID3voisin");
    ecrire(donnees / "musique2.mp3", "ID3");
    ecrire(racine / "secret.txt", "secret");
    // This link sits directly in musique, where a track is allowed, but leads to a file above the
    // data folder. A check on the written path alone would let it through.
    fs::create_symlink(racine / "secret.txt", donnees / "musique/lien-secret.mp3");
    fs::create_symlink(donnees / "musique-origine/a/b/source.m4a", donnees / "musique/lien-origine.m4a");
    // The link leads back up to racine, so echappee/secret.txt looks like a path under
    // musique-origine while the real file lies outside it.
    fs::create_directory_symlink(racine, donnees / "musique-origine/echappee");
  }
  void TearDown() override { fs::remove_all(racine); }

  std::string adresse(const fs::path& chemin) { return adresse_fichier_local(chemin.string()); }

  fs::path racine, donnees;
};

TEST_F(FichiersLocaux, ScopeCheck) {
  struct Cas {
    std::string adresse;
    int statut;
  };
  const std::string origine(origine_fichiers);
  // Used as it is, this path begins with a slash, so origine + d gives an address with plain
  // slashes, where adresse() gives %2F.
  const std::string d = donnees.string();
  const Cas cas[] = {
      {adresse(donnees / "musique/calme.mp3"), 200},
      {adresse(donnees / "musique-origine/a/b/source.m4a"), 200},
      // Unencoded slashes name the same file.
      {origine + d + "/musique/calme.mp3", 200},
      {origine + d + "/musique/calme.mp3?t=3#x", 200},
      // Only direct children of musique.
      {adresse(donnees / "musique/sous/profond.mp3"), 403},
      // ".." in clear or percent-encoded, resolved before the check.
      {adresse(donnees / "musique/../musique-autre/voisin.mp3"), 403},
      {origine + d + "/musique/%2e%2e/%2E%2E/secret.txt", 403},
      {adresse(donnees / "musique-origine/../../secret.txt"), 403},
      {adresse(donnees / "musique/../musique/calme.mp3"), 200},
      // Symbolic links are judged by what they point to.
      {adresse(donnees / "musique/lien-secret.mp3"), 403},
      {adresse(donnees / "musique/lien-origine.m4a"), 200},
      {adresse(donnees / "musique-origine/echappee/secret.txt"), 403},
      // Folders that merely start like a root.
      {adresse(donnees / "musique-autre/voisin.mp3"), 403},
      {adresse(donnees / "musique2.mp3"), 403},
      // Folders themselves, absent files, bad addresses.
      {adresse(donnees / "musique-origine/a"), 403},
      {adresse(donnees / "musique/absent.mp3"), 403},
      {origine + "relatif/calme.mp3", 404},
      {origine + "/", 404},
      {origine + "/" + "%00" + d + "/musique/calme.mp3", 404},
      {origine + d + "/musique/calme.mp3%00.txt", 404},
      {"kavro-app://localhost" + d + "/musique/calme.mp3", 404},
      {"file://" + d + "/musique/calme.mp3", 404},
  };
  for (const auto& c : cas) {
    auto reponse = servir_fichier_local(c.adresse, "", donnees);
    EXPECT_EQ(reponse.statut, c.statut) << c.adresse;
    if (c.statut != 200) {
      // A refusal must not carry the file's content. Since the text sought is also part of the
      // file's name, an error body that repeated such a path would fail here too.
      EXPECT_EQ(reponse.corps.find("secret"), std::string::npos);
    }
  }
}

TEST_F(FichiersLocaux, AnotherDataFolderHasItsOwnScope) {
  auto autre = racine / "autre";
  fs::create_directories(autre / "musique");
  // The file exists and is served for donnees on the next line, so the 403 comes from the folder
  // passed in and not from the file.
  EXPECT_EQ(servir_fichier_local(adresse(donnees / "musique/calme.mp3"), "", autre).statut, 403);
  EXPECT_EQ(servir_fichier_local(adresse(donnees / "musique/calme.mp3"), "", donnees).corps, "ID3calme");
}

TEST_F(FichiersLocaux, RangesAreServedAsPartialContent) {
  auto source = adresse(donnees / "musique-origine/a/b/source.m4a");
  struct Cas {
    std::string plage;
    int statut;
    std::string corps;
    std::string content_range;
  };
  // The source holds ten bytes whose digit equals their offset, so an expected body shows its
  // range: bytes=2-4 includes both ends and gives "234". An end past the file is cut to 9, and a
  // suffix longer than the file, such as -30, gives all ten bytes.
  const Cas cas[] = {
      {"", 200, "0123456789", ""},
      {"bytes=2-4", 206, "234", "bytes 2-4/10"},
      {"bytes=7-", 206, "789", "bytes 7-9/10"},
      {"bytes=8-100", 206, "89", "bytes 8-9/10"},
      {"bytes=-3", 206, "789", "bytes 7-9/10"},
      {"bytes=-30", 206, "0123456789", "bytes 0-9/10"},
      {"bytes=10-", 416, "", "bytes */10"},
      {"bytes=-0", 416, "", "bytes */10"},
      // Not one plain byte range: the whole file.
      {"bytes=4-2", 200, "0123456789", ""},
      {"bytes=0-1,4-5", 200, "0123456789", ""},
      {"octets=0-1", 200, "0123456789", ""},
      {"bytes=a-b", 200, "0123456789", ""},
  };
  for (const auto& c : cas) {
    auto reponse = servir_fichier_local(source, c.plage, donnees);
    EXPECT_EQ(reponse.statut, c.statut) << c.plage;
    // The body that goes with a 416 is left open; its status and Content-Range are still compared.
    if (c.statut != 416) {
      EXPECT_EQ(reponse.corps, c.corps) << c.plage;
    }
    // Stays empty when the header is absent, so the rows answered 200 also check that no
    // Content-Range is sent.
    std::string content_range;
    for (auto& [nom, valeur] : reponse.entetes)
      if (nom == "Content-Range") content_range = valeur;
    EXPECT_EQ(content_range, c.content_range) << c.plage;
  }
  EXPECT_EQ(servir_fichier_local(source, "", donnees).type, "audio/mp4");
  // Our pages, and only they, may read a track with fetch().
  auto entetes = servir_fichier_local(source, "", donnees).entetes;
  EXPECT_NE(std::find(entetes.begin(), entetes.end(),
                      std::pair<std::string, std::string>{"Access-Control-Allow-Origin", "kavro-app://localhost"}),
            entetes.end());
}

TEST(AdresseFichierLocal, EncodesEveryReservedCharacter) {
  // The slash is encoded as well, so the whole path is one segment, and é becomes its two UTF-8
  // bytes, C3 A9. The next check decodes the address back to the same path.
  EXPECT_EQ(adresse_fichier_local("/a b/é#?.mp3"),
            "kavro-fichier://localhost/%2Fa%20b%2F%C3%A9%23%3F.mp3");
  EXPECT_EQ(chemin_d_adresse(adresse_fichier_local("/a b/é#?.mp3")), "/a b/é#?.mp3");
}

}  // namespace
}  // namespace kavro
