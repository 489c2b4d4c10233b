/*
 * Fixes glibc malloc's thresholds, which stops their automatic growth, and trims after large
 * frees.
 */
#include "state/memoire.h"

#include <malloc.h>

namespace kavro {

void regler_allocateur() {
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(TAMPON_GRAND));
  mallopt(M_TRIM_THRESHOLD, 128 << 10);
}

void rendre_memoire_apres(std::size_t octets) {
  if (octets >= TAMPON_GRAND) malloc_trim(0);
}

}  // namespace kavro
