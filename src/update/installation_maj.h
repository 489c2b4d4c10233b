#pragma once
// Turns a manifest into the running version: the signature is checked, the
// archive downloaded (resumed where an earlier try stopped) and hashed, the
// day saved and synced, the archive unpacked beside the other versions and
// checked by running it, "current" switched over on trial, the session handed
// over, and the program ended so that the new version starts in its place.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/types.h"
#include "update/contexte_maj.h"
#include "update/erreur_maj.h"
#include "update/manifeste.h"

namespace kavro {

enum class IssueInstallation {
  installee,      // the program is ending; the new version starts after the exit handler
  pas_maintenant  // automatic mode: the sync failed or the gating said wait
};

// One install at a time: while one runs, another fails at once with an
// empty text. A manifest that is not newer than the running version fails
// with "Kavro is up to date", changing nothing.
ResultatMaj<IssueInstallation> installer_mise_a_jour(const ContexteMaj& contexte, const Manifeste& manifeste,
                                                     bool automatique);

// The command `installer_maj`: the manifest of the last check, or a check
// made now; then the install (never automatic).
ResultatMaj<void> installer_maj(const ContexteMaj& contexte);

// Why a copy of this kind does not update itself (the sentence, translated);
// none for a per-user installation.
std::optional<ErreurMaj> erreur_sans_maj(const std::filesystem::path& executable);

}  // namespace kavro
