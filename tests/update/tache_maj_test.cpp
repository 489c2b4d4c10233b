/*
 * Runs the background update task on fake time and checks at which second it looks for a release
 * and at which it tries to install one. A test first sets the fixture's fields (disponible, echec,
 * situation, contexte), then starts the task, moves time forward and compares the noted seconds
 * with the shared update state. The two scripted operations capture the fixture, so a field
 * changed in the middle of a test takes effect at the next check or install.
 */
#include <gtest/gtest.h>

#include "state/outils.h"
#include "update/outils_maj.h"
#include "update/tache_maj.h"

namespace kavro::test {
namespace {

// The task on the fake executor and clock, with the check and the install
// replaced by scripts that note when they ran (seconds after the start).
class Tache : public BancMaj {
 protected:
  void demarrer() {
    TacheMaj::demarrer(contexte, OperationsTacheMaj{
                                     .chercher =
                                         [this] {
                                           verifications.push_back(ecoule());
                                           // The manifest is returned even when disponible is
                                           // false, yet no install is expected then: the flag
                                           // written into the shared state is what the task goes
                                           // by.
                                           modifier_etat_maj([&](EtatMaj& e) {
                                             e.enLigne = manifeste;
                                             e.disponible = disponible;
                                             e.erreur.reset();
                                           });
                                           return ResultatRecherche(std::optional<Manifeste>(manifeste));
                                         },
                                     .installer =
                                         [this](const Manifeste& m) -> ResultatMaj<IssueInstallation> {
                                           EXPECT_EQ(m, manifeste);
                                           installations.push_back(ecoule());
                                           // pas_maintenant leaves the update uninstalled, so the
                                           // task comes back for it; that is what makes repeated
                                           // attempts countable.
                                           if (!echec) return IssueInstallation::pas_maintenant;
                                           modifier_etat_maj([&](EtatMaj& e) { e.erreur = *echec; });
                                           return std::unexpected(ErreurMaj{*echec, "detail"});
                                         },
                                 });
  }
  int ecoule() const { return int(horloge->maintenant() - instant_test); }
  // Fake time and the executor's timers move together, a second at a time.
  void avancer_jusqua(int secondes) {
    // The clock moves before the executor, so a timer fired in this step reads the new second. One
    // big jump would make all its timers note the same late second.
    while (ecoule() < secondes) {
      horloge->avancer(1);
      executeur.avancer(std::chrono::seconds(1));
    }
  }

  Manifeste manifeste{.version = "1.24.0"};
  bool disponible = true;
  std::optional<std::string> echec;
  std::vector<int> verifications, installations;
};

TEST_F(Tache, VerifieA20sPuisToutesLes600s) {
  disponible = false;
  demarrer();
  avancer_jusqua(19);
  EXPECT_TRUE(verifications.empty());
  avancer_jusqua(700);
  // The first check is at 20 and the next at 20 + 600 = 620; another would come at 1220, beyond
  // this run.
  EXPECT_EQ(verifications, (std::vector<int>{20, 620}));
  EXPECT_TRUE(installations.empty());
  EXPECT_FALSE(copier_etat_maj().autoPrend);
}

TEST_F(Tache, EssaieEnvironChaqueMinute) {
  demarrer();
  avancer_jusqua(200);
  // Time stops once second 200 has been played, its timers included, so the fourth attempt counts.
  EXPECT_EQ(installations, (std::vector<int>{20, 80, 140, 200}));
  EXPECT_TRUE(copier_etat_maj().autoPrend);
  EXPECT_EQ(copier_etat_maj().progression, "Downloading…") << "set before the install runs";
}

TEST_F(Tache, UneAttenteCompteCommePrise) {
  situation = SituationCompteur{.secondesInactif = 3, .sessionEnCours = true};
  demarrer();
  avancer_jusqua(100);
  EXPECT_TRUE(installations.empty());
  EXPECT_TRUE(copier_etat_maj().autoPrend) << "held: the task will take it";
}

TEST_F(Tache, UnReveilFaitVerifierEnMoinsDe10s) {
  disponible = false;
  demarrer();
  avancer_jusqua(30);
  for (int decalage : {0, 2, 4, 7}) {
    SCOPED_TRACE(decalage);
    // The rounds add up: the flag is raised at 30, 42, 56 and 73 seconds, and the last round ends
    // at 83. The regular check at 620 is still far off, so the one extra check comes from the
    // flag.
    avancer_jusqua(ecoule() + decalage);
    const size_t avant = verifications.size();
    const int reveil = ecoule();
    maj_a_verifier = true;
    avancer_jusqua(reveil + 10);
    ASSERT_EQ(verifications.size(), avant + 1);
    EXPECT_LE(verifications.back() - reveil, 10);
    EXPECT_FALSE(maj_a_verifier.load()) << "taken by the task";
  }
}

TEST_F(Tache, UnEchecAutomatiqueAttendLaProchaineVerification) {
  echec = "boom";
  essai::LangueChoisie anglais("en");
  demarrer();
  avancer_jusqua(600);
  // With echec set, nothing is tried again at 80 or 140; the next attempt waits for the check at
  // 620.
  EXPECT_EQ(installations, std::vector<int>{20});
  EXPECT_EQ(erreurs, "kavro: automatic update failed: boom (detail)\n") << "the detail on standard error only";
  EXPECT_TRUE(copier_etat_maj().autoPrend) << "no attempt was judged during the hold";
  avancer_jusqua(625);
  EXPECT_EQ(verifications, (std::vector<int>{20, 620}));
  EXPECT_EQ(installations, (std::vector<int>{20, 620}));
}

TEST_F(Tache, UneCopieQuiNeSeMetPasAJourNessaieJamais) {
  contexte.executable = "/usr/bin/kavro";
  demarrer();
  avancer_jusqua(200);
  EXPECT_TRUE(verifications.empty()) << "nothing could be installed: the server is not asked";
  EXPECT_TRUE(installations.empty());
  EXPECT_TRUE(erreurs.empty());
  EXPECT_FALSE(copier_etat_maj().autoPrend);
}

TEST_F(Tache, TropDEssaisLaisseLaMiseAJour) {
  (void)modifier_reglages(*coeur, [](Reglages& r) { r.ecrans["majEssais"] = "1.24.0|3"; });
  demarrer();
  avancer_jusqua(200);
  EXPECT_TRUE(installations.empty());
  EXPECT_FALSE(copier_etat_maj().autoPrend);

  // A newer version starts its own count.
  manifeste.version = "1.25.0";
  // Without the flag the changed manifest would go unseen until the regular check at 620.
  maj_a_verifier = true;
  avancer_jusqua(215);
  EXPECT_FALSE(installations.empty());
  EXPECT_TRUE(copier_etat_maj().autoPrend);
}

}  // namespace
}  // namespace kavro::test
