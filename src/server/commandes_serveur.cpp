/*
 * Ties the page's command names to the functions that carry them out. Each handler captures the
 * one Serveur by reference, so that object has to outlive the dispatcher's use of it. Arguments
 * are pulled out of the JSON here, and handlers with nothing to report answer null. The setup step
 * brings the shared state to its starting values before the send task runs.
 */
#include "server/commandes_serveur.h"

#include "server/api.h"
#include "server/appels.h"
#include "server/connexion.h"
#include "server/deconnexion.h"
#include "server/envois.h"
#include "server/etat_compte.h"
#include "server/gestes.h"
#include "server/retour_serveur.h"
#include "server/serveur.h"
#include "state/texte.h"

namespace kavro {

namespace {

// A missing key reads as an empty string, so the called functions get a string even when the page
// left the argument out.
std::string texte(const Json& args, const char* cle) { return args.value(cle, std::string()); }

}  // namespace

void enregistrer_commandes_serveur(Repartiteur& r, Serveur& s) {
  r.enregistrer("connexion", [&s](const Json& a) -> Reponse { return connexion(s, texte(a, "email"), texte(a, "motDePasse")); });
  r.enregistrer("inscription", [&s](const Json& a) -> Reponse { return inscription(s, a); });
  // A missing "reponse" becomes null, which recevoir_session refuses because it is not an object.
  r.enregistrer("session_recue", [&s](const Json& a) { return session_recue(s, a.value("reponse", Json(nullptr))); });
  r.enregistrer("deconnexion", [&s](const Json&) -> Reponse {
    se_deconnecter(s);
    return Json(nullptr);
  });
  r.enregistrer("changer_serveur", [&s](const Json& a) { return changer_serveur(s, texte(a, "adresse")); });
  r.enregistrer("changer_mot_de_passe",
                [&s](const Json& a) { return changer_mot_de_passe(s, texte(a, "actuel"), texte(a, "nouveau")); });
  r.enregistrer("changer_nom", [&s](const Json& a) { return changer_nom(s, texte(a, "nom")); });
  r.enregistrer("se_reconnecter", [&s](const Json&) -> Reponse { return se_reconnecter(s); });
  r.enregistrer("etat_compte", [&s](const Json&) -> Reponse { return construire_etat_compte(s); });
  r.enregistrer("envoyer_bientot", [&s](const Json&) -> Reponse {
    rendre_relance_due(s);
    return Json(nullptr);
  });
  r.enregistrer("reessayer_envoi", [&s](const Json&) -> Reponse { return relancer_envois(s); });
  r.enregistrer("api", [&s](const Json& a) { return commande_api(s, a); });
}

// The stored value passes the same jeton_valide test as a fresh token, so a damaged one counts as
// no session.
std::string lire_jeton_garde(Coffre* coffre) {
  if (!coffre || !coffre->disponible()) return "";
  std::string jeton = coffre->lire(NOM_SECRET_SESSION).value_or("");
  return jeton_valide(jeton) ? jeton : "";
}

void preparer_serveur(Serveur& serveur) {
  (void)client_partage(serveur);
  suivre_retour_serveur(serveur);
  preparer_suivi_envois(serveur);
  serveur.coeur.resultat_envoi.remplacer(std::nullopt);
  serveur.coeur.compte_change.store(true);
  serveur.coeur.envoi_en_cours.store(false);
  preparer_journal_gestes(serveur);
  serveur.gestes.ajouter(Geste::lancement());
  // Started last, so that the task finds the state above already reset.
  demarrer_tache_envois(serveur);
}

}  // namespace kavro
