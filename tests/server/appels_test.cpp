// Calls with the session: the guard against a session change and the direct
// route to the server host after repeated transport failures.
#include "server/appels.h"

#include "banc.h"

namespace kavro::test {
namespace {

using namespace std::chrono_literals;

class AppelsTest : public BancServeur {
 protected:
  AppelsTest() {
    connecter();
    direct.ajouter_compte("a@x.org", "mdp", "A1", "jeton-a");
  }
  // The method and the 5 s limit are fixed, so the tests vary just the path and what the fake
  // hosts answer.
  ResultatServeur get(const char* chemin = "clans") { return appel_authentifie(*serveur, "GET", chemin, std::nullopt, 5s, Attendu{}); }
};

// The third failed GET in a row is itself retried on the direct host, so the caller gets a
// success: three requests reached web and one reached direct.
TEST_F(AppelsTest, TroisEchecsDeTransportOuvrentLaRouteDirectePour1800Secondes) {
  web.toujours("GET", "clans", {.couper = true});
  EXPECT_TRUE(std::holds_alternative<Reseau>(get().error()));
  EXPECT_TRUE(std::holds_alternative<Reseau>(get().error()));
  EXPECT_TRUE(direct.recues().empty());
  auto troisieme = get();
  ASSERT_TRUE(troisieme) << texte_erreur(troisieme.error());
  EXPECT_EQ(direct.recues("clans").size(), 1u);
  EXPECT_EQ(web.recues("clans").size(), 3u);

  // The window: GET, sync and token-usage try the server host first; other posts never do.
  web.oublier();
  // With the window open the GET and the token-usage post skip web entirely; web sees just the
  // "me" post.
  ASSERT_TRUE(get());
  ASSERT_TRUE(appel_authentifie(*serveur, "POST", "/token-usage", Json::object(), 5s, REPONSE_IGNOREE));
  ASSERT_TRUE(appel_authentifie(*serveur, "POST", "me", Json::object(), 5s, REPONSE_IGNOREE));
  EXPECT_EQ(direct.recues("clans").size(), 2u);
  EXPECT_EQ(direct.recues("token-usage").size(), 1u);
  EXPECT_TRUE(direct.recues("me").empty());
  EXPECT_EQ(web.recues().size(), 1u);
  EXPECT_EQ(web.recues()[0].chemin, "me");

  // One second past the 1800 s window, the call goes to web alone and the direct count stays at 2.
  horloge->avancer(1801);
  web.oublier();
  EXPECT_FALSE(get());  // the configured route again (still failing)
  EXPECT_EQ(web.recues("clans").size(), 1u);
  EXPECT_EQ(direct.recues("clans").size(), 2u);
}

TEST_F(AppelsTest, UnEchecSurLaRouteDirecteFermeLaFenetre) {
  web.toujours("GET", "clans", {.couper = true});
  for (int i = 0; i < 3; ++i) (void)get();
  ASSERT_EQ(direct.recues("clans").size(), 1u);
  // Web works again while direct now drops the connection, so the next call must try direct first,
  // fail there, and still succeed through web.
  web.toujours("GET", "clans", ReponseFactice::json(200, Json::array({1})));
  direct.repondre("GET", "clans", {.couper = true});
  auto r = get();
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, Json::array({1}));  // sent again on the configured route
  EXPECT_EQ(direct.recues("clans").size(), 2u);
  (void)get();
  EXPECT_EQ(direct.recues("clans").size(), 2u);  // the window stays closed
}

// The direct route needs the configured serverUrl to match hote_web. Changing hote_web breaks that
// match, so even a fourth failure, one past the threshold, stays on web.
TEST_F(AppelsTest, UnAutreServeurNePrendJamaisLaRouteDirecte) {
  hotes_serveur().hote_web = "https://kavro.app";
  web.toujours("GET", "clans", {.couper = true});
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(get());
  EXPECT_TRUE(direct.recues().empty());
}

// If posts counted, five of them would already have passed the threshold of three and the GETs
// would reach direct.
TEST_F(AppelsTest, UnPostQuiEchoueNeCompteJamais) {
  web.toujours("POST", "me", {.couper = true});
  web.toujours("GET", "clans", {.couper = true});
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(appel_authentifie(*serveur, "POST", "me", Json::object(), 5s, REPONSE_IGNOREE));
  EXPECT_FALSE(get());
  EXPECT_FALSE(get());
  EXPECT_TRUE(direct.recues().empty());  // two GET failures only
}

// The hook raises generation after the request has left and before its reply arrives. The reply
// then belongs to an old session and is dropped as SansSession. The second path does not trigger
// the hook, so its generation holds and it succeeds.
TEST_F(AppelsTest, UneSessionChangeePendantLAppelDonneSansSession) {
  web.avant_reponse([this](const RequeteRecue& q) {
    if (q.chemin == "clans") coeur->generation.fetch_add(1);
  });
  EXPECT_EQ(get(), std::unexpected(ErreurServeur(SansSession{})));
  EXPECT_TRUE(get("api/game/me"));
}

TEST_F(AppelsTest, SansJetonRienNEstEnvoye) {
  coeur->jeton.remplacer("");
  EXPECT_EQ(get(), std::unexpected(ErreurServeur(SansSession{})));
  EXPECT_TRUE(web.recues().empty());
}

}  // namespace
}  // namespace kavro::test
