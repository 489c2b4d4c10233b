/*
 * Pins when a notice is shown as a toast, kept as a note in the bar or dropped, first through
 * etape_avis alone and then through the whole loop. The direct tests pass one MoteurAvis from call
 * to call: the memory of reminders already sent, the postponement and the note live in it, so the
 * order of calls matters. The loop tests use the Scenario fixture instead, where ticks make time
 * pass and clicks on fake toasts act on the counter. Two further tests check the texts, actions
 * and XML built for a notice.
 */
#include <gtest/gtest.h>

#include "engine/avis.h"
#include "scenario.h"

namespace kavro::test {
namespace {

// Both times are seconds on one clock, so the age of the pause is maintenant minus debut. The
// defaults give an hour and a permission with which a toast can go out.
ContexteAvis en_pause(double debut, double maintenant, int heure = 10, bool permis = true) {
  return ContexteAvis{true, debut, maintenant, heure, permis, "pause"};
}

TEST(Avis, RappelDePauseUneFoisPuisReport) {
  MoteurAvis m;
  const double debut = 36000;
  // One second short of the limit: an age of 599 s gives nothing, 600 s gives the reminder.
  EXPECT_TRUE(etape_avis(m, en_pause(debut, debut + 599), false, {}, {}).empty());
  auto a = etape_avis(m, en_pause(debut, debut + 600), false, {}, {});
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].titre, "Your pause has lasted 10 min.");
  EXPECT_EQ(a[0].actions, (std::vector<ActionAvis>{ActionAvis::reprendre, ActionAvis::reporter}));
  EXPECT_TRUE(etape_avis(m, en_pause(debut, debut + 700), false, {}, {}).empty());  // once per pause
  m.reporte_jusqua = debut + 1200;                                                    // "10 more min"
  EXPECT_TRUE(etape_avis(m, en_pause(debut, debut + 1199), false, {}, {}).empty());
  // The postponement is a moment on the clock, not a duration, and is reached at that very second:
  // 1199 is silent, 1200 fires. Passing true switches the title to French, and 1200 s reads as 20
  // min.
  a = etape_avis(m, en_pause(debut, debut + 1200), true, {}, {});
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].titre, "Ta pause dure depuis 20 min.");
  // A new pause gets its own reminder.
  EXPECT_EQ(etape_avis(m, en_pause(debut + 5000, debut + 5600), false, {}, {}).size(), 1u);
}

TEST(Avis, HorsDesHeuresOuSansToastsDevientUneNote) {
  struct Cas {
    int heure;
    bool permis;
    bool toast;
  };
  // The hours run from 8 inclusive to 22 exclusive, so 8 and 21 show a toast while 7 and 22 do
  // not. The last row has a good hour but no permission.
  for (const Cas& k : std::vector<Cas>{{7, true, false}, {8, true, true}, {21, true, true}, {22, true, false},
                                       {10, false, false}}) {
    MoteurAvis m;
    auto a = etape_avis(m, en_pause(0, 600, k.heure, k.permis), false, {}, {});
    EXPECT_EQ(a.size(), k.toast ? 1u : 0u) << k.heure;
    if (!k.toast) {
      // The note holds minutes, not seconds: a pause of 600 s is stored as 10.
      EXPECT_EQ(m.note, (Note{GenreNote::pauseReminder, 10})) << k.heure;
    }
    // The off-over notice is simply dropped when it cannot go out.
    MoteurAvis n;
    auto b = etape_avis(n, ContexteAvis{false, {}, 600, k.heure, k.permis, "working"}, false, {{1, 0}}, {});
    EXPECT_EQ(b.size(), k.toast ? 1u : 0u);
    EXPECT_FALSE(n.note);
  }
}

TEST(Avis, DeuxAvisDansLaMemeMinute) {
  MoteurAvis m;
  const ContexteAvis pause{true, 0, 600, 10, true, "pause"};
  // Both notices are due in the same call: the pause is 600 s old and the caller brings 300 s of
  // work. The reminder wins, and the other is kept as a note of 300 / 60 = 5 minutes.
  auto a = etape_avis(m, pause, false, {{2, 300}}, {});
  ASSERT_EQ(a.size(), 1u);  // the reminder went out; the working notice became a note
  EXPECT_EQ(a[0].genre, 0);
  EXPECT_EQ(m.note, (Note{GenreNote::working, 5}));
  // A working note goes 120 s after it was set.
  EXPECT_TRUE(etape_avis(m, ContexteAvis{true, 0, 719, 10, true, "pause"}, false, {}, {}).empty());
  EXPECT_TRUE(m.note);
  // The note dates from second 600, so it is 119 s old at 719 and still there, and 120 s old at
  // 720.
  etape_avis(m, ContexteAvis{true, 0, 720, 10, true, "pause"}, false, {}, {});
  EXPECT_FALSE(m.note);
  // Leaving the pause clears a note at once.
  m.note = Note{GenreNote::pauseReminder, 12};
  etape_avis(m, ContexteAvis{false, {}, 800, 10, true, "working"}, false, {}, {});
  EXPECT_FALSE(m.note);
  // While off, a working notice that cannot go out is dropped.
  MoteurAvis o;
  // A notice sent at 790 is only 10 s old at 800, which blocks the next one although hour and
  // permission are fine.
  o.dernier_avis = 790;
  etape_avis(o, ContexteAvis{false, {}, 800, 10, true, "off"}, false, {{2, 300}}, {});
  EXPECT_FALSE(o.note);
}

TEST(Avis, PauseCoupeeNeMontreRien) {
  MoteurAvis m;
  m.note = Note{GenreNote::pauseReminder, 25};
  // This postponement is long past at second 1800, yet no reminder may follow once the pause has
  // been cut.
  m.reporte_jusqua = 5;
  std::vector<std::string> gestes;
  auto a = etape_avis(m, ContexteAvis{false, {}, 1800, 10, true, "off"}, false, {{0, 0}},
                      [&](const std::string& g) { gestes.push_back(g); });
  EXPECT_TRUE(a.empty());
  EXPECT_FALSE(m.note);
  EXPECT_EQ(gestes, (std::vector<std::string>{"notice-sent:pause-cut-30"}));
}

TEST(Avis, TravailSansSession) {
  auto a = avis_fin_off(2, 30, false);
  ASSERT_TRUE(a);
  // 30 s of work reads as 1 min, not 0.
  EXPECT_EQ(a->titre, "Working for 1 min.");
  EXPECT_EQ(a->valeur, 1);
  const auto t = annonce_de_l_avis(*a, true);
  EXPECT_EQ(t.lancement, "kavro.state.working");
  EXPECT_EQ(t.actions, (std::vector<ActionAnnonce>{{"Lancer une session", "start"}}));
  EXPECT_EQ(action_connue("snooze"), ActionAvis::reporter);
  // The launch string of a toast body is not a button word, so it maps to no action.
  EXPECT_EQ(action_connue("kavro.state.pause"), ActionAvis::aucune);
}

TEST(Annonces, XmlEchappe) {
  EXPECT_EQ(echapper_xml("<b>&'\""), "&lt;b&gt;&amp;&apos;&quot;");
  DescriptionAnnonce d{"kavro.state.off", {"Off over.", "a & b"}, {}};
  EXPECT_EQ(xml_annonce(d),
            "<toast launch=\"kavro.state.off\"><visual><binding template=\"ToastGeneric\"><text>Off over.</text>"
            "<text>a &amp; b</text></binding></visual></toast>");
  d.actions = {{"Resume", "resume"}};
  // Ending the searched text with the closing toast tag also pins that the actions come last,
  // after the visual part.
  EXPECT_NE(xml_annonce(d).find("<actions><action content=\"Resume\" arguments=\"resume\" "
                                "activationType=\"foreground\"/></actions></toast>"),
            std::string::npos);
}

using AvisBoucle = Scenario;

TEST_F(AvisBoucle, ClicsSurLesToasts) {
  demarrer(utc(2026, 3, 10, 10));
  app("Code");
  page(GenreEtat::travail);
  tics(5, true);
  page(GenreEtat::pause);
  tics(600);
  auto montrees = notifications.montrees();
  ASSERT_EQ(montrees.size(), 1u);
  EXPECT_EQ(montrees[0].lancement, "kavro.state.pause");
  EXPECT_EQ(montrees[0].lignes[0], "Your pause has lasted 10 min.");
  EXPECT_NE(std::find(sorties.gestes.begin(), sorties.gestes.end(), "notice-sent:pause-10"), sorties.gestes.end());
  // "10 more min": the next reminder 10 minutes later.
  notifications.cliquer(0, "snooze");
  // The snooze comes 600 s into the pause, so the second toast is due at 1200 s and these ticks
  // stop one short.
  tics(599);
  EXPECT_EQ(notifications.montrees().size(), 1u);
  tics(1);
  ASSERT_EQ(notifications.montrees().size(), 2u);
  // A click on the body resumes work.
  notifications.cliquer(1, "kavro.state.pause");
  EXPECT_FALSE(c->pause);
  EXPECT_EQ(c->etat, EtatActivite::actif);
  EXPECT_NE(std::find(sorties.gestes.begin(), sorties.gestes.end(), "notice-clicked:pause-10"), sorties.gestes.end());
}

TEST_F(AvisBoucle, FinDOffEtClicSurLeCorps) {
  demarrer(utc(2026, 3, 10, 10));
  app("Code");
  page(GenreEtat::off);
  tics(3600);
  auto montrees = notifications.montrees();
  ASSERT_EQ(montrees.size(), 1u);
  EXPECT_EQ(montrees[0].lancement, "kavro.state.off");
  // The state is already "working" when off runs out, but no session is open; the click below
  // shows the main window without starting one.
  EXPECT_EQ(etat()["etat"], "working");
  notifications.cliquer(0, "kavro.state.off");
  EXPECT_EQ(sorties.principale, 1);
  EXPECT_FALSE(c->en_session);
}

TEST_F(AvisBoucle, TravailPendantLOff) {
  demarrer(utc(2026, 3, 10, 10));
  app("Code");
  page(GenreEtat::off);
  // These ticks carry input, since it is work done during off that is measured: 299 s stay silent,
  // the 300th gives 5 min.
  tics(299, true);
  EXPECT_TRUE(notifications.montrees().empty());
  tics(1, true);
  auto montrees = notifications.montrees();
  ASSERT_EQ(montrees.size(), 1u);
  EXPECT_EQ(montrees[0].lignes[0], "Working for 5 min.");
  // At most once per 30 minutes.
  tics(1000, true);
  EXPECT_EQ(notifications.montrees().size(), 1u);
  notifications.cliquer(0, "start");
  EXPECT_TRUE(c->en_session);
  // The start button ends the off period as well as opening a session.
  EXPECT_FALSE(c->off_jusqua);
}

}  // namespace
}  // namespace kavro::test
