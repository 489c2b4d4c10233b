#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/telechargements.h"
#include "platform/fake/bureau_factice.h"
#include "platform/fake/coquille_factice.h"
#include "platform/fake/telechargements_factice.h"

namespace kavro {
namespace {

namespace fs = std::filesystem;

const std::string blob = "blob:kavro-app://localhost/3f1c9e2a-7d51-4a80-9a3e-0c2b8f6d1e47";

TEST(Telechargements, SeulesLesAdressesBlobDeNosPagesSontPrises) {
  EXPECT_TRUE(adresse_telechargeable(blob));
  for (std::string_view refusee :
       {"blob:https://example.com/3f1c9e2a", "kavro-app://localhost/index.html", "blob:kavro-app://localhost/",
        "blob:kavro-app://localhostile/x", "https://kavro.app/export.json", "blob:kavro-fichier://localhost/x", ""})
    EXPECT_FALSE(adresse_telechargeable(refusee)) << refusee;
}

TEST(Telechargements, LeNomDemandeDevientUnNomDeFichierSur) {
  const std::pair<std::string, std::string> cas[] = {
      {"Kavro-export-2025-03-07.json", "Kavro-export-2025-03-07.json"},
      {"../../.config/autostart/kavro.desktop", "kavro.desktop"},
      {"..\\..\\x.json", "x.json"},
      {".bashrc", "bashrc"},
      {"a\nb\tc.json", "abc.json"},
      {"  ..  ", "Kavro-telechargement"},
      {"", "Kavro-telechargement"},
      {"semaine. ", "semaine"},
      {"caf\xC3\xA9 \xFF.json", "caf\xC3\xA9 \xEF\xBF\xBD.json"},
  };
  for (const auto& [propose, attendu] : cas) EXPECT_EQ(nom_de_telechargement(propose), attendu) << propose;
  const std::string long_nom = nom_de_telechargement(std::string(200, 'a') + "\xC3\xA9\xC3\xA9.json");
  EXPECT_LE(long_nom.size(), 150u);
  EXPECT_TRUE(long_nom.ends_with("a.json") || long_nom.ends_with("\xC3\xA9.json")) << long_nom;
}

class DossierDeTelechargements : public ::testing::Test {
 protected:
  void SetUp() override {
    racine = fs::temp_directory_path() / ("kavro-telechargements-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(racine);
    bureau.telechargements = racine / "Téléchargements";
    brancher_telechargements(telechargements, bureau, coquille);
  }
  void TearDown() override { fs::remove_all(racine); }

  static std::string lire(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<Json> evenements(const std::string& etiquette) const {
    std::vector<Json> e;
    for (const auto& emission : coquille.emissions())
      if (emission.cible == etiquette && emission.nom == "telechargement") e.push_back(emission.charge);
    return e;
  }

  fs::path racine;
  BureauFactice bureau;
  CoquilleFactice coquille;
  TelechargementsFactice telechargements;
};

TEST_F(DossierDeTelechargements, UnNomPrisNEstJamaisEcraseLeSuivantPrendUnNumero) {
  const Telechargement t{"principale", blob, "Kavro-export-2025-03-07.json"};
  auto premier = telechargements.recevoir(t, "{\n  \"a\": 1\n}");
  auto second = telechargements.recevoir(t, "{\n  \"a\": 2\n}");
  auto troisieme = telechargements.recevoir(t, "{}");
  ASSERT_TRUE(premier && second && troisieme);
  EXPECT_EQ(*premier, bureau.telechargements.value() / "Kavro-export-2025-03-07.json");
  EXPECT_EQ(*second, bureau.telechargements.value() / "Kavro-export-2025-03-07-2.json");
  EXPECT_EQ(*troisieme, bureau.telechargements.value() / "Kavro-export-2025-03-07-3.json");
  EXPECT_EQ(lire(*premier), "{\n  \"a\": 1\n}");
  EXPECT_EQ(lire(*second), "{\n  \"a\": 2\n}");

  auto e = evenements("principale");
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[1], (Json{{"fichier", second->string()}, {"ok", true}, {"erreur", nullptr}}));

  // Without an extension the number goes at the end.
  std::ofstream(bureau.telechargements.value() / "notes") << "x";
  EXPECT_EQ(telechargements.recevoir({"principale", blob, "notes"}, "y"), bureau.telechargements.value() / "notes-2");
  EXPECT_EQ(lire(bureau.telechargements.value() / "notes"), "x");
}

TEST_F(DossierDeTelechargements, UneAdresseEtrangereEstAbandonneeSansRienEcrire) {
  EXPECT_FALSE(telechargements.recevoir({"principale", "blob:https://example.com/1", "x.json"}, "{}"));
  EXPECT_FALSE(fs::exists(bureau.telechargements.value()));
  EXPECT_TRUE(evenements("principale").empty());
}

TEST_F(DossierDeTelechargements, UnDossierImpossibleDitPourquoiALaPage) {
  // A file stands where the folder should be (a read-only folder does not stop
  // root, who may run these tests).
  fs::create_directories(racine);
  std::ofstream(bureau.telechargements.value()) << "pas un dossier";
  EXPECT_FALSE(telechargements.recevoir({"barre", blob, "x.json"}, "{}"));
  auto e = evenements("barre");
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0]["ok"], false);
  EXPECT_EQ(e[0]["fichier"], nullptr);
  EXPECT_TRUE(e[0]["erreur"].is_string() && !e[0]["erreur"].get<std::string>().empty()) << e[0];
  EXPECT_TRUE(evenements("principale").empty());

  bureau.telechargements.reset();
  EXPECT_FALSE(telechargements.recevoir({"principale", blob, "x.json"}, "{}"));
  EXPECT_EQ(evenements("principale").at(0)["erreur"], "no download folder");
}

TEST_F(DossierDeTelechargements, UneEcritureRateeNeLaissePasDeFichierEtLeDit) {
  EXPECT_FALSE(telechargements.recevoir({"principale", blob, "Kavro-export.json"}, "", "No space left on device"));
  EXPECT_TRUE(fs::is_empty(bureau.telechargements.value()));
  EXPECT_EQ(evenements("principale").at(0),
            (Json{{"fichier", nullptr}, {"ok", false}, {"erreur", "No space left on device"}}));
  // The name is free again for the next try.
  EXPECT_EQ(telechargements.recevoir({"principale", blob, "Kavro-export.json"}, "{}"),
            bureau.telechargements.value() / "Kavro-export.json");
}

}  // namespace
}  // namespace kavro
