// Day sync, the send step's back-off, the offline memory, the send pass with its
// resend of changed past days, the token upload and the sent-days records.
#include "server/envois.h"

#include <fmt/format.h>

#include <thread>

#include "banc.h"
#include "server/renvoi.h"
#include "state/empreinte.h"

namespace kavro::test {
namespace {

using namespace std::chrono_literals;

// Signing in happens in the constructor, so a test about a signed-out account empties the token
// itself.
class EnvoisTest : public BancServeur {
 protected:
  EnvoisTest() { connecter(); }
  SuiviEnvois suivi() { return avec_suivi(*serveur, [](SuiviEnvois& s) { return s; }); }
  std::string hors_ligne() { return lire_texte(dossier.chemin() / "hors_ligne.json"); }
  // Keeps arrival order and repeats, because the tests check both: today can stand at the head and
  // at the tail of one pass.
  std::vector<std::string> jours_synchronises() {
    std::vector<std::string> v;
    for (auto& q : web.recues("sync")) v.push_back(q.json()["date"]);
    return v;
  }
  int64_t maintenant() { return static_cast<int64_t>(horloge->maintenant()); }
};

// The delay is 30 s doubled for each failure after the first: 480 at five, then 960 is cut to 600
// at six. The count of four billion shows that the cap holds where doubling would long have
// overflowed an int64_t.
TEST(DelaiRelance, DoubleJusquADixMinutes) {
  const std::vector<std::pair<uint32_t, int64_t>> cas = {{1, 30}, {2, 60}, {3, 120}, {4, 240}, {5, 480}, {6, 600}, {7, 600}, {4000000000u, 600}};
  for (auto [n, s] : cas) EXPECT_EQ(delai_relance(n), s) << n;
}

TEST_F(EnvoisTest, LePasDEnvoiSuitLeRecul) {
  struct Cas {
    uint32_t echecs;
    std::optional<int64_t> il_y_a;
    bool minute;
    bool lance;
  };
  // With no failure and no attempt the minute flag decides. After a failure it has no say: at
  // three failures the delay is 120 s, so 119 s waits even on the minute and 120 s goes without
  // it. Failures with no recorded attempt are due at once.
  const std::vector<Cas> cas = {
      {0, std::nullopt, false, false}, {0, std::nullopt, true, true},  {1, 29, false, false}, {1, 30, false, true},
      {3, 119, true, false},           {3, 120, false, true},          {7, 599, true, false}, {7, 600, false, true},
      {2, std::nullopt, false, true},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.echecs << " echecs, " << c.il_y_a.value_or(-1) << " s");
    avec_suivi(*serveur, [&](SuiviEnvois& s) {
      s.echecs_envoi = c.echecs;
      s.essaye_a = c.il_y_a ? std::optional<int64_t>(maintenant() - *c.il_y_a) : std::nullopt;
    });
    web.oublier();
    pas_envoi(*serveur, c.minute, {});
    EXPECT_EQ(executeur.en_attente(), c.lance ? 1u : 0u);
    executeur.executer_prets();
    EXPECT_EQ(!web.recues("sync").empty(), c.lance);
    if (c.lance && c.echecs > 0) {
      EXPECT_EQ(suivi().essaye_a, maintenant());
    }
  }
}

TEST_F(EnvoisTest, LesJoursRemisPartentMemeHorsConnexionEtEnvoyerBientotRendLaRelanceDue) {
  coeur->jeton.remplacer("");
  // Two reasons to send are given at once, the minute and a handed-over day. Without a token the
  // minute starts no pass, while the day still queues its own task.
  pas_envoi(*serveur, true, {journee_comptee("2025-03-06", 10)});
  EXPECT_EQ(executeur.en_attente(), 1u);  // the day's sync, no pass
  executeur.executer_prets();
  EXPECT_TRUE(web.recues().empty());  // which then finds nobody signed in

  avec_suivi(*serveur, [&](SuiviEnvois& s) {
    s.echecs_envoi = 3;
    s.essaye_a = maintenant();
  });
  // At three failures the delay is 120 s, so the attempt time is moved back by exactly that much
  // and the next step finds the retry due. With no failure there is no retry to hasten and the
  // time stays.
  rendre_relance_due(*serveur);
  EXPECT_EQ(suivi().essaye_a, maintenant() - 120);
  avec_suivi(*serveur, [&](SuiviEnvois& s) { s.echecs_envoi = 0; s.essaye_a = maintenant(); });
  rendre_relance_due(*serveur);
  EXPECT_EQ(suivi().essaye_a, maintenant());
}

TEST_F(EnvoisTest, HorsLigneEstEcritAuPremierEchecEtAuRetour) {
  Journee j = journee_comptee(jour_test, 60);
  web.repondre("POST", "sync", {.couper = true});
  web.repondre("POST", "sync", {.couper = true});
  const int64_t t0 = maintenant();
  // The result holds either an error or a bool. EXPECT_FALSE here asks for the error, whereas
  // EXPECT_EQ with true or false compares the value of a sync that ended without one.
  EXPECT_FALSE(synchroniser(*serveur, j));
  EXPECT_EQ(hors_ligne(), "{\"dernierOk\":null,\"depuis\":" + std::to_string(t0) + "}");
  EXPECT_EQ(suivi().raison, RaisonHorsLigne::injoignable);
  EXPECT_EQ(statut_envoi(*serveur), false);
  EXPECT_TRUE(coeur->derniere_erreur.copie());

  // The marker replaces the real content so that a write by the second failure would show, even
  // one with the same bytes.
  ecrire_texte(dossier.chemin() / "hors_ligne.json", "marque");
  horloge->avancer(30);
  EXPECT_FALSE(synchroniser(*serveur, j));
  EXPECT_EQ(hors_ligne(), "marque");  // already offline: nothing written
  EXPECT_EQ(suivi().echecs_envoi, 2u);
  EXPECT_EQ(suivi().depuis, t0);

  horloge->avancer(60);
  EXPECT_EQ(synchroniser(*serveur, j), true);
  EXPECT_EQ(hors_ligne(), "{\"dernierOk\":" + std::to_string(maintenant()) + ",\"depuis\":null}");
  EXPECT_EQ(suivi().raison, RaisonHorsLigne::inconnue);
  EXPECT_EQ(suivi().echecs_envoi, 0u);
  EXPECT_EQ(statut_envoi(*serveur), true);
  EXPECT_FALSE(coeur->derniere_erreur.copie());
  EXPECT_EQ(lire_hors_ligne(dossier.chemin() / "hors_ligne.json"), (MemoireHorsLigne{maintenant(), std::nullopt}));
}

TEST_F(EnvoisTest, LaRaisonEtLeSortDuJourSuiventLeRefus) {
  struct Cas {
    const char* nom;
    ReponseFactice reponse;
    RaisonHorsLigne raison;
    bool note_envoye;
    bool renvoi_demande;
  };
  // The reason comes from the status, and for 403 also from the error text, compared without
  // regard to case. 404 and 422 are final: the day is noted as sent and no resend is asked. In the
  // other rows it stays unrecorded and compte_change goes up, so that a later pass offers it
  // again.
  const std::vector<Cas> cas = {
      {"401", ReponseFactice::json(401, {{"error", "x"}}), RaisonHorsLigne::compte, false, true},
      {"403 suspendu", ReponseFactice::json(403, {{"error", "SusPended"}}), RaisonHorsLigne::suspendu, false, true},
      {"403 autre", ReponseFactice::json(403, {{"error", "banned"}}), RaisonHorsLigne::reponse, false, true},
      {"403 sans texte", {403, ""}, RaisonHorsLigne::reponse, false, true},
      {"503", {503, "<html>"}, RaisonHorsLigne::serveur, false, true},
      {"429", {429, "{}"}, RaisonHorsLigne::serveur, false, true},
      {"409", {409, "{}"}, RaisonHorsLigne::reponse, false, true},
      {"404", {404, "{}"}, RaisonHorsLigne::reponse, true, false},
      {"422", {422, "{}"}, RaisonHorsLigne::reponse, true, false},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // Both resets matter: the day recorded by the 404 row would let the 422 row pass by itself,
    // and a flag raised by the 409 row would still be up in the 404 row.
    std::filesystem::remove(chemin_envoyes(*serveur));
    coeur->compte_change.store(false);
    web.repondre("POST", "sync", c.reponse);
    auto r = synchroniser(*serveur, journee_comptee("2025-03-05", 100));
    ASSERT_FALSE(r);
    EXPECT_EQ(suivi().raison, c.raison);
    EXPECT_EQ(lire_envoyes(*serveur).contains("2025-03-05"), c.note_envoye);
    EXPECT_EQ(coeur->compte_change.load(), c.renvoi_demande);
  }
}

// Only {"stored": true} records a day as sent. {"stored": false} is an answer
// (the server was reached) that leaves the day to be sent again; a reply that
// says neither is an error, and the day is not recorded either.
TEST_F(EnvoisTest, SeulUnStockageConfirmeNoteLeJour) {
  struct Cas {
    std::string corps;
    std::optional<bool> resultat;  // none: an error
  };
  // The status is 200 throughout and the body alone differs. The value must be a real boolean in a
  // top-level object, so the text "no" and the same object inside an array are errors.
  const std::vector<Cas> cas = {{R"({"stored":false})", false}, {R"({"stored":true})", true},
                                {"{}", std::nullopt},           {"null", std::nullopt},
                                {R"({"stored":"no"})", std::nullopt}, {"", std::nullopt},
                                {"<html>OK</html>", std::nullopt},    {R"([{"stored":true}])", std::nullopt}};
  for (auto& c : cas) {
    SCOPED_TRACE(c.corps);
    std::filesystem::remove(chemin_envoyes(*serveur));
    coeur->compte_change.store(false);
    web.repondre("POST", "sync", {200, c.corps});
    auto r = synchroniser(*serveur, journee_comptee("2025-03-05", 100));
    ASSERT_EQ(r.has_value(), c.resultat.has_value());
    if (r) {
      EXPECT_EQ(*r, *c.resultat);
    } else {
      EXPECT_EQ(suivi().raison, RaisonHorsLigne::reponse);
    }
    EXPECT_EQ(lire_envoyes(*serveur).contains("2025-03-05"), c.resultat == true);
    EXPECT_EQ(coeur->compte_change.load(), c.resultat != true) << "a past day not stored goes again";
  }
}

TEST_F(EnvoisTest, UnJourReconstruitNeFaitPasBaisserLeServeur) {
  noter_envoye(*serveur, journee_comptee("2025-03-05", 500));
  ecrire_texte(compte() / "2025-03-05.json.abime-1741000000", "{");
  // 500 s are recorded as sent and an .abime- file lies beside the day. A count of 300 is below
  // the record, so the sync ends with the value false and no request; 600 is above it and goes
  // out.
  EXPECT_EQ(synchroniser(*serveur, journee_comptee("2025-03-05", 300)), false);
  EXPECT_TRUE(web.recues().empty());
  EXPECT_EQ(synchroniser(*serveur, journee_comptee("2025-03-05", 600)), true);
  EXPECT_EQ(synchroniser(*serveur, journee_comptee("2025-03-04", 10)), true);  // another day: no guard
}

TEST_F(EnvoisTest, LaCharge) {
  Journee j = journee_comptee(jour_test, 60);
  ASSERT_EQ(synchroniser(*serveur, j), true);
  auto corps = web.recues("sync").at(0).json();
  EXPECT_EQ(corps["platform"], "linux");
  EXPECT_EQ(corps["appVersion"], "1.23.1");
  EXPECT_EQ(corps["tzOffsetMinutes"], 0);
  EXPECT_EQ(corps["deviceId"], "appareil-1");
  EXPECT_EQ(corps["liveState"], "stopped");
  EXPECT_EQ(corps["liveSince"], maintenant());

  // The live state keeps its start while it does not change.
  horloge->avancer(100);
  ASSERT_EQ(synchroniser(*serveur, j), true);
  EXPECT_EQ(web.recues("sync").at(1).json()["liveSince"], maintenant() - 100);

  ::setenv("TZ", "Asia/Kathmandu", 1);
  ::tzset();
  ASSERT_EQ(synchroniser(*serveur, journee_comptee("2025-03-01", 5)), true);
  // Minutes are positive east of UTC: +5:45 gives 5 × 60 + 45 = 345, and -9:30 further down gives
  // -570.
  EXPECT_EQ(web.recues("sync").at(2).json()["tzOffsetMinutes"], 345);
  ::setenv("TZ", "Pacific/Marquesas", 1);
  ::tzset();
  ASSERT_EQ(synchroniser(*serveur, journee_comptee("2025-03-01", 5)), true);
  EXPECT_EQ(web.recues("sync").at(3).json()["tzOffsetMinutes"], -570);
  ::setenv("TZ", "UTC", 1);
  ::tzset();
}

TEST(VerrouJour, DeuxSyncsDuMemeJourSeSuivent) {
  VerrouJour verrou;
  std::vector<std::string> ordre;
  verrou.acquerir();
  // acquerir_puis returns at once although the lock is held. Its callback runs when the lock is
  // passed on, already owns it, and has to free it, or the thread below would wait forever.
  verrou.acquerir_puis([&] {
    ordre.push_back("detache");
    verrou.liberer();
  });
  EXPECT_TRUE(ordre.empty());  // queued, nothing waits on a thread
  std::thread attente([&] {
    verrou.acquerir();
    ordre.push_back("fil");
    verrou.liberer();
  });
  // Gives the thread time to reach acquerir and wait there. "premier" is then added while the lock
  // is still held, which is also what protects ordre, as it has no mutex of its own.
  std::this_thread::sleep_for(50ms);
  ordre.push_back("premier");
  verrou.liberer();
  attente.join();
  EXPECT_EQ(ordre, (std::vector<std::string>{"premier", "detache", "fil"}));
}

class PasseTest : public EnvoisTest {
 protected:
  // Five past days with something counted, the oldest first.
  std::vector<std::string> cinq_jours() {
    std::vector<std::string> jours = {"2025-03-01", "2025-03-02", "2025-03-03", "2025-03-04", "2025-03-05"};
    for (auto& j : jours) enregistrer(journee_comptee(j, 100));
    return jours;
  }
};

TEST_F(PasseTest, SansRenvoiDemandeSeulAujourdhuiPart) {
  cinq_jours();
  // Cleared by hand, because the flag is already up here: tests below that leave it alone do get
  // past days resent.
  coeur->compte_change.store(false);
  renvoyer_journees(*serveur);
  EXPECT_EQ(jours_synchronises(), std::vector<std::string>{jour_test});
  EXPECT_EQ(web.recues("day").size(), 1u);
}

TEST_F(PasseTest, UnRefusPassagerArreteLesJoursPassesUnRefusDefinitifNon) {
  struct Cas {
    int statut;
    std::vector<std::string> synchronises;
    bool renvoi_demande;
  };
  // A resending pass sends today, the past days from the oldest, then today again, so the fourth
  // sync, the one given this status, is 2025-03-03. 409 stops the past days there and keeps the
  // flag up; 404 closes that day alone and the pass goes on.
  const std::vector<Cas> cas = {
      {409, {jour_test, "2025-03-01", "2025-03-02", "2025-03-03", jour_test}, true},
      {404, {jour_test, "2025-03-01", "2025-03-02", "2025-03-03", "2025-03-04", "2025-03-05", jour_test}, false},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.statut);
    cinq_jours();
    // Otherwise 2025-03-01 and 2025-03-02, recorded as sent in the first row, would be missing
    // from the second.
    std::filesystem::remove(chemin_envoyes(*serveur));
    web.oublier();
    coeur->compte_change.store(true);
    int n = 0;
    web.avant_reponse([&](const RequeteRecue& q) {
      // Queued while the third request is answered: the fourth gets it.
      if (q.chemin == "sync" && ++n == 3) web.repondre("POST", "sync", {c.statut, "{}"});
    });
    renvoyer_journees(*serveur);
    EXPECT_EQ(jours_synchronises(), c.synchronises);
    EXPECT_EQ(coeur->compte_change.load(), c.renvoi_demande);
    EXPECT_FALSE(coeur->envoi_en_cours.load());
  }
}

TEST_F(PasseTest, UnJourDejaEnvoyeOuAvantLeDebutNeRepartPas) {
  auto jours = cinq_jours();
  // Three days drop out, each by a different rule: 2025-03-01 lies before tokensSinceDay,
  // 2025-03-02 is recorded as sent and unchanged, 2025-03-05 has nothing counted.
  noter_envoye(*serveur, lire_journee(*coeur, "2025-03-02"));
  Journee appels = journee_vide("2025-03-04");
  appels.calls = std::vector<Intervalle>{{10, 20}};
  enregistrer(appels);  // a call only still counts
  enregistrer(journee_vide("2025-03-05"));  // nothing counted
  (void)modifier_reglages(*coeur, [](Reglages& r) { r.tokensSinceDay = "2025-03-02"; });
  renvoyer_journees(*serveur);
  EXPECT_EQ(jours_synchronises(), (std::vector<std::string>{jour_test, "2025-03-03", "2025-03-04", jour_test}));
  EXPECT_FALSE(coeur->compte_change.load());

  // Sent days are not sent again by the next pass that resends.
  web.oublier();
  coeur->compte_change.store(true);
  renvoyer_journees(*serveur);
  EXPECT_EQ(jours_synchronises(), std::vector<std::string>{jour_test});
}

TEST_F(PasseTest, UnePasseQuiTrouveUnRenvoiEnCoursNeSynchroniseQueAujourdhui) {
  cinq_jours();
  // Stands for a resend at work elsewhere. The new pass leaves the past days alone and does not
  // clear compte_change, so the request for a resend is not lost.
  coeur->envoi_en_cours.store(true);
  renvoyer_journees(*serveur);
  EXPECT_EQ(jours_synchronises(), std::vector<std::string>{jour_test});
  EXPECT_TRUE(coeur->compte_change.load());
}

TEST_F(PasseTest, LaJourneeDuServeurVaAuCompteur) {
  std::optional<std::pair<int64_t, TableSecondes>> donne;
  serveur->liens.donner_ailleurs = [&](int64_t s, const TableSecondes& apps) { donne.emplace(s, apps); };
  // 12.7 is cut to 12 and the app whose value is text is dropped. The query excludes this device,
  // so the figures asked for are those of the others.
  web.repondre("GET", "day", ReponseFactice::json(200, {{"date", jour_test}, {"seconds", 900}, {"apps", {{"Mail", 12.7}, {"x", "y"}}}}));
  renvoyer_journees(*serveur);
  auto q = web.recues("day").at(0);
  EXPECT_EQ(q.brute, std::string("/day?date=") + jour_test + "&exclude=appareil-1");
  ASSERT_TRUE(donne);
  EXPECT_EQ(donne->first, 900);
  EXPECT_EQ(donne->second, (TableSecondes{{"Mail", 12}}));
  EXPECT_TRUE(coeur->compte_serveur.copie());

  // An answer for another date is not used. The link is still called, with zero and an empty
  // table, so that the 900 s given before do not linger.
  web.repondre("GET", "day", ReponseFactice::json(200, {{"date", "2025-03-08"}, {"seconds", 900}, {"apps", {{"Mail", 5}}}}));
  renvoyer_journees(*serveur);
  EXPECT_FALSE(coeur->compte_serveur.copie());
  EXPECT_EQ(donne->first, 0);
  EXPECT_TRUE(donne->second.empty());
}

TEST_F(PasseTest, LesTokensChangesPartentUneFois) {
  TokensParJour totaux = {{"2025-03-01", {1, 2}}, {"2025-03-05", {3, 4}}, {jour_test, {5, 0}}};
  serveur->liens.tokens_par_jour = [&] { return totaux; };
  (void)modifier_reglages(*coeur, [](Reglages& r) { r.tokensSinceDay = "2025-03-02"; });
  renvoyer_journees(*serveur);
  auto envoi = web.recues("token-usage").at(0).json();
  EXPECT_EQ(envoi, (Json{{"days", {{{"claude", 3}, {"codex", 4}, {"date", "2025-03-05"}}, {{"claude", 5}, {"codex", 0}, {"date", jour_test}}}},
                         {"deviceId", "appareil-1"}}));
  renvoyer_journees(*serveur);
  EXPECT_EQ(web.recues("token-usage").size(), 1u);  // nothing changed

  totaux[jour_test] = {6, 0};
  // A failed upload must not mark its days as sent: the next pass offers today's total again, and
  // that day alone, because 2025-03-05 was accepted earlier.
  web.repondre("POST", "token-usage", {503, ""});
  renvoyer_journees(*serveur);
  EXPECT_EQ(coeur->derniere_erreur.copie(), "HTTP 503");
  renvoyer_journees(*serveur);  // offered again after the failure
  auto dernier = web.recues("token-usage").back().json();
  EXPECT_EQ(dernier["days"], Json::array({{{"claude", 6}, {"codex", 0}, {"date", jour_test}}}));
  EXPECT_FALSE(serveur->envoi_tokens_en_cours.load());

  // An upload in flight elsewhere: this pass skips and leaves the flag to its owner.
  totaux[jour_test] = {7, 0};
  serveur->envoi_tokens_en_cours.store(true);
  renvoyer_journees(*serveur);
  EXPECT_EQ(web.recues("token-usage").size(), 3u);
  EXPECT_TRUE(serveur->envoi_tokens_en_cours.load());
}

TEST_F(EnvoisTest, LesJoursEnvoyesGardentLeMaximumEtOublientLesVieuxJours) {
  noter_envoye(*serveur, journee_comptee("2025-02-01", 50));  // older than 28 days
  noter_envoye(*serveur, journee_comptee("2025-03-05", 500));
  // The two records follow different rules: the seconds keep the highest value, 500, while the
  // fingerprint is that of the latest note, the one with 300 s.
  Journee moins = journee_comptee("2025-03-05", 300);
  noter_envoye(*serveur, moins);
  EXPECT_EQ(lire_envoyes_secondes(*serveur), (std::map<std::string, int64_t>{{"2025-03-05", 500}}));
  EXPECT_EQ(lire_envoyes(*serveur), (std::map<std::string, std::string>{{"2025-03-05", empreinte_journee(moins)}}));
  EXPECT_EQ(lire_texte(chemin_envoyes_secondes(*serveur)), "{\n  \"2025-03-05\": 500\n}");
  ecrire_texte(chemin_envoyes(*serveur), "pas du json");
  EXPECT_TRUE(lire_envoyes(*serveur).empty());
}

TEST_F(EnvoisTest, DeuxJoursNotesEnMemeTempsRestentDansLesDeuxFichiers) {
  // One thread notes March 1 to 10 and the other 11 to 20, so both files must end with 20 entries.
  // A note that rewrote a file from a stale read would drop a day of the other thread.
  auto noter = [&](int premier) {
    for (int d = premier; d < premier + 10; ++d)
      noter_envoye(*serveur, journee_comptee(fmt::format("2025-03-{:02}", d % 28 + 1), 100 + d));
  };
  std::thread a(noter, 0), b(noter, 10);
  a.join();
  b.join();
  auto empreintes = lire_envoyes(*serveur);
  auto secondes = lire_envoyes_secondes(*serveur);
  EXPECT_EQ(empreintes.size(), 20u);
  EXPECT_EQ(secondes.size(), 20u);
}

TEST(CarteEntiers, ConvertitLesNombres) {
  // Decimals are cut towards zero, so -2.9 gives -2, and text is dropped. 1e30 and 2^64 - 1 stop
  // at INT64_MAX, where a plain cast would be undefined for the first and give -1 for the second.
  Json v = Json::parse(R"({"a":5,"b":2.9,"c":-2.9,"d":"x","e":1e30,"f":18446744073709551615})");
  EXPECT_EQ(carte_entiers(v), (TableSecondes{{"a", 5}, {"b", 2}, {"c", -2}, {"e", INT64_MAX}, {"f", INT64_MAX}}));
  EXPECT_TRUE(carte_entiers(Json::array({1})).empty());
  EXPECT_TRUE(carte_entiers(std::nullopt).empty());
}

}  // namespace
}  // namespace kavro::test
