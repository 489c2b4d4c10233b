#pragma once
// The watcher of a new version on trial: a small process of the previous
// version (`kavro --veiller-bascule <pid> <root>`) that holds the new
// program's process and, if it ends before its trial is over or has not
// confirmed within 120 s (it hangs: the watcher ends it), puts the previous
// version back and starts it (see bascule.h).
#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>

#include "platform/types.h"

namespace kavro {

inline constexpr std::string_view option_veilleur = "--veiller-bascule";

// Starts `programme` as the watcher of process `pid` and returns once it holds
// that process (it then lives on its own, detached).
Resultat<void> lancer_veilleur(const std::filesystem::path& programme, pid_t pid, const std::filesystem::path& racine);

struct ReglageVeille {
  std::chrono::milliseconds pas{1000};  // how often the mark is read
  // A new version not confirmed by then hangs: it is ended and the way back runs.
  std::chrono::milliseconds delai_essai{120'000};
  // Between asking a hung program to end (SIGTERM) and killing it.
  std::chrono::milliseconds grace{5000};
};

// Test setting, read by the watcher only: the trial's deadline in milliseconds
// (a positive whole number; anything else keeps 120 s).
inline constexpr const char* variable_delai_essai = "KAVRO_DELAI_ESSAI_MS";

// The watch itself, on a descriptor of the watched process: returns when the
// trial is over (confirmed or stopped in order: none), or when the process
// ended during it, or hung past the deadline and was ended, and "current" was
// put back (the program to start now).
std::optional<std::filesystem::path> veiller_bascule(int processus, const std::filesystem::path& racine,
                                                     const ReglageVeille& reglage);

// The watcher's whole life when the arguments ask for it (none otherwise):
// takes hold of the process, detaches, watches, and replaces itself with the
// previous version when it went back. Gives the exit code.
std::optional<int> veiller_si_demande(std::span<char* const> arguments);

}  // namespace kavro
