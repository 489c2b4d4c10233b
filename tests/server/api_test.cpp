// The pages' proxy: the allowed paths, the refusals made before any request,
// and the replies passed through.
#include "server/api.h"
#include "state/texte.h"

#include "banc.h"

namespace kavro::test {
namespace {

// An entry covers itself and whatever follows a slash, never a longer name that merely starts the
// same: "api/clan" lets "api/clan/42" and "api/clan/" through but not "api/clanx", and "me" or
// "status" work alike, so "statusx" fails. A bare parent such as "api" is refused although longer
// paths under it are allowed.
TEST(CheminPermis, SuitLaListeEtSesSousChemins) {
  struct Cas {
    const char* chemin;
    bool permis;
  };
  const std::vector<Cas> cas = {
      {"me", true},          {"status/x/y", true},     {"api/clan/42", true},    {"api/clans", true},
      {"api/clanx", false},  {"clan-board", true},     {"api/admin/users", true}, {"api/gestures", false},
      {"api/lockin", false}, {"lockin-join", true},    {"sync", false},          {"login", false},
      {"statusx", false},    {"api", false},           {"", false},              {"api/clan/", true},
  };
  for (auto& c : cas) EXPECT_EQ(chemin_permis(c.chemin), c.permis) << c.chemin;
}

// A malformed escape stays as it is and decoding goes on after it, so "%zz%41" keeps "%zz" and
// still turns "%41" into "A". The result is not scanned again: "%252e" stops at "%2e".
TEST(CheminPermis, DecodeLesPourcentsUneFois) {
  EXPECT_EQ(decoder_pourcent("%2e%2E/x"), "../x");
  EXPECT_EQ(decoder_pourcent("a%2"), "a%2");
  EXPECT_EQ(decoder_pourcent("%zz%41"), "%zzA");
  EXPECT_EQ(decoder_pourcent("%252e"), "%2e");  // once only
}

class ApiTest : public BancServeur {
 protected:
  ApiTest() { connecter(); }
  Reponse api(Json args) { return commande_api(*serveur, args); }
};

// The refusal quotes the method in upper case but the path exactly as received, so "get" is
// reported as GET while "%2e%2e" is not shown decoded. Dot segments, "?", "#", backslashes and
// schemes are refused in the path, the first two also when percent-encoded. An array or a string
// as body is refused even for an allowed path.
TEST_F(ApiTest, RefusSansRequete) {
  struct Cas {
    Json args;
    const char* erreur;
  };
  const std::vector<Cas> cas = {
      {{{"methode", "PATCH"}, {"chemin", "me"}}, "refused: PATCH me"},
      {{{"methode", "get"}, {"chemin", "/api/clan/../admin"}}, "refused: GET /api/clan/../admin"},
      {{{"methode", "GET"}, {"chemin", "api/clan/%2e%2e/admin"}}, "refused: GET api/clan/%2e%2e/admin"},
      {{{"methode", "GET"}, {"chemin", "api/clan/%2E%2E%2Fadmin"}}, "refused: GET api/clan/%2E%2E%2Fadmin"},
      {{{"methode", "GET"}, {"chemin", "me?x=1"}}, "refused: GET me?x=1"},
      {{{"methode", "GET"}, {"chemin", "me%3Fx=1"}}, "refused: GET me%3Fx=1"},
      {{{"methode", "GET"}, {"chemin", "me#a"}}, "refused: GET me#a"},
      {{{"methode", "GET"}, {"chemin", "me\\x"}}, "refused: GET me\\x"},
      {{{"methode", "GET"}, {"chemin", "api/clan/http://evil"}}, "refused: GET api/clan/http://evil"},
      {{{"methode", "GET"}, {"chemin", "///"}}, "refused: GET ///"},
      {{{"methode", "POST"}, {"chemin", "sync"}}, "refused: POST sync"},
      {{{"methode", "POST"}, {"chemin", "me"}, {"corps", Json::array()}}, "body must be an object"},
      {{{"methode", "POST"}, {"chemin", "me"}, {"corps", "texte"}}, "body must be an object"},
  };
  for (auto& c : cas) {
    auto r = api(c.args);
    ASSERT_FALSE(r) << c.args.dump();
    // A null statut with inconnue false marks a local refusal, unlike a server reply, which
    // carries its status.
    EXPECT_EQ(r.error(), (Json{{"erreur", c.erreur}, {"statut", nullptr}, {"inconnue", false}})) << c.args.dump();
  }
  EXPECT_TRUE(web.recues().empty());
}

// The method is upper-cased and the leading slash dropped before the path is matched. A GET sends
// its corps as query parameters, so {"n": 5} becomes "?n=5".
TEST_F(ApiTest, TransmetEtRendLaReponse) {
  web.repondre("GET", "me", ReponseFactice::json(200, {{"nom", "Ada"}}));
  auto r = api({{"methode", "get"}, {"chemin", "/me"}, {"corps", {{"n", 5}}}});
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (Json{{"nom", "Ada"}}));
  auto q = web.recues("me");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].methode, "GET");
  EXPECT_EQ(q[0].brute, "/me?n=5");
  EXPECT_EQ(q[0].entete("Authorization"), "Bearer jeton-a");

  // A 200 with an empty body is a success holding JSON null, not a parse error, and a null corps
  // sends no body.
  web.repondre("PUT", "api/clan/7", {200, ""});
  auto vide = api({{"methode", "PUT"}, {"chemin", "api/clan/7"}, {"corps", nullptr}});
  ASSERT_TRUE(vide);
  EXPECT_TRUE(vide->is_null());
  EXPECT_EQ(web.recues("api/clan/7")[0].corps, "");
}

// The server's "error" text moves to erreur, a missing reason becomes null, and this 404 sets
// inconnue.
TEST_F(ApiTest, LesErreursDuServeurRejettentAvecLObjetDErreur) {
  web.repondre("GET", "api/pro", ReponseFactice::json(404, {{"error", "Nope"}}));
  auto r = api({{"methode", "GET"}, {"chemin", "api/pro"}});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), (Json{{"erreur", "Nope"}, {"raison", nullptr}, {"statut", 404}, {"inconnue", true}}));
  EXPECT_FALSE(coeur->derniere_erreur.copie());  // nothing recorded
}

// Without a token a private call stops before the network, while public lets the call leave
// without an Authorization header.
TEST_F(ApiTest, PublicSansSessionEtPriveRefuseHorsConnexion) {
  coeur->jeton.remplacer("");
  auto prive = api({{"methode", "GET"}, {"chemin", "me"}});
  ASSERT_FALSE(prive);
  EXPECT_EQ(prive.error()["erreur"], "");
  EXPECT_TRUE(web.recues().empty());

  web.repondre("GET", "clan-preview", ReponseFactice::json(200, {{"nom", "Loups"}}));
  auto public_ = api({{"methode", "GET"}, {"chemin", "clan-preview"}, {"public", true}, {"corps", {{"code", "AB"}}}});
  ASSERT_TRUE(public_);
  EXPECT_EQ(web.recues("clan-preview")[0].entete("Authorization"), "");
}

}  // namespace
}  // namespace kavro::test
