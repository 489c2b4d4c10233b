#pragma once
// The account state the main page shows: who, where, which clan, today's rank
// and seconds, how sending goes.
#include <expected>
#include <string>
#include <vector>

#include "platform/types.h"
#include "server/erreur_serveur.h"

namespace kavro {

struct Serveur;

// The 24 members of the reply, in their order.
Json construire_etat_compte(Serveur& serveur);

std::expected<std::vector<Json>, ErreurServeur> classement_du_jour(Serveur& serveur, const std::string& id);

// "1er"/"2e" in French, "1st"/"2nd"/"3rd"/"11th" in English.
std::string texte_rang(int64_t rang, bool francais);
// "2h05"; a negative count reads 0h00.
std::string texte_duree(int64_t secondes);

}  // namespace kavro
