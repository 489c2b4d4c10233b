#pragma once
// The send pass: today, the past days that changed since they were sent, the AI
// token usage, and the server's view of today. Also the two records of what was sent.
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "server/serveur.h"
#include "state/journee.h"

namespace kavro {

void renvoyer_journees(Serveur& serveur);

// The days of `jours` (oldest first) that must be sent again: not before `debut`
// (when not empty), something counted, fingerprint different from the sent one.
std::vector<std::pair<std::string, Journee>> journees_a_envoyer(Serveur& serveur, const std::vector<std::string>& jours,
                                                               const std::map<std::string, std::string>& envoyes,
                                                               const std::string& debut);
bool a_quelque_chose(const Journee& journee);

std::filesystem::path chemin_envoyes(const Serveur& serveur);
std::filesystem::path chemin_envoyes_secondes(const Serveur& serveur);
std::map<std::string, std::string> lire_envoyes(const Serveur& serveur);
std::map<std::string, int64_t> lire_envoyes_secondes(const Serveur& serveur);
// Records the day as sent in both files, together.
void noter_envoye(Serveur& serveur, const Journee& journee);

// The token body's days: changed since the last upload of this run, not before `debut`.
TokensParJour tokens_a_envoyer(const TokensParJour& totaux, const Json& deja_envoyes, const std::string& debut);

}  // namespace kavro
