// Any bytes given to the settings reader: no crash, no sanitizer report, and every
// record it accepts writes back to a text that reads as the same record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "state/reglages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
  auto reglages = kavro::reglages_depuis_texte(texte);
  if (!reglages) return 0;
  std::string ecrit = kavro::texte_reglages(*reglages);
  auto relu = kavro::reglages_depuis_texte(ecrit);
  if (!relu || !(*relu == *reglages)) __builtin_trap();
  (void)kavro::normaliser_adresse_reglages(reglages->serverUrl);
  (void)kavro::liste_sites_distrayants(reglages->distractingSites);
  return 0;
}
