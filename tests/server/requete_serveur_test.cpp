// Requests to the server: URL joining, headers, query and body, the
// classification of replies and failures, and the texts the pages get.
#include "server/requete_serveur.h"

#include <gtest/gtest.h>

#include <map>

#include "server/adresse_serveur.h"
#include "serveur_factice.h"

namespace kavro::test {
namespace {

using namespace std::chrono_literals;

class RequeteServeurTest : public ::testing::Test {
 protected:
  ResultatServeur envoyer(std::string methode, std::string chemin, std::optional<Json> corps = std::nullopt,
                          std::optional<std::string> jeton = std::nullopt, std::chrono::milliseconds delai = 5000ms,
                          Attendu attendu = {}) {
    return requete_serveur({.delai = delai,
                            .client = *client,
                            .base = serveur.base(),
                            .methode = std::move(methode),
                            .chemin = std::move(chemin),
                            .corps = std::move(corps),
                            .jeton = std::move(jeton),
                            .attendu = attendu});
  }
  ServeurFactice serveur;
  std::shared_ptr<ClientHttp> client = client_http();
};

struct CasReponse {
  const char* nom;
  ReponseFactice reponse;
  ResultatServeur attendu;
  const char* texte;  // texte_erreur, for failures
};

TEST_F(RequeteServeurTest, ClasseChaqueReponse) {
  const std::vector<CasReponse> cas = {
      {"objet", ReponseFactice::json(200, {{"a", 1}}), Json{{"a", 1}}, ""},
      {"vide", {200, ""}, Json(nullptr), ""},
      {"pas du json", {200, "pas {json"}, std::unexpected(Autre{std::string(texte_reponse_illisible)}),
       texte_reponse_illisible.data()},
      {"trop profond", {200, std::string(65, '[') + std::string(65, ']')},
       std::unexpected(Autre{std::string(texte_reponse_illisible)}), texte_reponse_illisible.data()},
      {"trop grand, dit", ReponseFactice::enorme(TAILLE_REPONSE + 1, true),
       std::unexpected(Autre{std::string(texte_reponse_trop_grande)}), texte_reponse_trop_grande.data()},
      {"trop grand, en morceaux", ReponseFactice::enorme(TAILLE_REPONSE + 1, false),
       std::unexpected(Autre{std::string(texte_reponse_trop_grande)}), texte_reponse_trop_grande.data()},
      {"refus trop grand", {503, std::string(TAILLE_REPONSE + 1, ' ')}, std::unexpected(Refus{503, {}, {}, {}}),
       "HTTP 503"},
      {"trop de requetes",
       {429, R"({"error":"Slow down","reason":"rate"})", {{"Retry-After", "120"}}},
       std::unexpected(Refus{429, "Slow down", "rate", 120}),
       "Slow down"},
      {"page html", {503, "<html>down</html>"}, std::unexpected(Refus{503, {}, {}, {}}), "HTTP 503"},
      {"code pour raison", {400, R"({"code":"bad"})"}, std::unexpected(Refus{400, {}, "bad", {}}), "HTTP 400"},
      {"raison non texte", {400, R"({"reason":5,"code":"c"})"}, std::unexpected(Refus{400, {}, "c", {}}), "HTTP 400"},
      {"date http", {429, "{}", {{"Retry-After", "Wed, 21 Oct 2015 07:28:00 GMT"}}},
       std::unexpected(Refus{429, {}, {}, {}}), "HTTP 429"},
      {"json casse", {500, R"({"error":)"}, std::unexpected(Refus{500, {}, {}, {}}), "HTTP 500"},
      {"tableau", {404, R"(["error"])"}, std::unexpected(Refus{404, {}, {}, {}}), "HTTP 404"},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.nom);
    serveur.repondre("GET", "status", c.reponse);
    auto r = envoyer("GET", "status");
    EXPECT_EQ(r, c.attendu);
    if (!r) {
      EXPECT_EQ(texte_erreur(r.error()), c.texte);
    }
  }
}

// Each shape against each value: only its own passes; an empty body is null.
TEST_F(RequeteServeurTest, LaFormeEstVerifieeAvantUsage) {
  const std::vector<std::string> corps = {R"({"a":1})", "[]", R"([{"a":1},{}])", R"([{"a":1},2])", "\"t\"", ""};
  const std::map<Forme, std::vector<bool>> passe = {
      {Forme::objet, {true, false, false, false, false, false}},
      {Forme::liste, {false, true, true, true, false, false}},
      {Forme::liste_objets, {false, true, true, false, false, false}},
      {Forme::valeur, {true, true, true, true, true, true}},
      {Forme::ignoree, {true, true, true, true, true, true}},
  };
  for (const auto& [forme, attendus] : passe)
    for (size_t i = 0; i < corps.size(); ++i) {
      SCOPED_TRACE(testing::Message() << int(forme) << " " << corps[i]);
      serveur.repondre("GET", "status", {200, corps[i]});
      auto r = envoyer("GET", "status", std::nullopt, std::nullopt, 5000ms, Attendu{forme});
      EXPECT_EQ(r.has_value(), attendus[i]);
      if (!r) {
        EXPECT_EQ(texte_erreur(r.error()), texte_reponse_inattendue);
      }
    }
  // An ignored reply is not read: broken or deep, it is not an error.
  serveur.repondre("GET", "status", {200, std::string(100000, '[')});
  EXPECT_EQ(envoyer("GET", "status", std::nullopt, std::nullopt, 5000ms, REPONSE_IGNOREE), Json(nullptr));
}

TEST_F(RequeteServeurTest, GetEnvoieLesMembresEnRequeteEtPostEnCorps) {
  Json membres = {{"z", "un texte"}, {"n", 5}, {"vide", nullptr}, {"o", {{"b", 1}, {"a", 2}}}};
  serveur.toujours("GET", "status", {200, "{}"});
  serveur.toujours("POST", "status", {200, "{}"});
  ASSERT_TRUE(envoyer("GET", "/status", membres, "jeton"));
  ASSERT_TRUE(envoyer("POST", "status", membres, "jeton"));
  auto recues = serveur.recues();
  ASSERT_EQ(recues.size(), 2u);
  auto& get = recues[0];
  EXPECT_EQ(get.brute, "/status?n=5&o=%7B%22a%22%3A2%2C%22b%22%3A1%7D&vide=&z=un+texte");
  EXPECT_EQ(get.corps, "");
  auto& post = recues[1];
  EXPECT_EQ(post.corps, R"({"n":5,"o":{"a":2,"b":1},"vide":null,"z":"un texte"})");
  for (auto& q : recues) {
    EXPECT_EQ(q.entete("User-Agent"), "Kavro-Linux/1.23.1");
    EXPECT_EQ(q.entete("Content-Type"), "application/json");
    EXPECT_EQ(q.entete("X-Kavro-Live"), "2");
    EXPECT_EQ(q.entete("X-Kavro-Names"), "2");
    EXPECT_EQ(q.entete("Authorization"), "Bearer jeton");
  }
}

TEST_F(RequeteServeurTest, PutEtDeleteGardentLeurMethode) {
  ASSERT_FALSE(envoyer("PUT", "api/me", Json{{"a", 1}}));  // the contract answers 401 without a session
  ASSERT_FALSE(envoyer("DELETE", "api/me"));
  auto recues = serveur.recues();
  ASSERT_EQ(recues.size(), 2u);
  EXPECT_EQ(recues[0].methode, "PUT");
  EXPECT_EQ(recues[0].corps, R"({"a":1})");
  EXPECT_EQ(recues[1].methode, "DELETE");
}

TEST_F(RequeteServeurTest, LesEchecsDeTransportSontReseauAvecUnTexte) {
  serveur.repondre("GET", "lent", {200, "{}", {}, 1500ms});
  serveur.repondre("GET", "coupe", {.couper = true});
  struct Cas {
    const char* nom;
    std::string base;
    const char* chemin;
    std::chrono::milliseconds delai;
  };
  const std::vector<Cas> cas = {
      {"delai depasse", serveur.base(), "lent", 200ms},
      {"connexion coupee", serveur.base(), "coupe", 5000ms},
      {"port ferme", adresse_fermee(), "status", 5000ms},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.nom);
    auto r = requete_serveur({.delai = c.delai, .client = *client, .base = c.base, .methode = "GET", .chemin = c.chemin});
    ASSERT_FALSE(r);
    ASSERT_TRUE(std::holds_alternative<Reseau>(r.error()));
    EXPECT_FALSE(texte_erreur(r.error()).empty());
  }
}

TEST_F(RequeteServeurTest, UnJetonInutilisableNEnvoieRien) {
  auto vide = envoyer("GET", "status", std::nullopt, "");
  EXPECT_EQ(vide, std::unexpected(ErreurServeur(SansSession{})));
  EXPECT_EQ(texte_erreur(vide.error()), "");
  for (std::string jeton : std::vector<std::string>{"abc\r\nX-Evil: 1", "abc\ndef", std::string("a\0b", 3)}) {
    auto r = envoyer("GET", "status", std::nullopt, jeton);
    ASSERT_FALSE(r);
    EXPECT_TRUE(std::holds_alternative<Reseau>(r.error()));
  }
  EXPECT_TRUE(serveur.recues().empty());
}

TEST_F(RequeteServeurTest, AdressesEtMethodesRefuseesAvantToutEnvoi) {
  struct Cas {
    std::string base, methode;
    ErreurServeur attendu;
  };
  const std::vector<Cas> cas = {
      {"ftp://127.0.0.1", "GET", AdresseInvalide{}},
      {"http://:80", "GET", AdresseInvalide{}},
      {"pas une adresse", "GET", AdresseInvalide{}},
      {serveur.base(), "GE T", AdresseInvalide{}},
      {"http://example.org", "GET", Autre{std::string(texte_http_refuse)}},
      {"http://10.0.0.1:8080", "POST", Autre{std::string(texte_http_refuse)}},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.base + " " + c.methode);
    auto r = requete_serveur({.client = *client, .base = c.base, .methode = c.methode, .chemin = "status"});
    EXPECT_EQ(r, std::unexpected(c.attendu));
  }
  EXPECT_EQ(texte_erreur(AdresseInvalide{}), "Enter a valid server URL");
  EXPECT_TRUE(serveur.recues().empty());
}

TEST(AdresseServeur, JointLaBaseEtLeChemin) {
  struct Cas {
    const char* base;
    const char* chemin;
    std::optional<std::string> url;
  };
  const std::vector<Cas> cas = {
      {"  https://kavro.app/// ", "/login", "https://kavro.app/login"},
      {"https://kavro.app/base/", "//api/me", "https://kavro.app/base/api/me"},
      {"http://127.0.0.1:8080", "sync", "http://127.0.0.1:8080/sync"},
      {"ftp://kavro.app", "login", std::nullopt},
      {"mailto:moi@kavro.app", "login", std::nullopt},
      {"http://:80", "login", std::nullopt},
      {"kavro.app", "login", std::nullopt},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.base);
    auto u = url_serveur(c.base, c.chemin);
    EXPECT_EQ(u ? std::optional<std::string>(*u) : std::nullopt, c.url);
    if (!u) {
      EXPECT_EQ(u.error(), ErreurServeur(AdresseInvalide{}));
    }
  }
}

TEST(AdresseServeur, NormaliseEtVerifieUneBase) {
  hotes_serveur() = HotesServeur{"https://kavro.app", "https://api.kavro.app"};  // any two hosts
  EXPECT_EQ(normaliser_serveur("  https://kavro.app/ "), "https://kavro.app");
  EXPECT_EQ(normaliser_serveur("https://api.kavro.app//"), "https://kavro.app");
  EXPECT_EQ(normaliser_serveur("   "), "");
  EXPECT_EQ(normaliser_serveur("https://autre.org/x/"), "https://autre.org/x");

  struct Cas {
    const char* adresse;
    std::optional<ErreurServeur> erreur;
  };
  const std::vector<Cas> cas = {
      {"https://kavro.app", std::nullopt},
      {"https://kavro.app/chemin", std::nullopt},
      {"http://localhost:3000", std::nullopt},
      {"http://127.0.0.1:3000", std::nullopt},
      {"http://[::1]:3000", std::nullopt},
      {"https://moi:secret@kavro.app", AdresseInvalide{}},
      {"https://moi@kavro.app", AdresseInvalide{}},
      {"https://kavro.app/?x=1", AdresseInvalide{}},
      {"https://kavro.app/#ancre", AdresseInvalide{}},
      {"ftp://kavro.app", AdresseInvalide{}},
      {"http://kavro.app", Autre{std::string(texte_http_refuse)}},
      {"http://127.evil.org", Autre{std::string(texte_http_refuse)}},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.adresse);
    auto r = verifier_adresse_base(c.adresse);
    EXPECT_EQ(r ? std::nullopt : std::optional<ErreurServeur>(r.error()), c.erreur);
  }
  hotes_serveur() = HotesServeur{};
}

TEST(ReponseErreur, DonneLesQuatreMembres) {
  struct Cas {
    ErreurServeur erreur;
    Json attendu;
  };
  const std::vector<Cas> cas = {
      {Reseau{"Could not connect"}, {{"erreur", "Could not connect"}, {"raison", nullptr}, {"statut", nullptr}, {"inconnue", false}}},
      {SansSession{}, {{"erreur", ""}, {"raison", nullptr}, {"statut", nullptr}, {"inconnue", false}}},
      {Refus{404, {}, {}, {}}, {{"erreur", "HTTP 404"}, {"raison", nullptr}, {"statut", 404}, {"inconnue", true}}},
      {Refus{405, "no", "r", {}}, {{"erreur", "no"}, {"raison", "r"}, {"statut", 405}, {"inconnue", true}}},
      {Refus{501, {}, {}, {}}, {{"erreur", "HTTP 501"}, {"raison", nullptr}, {"statut", 501}, {"inconnue", true}}},
      {Refus{400, "bad", {}, 3}, {{"erreur", "bad"}, {"raison", nullptr}, {"statut", 400}, {"inconnue", false}}},
      {Autre{"x"}, {{"erreur", "x"}, {"raison", nullptr}, {"statut", nullptr}, {"inconnue", false}}},
  };
  for (auto& c : cas) EXPECT_EQ(reponse_erreur(c.erreur), c.attendu) << c.attendu.dump();
}

TEST(ReponseErreur, LitRetryAfterEnSecondesSeulement) {
  struct Cas {
    const char* valeur;
    std::optional<uint64_t> secondes;
  };
  const std::vector<Cas> cas = {{"120", 120},   {" +7 ", 7}, {"\t30", 30},     {"-5", std::nullopt},
                                {"1.5", std::nullopt}, {"", std::nullopt}, {"99999999999999999999", std::nullopt},
                                {"Wed, 21 Oct 2015 07:28:00 GMT", std::nullopt}, {"12\x01", std::nullopt}};
  for (auto& c : cas) EXPECT_EQ(lire_attente(c.valeur), c.secondes) << c.valeur;
}

}  // namespace
}  // namespace kavro::test
