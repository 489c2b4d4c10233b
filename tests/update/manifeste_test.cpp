#include <gtest/gtest.h>

#include "update/etat_maj.h"
#include "update/manifeste.h"

namespace kavro {
namespace {

TEST(Versions, ComparaisonPartieParPartie) {
  struct {
    const char *a, *b;
    bool plus_recente;
  } cas[] = {{"1.10", "1.9", true},       {"1.23.1", "1.23.1", false}, {"2", "1.99.99", true},
             {"1.23.1.0", "1.23.1", false}, {"1.24", "1.23.9", true},  {"1.x", "1.0", false},
             {" 1 . +24", "1.23", true},     {"1.-5", "1.0", false},     {"1.99999999999999999999", "1.0", false},
             {"1.++24", "1.0", false},       {"1.+", "1.0", false},      {"", "0", false},
             {"1.23.1", "1.23.1.1", false},  {"18446744073709551615", "18446744073709551614", true}};
  for (auto& c : cas) EXPECT_EQ(plus_recente(c.a, c.b), c.plus_recente) << c.a << " vs " << c.b;
}

TEST(Manifeste, LecturesAccepteesEtRefusees) {
  struct {
    const char* nom;
    const char* texte;
    bool accepte;
  } cas[] = {
      {"object, keys in any order, unknown ignored",
       R"({"sha256":"ab","version":"1.24.0","extra":{"x":[1,2]},"notes":null})", true},
      {"eight values", R"(["1.24.0","N","NF","https://h/x","2025-03-07","ab","c2ln",null])", true},
      {"seven values", R"(["1.24.0","N","NF","https://h/x","2025-03-07","ab","c2ln"])", false},
      {"nine values", R"(["1.24.0",null,null,null,null,null,null,null,null])", false},
      {"duplicate key", R"({"version":"1.24.0","notes":"a","notes":"b"})", false},
      {"duplicate unknown key", R"({"version":"1.24.0","x":1,"x":2})", false},
      {"version missing", R"({"notes":"a"})", false},
      {"version null", R"({"version":null})", false},
      {"version a number", R"({"version":1.24})", false},
      {"notes a number", R"({"version":"1.24.0","notes":3})", false},
      {"the archive's length", R"({"version":"1.24.0","taille":12345678})", true},
      {"no length", R"({"version":"1.24.0","taille":null})", true},
      {"a length in a string", R"({"version":"1.24.0","taille":"12"})", false},
      {"a negative length", R"({"version":"1.24.0","taille":-1})", false},
      {"a length with a fraction", R"({"version":"1.24.0","taille":1.5})", false},
      {"not JSON", "<html>", false},
      {"a bare string", R"("1.24.0")", false},
  };
  for (auto& c : cas) {
    auto m = lire_manifeste_texte(c.texte);
    EXPECT_EQ(m.has_value(), c.accepte) << c.nom << ": " << (m ? "" : m.error());
    if (!m) {
      EXPECT_TRUE(m.error().starts_with("error decoding the update manifest")) << m.error();
    }
  }
  auto tableau = lire_manifeste_texte(R"(["1.24.0","N","NF","https://h/x","2025-03-07","ab","c2ln",null])");
  ASSERT_TRUE(tableau);
  EXPECT_EQ(*tableau, (Manifeste{"1.24.0", "N", "NF", "https://h/x", "2025-03-07", "ab", "c2ln", std::nullopt}));
}

TEST(Manifeste, EcritDansSonOrdreSansMinVersionAbsente) {
  Manifeste m{.version = "1.24.0", .notes = "N", .sha256 = "ab"};
  EXPECT_EQ(manifeste_en_json(m).dump(),
            R"({"version":"1.24.0","notes":"N","notesFr":null,"url":null,"date":null,"sha256":"ab","signature":null})");
  m.minVersion = "1.24.0";
  EXPECT_EQ(manifeste_en_json(m).dump(),
            R"({"version":"1.24.0","notes":"N","notesFr":null,"url":null,"date":null,"sha256":"ab","signature":null,)"
            R"("minVersion":"1.24.0"})");
  m.taille = 4096;
  EXPECT_EQ(manifeste_en_json(m).dump(),
            R"({"version":"1.24.0","notes":"N","notesFr":null,"url":null,"date":null,"sha256":"ab","signature":null,)"
            R"("minVersion":"1.24.0","taille":4096})");
  EXPECT_EQ(lire_manifeste_texte(manifeste_en_json(m).dump()), m);
  EXPECT_EQ(*lire_manifeste_texte(manifeste_en_json(m).dump()), m);
}

TEST(Manifeste, UneVersionNommeUnDossier) {
  for (const char* v : {"1.24.0", "2.0.0-rc.1+linux", "1", "..."}) EXPECT_TRUE(version_nommable(v)) << v;
  for (const char* v : {"", ".", "..", "1.24/../x", "1 2", "1.24\n", "versión"}) EXPECT_FALSE(version_nommable(v)) << v;
}

TEST(EtatMaj, AvantToutEtAvecUnManifeste) {
  reinitialiser_etat_maj();
  EXPECT_EQ(serialiser_etat_maj(copier_etat_maj()).dump(),
            R"({"versionActuelle":"1.23.1","enLigne":null,"disponible":false,"verificationEnCours":false,)"
            R"("installationEnCours":false,"progression":"","erreur":null,"derniereVerification":null,)"
            R"("arrivee":null,"autoPrend":false,"installation":"autre","retour":null,"archiveRefusee":null})");
  modifier_etat_maj([](EtatMaj& e) {
    e.enLigne = Manifeste{.version = "1.24.0"};
    e.disponible = true;
    e.derniereVerification = 1741338000;
    e.installation = "systeme";
    e.retour = "1.24.0";
  });
  Json j = serialiser_etat_maj(copier_etat_maj());
  EXPECT_EQ(j["enLigne"]["version"], "1.24.0");
  EXPECT_FALSE(j["enLigne"].contains("minVersion"));
  EXPECT_EQ(j["derniereVerification"], 1741338000);
  EXPECT_EQ(j["installation"], "systeme");
  EXPECT_EQ(j["retour"], (Json{{"version", "1.24.0"}}));
  reinitialiser_etat_maj();
}

}  // namespace
}  // namespace kavro
