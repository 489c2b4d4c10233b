/*
 * Checks the counter joined to a real Coeur, with settings and days written to a temporary folder
 * while clock, alarm, shell and threads are fakes. The tests build a Coeur on that folder, prepare
 * a counter or publish a status on it, then compare what sits in memory with what was stored or
 * published. The fixture's clock is shared with the Coeur, so time passes only when a test
 * advances it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/coeur_compteur.h"
#include "engine/passation.h"
#include "outils_compteur.h"
#include "platform/fake/fils_factice.h"
#include "engine/boucle.h"
#include "engine/sorties_moteur.h"
#include "platform/fake/coquille_factice.h"

namespace kavro::test {
namespace {

namespace fs = std::filesystem;

class CompteurDuCoeur : public ::testing::Test {
 protected:
  void SetUp() override {
    fuseau("UTC0");
    // The process id and the test name keep runs side by side out of each other's folder. Clearing
    // it first removes what an interrupted run may have left.
    dossier = fs::temp_directory_path() / ("kavro-moteur-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dossier);
    fs::create_directories(dossier);
  }
  void TearDown() override { fs::remove_all(dossier); }

  std::shared_ptr<Coeur> coeur(Reglages r = {}) {
    return std::make_shared<Coeur>(dossier, std::move(r), "jeton", horloge);
  }

  fs::path dossier;
  std::shared_ptr<HorlogeFactice> horloge = std::make_shared<HorlogeFactice>(utc(2026, 3, 10, 10));
  std::shared_ptr<AlarmeEspion> alarme = std::make_shared<AlarmeEspion>();
};

TEST_F(CompteurDuCoeur, ChangementDeCompte) {
  auto k = coeur();
  // The other account already worked today on another device of this user.
  Journee autre = journee_vide("2026-03-10");
  autre.seconds = 500;
  changer_dossier_jours(*k, "autre");
  // False goes with success here: the 500 s stored by this call are read back further down. The
  // folder has to point at the other account while it runs, and back at "guest" before the counter
  // is prepared.
  ASSERT_FALSE(enregistrer_journee(*k, autre));
  changer_dossier_jours(*k, "guest");

  auto c = preparer_compteur(k, alarme, false);
  ASSERT_EQ(compteur_du_coeur(*k), c);
  {
    // The session is driven by hand under the counter's lock. The inner block releases it before
    // the calls that follow.
    std::lock_guard verrou(c->verrou);
    c->ouvrir_session(false);
    for (int i = 0; i < 30; ++i) {
      c->compter_activite("Code");
      horloge->avancer(1);
    }
  }
  // The order matters: the session is closed while the guest's folder is still selected, so its 30
  // s land in the guest's day. Only then does the folder change, and the new account's day is
  // loaded.
  terminer_session_manuelle(*k);
  changer_dossier_jours(*k, "autre");
  nouvelle_journee_compte(*k);

  EXPECT_FALSE(c->en_session);
  EXPECT_EQ(c->jour.seconds, 500);  // the new account's stored day, never an empty one
  changer_dossier_jours(*k, "guest");
  const Journee invite = lire_journee(*k, "2026-03-10");
  ASSERT_EQ(invite.sessions.size(), 1u);
  EXPECT_EQ(invite.sessions[0].endReason, "manual");
  EXPECT_EQ(invite.seconds, 30);
}

TEST_F(CompteurDuCoeur, DemarrageRestaureDelaiOffEtPassation) {
  Reglages r;
  const double t = horloge->maintenant();
  // The off period began 10 s ago and has 600 s left, so it must still be running after the start.
  r.ecrans = {{"redDelayQuickStreak", 2}, {"workOffSince", t - 10}, {"workOffUntil", t + 600}};
  r.currentTask = "Hier";
  r.currentTaskDay = "2026-03-09";
  auto k = coeur(r);
  auto c = preparer_compteur(k, alarme, false);
  EXPECT_EQ(c->serie_rapide, 2);
  EXPECT_EQ(c->off_jusqua, t + 600);
  // The stored task dates from the day before, so it is dropped from both the counter and the
  // settings, and its day moves to today.
  EXPECT_TRUE(c->reglages.tache.empty());
  const Reglages apres = lire_reglages(*k);
  EXPECT_TRUE(apres.currentTask.empty());
  EXPECT_EQ(apres.currentTaskDay, "2026-03-10");
  EXPECT_TRUE(fs::exists(dossier / "reglages.json"));
}

TEST_F(CompteurDuCoeur, StatutDirectGardeLesChampsDeLaSynchro) {
  auto k = coeur();
  StatutDirect premier;
  premier.genre = "working";
  ecrire_direct_dans_le_coeur(*k, premier, journee_vide("2026-03-10"));
  // Plays the part of the sync, which keeps two fields of its own in the shared status. The next
  // write has to replace genre and still carry these two over.
  k->etat_direct.avec([](std::shared_ptr<StatutDirect>& s) {
    s->genre_envoye = "working";
    s->genre_depuis = 42;
  });
  StatutDirect second;
  second.genre = "idle";
  Journee j = journee_vide("2026-03-10");
  j.seconds = 9;
  ecrire_direct_dans_le_coeur(*k, second, j);
  const auto s = k->etat_direct.copie();
  EXPECT_EQ(s->genre, "idle");
  EXPECT_EQ(s->genre_envoye, "working");
  EXPECT_EQ(s->genre_depuis, 42);
  EXPECT_EQ(k->journee_courante.copie()->seconds, 9);
}

TEST_F(CompteurDuCoeur, UnTicPublieParLeCoeurEtLaCoquille) {
  auto k = coeur();
  auto c = preparer_compteur(k, alarme, false);
  CoquilleFactice coquille;
  auto sorties = sorties_du_coeur(k, coquille);
  // Moteur receives a bare pointer to sorties, so sorties must outlive it; being declared earlier,
  // it is destroyed later.
  Moteur moteur(DependancesMoteur{c, std::make_shared<MoteurAvis>(), nullptr, sorties.get(), nullptr, {}});
  Lectures l;
  l.app = AppDevant{};
  l.app->nom = "Code";
  horloge->avancer(1);
  moteur.tic(horloge->maintenant(), l);
  const auto emissions = coquille.emissions();
  ASSERT_EQ(emissions.size(), 1u);
  EXPECT_EQ(emissions[0].nom, "compteur");
  EXPECT_EQ(emissions[0].charge["app"], "Code");
  ASSERT_TRUE(k->etat_direct.copie());
  // One tick without a session still publishes a status, and its kind is "stopped".
  EXPECT_EQ(k->etat_direct.copie()->genre, "stopped");
  EXPECT_EQ(k->journee_courante.copie()->date, "2026-03-10");
}

TEST_F(CompteurDuCoeur, LeFilDuCompteur) {
  auto k = coeur();
  auto c = preparer_compteur(k, alarme, false);
  FilsFactice fils;
  auto moteur = std::make_shared<Moteur>(DependancesMoteur{c, std::make_shared<MoteurAvis>(), nullptr, nullptr,
                                                           nullptr, {}});
  int lectures = 0;
  EXPECT_TRUE(demarrer_boucle_compteur(fils, moteur, *horloge, [&](double) {
    // The thread body loops without end, so the fourth reading throws an int to get out. The three
    // readings before it each complete a tick, which gives the count of 3 below.
    if (++lectures > 3) throw 0;  // ends the endless body in the test
    return Lectures{};
  }, [&] { horloge->avancer(1); }));
  EXPECT_EQ(fils.noms(), (std::vector<std::string>{"kavro-compteur"}));
  EXPECT_THROW(fils.executer("kavro-compteur"), int);
  EXPECT_EQ(moteur->tics(), 3u);
  FilsFactice refus;
  refus.refuser("kavro-compteur");
  // A refused thread is reported as false and not as an exception.
  EXPECT_FALSE(demarrer_boucle_compteur(refus, moteur, *horloge, [](double) { return Lectures{}; }, [] {}));
}

}  // namespace
}  // namespace kavro::test
