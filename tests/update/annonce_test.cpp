/*
 * Checks what an update announcement says and when it is shown. The text tests give a manifest to
 * corps_annonce and titre_annonce and compare whole strings; the others run annoncer_maj, directly
 * or through tache_annonce, against fake notifications and an hour and a busy flag that the test
 * sets. The version announced is kept in the settings as "majAnnoncee", and that entry is what
 * stops a second announcement, so a test that wants a new one must erase it first.
 */
#include <gtest/gtest.h>

#include "platform/fake/notifications_factice.h"
#include "update/annonce_maj.h"
#include "update/outils_maj.h"

namespace kavro::test {
namespace {

TEST(CorpsAnnonce, PremiereLigneDesNotes) {
  // 200 characters; the 140th falls in the c's, the last space before it follows "bbbbbbbb,".
  const std::string longue = std::string(120, 'a') + " bbbbbbbb, " + std::string(69, 'c');
  // In notes, {} is a missing value and "" a present but empty one; either gives the default
  // sentence of the language asked for.
  struct {
    const char* nom;
    std::optional<std::string> notes, notesFr;
    bool francais;
    std::string corps;
  } cas[] = {
      {"dash, prefix and the version", "- Kavro for Windows 1.24.0: faster sync\n- other", {}, false, "Faster sync"},
      {"the Linux prefix", "Kavro for Linux 1.24.0:  faster sync", {}, false, "Faster sync"},
      {"the short prefix", "Kavro 1.24.0: faster sync", {}, false, "Faster sync"},
      {"a prefix of another version stays", "Kavro 1.23.0: faster sync", {}, false, "Kavro 1.23.0: faster sync"},
      {"bullets and stars, CR LF", "\r\n  \r\n•*-first\r\nsecond", {}, false, "First"},
      {"marks apart are kept past the first", "• * - first", {}, false, "* - first"},
      {"empty notes", "", {}, false, "Update from the flame's menu or in Settings."},
      {"only blank lines", "  \n\t\n - \n", {}, false, "Update from the flame's menu or in Settings."},
      {"no notes, French", {}, {}, true, "Mets à jour depuis le menu de la flamme ou dans Réglages."},
      {"French notes", "english", "été plus doux", true, "Été plus doux"},
      {"blank French notes fall back", "english", "  \n ", true, "English"},
      {"200 characters cut at a word", longue, {}, false, "A" + std::string(119, 'a') + " bbbbbbbb\u2026"},
  };
  for (auto& c : cas) {
    // The prefix is dropped only when its version is this one: "Kavro 1.24.0: faster sync" gives
    // "Faster sync", while the same line with 1.23.0 stays whole.
    Manifeste m{.version = "1.24.0", .notes = c.notes, .notesFr = c.notesFr};
    EXPECT_EQ(corps_annonce(m, c.francais), c.corps) << c.nom;
  }
}

TEST(CorpsAnnonce, CoupeParPointDeCode) {
  // 150 two-byte letters without a space: the first 140 letters, then "…".
  std::string e_aigus;
  // 300 bytes for 150 letters, so a limit counted in bytes would keep 70 of them instead of 140.
  for (int i = 0; i < 150; ++i) e_aigus += "é";
  Manifeste m{.version = "1.24.0", .notes = e_aigus};
  std::string attendu = "É";
  for (int i = 1; i < 140; ++i) attendu += "é";
  EXPECT_EQ(corps_annonce(m, false), attendu + "\u2026");

  // Punctuation before the cut goes: "word — " + "x…" keeps "word".
  m.notes = std::string(135, 'w') + " —, ." + std::string(20, 'x');
  // 135 letters and the five characters of " —, ." make exactly 140, so the cut falls just before
  // the x's; the dash, comma, full stop and spaces left at the end are then dropped.
  EXPECT_EQ(corps_annonce(m, false), "W" + std::string(134, 'w') + "\u2026");
  EXPECT_EQ(titre_annonce(m, false), "Kavro 1.24.0 is available");
  EXPECT_EQ(titre_annonce(m, true), "Kavro 1.24.0 est disponible");
}

class Annonce : public BancMaj {
 protected:
  Annonce() {
    modifier_etat_maj([](EtatMaj& e) {
      e.enLigne = Manifeste{.version = "1.24.0", .notes = "- Kavro for Linux 1.24.0: faster sync"};
      e.disponible = true;
    });
  }
  // The lambdas hold `this` and read the members when called: a test may change occupe or heure
  // afterwards, but the entries must not outlive the fixture.
  EntreesAnnonce entrees() {
    return EntreesAnnonce{
        .coeur = contexte.coeur,
        .horloge = horloge.get(),
        .executeur = &executeur,
        .notifications = &notifications,
        .occupe = [this] { return occupe; },
        .heure_locale = [this](double) { return heure; },
        .francais = [] { return false; },
        .ouvrir_mises_a_jour = [this] { ++ouvertures; },
    };
  }
  NotificationsFactices notifications;
  bool occupe = false;
  int heure = 8;
  int ouvertures = 0;
};

TEST_F(Annonce, UneMinuteApresLeDemarrageEtUneFois) {
  tache_annonce(entrees());
  // 59 s, then 1 s more, pins the delay at 60 s: nothing before, and no later than that.
  executeur.avancer(std::chrono::seconds(59));
  EXPECT_TRUE(notifications.montrees().empty());
  executeur.avancer(std::chrono::seconds(1));
  ASSERT_EQ(notifications.montrees().size(), 1u);
  EXPECT_EQ(notifications.montrees()[0],
            (DescriptionAnnonce{.lancement = "kavro-maj", .lignes = {"Kavro 1.24.0 is available", "Faster sync"}}));
  EXPECT_EQ(ecrans()["majAnnoncee"], "1.24.0");
  EXPECT_EQ(executeur.en_attente(), 0u) << "one run, no retry";

  notifications.cliquer(0, "kavro-maj");
  EXPECT_EQ(ouvertures, 1);

  // The next start: already announced.
  annoncer_maj(entrees());
  EXPECT_EQ(notifications.montrees().size(), 1u);
}

TEST_F(Annonce, QuandRienNeSAnnonce) {
  struct {
    const char* nom;
    std::function<void()> preparer;
    bool montree;
  } cas[] = {
      {"07:59", [&] { heure = 7; }, false},
      {"08:00", [&] { heure = 8; }, true},
      {"21:59", [&] { heure = 21; }, true},
      {"22:00", [&] { heure = 22; }, false},
      {"busy", [&] { occupe = true; }, false},
      {"not available", [] { modifier_etat_maj([](EtatMaj& e) { e.disponible = false; }); }, false},
      {"installing", [] { modifier_etat_maj([](EtatMaj& e) { e.installationEnCours = true; }); }, false},
      {"announced", [&] { (void)modifier_reglages(*coeur, [](Reglages& r) { r.ecrans["majAnnoncee"] = "1.24.0"; }); }, false},
      {"a newer one announced", [&] { (void)modifier_reglages(*coeur, [](Reglages& r) { r.ecrans["majAnnoncee"] = "1.25"; }); }, false},
      {"an older one announced", [&] { (void)modifier_reglages(*coeur, [](Reglages& r) { r.ecrans["majAnnoncee"] = "1.23.5"; }); }, true},
      {"announced value not a text", [&] { (void)modifier_reglages(*coeur, [](Reglages& r) { r.ecrans["majAnnoncee"] = 3; }); }, true},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.nom);
    NotificationsFactices neuves;
    // Each row starts from conditions that allow an announcement. preparer must run after this
    // reset, which would otherwise undo it; without the reset, the "installing" row would silence
    // the rows after it.
    heure = 12;
    occupe = false;
    modifier_etat_maj([](EtatMaj& e) {
      e.disponible = true;
      e.installationEnCours = false;
    });
    (void)modifier_reglages(*coeur, [](Reglages& r) { r.ecrans.erase("majAnnoncee"); });
    c.preparer();
    auto e = entrees();
    e.notifications = &neuves;
    annoncer_maj(e);
    EXPECT_EQ(neuves.montrees().size(), c.montree ? 1u : 0u);
    // "1.25" silences 1.24.0 and "1.23.5" does not, while the number 3 counts as nothing
    // announced. Whenever the announcement is shown, the entry becomes 1.24.0.
    if (c.montree) {
      EXPECT_EQ(ecrans()["majAnnoncee"], "1.24.0");
    }
  }
}

TEST_F(Annonce, UnEchecDAffichageNeRetientRien) {
  notifications.erreur = "no notification server";
  annoncer_maj(entrees());
  // Noting the version after a failed display would lose the announcement, since annoncer_maj
  // stays silent once the entry holds this version.
  EXPECT_FALSE(ecrans().contains("majAnnoncee"));
}

}  // namespace
}  // namespace kavro::test
