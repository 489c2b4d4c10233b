// A server that does not answer: after the first request that got nothing,
// the next ones fail at once, one probe at a time goes through, and the first
// answer ends it. The state alone, step by step; then through the real client.
#include "server/adresse_serveur.h"
#include "server/joignabilite.h"

#include <gtest/gtest.h>

#include "banc.h"
#include "server/appels.h"
#include "server/requete_serveur.h"
#include "server/retour_serveur.h"
#include "serveur_factice.h"

namespace kavro::test {
namespace {

using namespace std::chrono_literals;

const std::string A = "http://127.0.0.1:8001";
const std::string B = "http://127.0.0.1:8002";

// One step: request `id` admitted at `t` (with its expected passage), or the
// end of request `id` (with the expected change of state).
struct Pas {
  const char* quoi;
  const char* id;
  std::string origine;
  int t;  // seconds
  enum { admettre, forcer, finir } action;
  IssueRequete issue = IssueRequete::repondu;
  bool envoyer = true;  // admettre / forcer
  bool sonde = false;
  ChangementJoignable changement = ChangementJoignable::aucune;  // finir
};

TEST(JoignabiliteTest, SuitLesIssuesDesRequetes) {
  using enum IssueRequete;
  using enum ChangementJoignable;
  const std::vector<Pas> pas = {
      {"a new origin is tried", "r1", A, 0, Pas::admettre},
      {"an answer of any kind changes nothing", "r1", A, 1, Pas::finir, repondu},
      {"two more go", "r2", A, 1, Pas::admettre},
      {"", "r3", A, 2, Pas::admettre},
      {"an outcome that says nothing of the server changes nothing", "r2", A, 2, Pas::finir, autre},
      {"nothing came back: the origin is lost", "r3", A, 12, Pas::finir, sans_reponse, true, false, perdu},
      {"the next request fails at once", "r4", A, 13, Pas::admettre, repondu, false},
      {"another origin is not concerned", "b1", B, 13, Pas::admettre},
      {"after the pause one probe goes", "s1", A, 22, Pas::admettre, repondu, true, true},
      {"while it runs the others fail at once", "r5", A, 23, Pas::admettre, repondu, false},
      {"the probe got nothing: still lost", "s1", A, 27, Pas::finir, sans_reponse},
      {"the owner's probe goes at any time", "s2", A, 28, Pas::forcer, repondu, true, true},
      {"it got nothing either", "s2", A, 29, Pas::finir, sans_reponse},
      {"the pause starts again from the last failure", "r6", A, 38, Pas::admettre, repondu, false},
      {"then a probe again", "s3", A, 39, Pas::admettre, repondu, true, true},
      {"a second forced probe beside it", "s4", A, 40, Pas::forcer, repondu, true, true},
      {"a refusal is an answer: the origin is back", "s3", A, 41, Pas::finir, repondu, true, false, revenu},
      {"requests go as before", "r7", A, 42, Pas::admettre},
      {"sent before the return, it fails after it: the return holds", "s4", A, 50, Pas::finir, sans_reponse},
      {"so requests still go", "r8", A, 50, Pas::admettre},
      {"a failure of one sent since loses it again", "r7", A, 52, Pas::finir, sans_reponse, true, false, perdu},
      {"at once again", "r9", A, 53, Pas::admettre, repondu, false},
  };
  Joignabilite j(10s);
  const auto zero = InstantJoignable{} + 1000s;
  std::map<std::string, PassageRequete> envoyees;
  for (const auto& p : pas) {
    SCOPED_TRACE(std::string(p.id) + ": " + p.quoi);
    const auto t = zero + std::chrono::seconds(p.t);
    if (p.action == Pas::finir) {
      EXPECT_EQ(j.noter(p.origine, envoyees.at(p.id), p.issue, "the server did not answer in time", t), p.changement);
      continue;
    }
    PassageRequete passage = j.admettre(p.origine, t, p.action == Pas::forcer);
    EXPECT_EQ(passage.envoyer, p.envoyer);
    EXPECT_EQ(passage.sonde, p.sonde);
    EXPECT_EQ(j.joignable(p.origine), p.envoyer && !p.sonde);
    if (!passage.envoyer) {
      EXPECT_EQ(passage.erreur, "the server did not answer in time");
    }
    envoyees[p.id] = passage;
  }
}

TEST(JoignabiliteTest, OrigineDUneAdresse) {
  // One server however its address is written: the state of one is the state of the other.
  EXPECT_EQ(origine_de("http://127.0.0.1:8001/api/room?x=1"), "http://127.0.0.1:8001");
  EXPECT_EQ(origine_de("https://Kavro.Example/api"), "https://kavro.example:443");
  EXPECT_EQ(origine_de("https://kavro.example:443?x"), "https://kavro.example:443");
  EXPECT_EQ(origine_de("http://localhost"), "http://localhost:80");
}

// Through the real client: a server that takes the connection and does not answer in time.
class ClientJoignableTest : public ::testing::Test {
 protected:
  ResultatServeur lire(std::chrono::milliseconds delai, bool sonde = false) {
    return requete_serveur({.delai = delai,
                            .client = *client,
                            .base = serveur.base(),
                            .methode = "GET",
                            .chemin = "api/room",
                            .corps = std::nullopt,
                            .jeton = std::nullopt,
                            .attendu = {},
                            .sonde = sonde});
  }
  ServeurFactice serveur;
  std::shared_ptr<ClientHttp> client = client_http();
  std::vector<std::pair<std::string, bool>> bascules;
};

TEST_F(ClientJoignableTest, UnServeurMuetEchoueUneFoisPuisAussitot) {
  client->suivre_joignabilite([this](const std::string& origine, bool joignable) { bascules.emplace_back(origine, joignable); });
  serveur.toujours("GET", "api/room", {200, "{}", {}, 2000ms});
  auto premiere = lire(200ms);
  ASSERT_FALSE(premiere);
  ASSERT_TRUE(est_reseau(premiere.error()));
  EXPECT_EQ(bascules, (std::vector<std::pair<std::string, bool>>{{serveur.base(), false}}));

  // The next ones fail at once, with the same text, and never reach the server.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lire(5000ms), premiere);
  EXPECT_EQ(serveur.recues("api/room").size(), 1u);

  // The server answers again: a probe hears it, and requests go as before.
  serveur.toujours("GET", "api/room", ReponseFactice::json(200, {{"ok", true}}));
  EXPECT_EQ(lire(5000ms, true), (Json{{"ok", true}}));
  EXPECT_EQ(bascules.back(), std::make_pair(serveur.base(), true));
  EXPECT_EQ(lire(5000ms), (Json{{"ok", true}}));
  EXPECT_EQ(serveur.recues("api/room").size(), 3u);
}

TEST_F(ClientJoignableTest, UneConnexionRefuseeLeRendInjoignable) {
  std::string base;
  {
    ServeurFactice parti;
    base = parti.base();
  }
  auto lire_parti = [&] {
    return requete_serveur({.delai = 5000ms, .client = *client, .base = base, .methode = "GET", .chemin = "api/room",
                            .corps = std::nullopt, .jeton = std::nullopt, .attendu = {}});
  };
  auto premiere = lire_parti();
  ASSERT_FALSE(premiere);
  EXPECT_EQ(texte_erreur(premiere.error()), raison_curl(7));  // could not connect
  EXPECT_FALSE(client->joignable(base + "/api/room"));
  EXPECT_EQ(lire_parti(), premiere);
  EXPECT_TRUE(client->joignable(serveur.base() + "/api/room")) << "another origin";
}

TEST_F(ClientJoignableTest, UnRefusDuServeurNeLeRendPasInjoignable) {
  serveur.toujours("GET", "api/room", ReponseFactice::json(503, {{"error", "down"}}));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(lire(5000ms));
  EXPECT_EQ(serveur.recues("api/room").size(), 3u);
  EXPECT_TRUE(client->joignable(serveur.base() + "/api/room"));
}

// The configured server silent: the core probes it by itself, and its first answer is told.
class RetourServeurTest : public BancServeur {
 protected:
  ResultatServeur lire_salle(std::chrono::milliseconds delai) {
    return requete_serveur({.delai = delai,
                            .client = *client_partage(*serveur),
                            .base = web.base(),
                            .methode = "GET",
                            .chemin = "api/room",
                            .corps = std::nullopt,
                            .jeton = std::nullopt,
                            .attendu = {}});
  }
};

TEST_F(RetourServeurTest, LeCoeurSondeLeServeurMuetEtDitSonRetour) {
  int retours = 0;
  serveur->liens.serveur_revenu = [&] { ++retours; };
  suivre_retour_serveur(*serveur);
  web.toujours("GET", "api/room", {200, "{}", {}, 1000ms});
  ASSERT_FALSE(lire_salle(100ms));
  EXPECT_FALSE(lire_salle(5000ms));
  EXPECT_EQ(web.recues("api/room").size(), 1u) << "the second call failed at once";

  // The server answers again; nobody calls it: the core's probe, a few seconds later, hears it.
  web.toujours("GET", "api/room", ReponseFactice::json(200, {{"ok", true}}));
  web.toujours("GET", "api/app-config", ReponseFactice::json(200, Json::object()));
  executeur.avancer(ECART_SONDES - 1ms);
  EXPECT_TRUE(web.recues("api/app-config").empty());
  executeur.avancer(1ms);
  ASSERT_EQ(web.recues("api/app-config").size(), 1u);
  EXPECT_EQ(web.recues("api/app-config")[0].requete.find("platform")->second, "linux");
  EXPECT_EQ(retours, 1);
  EXPECT_EQ(lire_salle(5000ms), (Json{{"ok", true}}));

  // Answered, the watch ends: no further probe.
  executeur.avancer(10 * ECART_SONDES);
  EXPECT_EQ(web.recues("api/app-config").size(), 1u);
  EXPECT_EQ(retours, 1);
}

}  // namespace
}  // namespace kavro::test
