#pragma once
// Room on the disk for an update, after the user's own data: Kavro's day files
// and settings must still be written while and after an update arrives, so an
// update starts only when what it needs fits with a reserve left over.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "update/erreur_maj.h"

namespace kavro {

// Bytes this user may still write on the volume that holds `chemin`; none
// when the system does not say.
std::optional<uint64_t> place_disponible(const std::filesystem::path& chemin);

// The failure when `besoin` bytes and the `reserve` do not fit in the room left
// on the volume of `chemin`: the sentence says both figures, in the user's words.
// None when they fit, or when the system does not say how much room is left
// (a write the disk refuses still fails for the disk).
std::optional<ErreurMaj> manque_de_place(const std::filesystem::path& chemin, uint64_t besoin, uint64_t reserve);

// A number of bytes as the user reads it: mebibytes with one decimal in the
// language's form ("12.5 MiB", "12,5 Mio"), rounded up (a need is never said
// smaller than it is) or down (nor a room larger).
std::string taille_lisible(uint64_t octets, bool vers_le_haut);

}  // namespace kavro
