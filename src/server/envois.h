#pragma once
// The send task, the per-tick send step and the sync of one day.
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/erreur_serveur.h"
#include "server/serveur.h"
#include "state/journee.h"

namespace kavro {

// true: stored and recorded as sent; false: nothing to send, or not stored.
using ResultatSync = std::expected<bool, ErreurServeur>;

// Waits for the day's lock on this thread: for callers that wait for the result anyway.
ResultatSync synchroniser(Serveur& serveur, const Journee& journee);
// Leaves the thread free while another sync of the same day runs.
void synchroniser_detache(Serveur& serveur, Journee journee);

// The sync step of the per-second loop, once per tick, after the counter was
// updated: `minute_ecoulee` and `jours_a_envoyer` are what the counter handed over.
void pas_envoi(Serveur& serveur, bool minute_ecoulee, std::vector<Journee> jours_a_envoyer);

// A pending retry becomes due now (after a long tick gap, on wake-up, on request).
void rendre_relance_due(Serveur& serveur);

// The send task: one pass 3 s after start, then the account state every 60 s.
void demarrer_tache_envois(Serveur& serveur);

// Today's record: the live day when it is today's, else today's file.
Journee journee_aujourdhui(Serveur& serveur);

// The send state from hors_ligne.json (setup).
void preparer_suivi_envois(Serveur& serveur);

// Outcome of the last day sync: true, false or unknown.
std::optional<bool> statut_envoi(const Serveur& serveur);

// Small JSON readers shared by the server code.
int64_t entier_json(const Json& nombre);
std::optional<std::string> texte_json(const Json& valeur, std::string_view cle);
TableSecondes carte_entiers(const std::optional<Json>& valeur);
int64_t secondes_du_serveur(const Serveur& serveur);

RaisonHorsLigne raison_de(const ErreurServeur& erreur);
// A 4xx that will not change by sending again (not 401, 403, 408, 409, 429).
bool refus_definitif(const ErreurServeur& erreur);

}  // namespace kavro
