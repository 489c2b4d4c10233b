#pragma once
// Unpacking a downloaded update (a .tar.gz) into a folder of our own, refusing
// anything that could write outside it or hand out rights: every entry must be
// a relative name without "..", a file, a folder or a link that stays inside,
// without set-id bits, and the whole within a count and a size.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace kavro {

struct LimitesDepliage {
  uint64_t taille_max = uint64_t{2} << 30;  // bytes of all files together
  uint64_t entrees_max = 20'000;
};

// The parts of an entry's name once "." and empty parts are dropped (an empty
// list names the top folder itself); none when the name is absolute or has a
// ".." part.
std::optional<std::vector<std::string>> parties_entree(std::string_view nom);

// True when a link placed `profondeur` folders below the top and pointing to
// `cible` stays inside the top folder: a relative target that never climbs
// above it.
bool lien_interieur(size_t profondeur, std::string_view cible);

// Unpacks the archive into the existing folder `cible`. The error text names
// the first entry refused or what failed.
Resultat<void> deplier_archive(const std::filesystem::path& archive, const std::filesystem::path& cible,
                               const LimitesDepliage& limites);

}  // namespace kavro
