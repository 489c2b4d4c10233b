#pragma once
// The page commands of the account, the sync and the server proxy, and the
// setup steps of the server client.
#include <optional>
#include <string>

#include "app/repartiteur.h"
#include "platform/coffre.h"

namespace kavro {

struct Serveur;
struct Coeur;

// connexion, inscription, session_recue, deconnexion, changer_serveur,
// changer_mot_de_passe, changer_nom, se_reconnecter, etat_compte,
// envoyer_bientot, reessayer_envoi, api. All but envoyer_bientot wait for the
// server: the dispatcher runs them as tasks.
void enregistrer_commandes_serveur(Repartiteur& repartiteur, Serveur& serveur);

// The session token kept in the secret store ("" when none, not UTF-8, or no store:
// without a store nothing is asked of the desktop).
std::string lire_jeton_garde(Coffre* coffre);

// Setup, in this order: the shared client, the send state from hors_ligne.json,
// the gesture log with its "launch" event, the send task.
void preparer_serveur(Serveur& serveur);

}  // namespace kavro
