/*
 * Keeps, per origin and under one lock, whether requests may be sent. Callers ask for a passage
 * before a request and hand it back with the outcome, which moves the origin between reachable and
 * lost.
 */
#include "server/joignabilite.h"

namespace kavro {

PassageRequete Joignabilite::admettre(const std::string& origine, InstantJoignable maintenant, bool forcee) {
  std::lock_guard garde(verrou_);
  auto it = etats_.find(origine);
  // An origin gets an entry only at its first failure, so an unknown one counts as reachable.
  if (it == etats_.end() || !it->second.perdu) return {.debut = maintenant};
  Etat& e = it->second;
  // With a 10 s pause and the last attempt at 100 s, a request at 105 s gets the stored error and
  // one at 110 s becomes the probe. A forced one passes at 105 s too and restarts the pause.
  if (forcee || (e.sondes == 0 && maintenant - e.derniere >= pause_)) {
    ++e.sondes;
    e.derniere = maintenant;
    return {.envoyer = true, .sonde = true, .debut = maintenant};
  }
  return {.envoyer = false, .sonde = false, .erreur = e.erreur, .debut = maintenant};
}

ChangementJoignable Joignabilite::noter(const std::string& origine, const PassageRequete& passage, IssueRequete issue,
                            const std::string& erreur, InstantJoignable maintenant) {
  std::lock_guard garde(verrou_);
  if (!passage.envoyer) return ChangementJoignable::aucune;
  auto it = etats_.find(origine);
  // A probe's slot is given back whatever its outcome; a count left above zero would block all
  // further unforced probes.
  if (passage.sonde && it != etats_.end() && it->second.sondes > 0) --it->second.sondes;
  switch (issue) {
    case IssueRequete::repondu:
      if (it == etats_.end() || !it->second.perdu) return ChangementJoignable::aucune;
      it->second.perdu = false;
      it->second.erreur.clear();
      it->second.revenu = maintenant;
      return ChangementJoignable::revenu;
    case IssueRequete::sans_reponse: {
      Etat& e = it == etats_.end() ? etats_[origine] : it->second;
      // Sent at 5 s, failing at 12 s, with an answer seen at 8 s: the failure is older news and is
      // ignored.
      if (passage.debut < e.revenu) return ChangementJoignable::aucune;
      const bool avant = e.perdu;
      e.perdu = true;
      e.derniere = maintenant;
      e.erreur = erreur;
      return avant ? ChangementJoignable::aucune : ChangementJoignable::perdu;
    }
    case IssueRequete::autre: return ChangementJoignable::aucune;
  }
  return ChangementJoignable::aucune;
}

bool Joignabilite::joignable(const std::string& origine) const {
  std::lock_guard garde(verrou_);
  auto it = etats_.find(origine);
  return it == etats_.end() || !it->second.perdu;
}

}  // namespace kavro
