#pragma once
// One look at the agents: Claude Code's session files (or, for older releases,
// the ends of its project logs) and the ends of Codex's rollouts, each agent
// classified as working or waiting for the user. Files are only read.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "agents/memoire_tokens.h"
#include "platform/processus.h"
#include "platform/types.h"

namespace kavro {

enum class StatutAgent : uint8_t { travaille = 0, attend = 1, interrompu = 2, inconnu = 3 };

// One agent found by a scan (also an element of the waiting list).
struct AgentEnAttente {
  std::string nom;  // "claude:" + session or pid, "claude-log:" + path, "codex:" + path
  std::optional<uint32_t> pid;  // Claude Code session files only
  Fournisseur fournisseur = Fournisseur::claude;
  StatutAgent statut = StatutAgent::inconnu;
  std::optional<uint64_t> debut;  // the process start time the session file gives ("procStart")
  bool operator==(const AgentEnAttente&) const = default;
};

// Where the agents keep their files.
struct DossiersAgents {
  std::filesystem::path claude;
  std::filesystem::path codex;
};
// From the environment and the home, as the token counter finds them.
DossiersAgents dossiers_agents(const std::filesystem::path& maison);

inline constexpr uint64_t longueur_queue = 262'144;
inline constexpr int64_t age_journal_claude = 1'800;
inline constexpr int64_t age_journal_codex = 21'600;

// What a log's tail said, for a size and last-write time.
struct EntreeQueue {
  uint64_t taille = 0;
  double modifie = 0;
  std::optional<StatutAgent> statut;
};

// A larger Claude Code session file is no session file: it is never read.
inline constexpr uint64_t taille_session_max = 1 << 20;

// What a Claude Code session file said, for what the file looked like then.
struct EntreeSession {
  std::string signature;  // inode, size, last-write and change times
  bool avec_statut = false;
  std::optional<AgentEnAttente> agent;  // before the check that its process lives
};

// The scan's memory between wakes: a log or a session file is read again only
// when it changed.
struct CacheJournaux {
  std::unordered_map<std::string, EntreeQueue> entrees;
  std::unordered_map<std::string, EntreeSession> sessions;
  uint64_t lectures = 0;  // tails and session files read since the start
};

using Classeur = std::optional<StatutAgent> (*)(std::span<const std::string_view> lignes);

// Lines are examined from the last; the first deciding one gives the answer.
std::optional<StatutAgent> classer_claude(std::span<const std::string_view> lignes);
std::optional<StatutAgent> classer_codex(std::span<const std::string_view> lignes);

// One Claude Code session file's object and its "status" text; nothing when it is
// not an interactive session of a valid process id.
std::optional<AgentEnAttente> lire_session_claude(const Json& session, const std::string& statut);

// The status the end of a log gives, when the log is a regular file written
// within `age_limite` seconds of `maintenant` (Unix seconds).
std::optional<StatutAgent> statut_du_journal(const std::string& chemin, double maintenant, int64_t age_limite,
                                             Classeur classeur, CacheJournaux& cache);

// Every agent found now: Claude Code's live sessions (or its recent project logs),
// then Codex's recent rollouts of today's and yesterday's local dates. The cache
// keeps only the logs of this scan.
std::vector<AgentEnAttente> scruter_agents(const DossiersAgents& dossiers, TableProcessus& processus,
                                           CacheJournaux& cache, double maintenant);

}  // namespace kavro
