// The AI-activity prompt on an injected clock: token totals that grow, the
// counter's pause, notifications allowed or not, and the user's answers.
#include <gtest/gtest.h>

#include "agents/veille_ia.h"
#include "engine/avis.h"
#include "engine/etats.h"
#include "engine/outils_compteur.h"
#include "platform/fake/notifications_factice.h"
#include "state/temps.h"

namespace kavro {
namespace {

// Runs a VeilleIa by hand: a test moves the clock, grows the token totals and calls verifier(), so
// no real time passes. The watcher reads the totals, the language and the clock through callbacks
// into this fixture, so a change to a member is seen at its next call.
class VeilleIaTest : public test::FixtureCompteur {
 protected:
  void SetUp() override {
    FixtureCompteur::SetUp();
    compteur(test::utc(2025, 3, 7, 9));
    // The empty deleter makes this a borrowed pointer: releasing it frees nothing, and the fixture
    // keeps ownership.
    partage = std::shared_ptr<Compteur>(c.get(), [](Compteur*) {});
    veille = nouvelle_veille();
  }

  // Also stands for a restart of the program. The state object is new and its memory is read back
  // from the settings, so only what was saved there survives; the counter, the clock and the shown
  // notifications carry on.
  std::shared_ptr<VeilleIa> nouvelle_veille() {
    etat = std::make_shared<EtatVeilleIa>();
    etat->memoire = lire_memoire_avis_ia(reglages.reglages.ecrans);
    auto v = std::make_shared<VeilleIa>(EntreesVeilleIa{
        .etat = etat,
        .compteur = partage,
        .avis = avis,
        .reglages = &reglages,
        .totaux = [this] { return PaireTokens{claude, codex}; },
        .horloge = &horloge,
        .notifications = &notifications,
        .heure_locale = [](double t) { return heure_locale(t); },
        .cle_jour = [this](double t) { return cle_jour_de(int64_t(t), horloge); },
        .francais = [this] { return francais; },
        .geste = [this](const std::string& g) { gestes.push_back(g); },
    });
    v->commencer();
    return v;
  }
  void changer(GenreEtat genre) { appliquer_etat(*c, reglages, *avis, genre, false); }
  // Checks every 5 s for `secondes`; `activite` says which totals grow before each.
  void verifier_pendant(double secondes, bool claude_travaille = true, bool codex_travaille = false) {
    for (double fait = 0; fait < secondes; fait += 5) {
      horloge.avancer(5);
      if (claude_travaille) claude += 1000;
      if (codex_travaille) codex += 1000;
      veille->verifier();
    }
  }
  std::string titre(size_t i = 0) { return notifications.montrees().at(i).lignes.at(0); }
  // Returns a copy taken under the lock, so the caller can inspect it after the watcher has
  // changed or removed the original. It must not be called while the same lock is held.
  std::optional<NoteClan> note() {
    std::lock_guard garde(etat->verrou);
    return etat->avis;
  }
  // Gives a null value when nothing has been saved yet.
  nlohmann::json memoire_enregistree() { return reglages.reglages.ecrans.value("agentNotices", nlohmann::json()); }

  std::shared_ptr<Compteur> partage;
  std::shared_ptr<MoteurAvis> avis = std::make_shared<MoteurAvis>();
  NotificationsFactices notifications;
  uint64_t claude = 5'000, codex = 0;
  bool francais = false;
  std::vector<std::string> gestes;
  std::shared_ptr<EtatVeilleIa> etat;
  std::shared_ptr<VeilleIa> veille;
};

TEST_F(VeilleIaTest, VingtMinutesDeTravailPendantUnePause) {
  changer(GenreEtat::pause);
  // 240 checks: the stretch starts at second 5 and has lasted 19 min 55 s at the last one. The
  // next check completes the 20 minutes.
  verifier_pendant(20 * 60);
  EXPECT_TRUE(notifications.montrees().empty()) << "the stretch began at the first check";
  verifier_pendant(5);
  ASSERT_EQ(notifications.montrees().size(), 1u);
  const DescriptionAnnonce a = notifications.montrees().at(0);
  EXPECT_EQ(a.lancement, "kavro.agent.working");
  EXPECT_EQ(a.lignes, (std::vector<std::string>{
                          "Claude has been working for 20 min.",
                          "Want to count this time? Reading its answers won\u2019t cut your session."}));
  EXPECT_EQ(a.actions, (std::vector<ActionAnnonce>{{"Start the session", "start"}, {"Not now", "later"}}));
  EXPECT_EQ(gestes, std::vector<std::string>{"notice-sent:ai-working"});
  // The time of sending is recorded in the shared notice engine, which is also what the watcher
  // consults before it sends.
  EXPECT_EQ(avis->dernier_avis, horloge.maintenant());
  // The half-day is saved as soon as the prompt is shown, without waiting for an answer; mutedDay
  // stays null until the user declines.
  EXPECT_EQ(memoire_enregistree(), (nlohmann::json{{"sentHalfDay", "2025-03-07-am"}, {"mutedDay", nullptr}}));

  verifier_pendant(60 * 60);
  EXPECT_EQ(notifications.montrees().size(), 1u) << "once per half-day";
}

TEST_F(VeilleIaTest, UnSilenceDePlusDeTroisMinutesRecommence) {
  changer(GenreEtat::pause);
  // Growth exactly every 180 s keeps the stretch alive.
  for (int i = 0; i < 8; ++i) {
    // Growth comes at seconds 5, 185, 365 and so on. The 20 minutes are complete at second 1205,
    // 120 s after the growth at 1085, so the prompt must also appear at a check where nothing
    // grew.
    claude += 10;
    for (int k = 0; k < 36; ++k) {
      horloge.avancer(5);
      veille->verifier();
    }
  }
  ASSERT_EQ(notifications.montrees().size(), 1u);
  EXPECT_EQ(titre(), "Claude has been working for 20 min.");

  // The next half-day: a silence of 185 s restarts the count.
  horloge.regler(test::utc(2025, 3, 7, 14));
  verifier_pendant(15 * 60);
  // The last growth was at 14:15:00 and the next comes at 14:18:10, longer than the 180 s allowed.
  // Had the stretch continued, the prompt would have come at 14:20:05, during the following 15
  // minutes.
  verifier_pendant(185, false);
  verifier_pendant(15 * 60);
  EXPECT_EQ(notifications.montrees().size(), 1u);
  // The new stretch began at 14:18:10 and reaches 20 minutes at 14:38:10, the last of these
  // checks.
  verifier_pendant(5 * 60 + 5);
  ASSERT_EQ(notifications.montrees().size(), 2u);
  EXPECT_EQ(titre(1), "Claude has been working for 20 min.");
}

TEST_F(VeilleIaTest, LesMinutesSontArrondiesVersLeBas) {
  // A stretch from 07:30:05 is asked about at 08:00, after 29 min 55 s.
  horloge.regler(test::utc(2025, 3, 7, 7, 30));
  changer(GenreEtat::pause);
  verifier_pendant(30 * 60);
  ASSERT_EQ(notifications.montrees().size(), 1u);
  // The 20 minutes were complete at 07:50:05, but the prompt is held back until the allowed hours
  // begin. Waiting does not restart the stretch, so the text gives its full length.
  EXPECT_EQ(horloge.maintenant(), test::utc(2025, 3, 7, 8));
  EXPECT_EQ(titre(), "Claude has been working for 29 min.");
}

TEST_F(VeilleIaTest, ClaudeEtCodexTravaillentLePromptNommeClaude) {
  changer(GenreEtat::pause);
  // Both totals grow at the same checks, so the two stretches have equal length and only the order
  // of preference decides.
  verifier_pendant(20 * 60 + 5, true, true);
  ASSERT_EQ(notifications.montrees().size(), 1u);
  EXPECT_EQ(titre(), "Claude has been working for 20 min.");
}

TEST_F(VeilleIaTest, CodexSeulEnFrancais) {
  // Set after the watcher was started; it still takes effect because the language is asked for
  // through a callback.
  francais = true;
  changer(GenreEtat::pause);
  verifier_pendant(20 * 60 + 5, false, true);
  ASSERT_EQ(notifications.montrees().size(), 1u);
  const DescriptionAnnonce a = notifications.montrees().at(0);
  EXPECT_EQ(a.lignes, (std::vector<std::string>{
                          "Codex bosse depuis 20 min.",
                          "Tu veux compter ce temps ? Lire ses réponses ne coupera pas ta session."}));
  // Only the labels are translated. The identifiers "start" and "later" stay the same, since the
  // click handling depends on them.
  EXPECT_EQ(a.actions, (std::vector<ActionAnnonce>{{"Lancer la session", "start"}, {"Pas maintenant", "later"}}));
}

TEST_F(VeilleIaTest, UneFoisParDemiJournee) {
  EXPECT_EQ(cle_demi_journee("2025-03-07", 0), "2025-03-07-am");
  EXPECT_EQ(cle_demi_journee("2025-03-07", 12), "2025-03-07-am") << "12:30 is still the morning";
  EXPECT_EQ(cle_demi_journee("2025-03-07", 13), "2025-03-07-pm");

  horloge.regler(test::utc(2025, 3, 7, 10, 40));
  changer(GenreEtat::pause);
  verifier_pendant(20 * 60 + 5);  // 11:00
  ASSERT_EQ(notifications.montrees().size(), 1u);
  // Runs from 11:00:05 up to the last check of the morning half, which counts until 12:59:59.
  verifier_pendant(test::utc(2025, 3, 7, 12, 59, 55) - horloge.maintenant());
  EXPECT_EQ(notifications.montrees().size(), 1u);
  // The stretch was not reset by the first prompt, so it is already long enough and the new
  // half-day key alone lets the second one through at once.
  verifier_pendant(5);  // 13:00
  EXPECT_EQ(notifications.montrees().size(), 2u);
}

TEST_F(VeilleIaTest, SeulementDeHuitAVingtDeuxHeuresEtEnPause) {
  horloge.regler(test::utc(2025, 3, 7, 7, 30));
  changer(GenreEtat::pause);
  verifier_pendant(25 * 60);  // to 07:55
  EXPECT_TRUE(notifications.montrees().empty());
  // The check at exactly 08:00:00 is allowed; the opening hour is inclusive.
  verifier_pendant(5 * 60);  // 08:00
  EXPECT_EQ(notifications.montrees().size(), 1u);

  horloge.regler(test::utc(2025, 3, 7, 21, 40));
  changer(GenreEtat::off);
  verifier_pendant(25 * 60);
  EXPECT_EQ(notifications.montrees().size(), 1u) << "off is not a declared pause";
  changer(GenreEtat::travail);
  verifier_pendant(25 * 60);
  EXPECT_EQ(notifications.montrees().size(), 1u) << "a session runs";
  // Only the morning key has been used on this day, so the half-day rule would still permit a
  // prompt. In a pause with 40 minutes of work, it is the hour that keeps it silent.
  horloge.regler(test::utc(2025, 3, 7, 22, 0));
  changer(GenreEtat::pause);
  verifier_pendant(40 * 60);
  EXPECT_EQ(notifications.montrees().size(), 1u) << "after 21:59";
}

TEST_F(VeilleIaTest, PasMaintenantJusquAuLendemainMemeApresUnRedemarrage) {
  changer(GenreEtat::pause);
  verifier_pendant(20 * 60 + 5);
  ASSERT_TRUE(notifications.cliquer(0, "later"));
  EXPECT_EQ(memoire_enregistree(), (nlohmann::json{{"sentHalfDay", "2025-03-07-am"}, {"mutedDay", "2025-03-07"}}));

  // A restart on the same day, in the afternoon: still silent.
  horloge.regler(test::utc(2025, 3, 7, 15));
  // The afternoon half has not been asked about, so its silence can come only from the mutedDay
  // value read back from the settings.
  veille = nouvelle_veille();
  verifier_pendant(60 * 60);
  EXPECT_EQ(notifications.montrees().size(), 1u);

  // The mute holds the date it was given on, so it lapses when the day changes and needs no
  // clearing.
  horloge.regler(test::utc(2025, 3, 8, 9));
  verifier_pendant(20 * 60 + 5);
  EXPECT_EQ(notifications.montrees().size(), 2u) << "a new day";
}

TEST_F(VeilleIaTest, SansNotificationsUnAvisDansLAppliDeuxMinutes) {
  notifications.autorisees = false;
  // The new watcher starts with permission already withdrawn.
  veille = nouvelle_veille();
  changer(GenreEtat::pause);
  verifier_pendant(20 * 60 + 5);
  EXPECT_TRUE(notifications.montrees().empty());
  auto n = note();
  ASSERT_TRUE(n);
  // The note carries its creation time and its lifetime in seconds, from which its removal is
  // decided.
  EXPECT_EQ(*n, (NoteClan{.gauche = "Claude working",
                          .droite = "for 20 min",
                          .texte = "Claude has been working for 20 min. Want to count this time?",
                          .bouton = "Start the session",
                          .nom = "ai-working",
                          .creee = int64_t(horloge.maintenant()),
                          .duree = 120,
                          .aller = true}));
  EXPECT_EQ(note_veille_ia(*etat), n->vue());
  // The "notice-sent" gesture belongs to system notifications; a note inside the app records none.
  EXPECT_TRUE(gestes.empty());
  EXPECT_EQ(memoire_enregistree()["sentHalfDay"], "2025-03-07-am") << "the half-day counts as asked";

  // The note is 115 s old at the last of these checks and still shown. At 120 s it is removed, so
  // the limit itself is already too old.
  verifier_pendant(115);
  EXPECT_TRUE(note());
  verifier_pendant(5);
  EXPECT_FALSE(note()) << "gone after 120 s";
  // The work goes on, but the half-day is used up, so an expired note is not replaced.
  verifier_pendant(30 * 60);
  EXPECT_FALSE(note());
}

TEST_F(VeilleIaTest, UnAvisRecentDonneUneNoteAuLieuDUneNotification) {
  changer(GenreEtat::pause);
  verifier_pendant(20 * 60);
  {
    std::lock_guard garde(avis->verrou);
    // At the next check the last notice is 35 s old, recent enough to turn the notification into a
    // note. The field is shared, so it is written under the lock.
    avis->dernier_avis = horloge.maintenant() - 30;
  }
  verifier_pendant(5);
  EXPECT_TRUE(notifications.montrees().empty());
  EXPECT_TRUE(note());

  // Leaving the pause removes it at the next check.
  changer(GenreEtat::travail);
  // The note is only 5 s old here, so it goes because of the change of state and not because of
  // its age.
  verifier_pendant(5);
  EXPECT_FALSE(note());
}

TEST_F(VeilleIaTest, LancerLaSessionDepuisLaNotificationOuLaNote) {
  changer(GenreEtat::pause);
  verifier_pendant(20 * 60 + 5);
  ASSERT_TRUE(notifications.cliquer(0, "start"));
  EXPECT_TRUE(c->en_session);
  EXPECT_FALSE(c->pause);
  // The order matters: the sending is recorded first, then the click, both under the same notice
  // name.
  EXPECT_EQ(gestes, (std::vector<std::string>{"notice-sent:ai-working", "notice-clicked:ai-working"}));

  // The notice's button (through the bar) does the same and removes it.
  changer(GenreEtat::pause);
  {
    std::lock_guard garde(c->verrou);
    // Ends the session started by the click above; otherwise the next check of en_session would
    // pass without the button doing anything.
    c->clore_session("manual");
  }
  {
    std::lock_guard garde(etat->verrou);
    // Puts a note in place by hand, since this half-day has already been asked about and the
    // watcher would not create another. The block ends the lock before note() takes it again.
    etat->avis = NoteClan{.nom = "ai-working", .creee = int64_t(horloge.maintenant()), .duree = 120};
  }
  veille->demarrer_session_ia();
  EXPECT_TRUE(c->en_session);
  EXPECT_FALSE(note());

  // A click on the notification's body starts it too.
  changer(GenreEtat::pause);
  {
    std::lock_guard garde(c->verrou);
    c->clore_session("manual");
  }
  // A click on the body arrives with the launch identifier instead of an action identifier, and
  // must have the same effect as "start".
  ASSERT_TRUE(notifications.cliquer(0, "kavro.agent.working"));
  EXPECT_TRUE(c->en_session);
}

TEST_F(VeilleIaTest, MemoireDesReglages) {
  // Each field is read on its own: a value of the wrong type becomes empty without spoiling its
  // neighbour, unknown keys are ignored, and an entry that is not an object gives an empty memory.
  struct Cas {
    nlohmann::json ecrans;
    MemoireAvisIa attendu;
  } cas[] = {
      {nlohmann::json::object(), {}},
      {{{"agentNotices", "x"}}, {}},
      {{{"agentNotices", {{"sentHalfDay", "2025-03-07-pm"}, {"mutedDay", nullptr}, {"autre", 1}}}},
       {"2025-03-07-pm", std::nullopt}},
      {{{"agentNotices", {{"sentHalfDay", 3}, {"mutedDay", "2025-03-07"}}}}, {std::nullopt, "2025-03-07"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.ecrans.dump());
    EXPECT_EQ(lire_memoire_avis_ia(c.ecrans), c.attendu);
  }
  nlohmann::json ecrans = {{"autre", true}};
  // Writing replaces only the "agentNotices" entry and leaves other settings alone. An empty field
  // is written as an explicit null, not left out.
  ecrire_memoire_avis_ia({std::nullopt, "2025-03-07"}, ecrans);
  EXPECT_EQ(ecrans, (nlohmann::json{{"autre", true}, {"agentNotices", {{"sentHalfDay", nullptr}, {"mutedDay", "2025-03-07"}}}}));
}

}  // namespace
}  // namespace kavro
