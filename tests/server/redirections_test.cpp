// Redirects: which targets a request may go on to, and what really reaches the
// wire when a local server sends the sign-in elsewhere.
#include "server/redirections.h"

#include <gtest/gtest.h>

#include "server/requete_serveur.h"
#include "serveur_factice.h"
#include "state/outils.h"

namespace kavro::test {
namespace {

using namespace std::chrono_literals;

TEST(Redirections, LaRegleEnTable) {
  struct Cas {
    const char* depuis;
    const char* vers;
    bool avec_corps;
    bool permise;
  };
  const std::vector<Cas> cas = {
      // Plain http on loopback stays on loopback.
      {"http://127.0.0.1:8080/login", "http://127.0.0.1:8080/ailleurs", false, true},
      {"http://127.0.0.1:8080/login", "http://127.0.0.1:8080/ailleurs", true, true},
      {"http://127.0.0.1:8080/login", "http://127.0.0.2:9090/login", false, true},
      {"http://localhost:8080/a", "http://[::1]:8080/b", false, true},
      {"http://127.0.0.1:8080/login", "http://other.invalid/login", false, false},
      {"http://127.0.0.1:8080/login", "http://other.invalid/login", true, false},
      {"http://127.0.0.1:8080/login", "http://10.0.0.1/login", false, false},
      {"http://127.0.0.1:8080/login", "http://127.evil.org/login", false, false},
      // Never down to plain http from https, not even on loopback.
      {"https://kavro.app/login", "http://kavro.app/login", false, false},
      {"https://127.0.0.1/login", "http://127.0.0.1/login", false, false},
      {"https://kavro.app/a", "http://127.0.0.1/a", false, false},
      // Up to https anywhere for a request without a body.
      {"http://127.0.0.1:8080/a", "https://other.invalid/a", false, true},
      {"https://kavro.app/", "https://www.kavro.app/accueil/", false, true},
      // A body never changes origin: scheme, host and port.
      {"http://127.0.0.1:8080/login", "http://127.0.0.2:8080/login", true, false},
      {"http://127.0.0.1:8080/login", "http://127.0.0.1:8081/login", true, false},
      {"http://127.0.0.1:8080/login", "http://localhost:8080/login", true, false},
      {"http://127.0.0.1:8080/login", "https://127.0.0.1:8080/login", true, false},
      {"https://kavro.app/login", "https://www.kavro.app/login", true, false},
      {"https://kavro.app/login", "https://kavro.app:8443/login", true, false},
      {"https://kavro.app/login", "https://other.invalid/login", true, false},
      {"https://kavro.app/login", "https://KAVRO.app:443/v2/login", true, true},
      {"http://127.0.0.1:80/login", "http://127.0.0.1/v2/login", true, true},
      // Nothing but http(s) with a host.
      {"http://127.0.0.1:8080/a", "ftp://127.0.0.1/a", false, false},
      {"http://127.0.0.1:8080/a", "file:///etc/passwd", false, false},
      {"https://kavro.app/a", "https://:443/sans-hote", false, false},
      {"https://kavro.app/a", "", false, false},
      {"pas une adresse", "https://kavro.app/a", false, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.depuis << " -> " << c.vers << (c.avec_corps ? " with a body" : ""));
    EXPECT_EQ(redirection_permise(c.depuis, c.vers, c.avec_corps), c.permise);
  }
}

// The sign-in on a local server; `autre` is another origin on this computer.
class RedirectionsReelles : public ::testing::Test {
 protected:
  ResultatServeur envoyer(std::string methode, std::string chemin, std::optional<Json> corps) {
    return requete_serveur({.delai = 5000ms,
                            .client = *client,
                            .base = serveur.base(),
                            .methode = std::move(methode),
                            .chemin = std::move(chemin),
                            .corps = std::move(corps),
                            .jeton = "jeton"});
  }
  static ReponseFactice vers(int statut, const std::string& adresse) {
    return {statut, "{}", {{"Location", adresse}}};
  }
  const Json identifiants{{"email", "ada@example.com"}, {"password", "correct-horse"}};
  ServeurFactice serveur, autre;
  std::shared_ptr<ClientHttp> client = client_http();
};

TEST_F(RedirectionsReelles, UnMotDePasseNeQuittePasSonOrigine) {
  for (int statut : {307, 308}) {
    SCOPED_TRACE(statut);
    serveur.repondre("POST", "login", vers(statut, autre.base() + "/login"));
    EXPECT_EQ(envoyer("POST", "login", identifiants), std::unexpected(ErreurServeur(Refus{uint16_t(statut)})));
    // A name that does not resolve: had it been followed, the lookup's failure would be a Reseau error.
    serveur.repondre("POST", "login", vers(statut, "http://other.invalid/login"));
    EXPECT_EQ(envoyer("POST", "login", identifiants), std::unexpected(ErreurServeur(Refus{uint16_t(statut)})));
  }
  EXPECT_TRUE(autre.recues().empty());
  EXPECT_EQ(serveur.recues("login").size(), 4u);
}

TEST_F(RedirectionsReelles, DansLaMemeOrigineLaRequeteSuitEntiere) {
  serveur.repondre("POST", "login", vers(307, "/v2/login"));
  serveur.repondre("POST", "v2/login", ReponseFactice::json(200, {{"token", "t"}}));
  EXPECT_EQ(envoyer("POST", "login", identifiants), Json({{"token", "t"}}));
  auto suivie = serveur.recues("v2/login");
  ASSERT_EQ(suivie.size(), 1u);
  EXPECT_EQ(suivie[0].json(), identifiants);
  EXPECT_EQ(suivie[0].entete("Authorization"), "Bearer jeton");

  // After 303 the POST goes on as a GET, as libcurl itself does.
  serveur.repondre("POST", "clan", vers(303, "/clan/k"));
  serveur.repondre("GET", "clan/k", ReponseFactice::json(200, {{"id", "k"}}));
  EXPECT_EQ(envoyer("POST", "clan", Json{{"name", "Loups"}}), Json({{"id", "k"}}));
  auto apres = serveur.recues("clan/k");
  ASSERT_EQ(apres.size(), 1u);
  EXPECT_EQ(apres[0].corps, "");
}

TEST_F(RedirectionsReelles, UnGetVersUneAutreOriginePerdLEnteteDeSession) {
  serveur.repondre("GET", "clans", vers(302, autre.base() + "/clans"));
  autre.repondre("GET", "clans", ReponseFactice::json(200, Json::array()));
  EXPECT_EQ(envoyer("GET", "clans", std::nullopt), Json::array());
  auto arrivee = autre.recues("clans");
  ASSERT_EQ(arrivee.size(), 1u);
  EXPECT_EQ(arrivee[0].entete("Authorization"), "");
  EXPECT_EQ(arrivee[0].entete("X-Kavro-Live"), "2");
}

TEST_F(RedirectionsReelles, UneBoucleSArreteAuDixiemeSaut) {
  serveur.toujours("GET", "boucle", vers(302, "/boucle"));
  auto r = envoyer("GET", "boucle", std::nullopt);
  ASSERT_FALSE(r);
  EXPECT_TRUE(std::holds_alternative<Reseau>(r.error()));
  EXPECT_EQ(serveur.recues("boucle").size(), std::size_t(SAUTS_MAX + 1));
  // Said in the user's language, never in libcurl's words.
  for (auto [langue, attendu] : {std::pair{"en", "the server sent too many redirects"},
                                 {"fr", "le serveur a renvoy\xC3\xA9 vers trop d'adresses \xC3\xA0 la suite"}}) {
    essai::LangueChoisie choisie(langue);
    EXPECT_EQ(texte_erreur(envoyer("GET", "boucle", std::nullopt).error()), attendu);
  }
}

}  // namespace
}  // namespace kavro::test
