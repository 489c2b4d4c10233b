#pragma once
// Unpacking a downloaded update (a .tar.gz) into a folder of our own, refusing
// anything that could write outside it or hand out rights: every entry must be
// a relative name without "..", never written through a link, a file, a folder
// or a link that stays inside (followed through the archive's other links),
// without set-id bits, and the whole within a count and a size.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavro {

struct LimitesDepliage {
  uint64_t taille_max = uint64_t{2} << 30;  // bytes of all files together
  uint64_t entrees_max = 20'000;
};

// Why an archive was not unpacked: what it holds (refused), its bytes
// (damaged), or this computer (no space, no right to write, a disk error).
enum class CauseDepliage { contenu, abimee, disque };
struct ErreurDepliage {
  CauseDepliage cause = CauseDepliage::contenu;
  std::string detail;  // the first entry refused, or what failed
};

// The parts of an entry's name once "." and empty parts are dropped (an empty
// list names the top folder itself); none when the name is absolute or has a
// ".." part.
std::optional<std::vector<std::string>> parties_entree(std::string_view nom);

// The links placed in the folder: their names' parts joined by "/", and their targets.
using LiensPlaces = std::map<std::string, std::string, std::less<>>;

// Where the link named `parties` and pointing to `cible` leads, its target
// followed as the system would through the `liens` already there: inside the
// top folder; outside when at some step it climbs above the top (a link to
// "..", then ".." through it, leaves) or its target is absolute; a loop when
// opening it would follow more than 40 links, the link itself counted, which
// the system refuses ("Too many levels of symbolic links").
enum class IssueLien { dedans, dehors, boucle };
IssueLien suivre_lien(std::span<const std::string> parties, std::string_view cible, const LiensPlaces& liens);
inline bool lien_interieur(std::span<const std::string> parties, std::string_view cible, const LiensPlaces& liens) {
  return suivre_lien(parties, cible, liens) == IssueLien::dedans;
}

// What an archive unpacks to, read from its headers: the room its entries take
// on a disk (each file rounded up to whole blocks, a block for every entry) and
// their count.
struct ApercuArchive {
  uint64_t octets = 0;
  uint64_t entrees = 0;
};

// Reads the whole archive before anything is written: its gzip stream to the
// end, each member's CRC-32 and length checked and nothing after the last one
// (the library reading the tar stops at its end marker, before the trailer,
// and never checks it), then every header, within the limits.
std::expected<ApercuArchive, ErreurDepliage> examiner_archive(const std::filesystem::path& archive,
                                                              const LimitesDepliage& limites);

// Unpacks the archive into the existing folder `cible`, and has it on the disk
// when it returns. A write the disk did not take whole (no room left, as a full
// file system says it) fails for the disk; what was unpacked is the caller's.
std::expected<void, ErreurDepliage> deplier_archive(const std::filesystem::path& archive,
                                                    const std::filesystem::path& cible, const LimitesDepliage& limites);

}  // namespace kavro
