// Saves that fail (a full disk, a folder that cannot be written): the counted time
// stays in memory, is written once saving works again, and the user hears of both.
#include <gtest/gtest.h>

#include "engine/etat_compteur.h"
#include "outils_compteur.h"
#include "state/traduction.h"

namespace kavro::test {
namespace {

const std::error_code disque_plein = std::make_error_code(std::errc::no_space_on_device);

class Sauvegarde : public FixtureCompteur {
 protected:
  void SetUp() override {
    FixtureCompteur::SetUp();
    choisir_langue_utilisateur("en");
  }
  void TearDown() override { choisir_langue_utilisateur(""); }

  // n ticks of the loop's save rhythm: a save every 15 s of work.
  void travailler_en_sauvant(int n) {
    for (int i = 0; i < n; ++i) {
      travailler(1);
      if ((i + 1) % 15 == 0) c->sauver_journee();
    }
  }
};

TEST_F(Sauvegarde, LeJourResteEnMemoireEtEstEcritQuandLaPlaceRevient) {
  Compteur& k = compteur();
  k.ouvrir_session(false);
  travailler_en_sauvant(30);
  ASSERT_EQ(jours.jours.at(k.jour.date).seconds, 30);

  jours.panne = disque_plein;
  travailler_en_sauvant(60);
  EXPECT_EQ(k.jour.seconds, 90);
  EXPECT_EQ(jours.jours.at(k.jour.date).seconds, 30);
  // Told once, however many saves failed.
  ASSERT_EQ(erreurs, std::vector<std::string>{
                         "kavro: the counted time cannot be saved (the disk is full); Kavro keeps it and tries again."});
  const double debut_panne = utc(2026, 3, 10, 10) + 45;
  EXPECT_EQ(etat_du_compteur(k).sauvegarde, (NoteSauvegarde{true, int64_t(debut_panne)}));
  EXPECT_EQ(k.secondes_non_ecrites(), 60);

  jours.panne.clear();
  travailler_en_sauvant(15);
  EXPECT_EQ(jours.jours.at(k.jour.date).sessions.back().seconds, 105);
  EXPECT_EQ(jours.jours.at(k.jour.date).seconds, 105);
  ASSERT_EQ(erreurs.size(), 2u);
  EXPECT_EQ(erreurs[1], "kavro: the counted time is saved again.");
  EXPECT_EQ(k.secondes_non_ecrites(), 0);
  // The note says so for a minute, then goes.
  ASSERT_TRUE(etat_du_compteur(k).sauvegarde);
  EXPECT_FALSE(etat_du_compteur(k).sauvegarde->enEchec);
  horloge.avancer(duree_note_sauvegarde);
  EXPECT_FALSE(etat_du_compteur(k).sauvegarde);
}

// At midnight the day before is handed to the save; when that fails it is kept
// and written with the next save that works, before saving counts as back.
TEST_F(Sauvegarde, UnJourPasseNonEcritEstGardeJusquAuProchainEnregistrement) {
  Compteur& k = compteur(utc(2026, 3, 10, 23, 59, 30));
  k.ouvrir_session(false);
  jours.panne = disque_plein;
  travailler(50);
  k.changer_de_jour();
  ASSERT_EQ(k.jour.date, "2026-03-11");
  EXPECT_EQ(jours.jours.at("2026-03-10").seconds, 0);
  travailler(10);
  EXPECT_EQ(k.secondes_non_ecrites(), 50 + 10);

  jours.panne.clear();
  EXPECT_TRUE(k.sauver_journee());
  EXPECT_EQ(jours.jours.at("2026-03-10").seconds, 50);
  EXPECT_EQ(jours.jours.at("2026-03-11").seconds, 10);
  EXPECT_EQ(erreurs.size(), 2u);
}

TEST_F(Sauvegarde, EnQuittantLeTempsNonEcritEstDit) {
  struct Cas {
    const char* langue;
    std::error_code erreur;
    std::vector<std::string> lignes;
  };
  const std::vector<Cas> cas = {
      {"en", disque_plein,
       {"kavro: the counted time cannot be saved (the disk is full); Kavro keeps it and tries again.",
        "kavro: 41 s of counted time could not be written to the disk."}},
      {"fr", std::make_error_code(std::errc::read_only_file_system),
       {"kavro: le temps compté ne peut pas être enregistré (le système de fichiers est en lecture seule) ; "
        "Kavro le garde et réessaie.",
        "kavro: 41 s de temps compté n'a pas pu être écrit sur le disque."}},
  };
  for (const auto& e : cas) {
    SCOPED_TRACE(e.langue);
    choisir_langue_utilisateur(e.langue);
    jours = {};
    erreurs.clear();
    Compteur& k = compteur();
    k.ouvrir_session(false);
    travailler(20);
    k.sauver_journee();
    jours.panne = e.erreur;
    travailler(41);
    k.sauver_en_quittant();
    EXPECT_EQ(erreurs, e.lignes);
  }
}

TEST_F(Sauvegarde, QuandToutEstEcritRienNEstDitEnQuittant) {
  Compteur& k = compteur();
  k.ouvrir_session(false);
  travailler(20);
  k.sauver_en_quittant();
  EXPECT_TRUE(erreurs.empty());
  EXPECT_EQ(jours.jours.at(k.jour.date).sessions.back().seconds, 20);
  EXPECT_FALSE(etat_du_compteur(k).sauvegarde);
}

}  // namespace
}  // namespace kavro::test
