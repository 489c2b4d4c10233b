// The clan watcher's rounds on a fake clock against the fake server: what it
// asks and when, the notes and notifications it makes, what it remembers, and
// what acting on a note or a notification does.
#include "server/veille_clan.h"


#include "banc.h"
#include "engine/coeur_compteur.h"
#include "engine/outils_compteur.h"
#include "platform/fake/notifications_factice.h"
#include "server/clans.h"

namespace kavro::test {
namespace {

using namespace kavro::clan;

TEST(LecteursClan, LockinsMessagesEtTableau) {
  // 09:00 UTC on 2025-03-07, passed as the present time. Expected values read Lockin{who, id,
  // hours}.
  const int64_t t = 1741338000;
  // A start 100 s back is accepted and one 700 s back is not, unless joinUntil still lies ahead.
  // Missing hours, or hours too large for a signed 64-bit integer, become 1; a start that is not
  // an integer counts as now.
  const std::vector<std::tuple<const char*, Json, std::optional<Lockin>>> lockins = {
      {"current", {{"id", 42}, {"startsAt", t - 100}, {"canJoin", true}, {"byName", "Bob"}, {"hours", 2}},
       Lockin{"Bob", 42, 2}},
      {"started 700 s ago", {{"id", 42}, {"startsAt", t - 700}, {"canJoin", true}}, std::nullopt},
      {"700 s ago, open until later", {{"id", 42}, {"startsAt", t - 700}, {"joinUntil", t + 60}, {"canJoin", true}},
       Lockin{"", 42, 1}},
      {"closed a second ago", {{"id", 42}, {"joinUntil", t - 1}, {"canJoin", true}}, std::nullopt},
      {"no start: now", {{"id", 42}, {"canJoin", true}, {"hours", 18446744073709551615u}}, Lockin{"", 42, 1}},
      {"fractional start: now", {{"id", 42}, {"startsAt", 1.5}, {"canJoin", true}}, Lockin{"", 42, 1}},
      {"cancelled", {{"id", 42}, {"canJoin", true}, {"state", "cancelled"}}, std::nullopt},
      {"joined", {{"id", 42}, {"canJoin", true}, {"joined", true}}, std::nullopt},
      {"cannot join", {{"id", 42}, {"canJoin", false}}, std::nullopt},
      {"no id", {{"canJoin", true}}, std::nullopt},
      {"null", nullptr, std::nullopt},
  };
  for (auto& [nom, json, attendu] : lockins) EXPECT_EQ(lire_lockin(json, t), attendu) << nom;

  // createdAt is cut to a whole number (12.9 gives 12) and becomes 0 when it is not a number. An
  // id that is missing or fractional yields no message, and neither does one's own or a system
  // message.
  const std::vector<std::pair<Json, std::optional<MessageClan>>> messages = {
      {{{"id", 3}, {"createdAt", 1.7e12}, {"name", "Bob"}, {"text", "hi"}}, MessageClan{3, 1700000000000, "Bob", "hi"}},
      {{{"id", 3}, {"createdAt", 12.9}}, MessageClan{3, 12, "", ""}},
      {{{"id", 3}, {"createdAt", "hier"}}, MessageClan{3, 0, "", ""}},
      {{{"id", 3}, {"isMe", true}}, std::nullopt},
      {{{"id", 3}, {"system", true}}, std::nullopt},
      {{{"id", 3.5}}, std::nullopt},
      {{{"text", "no id"}}, std::nullopt},
  };
  for (auto& [json, attendu] : messages) EXPECT_EQ(lire_message(json), attendu) << json;

  // periodRealSeconds wins over seconds: 90, not 80. The next checks fall back to seconds, turn a
  // value past the signed range into 0, and do not take the string "true" for a true isMe.
  EXPECT_EQ(lire_ligne({{"code", "b"}, {"name", "Bob"}, {"periodRealSeconds", 90}, {"seconds", 80}}),
            (LigneClassement{"b", "Bob", 90, false}));
  EXPECT_EQ(lire_ligne({{"seconds", 80}, {"isMe", true}}), (LigneClassement{"", "", 80, true}));
  EXPECT_EQ(lire_ligne({{"seconds", 18446744073709551615u}, {"isMe", "true"}}), (LigneClassement{"", "", 0, false}));
  auto membre = lire_membre({{"liveSince", 5}, {"name", "Bob"}, {"liveState", "meeting"}});
  EXPECT_TRUE(membre.live);
  EXPECT_EQ(membre.liveSince, 5);
  EXPECT_FALSE(lire_membre({{"liveState", "pause"}}).live);
}

Journee jour_avec_session(const std::string& cle, int64_t debut) {
  Journee j = journee_comptee(cle, 600);
  j.sessions.push_back(Session{debut, debut + 600, 600, "manual", std::nullopt});
  return j;
}

TEST(LecteursClan, DebutHabituelEtJoursSansSession) {
  const std::string aujourdhui = "2025-03-07";
  const int64_t minuit = 1741305600;  // 2025-03-07 00:00 UTC
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  std::vector<ResumeJour> jours;
  // With no past day the answer is the default, 570 minutes after midnight, which is 09:30.
  EXPECT_EQ(debut_habituel(jours, aujourdhui), 570);
  // 08:00, 09:00, 10:00 and 11:00 on four past days: the upper median is 10:00.
  for (int k = 4; k >= 1; --k)
    jours.push_back(resume_de(jour_avec_session(cle_jour_de(minuit - k * 86400, HorlogeFactice()),
                                                minuit - k * 86400 + (12 - k) * 3600)));
  jours.push_back(resume_de(jour_avec_session(aujourdhui, minuit + 3600)));  // today does not count
  // 600 minutes is 10:00. Were today's 01:00 start counted, the starts would be 1, 8, 9, 10 and 11
  // o'clock and the median 09:00, that is 540.
  EXPECT_EQ(debut_habituel(jours, aujourdhui), 600);

  auto jours_vides = [&](std::vector<int> travailles) {
    std::vector<ResumeJour> r;
    for (int k = 14; k >= 0; --k) {
      Journee j = journee_vide(cle_jour_de(minuit - k * 86400, HorlogeFactice()));
      if (std::ranges::find(travailles, k) != travailles.end()) j.seconds = 100;
      r.push_back(resume_de(j));
    }
    return r;
  };
  // Last worked 3 days ago, so the days 2 and 1 ago were missed; the work 9 days ago has no
  // effect, and today is not counted as missed.
  EXPECT_EQ(jours_sans_session(jours_vides({3, 9}), aujourdhui), 2);
  EXPECT_EQ(jours_sans_session(jours_vides({1}), aujourdhui), std::nullopt) << "worked yesterday";
  EXPECT_EQ(jours_sans_session(jours_vides({0}), aujourdhui), std::nullopt) << "nothing in 14 past days";
  EXPECT_EQ(jours_sans_session(jours_vides({14}), aujourdhui), 13);
}

// Joins a watcher to the fake server `web`, a fake clock and an executor that the test steps by
// hand, so rounds happen only when the test asks. Callbacks that would touch the interface only
// count or record their calls.
class VeilleClanTest : public BancServeur {
 protected:
  VeilleClanTest() {
    serveur->gestes.preparer(*serveur);
    PortsCompteur ports;
    ports.horloge = horloge.get();
    ports.lire_journee = [this](const std::string& cle) { return lire_journee(*coeur, cle); };
    ports.enregistrer_journee = [this](const Journee& j) { return enregistrer_journee(*coeur, j); };
    ports.alarme = std::make_shared<AlarmeEspion>();
    compteur = std::make_shared<Compteur>(std::move(ports), preparer_reglages_compteur(lire_reglages(*coeur)));
    // The empty owner makes this a shared_ptr that points at the bench's Coeur without owning it;
    // coeur must therefore outlive reglages.
    reglages = std::make_unique<ReglagesCoeur>(std::shared_ptr<const Coeur>(std::shared_ptr<void>(), coeur.get()));
  }

  std::shared_ptr<VeilleClan> demarrer(EtatVeilleClan etat = {}) {
    veille = creer(std::move(etat));
    veille->demarrer();
    return veille;
  }
  // A watcher whose rounds the test runs itself.
  std::shared_ptr<VeilleClan> creer(EtatVeilleClan etat) {
    // The watcher gets raw pointers to serveur, reglages and notifications, so the fixture must
    // keep them alive. creer starts nothing and does not set `veille`; demarrer does both.
    DependancesVeille d;
    d.serveur = serveur.get();
    d.compteur = compteur;
    d.avis = avis;
    d.reglages = reglages.get();
    d.notifications = &notifications;
    d.montrer_principale = [this] { ++principale_montree; };
    d.ouvrir_page = [this](const std::string& page) { pages.push_back(page); };
    d.demarrer_session_ia = [this] { ++session_ia; };
    return std::make_shared<VeilleClan>(std::move(d), std::move(etat));
  }
  // The next round, 5 s later on both clocks.
  void tour() {
    // The clock moves first because the round run by the executor reads it: the first round sees
    // instant_test + 5.
    horloge->avancer(5);
    executeur.avancer(std::chrono::seconds(5));
  }
  void tours(int n) {
    for (int i = 0; i < n; ++i) tour();
  }
  // Paths asked in the last round.
  std::vector<std::string> chemins_du_tour() {
    const size_t avant = web.recues().size();
    tour();
    std::vector<std::string> r;
    auto recues = web.recues();
    for (size_t i = avant; i < recues.size(); ++i) r.push_back(recues[i].chemin);
    return r;
  }
  // Gestures still queued and already sent.
  std::vector<std::string> gestes() {
    // Sent events come first, then those still waiting, so a test sees the same list whether or
    // not a batch has already left.
    std::vector<std::string> r;
    for (auto& q : web.recues("api/gestures"))
      for (auto& e : q.json()["events"]) r.push_back(e["event"]);
    for (auto& [g, t] : serveur->gestes.en_attente()) r.push_back(g.evenement);
    return r;
  }
  void un_clan(Json clan = {{"id", "k1"}, {"name", "Loups"}, {"code", "LOUP"}}) {
    // The clan goes both to the server, under account code A1, and into the local list, so the
    // watcher knows it in its first round without reading the list.
    web.donner_clan("A1", clan);
    coeur->clans.remplacer({clan});
  }
  Json lockin(int64_t id) {
    return {{"id", id}, {"startsAt", int64_t(horloge->maintenant())}, {"canJoin", true}, {"byName", "Bob Martin"},
            {"hours", 2}};
  }
  bool travaille() {
    std::lock_guard g(compteur->verrou);
    return compteur->en_session && etat_du_compteur(*compteur).etat == "working";
  }
  std::optional<NoteClan> note() { return veille->etat.avec([](EtatVeilleClan& e) { return e.note; }); }

  NotificationsFactices notifications;
  std::shared_ptr<Compteur> compteur;
  std::shared_ptr<MoteurAvis> avis = std::make_shared<MoteurAvis>();
  std::unique_ptr<ReglagesCoeur> reglages;
  std::shared_ptr<VeilleClan> veille;
  int principale_montree = 0, session_ia = 0;
  std::vector<std::string> pages;
};

TEST_F(VeilleClanTest, HorsConnexionLesToursComptentQuandMeme) {
  demarrer();
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(chemins_du_tour().empty()) << n;
  connecter();
  un_clan();
  std::map<std::string, std::vector<int>> tours_par_chemin;
  for (int n = 4; n <= 25; ++n)
    for (auto& c : chemins_du_tour()) tours_par_chemin[c].push_back(n);
  // At 5 s a round, the lock-in is read every 4 rounds (20 s), the board every 12 (60 s) and the
  // chat every 24 (2 min), counted from round 1. Had the signed-out rounds not counted, the first
  // reads would come in round 4.
  EXPECT_EQ(tours_par_chemin, (std::map<std::string, std::vector<int>>{
                                  {"api/lockin", {5, 9, 13, 17, 21, 25}},
                                  {"clan-board", {13, 25}},
                                  {"clan-chat", {25}},
                              }));
  EXPECT_EQ(veille->tours(), 25u);
  auto chat = web.recues("clan-chat").at(0);
  // The comparison is on the raw target, so it also fixes the order of the query keys. since=0: no
  // message has been read yet.
  EXPECT_EQ(chat.brute, "/clan-chat?id=k1&lang=en&since=0");
  EXPECT_EQ(web.recues("api/lockin").at(0).brute, "/api/lockin?date=2025-03-07&id=k1");
  EXPECT_EQ(web.recues("clan-board").at(0).brute, "/clan-board?from=2025-03-07&id=k1&sort=hours&to=2025-03-07");
}

TEST_F(VeilleClanTest, ListeDesClansRelueQuandOnDecideOuQuOnAttend) {
  connecter();
  un_clan({{"id", "k1"}, {"name", "Loups"}, {"decides", true}});
  demarrer();
  tour();
  EXPECT_EQ(web.recues("clans").size(), 1u);
  tours(23);
  EXPECT_EQ(web.recues("clans").size(), 1u);
  tour();  // round 25
  EXPECT_EQ(web.recues("clans").size(), 2u);

  // A member who does not decide and has no request pending: no reload.
  web.oublier();
  coeur->clans.remplacer({Json{{"id", "k1"}}});
  // Rounds 26 to 49. Round 49 is the next one in which the list would be due, so a reload would
  // show here.
  tours(24);
  EXPECT_EQ(web.recues("clans").size(), 0u);
}

TEST_F(VeilleClanTest, SansClanRienNEstDemande) {
  connecter();
  enregistrer(journee_comptee("2025-03-04", 500));  // three days ago: a days-away note is due
  // The round itself adds the 5 s, so it runs at 10:00 exactly, after the default start of 09:30.
  horloge->regler(instant_test + 3600 - 5);        // 10:00: the day has not started
  demarrer();
  EXPECT_TRUE(chemins_du_tour().empty());
  // The decision still runs: the day-not-started notice goes out.
  ASSERT_EQ(notifications.montrees().size(), 1u);
  EXPECT_EQ(notifications.montrees()[0].lancement, "kavro.clan.start");
  EXPECT_TRUE(chemins_du_tour().empty());

  // A clan appears: the days-away check runs now, once.
  un_clan();
  auto chemins = chemins_du_tour();
  // This is round 3, while today's board is due in rounds 1, 13 and 25: the single read is the one
  // for the days away.
  EXPECT_EQ(std::ranges::count(chemins, "clan-board"), 1) << chemins.size();
  ASSERT_TRUE(note());
  EXPECT_EQ(note()->gauche, "2 days without a session.");
  tours(3);
  EXPECT_EQ(web.recues("clan-board").size(), 1u);
}

TEST_F(VeilleClanTest, NoteDesJoursDAbsence) {
  connecter();
  un_clan();
  enregistrer(journee_comptee("2025-03-04", 500));
  // The own row is left out; it alone is over 27 h. The others give 7000 + 400 = 7400 s, just over
  // 2 h, with Zoé's taken from `seconds` as she has no period value. The negative rows are too
  // small to change the printed hours.
  web.classement_du_clan("k1", Json::array({{{"isMe", true}, {"periodRealSeconds", 99999}},
                                            {{"name", "Bob"}, {"periodRealSeconds", 7000}},
                                            {{"name", "Léa"}, {"periodRealSeconds", -100}},
                                            {{"name", "Zoé"}, {"seconds", 400}},
                                            {{"name", "Max"}, {"seconds", -50}}}));
  demarrer();
  tour();
  auto absence = web.recues("clan-board").at(1);  // after today's board
  EXPECT_EQ(absence.brute, "/clan-board?from=2025-03-05&id=k1&to=2025-03-06") << "no sort for the period";
  ASSERT_TRUE(note());
  EXPECT_EQ(*note(), (NoteClan{.gauche = "2 days without a session.", .droite = "Your clan did 2 h.",
                               .texte = "2 days without a session. Your clan did 2 h.",
                               .creee = int64_t(instant_test) + 5, .duree = 600}));
  // The time is passed in, so no round is needed: the note, made at +5, is 25 s old here and 65 s
  // old in the next check.
  EXPECT_EQ(veille->note_vue(instant_test + 30)->fraiche, true);
  EXPECT_EQ(veille->note_vue(instant_test + 70)->fraiche, false);

  // Once a day; the note lives its 600 s.
  tours(12 * 9);
  // 109 rounds have run: today's board in rounds 1, 13, … 109 makes 10 reads, plus one for the
  // period. The note is then 540 s old; the 24 rounds that follow bring it to 660.
  EXPECT_EQ(web.recues("clan-board").size(), 11u) << "today's board every 60 s, the period once";
  EXPECT_TRUE(note());
  tours(12 * 2);
  EXPECT_FALSE(note());
}

TEST_F(VeilleClanTest, NoteDesJoursDAbsenceSansTableau) {
  connecter();
  un_clan();
  enregistrer(journee_comptee("2025-03-05", 500));
  web.toujours("GET", "clan-board", ReponseFactice::json(503, {{"error", "down"}}));
  demarrer();
  tour();
  ASSERT_TRUE(note());
  EXPECT_EQ(note()->texte, "1 day without a session.");
  EXPECT_EQ(note()->droite, "");
}

TEST_F(VeilleClanTest, MemoireReecriteSeulementQuandElleChange) {
  connecter();
  un_clan({{"id", "k1"}, {"name", "Loups"}, {"decides", true}, {"latestRequestId", 3}, {"latestRequestName", "Zoé"}});
  notifications.autorisees = false;
  demarrer();
  std::vector<bool> ecrit;
  for (int n = 1; n <= 6; ++n) {
    // The test takes a new inode as the sign of a write, which works as long as each save replaces
    // the file rather than rewriting it in place.
    const ino_t avant = inode_reglages();
    tour();
    ecrit.push_back(inode_reglages() != avant);
  }
  // Round 1: a new lock-in day and the request; then nothing changes.
  EXPECT_EQ(ecrit, (std::vector<bool>{true, false, false, false, false, false}));
  auto memoire = nlohmann::json::parse(lire_texte(dossier.chemin() / "reglages.json"))["ecrans"]["clanNotices"];
  // Compared as a whole, so a field added to the memory must be added here. lastRequestId is 3
  // although no notification could be shown.
  EXPECT_EQ(memoire, nlohmann::json::parse(R"({"lastCashId":null,"lastMentionId":null,"lastRequestId":3,
      "lockinCount":0,"lockinDay":"2025-03-07","lockinIds":[],"overtakeSentOn":null,"startSentOn":null})"));

  // A restart reads it back: the request is not announced again.
  auto relue = creer(etat_depuis_reglages(lire_reglages(*coeur).ecrans));
  EXPECT_EQ(relue->etat.avec([](EtatVeilleClan& e) { return e.memoire.lastRequestId; }), 3);
  for (int n = 0; n < 3; ++n) {
    // Only the clock moves, not the executor: the first watcher's queued round stays put, and what
    // is checked below comes from `relue` alone.
    horloge->avancer(5);
    relue->tour();
  }
  EXPECT_FALSE(relue->etat.avec([](EtatVeilleClan& e) { return e.note; }));
  EXPECT_TRUE(notifications.montrees().empty());
}

TEST_F(VeilleClanTest, DemandeGardeeCommeNoteSansServeurDeNotifications) {
  connecter();
  un_clan({{"id", "k1"}, {"name", "Loups"}, {"decides", true}, {"latestRequestId", 3}, {"latestRequestName", "Zoé"}});
  notifications.autorisees = false;
  demarrer();
  tour();
  EXPECT_TRUE(notifications.montrees().empty());
  ASSERT_TRUE(note());
  EXPECT_EQ(note()->texte, "Zoé wants to join Loups. Accept or refuse in Settings › Clan.");
  auto vue = veille->note_vue(horloge->maintenant());
  EXPECT_EQ(vue, (NoteClanVue{.gauche = "Zoé wants", .droite = "to join the clan",
                              .texte = "Zoé wants to join Loups. Accept or refuse in Settings › Clan.",
                              .fraiche = true}));
}

TEST_F(VeilleClanTest, ClanYAllerAvecUneNoteDeLockin) {
  connecter();
  un_clan();
  web.lockin_du_clan("k1", lockin(42));
  notifications.autorisees = false;
  demarrer();
  tour();
  ASSERT_TRUE(note());
  EXPECT_TRUE(note()->charbon);
  EXPECT_EQ(gestes(), std::vector<std::string>{}) << "a note is not a notice sent";

  web.lockin_du_clan("k1", lockin(43));  // the server now reports another lock-in
  // The press must join the lock-in the server reports now, 43, and not the 42 the note was made
  // for. The session starts within the call; the join waits for the executor.
  EXPECT_EQ(veille->clan_y_aller(), nullptr);
  EXPECT_TRUE(travaille());
  EXPECT_FALSE(note());
  executeur.executer_prets();
  EXPECT_EQ(web.lockins_rejoints(), (std::vector<int64_t>{43}));
  EXPECT_EQ(web.recues("api/lockin-join").at(0).json(), (Json{{"lockin", 43}}));
  EXPECT_EQ(gestes(), (std::vector<std::string>{"notice-clicked:lockin"}));
  EXPECT_EQ(session_ia, 0);
}

TEST_F(VeilleClanTest, ClanYAllerAvecLaNoteDAbsenceOuSansNote) {
  connecter();
  un_clan();
  enregistrer(journee_comptee("2025-03-04", 500));
  web.lockin_du_clan("k1", lockin(42));
  notifications.autorisees = false;
  demarrer();
  // The days-away note is written before the decision; the lock-in note replaces it.
  // Take the lock-in first, then look at the days-away note alone.
  veille->etat.avec([](EtatVeilleClan& e) { e.memoire.lockinIds = {42}; });
  // 42 is already in the memory, so this round does not announce it and the days-away note is left
  // in place.
  tour();
  ASSERT_TRUE(note());
  EXPECT_FALSE(note()->charbon);
  EXPECT_EQ(veille->clan_y_aller(), nullptr);
  EXPECT_TRUE(travaille());
  executeur.executer_prets();
  // Lock-in 42 is still open on the server, yet pressing on a days-away note only starts a
  // session: no join, no gesture.
  EXPECT_TRUE(web.lockins_rejoints().empty());
  EXPECT_TRUE(gestes().empty());
  EXPECT_EQ(session_ia, 0);

  // The first press used up the note.
  EXPECT_EQ(veille->clan_y_aller(), nullptr);
  EXPECT_EQ(session_ia, 1) << "no note: the AI prompt's start";
}

TEST_F(VeilleClanTest, BoutonGoRejointLeLockinDuServeur) {
  connecter();
  un_clan();
  web.lockin_du_clan("k1", lockin(42));
  demarrer();
  tour();
  ASSERT_EQ(notifications.montrees().size(), 1u);
  auto annonce = notifications.montrees()[0];
  EXPECT_EQ(annonce.lancement, "kavro.clan.lockin");
  EXPECT_EQ(annonce.lignes, (std::vector<std::string>{"Bob is locking in for 2 h.", "Join now and work together."}));
  EXPECT_EQ(annonce.actions, (std::vector<ActionAnnonce>{{"Count me in", "go"}}));
  EXPECT_EQ(avis->dernier_avis, instant_test + 5);
  EXPECT_EQ(gestes(), (std::vector<std::string>{"notice-sent:lockin"}));

  web.lockin_du_clan("k1", lockin(43));
  ASSERT_TRUE(notifications.cliquer(0, "go"));
  EXPECT_TRUE(travaille());
  executeur.executer_prets();
  EXPECT_EQ(web.lockins_rejoints(), (std::vector<int64_t>{43}));
  EXPECT_EQ(gestes(), (std::vector<std::string>{"notice-sent:lockin", "notice-clicked:lockin"}));
  EXPECT_TRUE(pages.empty());

  // The lock-in is over when the button is pressed again: nothing is joined.
  web.lockin_du_clan("k1", nullptr);
  // The press asks the server again and gets a null lock-in, so the one join counted below is the
  // earlier one.
  ASSERT_TRUE(notifications.cliquer(0, "go"));
  executeur.executer_prets();
  EXPECT_EQ(web.lockins_rejoints().size(), 1u);
}

TEST_F(VeilleClanTest, CorpsDUneDemandeOuvreLesReglagesDuClan) {
  connecter();
  un_clan({{"id", "k1"}, {"name", "Loups"}, {"decides", true}, {"latestRequestId", 3}, {"latestRequestName", "Zoé"}});
  demarrer();
  tour();
  ASSERT_EQ(notifications.montrees().size(), 1u);
  EXPECT_EQ(notifications.montrees()[0].actions, std::vector<ActionAnnonce>{});
  // An unrelated note whose end, creee + duree, lies far beyond the fake clock's time, so its
  // absence after the click cannot come from age.
  veille->etat.avec([](EtatVeilleClan& e) { e.note = NoteClan{.gauche = "x", .creee = 0, .duree = 9999999999}; });
  // With no button on the notice, its launch string stands for a click on the body.
  ASSERT_TRUE(notifications.cliquer(0, "kavro.clan.request"));
  EXPECT_EQ(principale_montree, 1);
  EXPECT_EQ(pages, (std::vector<std::string>{"settings:clan"}));
  EXPECT_FALSE(note());
  EXPECT_FALSE(travaille());
  EXPECT_TRUE(gestes().empty()) << "a request is not a notice with a name";
}

TEST_F(VeilleClanTest, NoteOublieeHorsConnexionEtAuChangementDeCompte) {
  connecter();
  un_clan({{"id", "k1"}, {"name", "Loups"}, {"decides", true}, {"latestRequestId", 3}});
  notifications.autorisees = false;
  demarrer();
  tour();
  ASSERT_TRUE(note());
  // Signed out, the note still ages out.
  coeur->jeton.remplacer("");
  // The note dates from round 1, so it is 115 s old here and 125 s old two rounds later: it lives
  // about two minutes.
  tours(23);
  EXPECT_TRUE(note());
  tours(2);
  EXPECT_FALSE(note());

  // A note made for one account is gone when another signs in.
  coeur->jeton.remplacer("jeton-a");
  // Setting the last seen id back to 0 makes request 3 new again, so a second note is made.
  veille->etat.avec([](EtatVeilleClan& e) { e.memoire.lastRequestId = 0; });
  tour();
  ASSERT_TRUE(note());
  coeur->generation.fetch_add(1);
  tour();
  EXPECT_FALSE(note());
}

// A failed read waits for its next round in the schedule, whatever the reply was.
TEST_F(VeilleClanTest, UnEchecAttendLeProchainTourPrevu) {
  connecter();
  un_clan();
  const std::vector<std::pair<const char*, ReponseFactice>> echecs = {
      {"503", ReponseFactice::json(503, {{"error", "down"}})},
      {"not JSON", {200, "<html>busy</html>"}},
      {"nested 100000 deep", {200, std::string(100000, '[') + std::string(100000, ']')}},
      {"a list", {200, R"([{"lockin":{"id":42}}])"}},
      {"too large", ReponseFactice::enorme(8u << 20, false)},
  };
  web.lockin_du_clan("k1", lockin(42));
  // Queued replies come before the contract, so the five failures hide lock-in 42 for its first
  // five reads. The last one streams 8 MiB of blanks without stating its length.
  for (auto& [nom, reponse] : echecs) web.repondre("GET", "api/lockin", reponse);
  demarrer();
  for (size_t i = 0; i < echecs.size(); ++i) {
    SCOPED_TRACE(echecs[i].first);
    // Four rounds hold exactly one scheduled read (rounds 1, 5, 9, 13, 17), so a retry would show
    // up as an extra request.
    tours(4);
    EXPECT_EQ(web.recues("api/lockin").size(), i + 1);
    EXPECT_TRUE(notifications.montrees().empty());
  }
  tours(4);  // the lock-in read once more, at its place in the schedule
  EXPECT_EQ(web.recues("api/lockin").size(), echecs.size() + 1);
  EXPECT_EQ(notifications.montrees().size(), 1u);
}

TEST_F(VeilleClanTest, UnJourPasseEnregistreEntreDeuxToursEstRelu) {
  connecter();
  demarrer();
  tour();  // 09:00, no past day: the usual start is 09:30
  EXPECT_TRUE(notifications.montrees().empty());
  for (int k = 1; k <= 3; ++k) {
    const int64_t jour = int64_t(instant_test) - k * 86400;
    enregistrer(jour_avec_session(cle_jour_de(jour, *horloge), jour - 3600));  // started at 08:00
  }
  tour();
  // In round 2 it is 09:00:10, after 08:00 but before the default 09:30, so the notice proves that
  // the new days were read.
  ASSERT_EQ(notifications.montrees().size(), 1u) << "the usual start is now 08:00";
  EXPECT_EQ(notifications.montrees()[0].lignes[1], "You usually start at 8:00.");
}

TEST_F(VeilleClanTest, UnServeurQuiPendNeTientQuUneTache) {
  connecter();
  un_clan();
  demarrer();
  // Each round is queued only when the previous one has ended.
  EXPECT_EQ(executeur.en_attente(), 1u);
  tour();
  // A round takes one task out and puts one back, so the count stays at 1; a growing count would
  // mean rounds piling up behind a slow reply.
  EXPECT_EQ(executeur.en_attente(), 1u);
  EXPECT_EQ(veille->tours(), 1u);
}

}  // namespace
}  // namespace kavro::test
