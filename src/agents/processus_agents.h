#pragma once
// What the AI-wait watcher asks of the process table: whether an agent's process
// still runs, and whether the window in front belongs to it or to one of its
// ancestors (its terminal, its editor).
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/processus.h"

namespace kavro {

// The agent's process and its 15 nearest ancestors.
inline constexpr int processus_cherches = 16;

// The fields of a /proc/<pid>/stat text: state (field 3), parent (field 4) and start
// time (field 22). They are read after the last ")", since the command name before
// it may hold spaces and brackets. Nothing when the text is not of that shape.
std::optional<InfosProcessus> lire_stat_processus(std::string_view texte);

// The agent's process still runs: it exists, is neither a zombie (Z) nor dead (X),
// belongs to the user, its id fits a pid_t, and it started when the agent's session
// file says (`debut`). Without that start time nothing shows the process is the
// agent's (a file can name any id: the first process, an id taken again by another
// program), so the answer is false.
bool processus_vivant(TableProcessus& table, uint64_t pid, std::optional<uint64_t> debut);

// True when `devant` is `pid` or one of its ancestors, 16 processes at most, each
// parent read afresh; the walk stops at id 0 or at a process that cannot be read.
bool descend_de(TableProcessus& table, uint32_t pid, int64_t devant);

}  // namespace kavro
