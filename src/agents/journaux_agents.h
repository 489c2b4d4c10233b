#pragma once
// Where the agents keep their logs, and the log files found there.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "agents/memoire_tokens.h"

namespace kavro {

// The agents' log lines nest a few levels; a deeper line is no line of theirs and
// is read as no JSON at all.
inline constexpr int profondeur_ligne_agent = 256;

struct Racine {
  std::filesystem::path dossier;
  Fournisseur fournisseur;
  bool operator==(const Racine&) const = default;
};

// A log file with the attributes read while listing it.
struct FichierJournal {
  std::string chemin;
  uint64_t taille = 0;
  double modifie = 0;  // Unix seconds with fraction
  uint64_t inode = 0;
};

// The user's home: USERPROFILE, else HOME, else the empty path (then the agents'
// folders are looked for relative to the working folder).
std::filesystem::path dossier_maison();

// Agent homes inside other systems sharing this PC. Linux has none.
std::vector<std::filesystem::path> dossiers_wsl();

// Appends, in this order: <codex>/sessions, <codex>/archived_sessions (codex) and
// <claude>/projects (claude).
void ajouter_sous_dossiers(std::vector<Racine>& racines, const std::filesystem::path& dossier_claude,
                           const std::filesystem::path& dossier_codex);

// The agents' own folders: CLAUDE_CONFIG_DIR and CODEX_HOME count only when set to a
// non-empty value; otherwise <home>/.claude and <home>/.codex.
std::filesystem::path dossier_claude(const std::filesystem::path& maison);
std::filesystem::path dossier_codex(const std::filesystem::path& maison);

// The folders above, then each WSL home's own folders.
std::vector<Racine> racines_agents(const std::filesystem::path& maison,
                                   const std::vector<std::filesystem::path>& homes_wsl);

// Appends the regular files named *.jsonl below `dossier` whose last-write time, in
// whole seconds, is at or after `depuis`. Symbolic links, names beginning with "."
// and entries that cannot be read are passed over.
void parcourir_journaux(const std::filesystem::path& dossier, int64_t depuis, std::vector<FichierJournal>& liste);

}  // namespace kavro
