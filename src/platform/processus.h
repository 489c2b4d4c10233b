#pragma once
// The system's process table, read one process at a time: whether it exists, its
// state, its parent and when it started. Only read: no process is ever signalled.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kavro {

struct InfosProcessus {
  char etat = 'R';        // the state letter (R, S, D, Z, X, ...)
  int64_t parent = 0;     // the parent's process id; 0 for the first processes
  uint64_t debut = 0;     // start time in clock ticks since boot
  bool a_l_utilisateur = false;  // owned by the user running Kavro
  bool operator==(const InfosProcessus&) const = default;
};

class TableProcessus {
 public:
  virtual ~TableProcessus() = default;
  // A fresh reading of process `pid`; nothing when it does not exist or cannot be read.
  // Callable from any thread.
  virtual std::optional<InfosProcessus> lire(uint32_t pid) = 0;
};

// /proc (or another folder of the same shape, for tests), built in platform/linux only.
std::unique_ptr<TableProcessus> creer_table_processus_linux(std::string racine = "/proc");

}  // namespace kavro
