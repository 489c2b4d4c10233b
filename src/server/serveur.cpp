/*
 * Builds the Serveur, gives short access to its clock and hands out one lock per day key.
 */
#include "server/serveur.h"

#include "state/temps.h"

namespace kavro {

Serveur::Serveur(Coeur& c, Executeur& e, Coffre* k, LiensServeur l)
    : coeur(c), executeur(e), coffre(k), liens(std::move(l)) {}

const Horloge& horloge(const Serveur& serveur) { return *serveur.coeur.horloge; }
int64_t maintenant_secondes(const Serveur& serveur) { return maintenant_secondes(horloge(serveur)); }
std::string aujourdhui(const Serveur& serveur) { return aujourdhui(horloge(serveur)); }

// Lookup and insertion happen within one call to avec, and the entry stays in the map, so later
// callers with the same key share the lock.
std::shared_ptr<VerrouJour> verrou_du_jour(Serveur& serveur, std::string_view cle) {
  return serveur.verrous_jours.avec([&](auto& carte) {
    auto it = carte.find(cle);
    if (it == carte.end()) it = carte.emplace(std::string(cle), std::make_shared<VerrouJour>()).first;
    return it->second;
  });
}

}  // namespace kavro
