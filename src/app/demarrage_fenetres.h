#pragma once
// What the user sees at start: the update arrival left by the updater, whether
// the main window shows, and the modeChrono rule of the bar.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "update/etat_maj.h"
#include "platform/types.h"
#include "windows/fenetre.h"  // zoom_utile

namespace kavro {

// Checks the "majArrivee" key of `ecrans` at `maintenant` (whole Unix
// seconds): removes it when older than a day or than the running version, and
// returns the record to show when it is for exactly the running version.
std::optional<Arrivee> verifier_arrivee(Json& ecrans, int64_t maintenant);

// False when an argument is exactly "--au-demarrage", or just after the
// program's own automatic update.
bool principale_a_montrer(std::span<const std::string> arguments, const std::optional<Arrivee>& arrivee,
                          int64_t maintenant);

// The bar stays hidden only when modeChrono is exactly the text "icone".
bool barre_cachee(const Json& mode_chrono);

}  // namespace kavro
