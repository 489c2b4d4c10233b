/*
 * Decides from the update record and the program arguments what appears at start. Checking the
 * record may also erase it from the settings object passed in.
 */
#include "app/demarrage_fenetres.h"

#include <algorithm>
#include <cmath>

namespace kavro {

std::optional<Arrivee> verifier_arrivee(Json& ecrans, int64_t maintenant) {
  if (!ecrans.is_object()) return std::nullopt;
  auto it = ecrans.find("majArrivee");
  if (it == ecrans.end()) return std::nullopt;
  auto arrivee = lire_arrivee(*it);
  if (!arrivee) return std::nullopt;
  // In 128 bits: `a` comes from a file and may be any 64-bit value.
  __int128 age = __int128{maintenant} - arrivee->a;
  // Exactly 86,400 s still counts as fresh. A record dated in the future has a negative age, so
  // only its version can remove it.
  if (age > 86'400 || plus_recente(version_kavro(), arrivee->version)) {
    ecrans.erase("majArrivee");
    return std::nullopt;
  }
  if (arrivee->version == version_kavro()) return arrivee;
  return std::nullopt;
}

bool principale_a_montrer(std::span<const std::string> arguments, const std::optional<Arrivee>& arrivee,
                          int64_t maintenant) {
  if (std::ranges::find(arguments, std::string_view("--au-demarrage")) != arguments.end()) return false;
  if (arrivee && arrivee->version == version_kavro() && arrivee->automatique == true) {
    __int128 ecart = __int128{maintenant} - arrivee->a;
    // With a = 1000, the window stays hidden from 995 to 1120 and shows at 1121.
    if (ecart >= -5 && ecart <= 120) return false;
  }
  return true;
}

bool barre_cachee(const Json& mode_chrono) { return mode_chrono.is_string() && mode_chrono == "icone"; }

}  // namespace kavro
