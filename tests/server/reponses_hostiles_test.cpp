// Hostile replies through the fake server, for each kind of call: a reply nested
// 100 000 deep, one far above its size limit (its length said, or streamed
// without one), broken JSON, a value of the wrong type and an empty success.
// Every call ends with its own error within its time limit, the good state stays
// (the clan list, a day still to send), and the process stays up.
#include <chrono>

#include "banc.h"
#include "server/api.h"
#include "server/clans.h"
#include "server/connexion.h"
#include "server/deconnexion.h"
#include "server/envois.h"
#include "server/etat_compte.h"
#include "server/renvoi.h"
#include "server/reponse_serveur.h"

namespace kavro::test {
namespace {

using namespace std::chrono_literals;
using Montre = std::chrono::steady_clock;

constexpr std::size_t deux_cents_mo = 200u << 20;

struct Hostile {
  const char* nom;
  ReponseFactice reponse;
  std::string_view texte;  // the error's text
};

// The five replies, for a call that wants an object or a list.
std::vector<Hostile> hostiles() {
  return {
      {"nested 100000 deep", {200, std::string(100000, '[') + std::string(100000, ']')}, texte_reponse_illisible},
      {"200 MB, length said", ReponseFactice::enorme(deux_cents_mo, true), texte_reponse_trop_grande},
      {"200 MB, streamed", ReponseFactice::enorme(deux_cents_mo, false), texte_reponse_trop_grande},
      {"broken JSON", {200, R"({"token":"t","code":)"}, texte_reponse_illisible},
      {"wrong type", {200, R"([1,"x",null,{"id":"k9"}])"}, texte_reponse_inattendue},
      {"empty success", {200, ""}, texte_reponse_inattendue},
  };
}

class ReponsesHostiles : public BancServeur {
 protected:
  ReponsesHostiles() { connecter(); }

  // The call, timed against its own limit.
  template <typename F>
  auto chronometre(std::chrono::seconds limite, F&& appel) {
    const auto debut = Montre::now();
    auto r = appel();
    EXPECT_LT(Montre::now() - debut, limite) << "the call ends within its time limit";
    return r;
  }
  static std::string erreur_de(const Reponse& r) { return r ? "" : r.error().value("erreur", ""); }

  const Json bon_clan = {{"id", "k1"}, {"name", "Loups"}, {"code", "LOUP"}};
};

TEST_F(ReponsesHostiles, ConnexionEtInscription) {
  coeur->jeton.remplacer("");
  for (const auto& h : hostiles()) {
    SCOPED_TRACE(h.nom);
    web.repondre("POST", "login", h.reponse);
    Json r = chronometre(15s, [&] { return connexion(*serveur, "a@x.org", "mdp"); });
    EXPECT_EQ(r["ok"], false);
    EXPECT_EQ(r["erreur"], std::string(h.texte));
    web.repondre("POST", "register", h.reponse);
    r = chronometre(15s, [&] {
      return inscription(*serveur, Json{{"nom", "Ada"}, {"email", "b@x.org"}, {"motDePasse", "m"}, {"conditions", true}});
    });
    EXPECT_EQ(r["erreur"], std::string(h.texte));
    EXPECT_EQ(lire_jeton(*coeur), "") << "still signed out";
  }
}

TEST_F(ReponsesHostiles, LaListeDesClansGardeSaDerniereBonneCopie) {
  coeur->clans.remplacer({bon_clan});
  (void)modifier_reglages(*coeur, [](Reglages& r) { r.selectedClanId = "k1"; });
  for (const auto& h : hostiles()) {
    SCOPED_TRACE(h.nom);
    web.repondre("GET", "clans", h.reponse);
    auto r = chronometre(10s, [&] { return relire_clans(*serveur); });
    EXPECT_EQ(erreur_de(r), h.texte);
    EXPECT_EQ(coeur->clans.copie(), std::vector<Json>{bon_clan});
    EXPECT_EQ(lire_reglages(*coeur).selectedClanId, "k1");
  }
}

TEST_F(ReponsesHostiles, ApercuCreationEtAdhesion) {
  for (const auto& h : hostiles()) {
    SCOPED_TRACE(h.nom);
    web.repondre("GET", "clan-preview", h.reponse);
    Json apercu = chronometre(8s, [&] { return apercu_clan(*serveur, "LOUP"); });
    EXPECT_EQ(apercu, (Json{{"code", "LOUP"}, {"trouve", false}, {"erreur", std::string(h.texte)}, {"statut", nullptr}}));
    web.repondre("POST", "clan", h.reponse);
    EXPECT_EQ(erreur_de(chronometre(10s, [&] { return creer_clan(*serveur, "Loups"); })), h.texte);
    web.repondre("POST", "clan-join", h.reponse);
    EXPECT_EQ(erreur_de(chronometre(10s, [&] { return rejoindre_clan(*serveur, "LOUP"); })), h.texte);
    web.repondre("GET", "invite-waiting", h.reponse);
    EXPECT_EQ(chronometre(8s, [&] { return invitation_en_attente(*serveur); }), Json(nullptr));
  }
  EXPECT_TRUE(coeur->clans.copie().empty()) << "nothing taken from a bad reply";
}

TEST_F(ReponsesHostiles, LaSynchroGardeLeJourAEnvoyer) {
  for (const auto& h : hostiles()) {
    SCOPED_TRACE(h.nom);
    coeur->compte_change.store(false);
    web.repondre("POST", "sync", h.reponse);
    auto r = chronometre(10s, [&] { return synchroniser(*serveur, journee_comptee("2025-03-05", 100)); });
    ASSERT_FALSE(r);
    EXPECT_EQ(texte_erreur(r.error()), h.texte);
    EXPECT_FALSE(lire_envoyes(*serveur).contains("2025-03-05"));
    EXPECT_TRUE(coeur->compte_change.load()) << "the day goes again with the next pass";
    EXPECT_EQ(coeur->derniere_erreur.copie(), std::string(h.texte));
  }
}

TEST_F(ReponsesHostiles, EtatDuCompteEtJourneeDuServeur) {
  coeur->clans.remplacer({bon_clan});
  web.classement_du_clan("k1", Json::array({{{"isMe", true}, {"hoursRank", 2}, {"seconds", 60}}}));
  coeur->compte_serveur.remplacer(Json{{"date", jour_test}, {"seconds", 300}});
  for (const auto& h : hostiles()) {
    SCOPED_TRACE(h.nom);
    web.repondre("GET", "clans", h.reponse);
    web.repondre("GET", "clan-board", h.reponse);
    web.repondre("GET", "api/game/me", h.reponse);
    Json etat = chronometre(30s, [&] { return construire_etat_compte(*serveur); });
    EXPECT_EQ(etat["clan"], "Loups") << "the kept list";
    EXPECT_EQ(etat["rang"], nullptr);
    EXPECT_EQ(etat["points"], nullptr);
    web.repondre("GET", "day", h.reponse);
    chronometre(30s, [&] {
      renvoyer_journees(*serveur);
      return 0;
    });
    EXPECT_EQ(coeur->compte_serveur.copie(), (Json{{"date", jour_test}, {"seconds", 300}}));
  }
}

// The proxy passes any JSON value through, within its size: only the deep, the
// too large and the broken fail; an empty success is null, as for no content.
TEST_F(ReponsesHostiles, LeRelaisDesPages) {
  for (const auto& h : hostiles()) {
    SCOPED_TRACE(h.nom);
    web.repondre("GET", "me", h.reponse);
    auto r = chronometre(10s, [&] { return commande_api(*serveur, Json{{"methode", "GET"}, {"chemin", "me"}}); });
    if (h.texte == texte_reponse_inattendue) {
      ASSERT_TRUE(r);
      EXPECT_EQ(*r, h.reponse.corps.empty() ? Json(nullptr) : Json::parse(h.reponse.corps));
    } else {
      EXPECT_EQ(erreur_de(r), h.texte);
    }
  }
}

// A call whose reply is not used: only its size limit can fail it.
TEST_F(ReponsesHostiles, UneReponseIgnoreeNestJamaisLue) {
  for (const auto& h : hostiles()) {
    SCOPED_TRACE(h.nom);
    web.repondre("POST", "password", h.reponse);
    auto r = chronometre(10s, [&] { return changer_mot_de_passe(*serveur, "a", "b"); });
    EXPECT_EQ(erreur_de(r), h.texte == texte_reponse_trop_grande ? h.texte : "");
  }
}

// An error status with a huge page: the status is what counts.
TEST_F(ReponsesHostiles, UnRefusEnormeGardeSonStatut) {
  auto reponse = ReponseFactice::enorme(deux_cents_mo, false);
  reponse.statut = 503;
  web.repondre("GET", "clans", reponse);
  auto r = relire_clans(*serveur);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error()["statut"], 503);
  EXPECT_EQ(r.error()["erreur"], "HTTP 503");
}

}  // namespace
}  // namespace kavro::test
