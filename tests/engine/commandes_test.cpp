/*
 * Runs the counter's commands by name with JSON arguments and checks the reply together with what
 * changed in the counter, the settings and the stored days. preparer builds a counter, wires its
 * services and registers the commands on a small dispatcher, so it has to come before the first
 * appeler. A reply holds either a JSON value or an error. Days come from a fake store through
 * callbacks, and counting the reads shows that a malformed date is turned away before the store is
 * asked.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/commandes_compteur.h"
#include "outils_compteur.h"
#include "platform/fake/notifications_factice.h"

namespace kavro::test {
namespace {

// Keeps the handlers in a map and calls them directly on the test's thread. A name that was never
// registered makes at() throw, so a misspelt command fails the test.
struct RepartiteurSimple : Repartiteur {
  std::map<std::string, Gestionnaire, std::less<>> travaux;
  // Assigning replaces an earlier handler of the same name. This lets a test call preparer again:
  // commands then reach the new counter and not the previous one.
  void enregistrer(std::string_view nom, Gestionnaire travail) override { travaux[std::string(nom)] = std::move(travail); }
  bool traiter(Invocation) override { return false; }
  void gerer(std::string_view type) override { geres.emplace_back(type); }
  std::vector<std::string> geres;
  Reponse appeler(const std::string& nom, const Json& args = Json::object()) { return travaux.at(nom)(args); }
};

class Commandes : public FixtureCompteur {
 protected:
  void preparer(double debut = utc(2026, 3, 10, 10)) {
    compteur(debut);
    ServicesCompteur s;
    // The fixture owns the counter, so the empty deleter keeps this pointer from freeing it a
    // second time. It does not keep the counter alive either.
    s.compteur = std::shared_ptr<Compteur>(c.get(), [](Compteur*) {});
    s.avis = avis;
    s.reglages = &reglages;
    s.notifications = &notifications;
    s.jours.lire_journee = [this](const std::string& cle) {
      ++lectures;
      return jours.lire(cle);
    };
    s.jours.jours_enregistres = [this] {
      std::vector<std::string> cles;
      for (const auto& [cle, j] : jours.jours) cles.push_back(cle);
      return cles;
    };
    enregistrer_commandes_compteur(rep, std::move(s));
  }
  RepartiteurSimple rep;
  std::shared_ptr<MoteurAvis> avis = std::make_shared<MoteurAvis>();
  NotificationsFactices notifications;
  int lectures = 0;
};

TEST_F(Commandes, ChoisirEtat) {
  struct Cas {
    Json args;
    bool accepte;
    std::string etat_attendu;  // snapshot "etat", or the refusal text
  };
  // State names are case-sensitive, and a refusal repeats the name it was given. A null demain is
  // accepted: off then lasts its usual hour.
  const std::vector<Cas> cas = {
      {{{"etat", "Working"}}, false, "unknown state: Working"},
      {{{"etat", "working"}}, true, "working"},
      {{{"etat", "meeting"}}, true, "meeting"},
      {{{"etat", "pause"}, {"demain", nullptr}}, true, "pause"},
      {{{"etat", "off"}, {"demain", nullptr}}, true, "off"},
  };
  for (const auto& k : cas) {
    preparer();
    const double t = c->maintenant();
    auto r = rep.appeler("choisir_etat", k.args);
    ASSERT_EQ(r.has_value(), k.accepte) << k.args.dump();
    if (!k.accepte) {
      EXPECT_EQ(r.error(), Json(k.etat_attendu));
      EXPECT_FALSE(c->en_session);
      continue;
    }
    EXPECT_EQ((*r)["etat"], k.etat_attendu) << k.args.dump();
    if (k.etat_attendu == "off") {
      EXPECT_EQ(c->off_jusqua, t + 3600);
    }
  }
  preparer(utc(2026, 3, 10, 23, 30));
  rep.appeler("choisir_etat", {{"etat", "off"}, {"demain", true}});
  // With demain set, off chosen at 23:30 lasts until 05:00 the next day, where the usual hour
  // would end at 00:30.
  EXPECT_EQ(c->off_jusqua, utc(2026, 3, 11, 5));
}

TEST_F(Commandes, FinirOff) {
  preparer();
  auto r = rep.appeler("finir_off");
  ASSERT_TRUE(r);
  EXPECT_EQ(reglages.ecritures, 0);  // nothing pending: the file is not touched
  EXPECT_EQ((*r)["statut"], "NO SESSION");
  // Stopping a session also starts an off period, which gives the second finir_off something to
  // end.
  rep.appeler("arreter_session");
  EXPECT_TRUE(reglages.reglages.ecrans.contains("workOffUntil"));
  r = rep.appeler("finir_off");
  EXPECT_TRUE((*r)["offJusqua"].is_null());
  EXPECT_FALSE(reglages.reglages.ecrans.contains("workOffUntil"));
  EXPECT_FALSE(c->off_change);
}

TEST_F(Commandes, AppelsEtPause) {
  preparer();
  auto r = rep.appeler("demarrer_appel");
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)["enAppel"], true);
  // Asking for a call while one is open is refused with the same text as a spent budget.
  EXPECT_EQ(rep.appeler("demarrer_appel").error(), Json("Today's calls are used up"));
  horloge.avancer(30);
  // No loop runs in these tests, so the 30 s are credited by calling this by hand.
  c->compter_appel();
  r = rep.appeler("finir_appel");
  EXPECT_EQ((*r)["enAppel"], false);
  r = rep.appeler("pause_session", {{"enPause", true}});
  EXPECT_EQ((*r)["statut"], "PAUSED");
  r = rep.appeler("demarrer_session");
  EXPECT_EQ((*r)["sessionEnCours"], true);
  // The day's budget spent: refused, nothing changes.
  preparer();
  const int64_t t = en_seconde(c->maintenant());
  // 5400 s and 1800 s make up the full budget of 7200 s. Seen from 10:00, the earlier call starts
  // at 04:26:40, so both lie within today.
  c->jour.calls = std::vector<Intervalle>{{t - 20000, t - 14600}, {t - 9000, t - 7200}};
  EXPECT_EQ(rep.appeler("demarrer_appel").error(), Json("Today's calls are used up"));
  EXPECT_FALSE(c->en_session);
}

TEST_F(Commandes, TacheEtReglages) {
  reglages.reglages.currentTask = "Ancienne";
  preparer();
  auto r = rep.appeler("changer_tache", {{"tache", ""}});
  // An empty text is a real value: it clears the task and still stamps it with today's date.
  EXPECT_EQ(reglages.reglages.currentTask, "");
  EXPECT_EQ(reglages.reglages.currentTaskDay, "2026-03-10");
  EXPECT_EQ((*r)["tache"], "");
  rep.appeler("changer_tache", {{"tache", "  Rapport "}});
  // The surrounding spaces are stored as typed.
  EXPECT_EQ(reglages.reglages.currentTask, "  Rapport ");

  const int avant = reglages.ecritures;
  // The value arrives as text here and as a JSON boolean in the next change; both forms are taken,
  // and one change costs one write.
  r = rep.appeler("changer_reglage_compteur", {{"nom", "soundEnabled"}, {"valeur", "true"}});
  EXPECT_EQ(*r, Json(nullptr));
  EXPECT_TRUE(reglages.reglages.soundEnabled);
  EXPECT_EQ(reglages.ecritures, avant + 1);
  rep.appeler("changer_reglage_compteur", {{"nom", "soundEnabled"}, {"valeur", false}});
  EXPECT_FALSE(reglages.reglages.soundEnabled);
  EXPECT_FALSE(c->reglages.soundEnabled);
  const std::string sites = "GitHub.COM  news.ycombinator.com\nlobste.rs";
  rep.appeler("changer_reglage_compteur", {{"nom", "distractingSites"}, {"valeur", sites}});
  EXPECT_EQ(reglages.reglages.distractingSites, sites);
  // The settings keep the text as typed, while the counter's copy is split at spaces and line
  // breaks and put in lower case.
  EXPECT_EQ(c->reglages.sites_distrayants,
            (std::vector<std::string>{"github.com", "news.ycombinator.com", "lobste.rs"}));

  r = rep.appeler("reglages_compteur");
  std::vector<std::string> cles;
  for (const auto& [k, v] : r->items()) cles.push_back(k);
  // The expected names are not in alphabetical order, so this pins the order of the keys in the
  // reply as well.
  EXPECT_EQ(cles, (std::vector<std::string>{"autoStart", "countKeyboard", "soundEnabled", "redScreenSilent",
                                             "meetingDetection", "distractingSites", "currentTask"}));
  EXPECT_EQ((*r)["distractingSites"], sites);
}

TEST_F(Commandes, OublierLaFinEtNotifications) {
  preparer();
  c->raison_de_fin = "idle";
  EXPECT_EQ(*rep.appeler("oublier_la_fin"), Json(nullptr));
  EXPECT_FALSE(c->raison_de_fin);
  // With nothing left to forget, the command still answers null and not an error.
  EXPECT_EQ(*rep.appeler("oublier_la_fin"), Json(nullptr));
  EXPECT_EQ(*rep.appeler("notifications_permises"), Json(true));
  // Changed after registration, which shows that the permission is asked for at each call and not
  // remembered.
  notifications.autorisees = false;
  EXPECT_EQ(*rep.appeler("notifications_permises"), Json(false));
}

TEST_F(Commandes, JourneeEnDirectEtDuJour) {
  preparer(utc(2026, 3, 10, 10));
  rep.appeler("choisir_etat", {{"etat", "meeting"}});
  horloge.avancer(300);
  c->compter_appel();
  // The live report adds the running session as if it ended now, marked "live", along with
  // realSeconds. The day read by the second command must show neither.
  auto direct = *rep.appeler("journee_en_direct");
  auto stocke = *rep.appeler("journee_du_jour");
  ASSERT_EQ(direct["sessions"].size(), 1u);
  EXPECT_EQ(direct["sessions"][0]["endReason"], "live");
  EXPECT_TRUE(stocke["sessions"].empty());
  EXPECT_EQ(direct["calls"].back()["end"].get<int64_t>() - direct["calls"].back()["start"].get<int64_t>(), 300);
  EXPECT_EQ(direct["realSeconds"], 300);
  EXPECT_FALSE(stocke.contains("realSeconds"));
}

TEST(Rapports, SecondesReelles) {
  struct Cas {
    std::string jour;
    SecondesReelles attendu;
  };
  // The rule changes between these two dates. On the first, all 20000 s count; on the second, 5400
  // s are set apart, which leaves 14600 and matches keeping 3600 of Discord's 9000.
  for (const auto& k : std::vector<Cas>{{"2026-10-25", {20000, 0}}, {"2026-10-26", {14600, 5400}}}) {
    Journee j = journee_vide(k.jour);
    j.seconds = 20000;
    j.apps = {{"Discord", 9000}, {"Code", 11000}};
    EXPECT_EQ(secondes_reelles(j), k.attendu) << k.jour;
  }
}

TEST_F(Commandes, JoursRecents) {
  preparer(utc(2026, 3, 10, 10));
  Journee fevrier = journee_vide("2026-02-28");
  fevrier.seconds = 4000;
  jours.jours["2026-02-28"] = fevrier;
  auto r = *rep.appeler("jours_recents", {{"date", "2026-03-01"}});
  // The list runs backwards from the given date and always holds 28 entries, although only one day
  // is stored here. 2026 has no 29 February, so index 1 is the 28th and index 27 is 2 February.
  ASSERT_EQ(r.size(), 28u);
  EXPECT_EQ(r[0]["date"], "2026-03-01");
  EXPECT_EQ(r[1]["date"], "2026-02-28");
  EXPECT_EQ(r[1]["seconds"], 4000);
  EXPECT_EQ(r[27]["date"], "2026-02-02");
  // A path, a day that does not exist, a missing zero and an empty text: each gives an empty list
  // without a single read.
  for (const char* faux : {"../x", "2026-02-30", "2026-3-01", ""}) {
    lectures = 0;
    EXPECT_EQ(*rep.appeler("jours_recents", {{"date", faux}}), Json::array()) << faux;
    EXPECT_EQ(lectures, 0) << faux;
  }
}

TEST_F(Commandes, PausesDuJour) {
  preparer(utc(2026, 3, 10, 10));
  Journee j = journee_vide("2026-03-09");
  auto h = [](int heure, int minute) { return int64_t(utc(2026, 3, 9, heure, minute)); };
  j.pauses = std::vector<Intervalle>{{h(12, 0), h(13, 0)}};
  j.sessions = {Session{h(9, 0), h(12, 30), 0, "manual", {}}, Session{h(12, 45), h(17, 0), 0, "manual", {}}};
  jours.jours["2026-03-09"] = j;
  // Only the parts of a pause that lie inside a session count: 12:00 to 12:30 gives 1800 s and
  // 12:45 to 13:00 gives 900 s. The quarter of an hour between the two sessions is left out.
  EXPECT_EQ(*rep.appeler("pauses_du_jour", {{"date", "2026-03-09"}}), Json(2700));
  EXPECT_EQ(*rep.appeler("pauses_du_jour", {{"date", "2026-03-08"}}), Json(0));
  lectures = 0;
  // A bad date is an error here, unlike a valid day without a record, which gives 0.
  auto refus = rep.appeler("pauses_du_jour", {{"date", "../x"}});
  ASSERT_FALSE(refus);
  EXPECT_EQ(lectures, 0);
}

TEST_F(Commandes, SecondesDesAgents) {
  preparer(utc(2026, 10, 10, 10));
  // The negative day must count as 0 rather than be subtracted. The lifetime total is then 100 +
  // 20 + 7 = 127, and October alone gives 20 + 7 = 27.
  for (auto [cle, s] : std::vector<std::pair<std::string, int64_t>>{{"2026-09-30", 100}, {"2026-10-01", 20}, {"2026-10-02", -5}}) {
    Journee j = journee_vide(cle);
    j.agentSeconds = s;
    jours.jours[cle] = j;
  }
  // Today's seconds are only in the running counter, not in the store, and have to be added to
  // both totals.
  c->jour.agentSeconds = 7;
  EXPECT_EQ(*rep.appeler("agents_a_vie"), Json(127));
  EXPECT_EQ(*rep.appeler("agents_du_mois", {{"mois", "2026-10"}}), Json(27));
  EXPECT_EQ(*rep.appeler("agents_du_mois", {{"mois", "2026-09"}}), Json(100));
  // "2026-1" is a prefix of "2026-10", so a plain prefix match would wrongly return October's
  // seconds.
  EXPECT_EQ(*rep.appeler("agents_du_mois", {{"mois", "2026-1"}}), Json(0));
}

}  // namespace
}  // namespace kavro::test
