#pragma once
// The token counter's memory: a cursor per log file and every token event of the
// window, kept in token-usage-v1.json in the data folder.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kavro {

enum class Fournisseur { claude, codex };
std::string_view nom_fournisseur(Fournisseur f);  // "claude", "codex"

// How far one log file has been read.
struct Curseur {
  uint64_t offset = 0;  // just after the last complete line consumed
  uint64_t size = 0;
  double modified = 0;  // Unix seconds with fraction
  uint64_t inode = 0;
  std::string session;  // Codex session used in event keys
  std::optional<uint64_t> cumulative;
  std::optional<std::vector<uint8_t>> checkpoint;  // at most 128 bytes before offset
  bool operator==(const Curseur&) const = default;
};

struct Evenement {
  int64_t timestamp = 0;
  Fournisseur provider = Fournisseur::claude;
  int64_t count = 0;
  bool operator==(const Evenement&) const = default;
};

struct Memoire {
  uint32_t version = 1;
  std::unordered_map<std::string, Curseur> cursors;   // file path text -> cursor
  std::unordered_map<std::string, Evenement> events;  // event key -> event
  bool operator==(const Memoire&) const = default;
};

inline constexpr std::string_view nom_fichier_memoire = "token-usage-v1.json";

// Compact JSON, keys in the fixed order; invalid UTF-8 in paths is replaced.
std::string texte_memoire(const Memoire& memoire);
// Any defect (not JSON, trailing text, a missing or mistyped key, a version other
// than 1) gives an empty memory.
Memoire memoire_depuis_texte(std::string_view texte);
// A missing or unreadable file gives an empty memory.
Memoire charger_memoire(const std::filesystem::path& chemin);

}  // namespace kavro
