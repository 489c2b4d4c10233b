#pragma once
// The allocator keeps the pages of freed memory for later use, in every
// thread's arena: after large transient buffers (a server's reply read up to
// its cap, the parse of it) the program stayed tens of MiB larger for good.
// Those pages are handed back to the system once such a buffer is gone.
#include <cstddef>

namespace kavro {

inline constexpr std::size_t TAMPON_GRAND = 256 << 10;

// Once at start, before any thread: a block from TAMPON_GRAND up is always a
// mapping of its own, unmapped when freed, and a heap's free top is trimmed
// from 128 KiB. By default the allocator raises both bounds after the first
// large block is freed, and each thread's heap then kept its last replies'
// megabytes for good (ten heaps, 12 MiB each, after refused 1 GB replies).
void regler_allocateur();

// Called once a buffer of `octets` bytes has been freed: from TAMPON_GRAND up,
// the free pages of every arena go back to the system.
void rendre_memoire_apres(std::size_t octets);

}  // namespace kavro
