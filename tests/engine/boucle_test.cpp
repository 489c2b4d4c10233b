/*
 * Runs the counting loop one simulated second at a time: a test sets the app in front and the
 * chosen state, sends ticks with or without input, then reads the status snapshot, the counter and
 * what the fakes recorded. The tick counts sit right on the limits, so one tick more or less
 * changes the result. Seconds are credited as they pass and may be taken back later, when it turns
 * out that nobody was there; several tests therefore check the day's total on both sides of a
 * limit. Table tests cover the helpers for hidden windows, the live status and game detection.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "scenario.h"

namespace kavro::test {
namespace {

using Boucle = Scenario;

TEST_F(Boucle, DemarrageAutomatiqueApresVingtSecondesActives) {
  demarrer();
  app("Code");
  // A tick moves the clock before it counts, so the first active second is now + 1. The session
  // must start there and not at the 20th second, which only confirms it.
  const double premier = horloge.maintenant() + 1;
  tics(19, true);
  EXPECT_EQ(etat()["statut"], "NO SESSION");
  EXPECT_EQ(etat()["progressionDemarrage"], 19);
  tics(1, true);
  EXPECT_EQ(etat()["statut"], "ACTIVE");
  EXPECT_EQ(c->debut, premier);
  // The seconds used to confirm the start are credited too: 20 at once, then 30 after ten more
  // ticks.
  EXPECT_EQ(c->secondes, 20);
  tics(10, true);
  EXPECT_EQ(c->jour.seconds, 30);
  EXPECT_EQ(c->jour.apps["Code"], 30);
}

TEST_F(Boucle, UnePauseDansLesEntreesRecommenceLeCompte) {
  demarrer();
  app("Code");
  tics(15, true);
  tics(5);  // 5 s without input
  // The progress falls back to 0 rather than waiting at 15. Otherwise the 19 active seconds that
  // follow would be enough, as 15 + 19 is more than 20.
  EXPECT_EQ(c->progression_demarrage, 0);
  tics(19, true);
  EXPECT_FALSE(c->en_session);
  // The setting sits both in the stored settings and in the counter's own copy, so the test
  // changes the two together.
  reglages.reglages.autoStart = false;
  c->reglages.autoStart = false;
  tics(40, true);
  EXPECT_FALSE(c->en_session);
  EXPECT_EQ(etat()["progressionDemarrage"], 0);
}

TEST_F(Boucle, EcranRougePuisFermetureInactive) {
  demarrer();
  app("Code");
  page(GenreEtat::travail);
  tics(100, true);
  const double derniere_entree = horloge.maintenant();
  tics(179);
  EXPECT_EQ(etat()["statut"], "ACTIVE");
  // Seconds without input count as work until the limit is reached, so the day stands at 279 here.
  EXPECT_EQ(c->jour.seconds, 100 + 179);
  tics(1);  // V = 180: the red screen starts and the 180 s are taken back
  EXPECT_EQ(etat()["statut"], "IDLE");
  EXPECT_EQ(alarme->combien("montrer"), 1);
  EXPECT_EQ(alarme->dernier_rang, 1);
  // 179 and not 180: the tick that reaches the limit is not credited, so only the 179 idle seconds
  // already in the total come out again, 279 - 179 = 100.
  EXPECT_EQ(c->retire, 179);
  EXPECT_EQ(c->jour.seconds, 100);
  EXPECT_EQ(etat()["graceRestante"], 60);
  ASSERT_TRUE(c->jour.redScreens);
  EXPECT_EQ(c->jour.redScreens->back().reason, "away");
  EXPECT_FALSE(c->jour.redScreens->back().delay);
  EXPECT_EQ(sorties.ecran_rouge_tics, 1);
  // The grace began at 60 on the tick that raised the screen: 59 more ticks leave 1, and the next
  // one closes the session.
  tics(59);
  EXPECT_EQ(etat()["graceRestante"], 1);
  tics(1);
  EXPECT_EQ(etat()["statut"], "NO SESSION");
  EXPECT_EQ(etat()["raisonDeFin"], "idle");
  EXPECT_EQ(alarme->combien("fini"), 1);
  EXPECT_EQ(alarme->dernier_retire, 179);
  EXPECT_EQ(alarme->derniere_garde, 100);
  ASSERT_EQ(c->jour.sessions.size(), 1u);
  // The session ends one second after the last input, not when the grace ran out. The red screen's
  // own span, checked below, does run up to the closing tick.
  EXPECT_EQ(c->jour.sessions[0].end, int64_t(derniere_entree) + 1);
  EXPECT_EQ(c->jour.redScreens->back().end, int64_t(horloge.maintenant()));
}

TEST_F(Boucle, RetourRapideAllongeLeDelai) {
  demarrer();
  app("Code");
  page(GenreEtat::travail);
  tics(10, true);
  tics(180);
  ASSERT_EQ(etat()["statut"], "IDLE");
  tics(3, true);  // back within 9 s
  EXPECT_EQ(etat()["statut"], "ACTIVE");
  // One quick return raises the wait before the next red screen from 180 s to 300 s.
  EXPECT_EQ(etat()["delaiRouge"], 300);
  EXPECT_EQ(c->serie_rapide, 1);
  // The streak is also written to the stored settings, from which preparer_compteur restores it at
  // the next start.
  EXPECT_EQ(reglages.reglages.ecrans["redDelayQuickStreak"], 1);
  // The screen ended on the first of the three active ticks, which is two seconds before now.
  EXPECT_EQ(c->jour.redScreens->back().end, int64_t(horloge.maintenant()) - 2);
}

TEST_F(Boucle, RegleDeLaSourisEnTapantSeulement) {
  demarrer();
  app("Code");
  page(GenreEtat::travail);
  // Typing counts as input, so the 180 s rule stays quiet; a separate limit measures the time
  // since the mouse was last used.
  tics_clavier(899);
  EXPECT_EQ(etat()["statut"], "ACTIVE");
  tics_clavier(1);  // 900 s without the mouse
  EXPECT_EQ(etat()["statut"], "IDLE");
  EXPECT_TRUE(etat()["rougePourSouris"].get<bool>());
  EXPECT_EQ(c->jour.redScreens->back().reason, "keyboard");
  EXPECT_EQ(c->jour.idleEventsKeyboard, 1);
  EXPECT_EQ(etat()["graceRestante"], 60);
  // Typing on does not lift this screen: a minute of keys alone still lets the grace run out.
  tics_clavier(60);
  EXPECT_EQ(etat()["statut"], "NO SESSION");
  // Nothing is taken back in this case, because the typed seconds were work; the away case above
  // reports 179.
  EXPECT_EQ(alarme->dernier_retire, std::nullopt);
}

TEST_F(Boucle, EcranDeVerrouillageFermeApresDeuxMinutes) {
  demarrer();
  app("Code");
  page(GenreEtat::travail);
  tics(50, true);
  // These ten idle seconds are credited at first and must be gone once the lock closes the
  // session.
  tics(10);
  app("LockApp");
  lecture.app->ecran_verrou = true;
  // The first tick on the lock screen pauses the count at once and sets the lock mark at age 0.
  // The close therefore comes 120 ticks after this one, not 120 in all.
  tics(1);
  EXPECT_EQ(etat()["statut"], "PAUSED");
  EXPECT_TRUE(etat()["suspendu"].get<bool>());
  tics(119);  // the lock mark is 119 s old
  EXPECT_TRUE(c->en_session);
  tics(1);
  EXPECT_FALSE(c->en_session);
  ASSERT_EQ(c->jour.sessions.size(), 1u);
  EXPECT_EQ(c->jour.sessions[0].endReason, "locked");
  // Taken back to the last input before the lock: the 10 s without input are gone.
  EXPECT_EQ(c->jour.sessions[0].seconds, 50);
  EXPECT_EQ(c->jour.seconds, 50);
  EXPECT_EQ(etat()["raisonDeFin"], "locked");
}

TEST_F(Boucle, PauseDeTrenteMinutesDevientOff) {
  demarrer();
  app("Code");
  page(GenreEtat::travail);
  tics(10, true);
  page(GenreEtat::pause);
  // At 1799 s the pause still holds; the tick that makes it 1800 s cuts it, closes the session and
  // starts an off period.
  tics(1799);
  EXPECT_EQ(etat()["etat"], "pause");
  tics(1);
  EXPECT_EQ(etat()["etat"], "off");
  EXPECT_FALSE(c->en_session);
  // The hour of off runs from the moment of the cut, not from the start of the pause.
  EXPECT_EQ(c->off_jusqua, horloge.maintenant() + 3600);
  ASSERT_TRUE(c->jour.pauses);
  EXPECT_EQ(c->jour.pauses->back().end - c->jour.pauses->back().start, 1800);
  EXPECT_NE(std::find(sorties.gestes.begin(), sorties.gestes.end(), "notice-sent:pause-cut-30"),
            sorties.gestes.end());
  // Writing the end of off to the stored settings lets a restart during off pick it up again.
  EXPECT_TRUE(reglages.reglages.ecrans.contains("workOffUntil"));
}

TEST_F(Boucle, UnSautDHorlogeNeCompteRien) {
  demarrer();
  app("Code");
  page(GenreEtat::travail);
  tics(10, true);
  const int64_t avant = c->jour.seconds;
  // The clock moves here without a tick, as it does when the machine stalls or sleeps.
  horloge.avancer(300);
  souris();
  tics(1);
  EXPECT_EQ(sorties.relances.size(), 1u);
  // Only the tick itself is credited. Counting by clock difference would have added 301 s.
  EXPECT_EQ(c->jour.seconds, avant + 1);
}

TEST_F(Boucle, UnAppelNeCompteRienDuSommeil) {
  demarrer();
  app("Code");
  page(GenreEtat::reunion);
  tics(60);
  ASSERT_TRUE(c->en_appel);
  // Time in a call counts without any input, so all 60 idle ticks are there.
  EXPECT_EQ(c->jour.apps["Call"], 60);
  const double dernier = horloge.maintenant();
  horloge.avancer(3600);  // the lid was closed for an hour, no tick ran
  tics(1, true);
  EXPECT_FALSE(c->en_appel);
  EXPECT_EQ(c->jour.apps["Call"], 60);
  ASSERT_TRUE(c->jour.calls);
  // The call is closed at the last tick before the gap. Closing it at the time of waking would add
  // an hour of sleep to the day's calls.
  EXPECT_EQ(c->jour.calls->back().end, int64_t(dernier));
  EXPECT_EQ(sorties.relances.size(), 1u);
}

TEST_F(Boucle, VerrouApresFrappeSansSouris) {
  demarrer();
  app("Code");
  page(GenreEtat::travail);
  tics(10, true);
  tics_clavier(100);  // typing only
  app("LockApp");
  lecture.app->ecran_verrou = true;
  // One tick to set the mark and 120 for it to age.
  tics(121);  // the lock mark reaches 120 s
  ASSERT_EQ(c->jour.sessions.size(), 1u);
  EXPECT_EQ(c->jour.sessions[0].endReason, "locked");
  // 110 is 10 s with the mouse plus 100 s of typing. The lock takes time back to the last input of
  // either kind; going by the mouse alone would leave only 10.
  EXPECT_EQ(c->jour.sessions[0].seconds, 110);  // the typing seconds are kept
}

TEST_F(Boucle, MinuitAvecUneSessionEnCours) {
  demarrer(utc(2026, 3, 10, 23, 59, 0));
  app("Code");
  page(GenreEtat::travail);
  // The 120 ticks run from 23:59:01 to 00:01:00, across midnight.
  tics(120, true);
  ASSERT_EQ(c->jour.date, "2026-03-11");
  ASSERT_TRUE(jours.jours.count("2026-03-10"));
  const Journee& veille = jours.jours["2026-03-10"];
  ASSERT_EQ(veille.sessions.size(), 1u);
  EXPECT_EQ(veille.sessions[0].endReason, "midnight");
  // 59 ticks fall from 23:59:01 to 23:59:59. The one at 00:00:00 belongs to the new day and, with
  // the 60 after it, gives 61.
  EXPECT_EQ(veille.seconds, 59);
  EXPECT_EQ(c->jour.seconds, 61);
  // The session is split rather than stopped: the old day gets a closed part marked "midnight",
  // while the counter goes on from zero in the new day and the status stays ACTIVE.
  EXPECT_EQ(c->secondes, 61);
  EXPECT_EQ(etat()["statut"], "ACTIVE");
  // The finished day is sent once, under its own date.
  ASSERT_EQ(sorties.envoyes.size(), 1u);
  EXPECT_EQ(sorties.envoyes[0].date, "2026-03-10");
}

TEST_F(Boucle, VeilleAuDelaDeMinuit) {
  demarrer(utc(2026, 3, 10, 23, 0, 0));
  app("Code");
  page(GenreEtat::travail);
  tics(600, true);
  // Idle seconds before the lid closes: they bring the day to 620 until the wake-up takes them
  // back.
  tics(20);
  suspendre(8 * 3600);  // asleep 23:10:20 .. 07:10:20
  souris();
  tics(1, true);
  const Journee& veille = jours.jours["2026-03-10"];
  ASSERT_EQ(veille.sessions.size(), 1u);
  EXPECT_EQ(veille.sessions[0].endReason, "locked");
  // The end is the last input, 23:10:00, plus one second. The gap is only noticed the next
  // morning, but the session must still be stored under the day on which it took place.
  EXPECT_EQ(veille.sessions[0].end, int64_t(utc(2026, 3, 10, 23, 10, 0)) + 1);
  EXPECT_EQ(veille.seconds, 600);  // the 20 s before the lid closed are taken back
  EXPECT_EQ(c->jour.date, "2026-03-11");
  EXPECT_TRUE(c->jour.sessions.empty());
  // The single active tick after waking is far from the 20 s that an automatic start needs.
  EXPECT_FALSE(c->en_session);
}

TEST_F(Boucle, ReunionDetecteeParLeMicro) {
  demarrer();
  app("zoom", "/usr/bin/zoom");
  page(GenreEtat::travail);
  lecture.micro_ou_camera = true;
  lecture.apps_micro = {"zoom"};
  tics(5, true);
  EXPECT_TRUE(c->en_reunion);
  tics(600);  // no input: a meeting is never taken back
  EXPECT_EQ(etat()["statut"], "MEETING");
  // 5 active and 600 idle seconds are all kept, although 180 idle seconds would raise the red
  // screen in ordinary work.
  EXPECT_EQ(c->jour.apps["zoom"], 605);
  ASSERT_TRUE(c->jour.calls);
  EXPECT_EQ(c->jour.calls->size(), 1u);
  EXPECT_EQ(alarme->combien("montrer"), 0);
}

TEST_F(Boucle, ReunionDansLeNavigateurEtBudgetEpuise) {
  demarrer();
  app("Chrome", "/opt/google/chrome/chrome");
  lecture.site = SiteLu{std::string("meet.google.com"), std::nullopt, false};
  lecture.micro_ou_camera = true;
  lecture.apps_micro = {"chrome"};
  page(GenreEtat::travail);
  const int64_t t = en_seconde(horloge.maintenant());
  // The two earlier calls last 5400 s and 1800 s, which together use up the day's call budget
  // before this meeting begins.
  c->jour.calls = std::vector<Intervalle>{{t - 20000, t - 14600}, {t - 9000, t - 7200}};  // 7200 s counted
  tics(5, true);
  EXPECT_TRUE(c->en_reunion);
  // Read after the detection ticks, so that the check covers ordinary counting alone, however
  // those five seconds were booked.
  const int64_t avant = c->jour.seconds;
  tics(10, true);  // active: ordinary work
  EXPECT_EQ(etat()["statut"], "ACTIVE");
  EXPECT_EQ(c->jour.seconds, avant + 10);
  // The meeting still holds off the red screen with its budget spent. 400 idle seconds would
  // otherwise pass both the 180 s limit and the 60 s grace.
  tics(400);  // idle: stays MEETING, no red screen, nothing counted
  EXPECT_EQ(etat()["statut"], "MEETING");
  EXPECT_EQ(alarme->combien("montrer"), 0);
}

TEST_F(Boucle, SiteDistrayantDevientDuTempsPerdu) {
  demarrer();
  app("Firefox", "/usr/lib/firefox/firefox");
  page(GenreEtat::travail);
  lecture.site = SiteLu{std::string("youtube.com"), std::nullopt, false};
  tics(30, true);
  EXPECT_EQ(etat()["statut"], "SCROLLING");
  EXPECT_EQ(etat()["lieuPerdu"], "youtube.com");
  // Time on a listed site goes to wasted, and to that site's entry, instead of the working
  // seconds; 30 seconds in a row make a single lost span.
  EXPECT_EQ(c->jour.seconds, 0);
  EXPECT_EQ(c->jour.wasted, 30);
  EXPECT_EQ(c->jour.wastedSites["youtube.com"], 30);
  ASSERT_TRUE(c->jour.lostSpans);
  EXPECT_EQ(c->jour.lostSpans->size(), 1u);
  EXPECT_EQ(sorties.statut->genre, "lost");
  EXPECT_EQ(sorties.statut->detail, "youtube.com");
  // The user takes the site off the list: the next second is work.
  c->reglages.sites_distrayants = {"reddit.com"};
  tics(1, true);
  EXPECT_EQ(etat()["statut"], "ACTIVE");
  // The change is not applied backwards: the total is 1 and not 31.
  EXPECT_EQ(c->jour.seconds, 1);
  EXPECT_FALSE(sorties.statut->sites_retires.empty());
}

TEST_F(Boucle, LaFenetreDeKavroCompteQuinzeMinutes) {
  demarrer();
  app("Kavro");
  lecture.app->est_soi = true;
  page(GenreEtat::travail);
  // Starting five seconds under the limit of 15 x 60 = 900 s lets the ten ticks cross it: five are
  // credited, five are not.
  c->jour.apps["Kavro"] = 895;
  tics(10, true);
  EXPECT_EQ(c->jour.apps["Kavro"], 900);
  page(GenreEtat::off);
  page(GenreEtat::travail);
  // Without closing the session first, the next ticks would prove nothing about an automatic
  // start. 30 active seconds would be enough in any other app.
  c->clore_session("manual");
  tics(30, true);
  EXPECT_FALSE(c->en_session);  // no automatic start from Kavro's own window
}

TEST_F(Boucle, PlateauEtStatutDirect) {
  demarrer();
  app("Code");
  tics(1, true);
  page(GenreEtat::travail);
  tics(3661, true);
  // 3661 s is one hour, one minute and one second. The two escaped bytes are the UTF-8 form of the
  // middle dot.
  EXPECT_EQ(sorties.infobulles.back(), "Kavro \xC2\xB7 1:01:01 \xC2\xB7 ACTIVE");
  EXPECT_EQ(sorties.icones, 2);  // the red icon first, then the counting one
  ASSERT_TRUE(sorties.statut);
  EXPECT_EQ(sorties.statut->genre, "working");
  ASSERT_TRUE(sorties.statut->session);
  EXPECT_EQ(sorties.statut->session->secondes, 3661);
  EXPECT_EQ(sorties.jour_direct->seconds, 3661);
  // This figure follows the ticks of the loop, not the session: the tick sent before the session
  // makes 3662, which is 61 whole minutes.
  EXPECT_EQ(sorties.minutes, 3662 / 60);
}

// The status goes to every window when something a hidden page acts on changes; the
// per-second figures alone go to the windows on screen.
TEST_F(Boucle, LeStatutNeVaAuxFenetresCacheesQueQuandIlChange) {
  // Returns, in order, the statuses that went to every window, leaving out the emissions meant for
  // visible windows only.
  auto pour_tous = [this] {
    std::vector<std::string> statuts;
    for (const auto& e : sorties.emissions)
      if (e.nom == "compteur" && !e.aux_visibles) statuts.push_back(e.charge["statut"].get<std::string>());
    return statuts;
  };
  auto aux_visibles = [this] {
    return std::count_if(sorties.emissions.begin(), sorties.emissions.end(),
                         [](const auto& e) { return e.nom == "compteur" && e.aux_visibles; });
  };
  demarrer();
  app("Code");
  tics(19, true);
  EXPECT_EQ(pour_tous(), std::vector<std::string>{"NO SESSION"});  // the first status only
  // Each tick sends one emission: the first went to all windows, the other 18 to the visible ones.
  EXPECT_EQ(aux_visibles(), 18);
  tics(100, true);  // the session starts at 20 s, then only its figures move
  EXPECT_EQ(pour_tous(), (std::vector<std::string>{"NO SESSION", "ACTIVE"}));
  tics(180);  // the red screen
  EXPECT_EQ(pour_tous(), (std::vector<std::string>{"NO SESSION", "ACTIVE", "IDLE"}));
  // 19 + 100 + 180 = 299 ticks, less the three status changes sent to all, leave 296 for the
  // visible windows.
  EXPECT_EQ(aux_visibles(), 18 + 99 + 179);
}

TEST(StatutPourLesCaches, SeulsLesChangementsQuiComptent) {
  EtatCompteur avant;
  avant.statut = "ACTIVE";
  avant.sessionEnCours = true;
  // Starting at 10 s lets the tables try both sides of the three-minute limit: going to 179
  // changes nothing for a hidden window, going to 180 does.
  avant.secondesInactif = 10;
  const std::vector<std::pair<const char*, std::function<void(EtatCompteur&)>>> cas = {
      {"session seconds", [](EtatCompteur& e) { e.secondesSession += 1; }},
      {"day seconds", [](EtatCompteur& e) { e.secondesJour += 1; }},
      {"idle seconds below three minutes", [](EtatCompteur& e) { e.secondesInactif = 179; }},
      {"foreground app", [](EtatCompteur& e) { e.app = "Firefox"; }},
      {"grace", [](EtatCompteur& e) { e.graceRestante = 12; }},
      {"call time left", [](EtatCompteur& e) { e.appelRestant = 60; }},
      {"bar note", [](EtatCompteur& e) { e.note = Note{}; }},
  };
  for (const auto& [nom, changer] : cas) {
    // Each row works on a fresh copy, so a failure points to one field and not to a leftover of
    // the row before.
    EtatCompteur apres = avant;
    changer(apres);
    EXPECT_FALSE(change_pour_les_fenetres_cachees(avant, apres)) << nom;
  }
  const std::vector<std::pair<const char*, std::function<void(EtatCompteur&)>>> changements = {
      {"status", [](EtatCompteur& e) { e.statut = "IDLE"; }},
      {"session", [](EtatCompteur& e) { e.sessionEnCours = false; }},
      {"pause", [](EtatCompteur& e) { e.enPause = true; }},
      {"pause start", [](EtatCompteur& e) { e.pauseDepuis = 0; }},
      {"call", [](EtatCompteur& e) { e.enAppel = true; }},
      {"meeting", [](EtatCompteur& e) { e.enReunion = true; }},
      {"away for three minutes", [](EtatCompteur& e) { e.secondesInactif = 180; }},
      {"task", [](EtatCompteur& e) { e.tache = "Review"; }},
      {"red screens", [](EtatCompteur& e) { e.ecransRouges = 1; }},
      {"off until", [](EtatCompteur& e) { e.offJusqua = 1; }},
  };
  for (const auto& [nom, changer] : changements) {
    EtatCompteur apres = avant;
    changer(apres);
    EXPECT_TRUE(change_pour_les_fenetres_cachees(avant, apres)) << nom;
  }
}

TEST_F(Boucle, CompteDesSignesDeVie) {
  demarrer();
  app("Code");
  page(GenreEtat::travail);
  // The fake returns the same counts at each tick, so three ticks add them three times: 2 x 3
  // clicks and 5 x 3 keys.
  lecture.entrees = CompteursEntrees{2, 5, 1, 0};
  tics(3, true);
  ASSERT_TRUE(c->jour.lifeSigns);
  EXPECT_EQ(c->jour.lifeSigns->clicks, 6);
  EXPECT_EQ(c->jour.lifeSigns->keys, 15);
}

TEST_F(Boucle, GenreDuStatutDirect) {
  struct Cas {
    EtatActivite etat;
    bool pause, off, appel;
    std::string genre;
  };
  using E = EtatActivite;
  // The mixed rows fix which kind wins: off hides active work, a break hides an open call, a call
  // hides a meeting, and having no session hides a call.
  const std::vector<Cas> cas = {
      {E::aucune_session, false, false, false, "stopped"}, {E::actif, false, false, false, "working"},
      {E::inactif, false, false, false, "idle"},           {E::en_pause, false, false, false, "break"},
      {E::reunion, false, false, false, "meeting"},        {E::defilement, false, false, false, "lost"},
      {E::actif, false, true, false, "off"},               {E::actif, true, false, true, "break"},
      {E::reunion, false, false, true, "call"},            {E::en_pause, false, false, true, "break"},
      {E::aucune_session, false, false, true, "stopped"},
  };
  demarrer();
  for (const auto& k : cas) {
    // The fields are set by hand, without ticks, so that each combination is tested as written.
    // All of them are set again in each round because the rows share one counter.
    c->etat = k.etat;
    c->pause = k.pause;
    c->off_jusqua = k.off ? std::optional<double>(c->maintenant() + 60) : std::nullopt;
    c->en_appel = k.appel;
    c->debut_appel = k.appel ? std::optional<int64_t>(en_seconde(c->maintenant())) : std::nullopt;
    const auto s = statut_direct(*c, c->maintenant(), {});
    EXPECT_EQ(s.genre, k.genre) << int(k.etat) << k.pause << k.off << k.appel;
    EXPECT_EQ(s.appel_ouvert, k.appel);
    // This flag looks only at the activity state, so it stays true in the rows where genre reads
    // "off" or "break".
    EXPECT_EQ(s.travaille, k.etat == E::actif || k.etat == E::reunion);
  }
  c->non_lu = true;
  c->app = "Chrome";
  EXPECT_EQ(statut_direct(*c, c->maintenant(), {}).app, "Chrome \xC2\xB7 unread");
}

TEST(Jeux, ReconnusParFichierDossierEtNom) {
  struct Cas {
    std::string chemin, nom;
    bool jeu;
  };
  // Either the path or the name can be enough: Hades is found by its steamapps/common folder, the
  // Minecraft helper by its name under a plain path. "Minecraftia" shows that the name must match
  // as a whole word, and the UnrealEditor row that an editor's file outweighs a game's name. A
  // bare javaw.exe is not taken for a game.
  const std::vector<Cas> cas = {
      {"/usr/games/steam", "Steam", true},
      {"C:\\Games\\WoW.exe", "World", true},
      {"/home/u/.steam/steam/steamapps/common/Hades/Hades", "Hades", true},
      {"/usr/bin/javaw.exe", "Java", false},
      {"/usr/bin/code", "Minecraft Launcher helper", true},
      {"/usr/bin/code", "Minecraftia", false},
      {"/opt/UnrealEditor", "Fortnite", false},
      {"/usr/bin/code", "Code", false},
  };
  for (const auto& k : cas) {
    AppDevant a;
    a.chemin = k.chemin;
    a.nom = k.nom;
    EXPECT_EQ(est_un_jeu(a), k.jeu) << k.chemin << " " << k.nom;
  }
}

}  // namespace
}  // namespace kavro::test
