// Any bytes given to the day-file reader: no crash, no sanitizer report, and every
// day it accepts writes back to a text that reads as the same day, byte-stable.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "state/empreinte.h"
#include "state/journee.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
  auto journee = kavro::journee_depuis_texte(texte, "2025-03-07");
  if (!journee) return 0;
  std::string canonique = kavro::texte_canonique(*journee);
  auto relue = kavro::journee_depuis_texte(canonique, "2025-03-07");
  if (!relue || !(*relue == *journee)) __builtin_trap();
  if (kavro::texte_canonique(*relue) != canonique) __builtin_trap();
  if (kavro::empreinte_journee(*relue).size() != 64) __builtin_trap();
  return 0;
}
