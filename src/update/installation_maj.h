#pragma once
// Turns a manifest into the running version: the signature is checked, the
// archive downloaded and hashed, the day saved and synced, the archive
// unpacked beside the other versions and checked by running it, "current"
// switched over, the session handed over, and the program ended so that the
// new version starts in its place.
#include <string>

#include "platform/types.h"
#include "update/contexte_maj.h"
#include "update/manifeste.h"

namespace kavro {

inline constexpr std::string_view texte_deja_a_jour = "Kavro is up to date";

enum class IssueInstallation {
  installee,      // the program is ending; the new version starts after the exit handler
  pas_maintenant  // automatic mode: the sync failed or the gating said wait
};

// One install at a time: while one runs, another fails at once with an
// empty text. A manifest that is not newer than the running version fails
// with "Kavro is up to date", changing nothing.
Resultat<IssueInstallation> installer_mise_a_jour(const ContexteMaj& contexte, const Manifeste& manifeste,
                                                  bool automatique);

// The command `installer_maj`: the manifest of the last check, or a check
// made now; then the install (never automatic).
Resultat<void> installer_maj(const ContexteMaj& contexte);

// Forgets the archive kept between automatic attempts (tests).
void oublier_archive_gardee();

}  // namespace kavro
