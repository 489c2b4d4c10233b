// Kavro started while the server cannot be reached, then the server comes back:
// the send task, the back-off, the offline memory and the account state.
#include "banc.h"
#include "server/commandes_serveur.h"
#include "server/envois.h"
#include "server/etat_compte.h"

namespace kavro::test {
namespace {

using namespace std::chrono_literals;

class HorsLigneTest : public BancServeur {
 protected:
  // One second of the program: the clock, the timers, then the per-second send step.
  void seconde(int tic) {
    horloge->avancer(1);
    executeur.avancer(1000ms);
    pas_envoi(*serveur, tic % 60 == 0, {});
    executeur.executer_prets();
  }
  SuiviEnvois suivi() { return avec_suivi(*serveur, [](SuiviEnvois& s) { return s; }); }
};

TEST_F(HorsLigneTest, DemarrageHorsLignePuisRetourDuServeur) {
  const int64_t t0 = static_cast<int64_t>(instant_test);
  const std::string memoire = "{\"dernierOk\":" + std::to_string(t0 - 2 * 86400) + ",\"depuis\":" + std::to_string(t0 - 3600) + "}";
  ecrire_texte(dossier.chemin() / "hors_ligne.json", memoire);
  connecter();
  (void)modifier_reglages(*coeur, [](Reglages& r) { r.serverUrl = adresse_fermee(); });
  enregistrer(journee_comptee("2025-03-05", 300));
  enregistrer(journee_comptee(jour_test, 60));

  preparer_serveur(*serveur);
  EXPECT_EQ(serveur->gestes.en_attente().at(0).first, Geste::lancement());
  std::vector<int> essais;
  for (int tic = 1; tic <= 700; ++tic) {
    auto avant = suivi().echecs_envoi;
    seconde(tic);
    if (suivi().echecs_envoi != avant) essais.push_back(tic);
  }
  EXPECT_EQ(essais, (std::vector<int>{3, 33, 93, 213, 453}));
  EXPECT_EQ(lire_texte(dossier.chemin() / "hors_ligne.json"), memoire);  // already offline since then
  EXPECT_EQ(suivi().depuis, t0 - 3600);

  auto etat = construire_etat_compte(*serveur);
  EXPECT_EQ(etat["raisonHorsLigne"], "unreachable");
  EXPECT_EQ(etat["dernierEnvoiOk"], false);
  EXPECT_EQ(etat["horsLigneLong"], true);
  EXPECT_EQ(etat["joursEnAttente"], 2);
  EXPECT_FALSE(etat["erreur"].is_null());

  // The network is back; waking up makes the pending retry due.
  (void)modifier_reglages(*coeur, [&](Reglages& r) { r.serverUrl = web.base(); });
  rendre_relance_due(*serveur);
  seconde(701);
  EXPECT_EQ(suivi().echecs_envoi, 0u);
  EXPECT_EQ(statut_envoi(*serveur), true);
  const int64_t maintenant = static_cast<int64_t>(horloge->maintenant());
  EXPECT_EQ(lire_texte(dossier.chemin() / "hors_ligne.json"), "{\"dernierOk\":" + std::to_string(maintenant) + ",\"depuis\":null}");
  std::set<std::string> jours;
  for (auto& q : web.recues("sync")) jours.insert(q.json()["date"]);
  EXPECT_EQ(jours, (std::set<std::string>{"2025-03-05", jour_test}));
  etat = construire_etat_compte(*serveur);
  EXPECT_EQ(etat["raisonHorsLigne"], "unknown");
  EXPECT_EQ(etat["horsLigneLong"], false);
  EXPECT_EQ(etat["joursEnAttente"], 0);
  EXPECT_EQ(etat["dernierOkA"], maintenant);
}

}  // namespace
}  // namespace kavro::test
