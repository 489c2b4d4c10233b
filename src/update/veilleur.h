#pragma once
// The watcher of a new version on trial: a small process of the previous
// version (`kavro --veiller-bascule <pid> <root>`) that holds the new
// program's process and, if it ends before its trial is over, puts the
// previous version back and starts it (see bascule.h).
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

// The watch itself, on a descriptor of the watched process: returns when the
// trial is over (confirmed or stopped in order: none) or when the process
// ended during it and "current" was put back (the program to start now).
std::optional<std::filesystem::path> veiller_bascule(int processus, const std::filesystem::path& racine,
                                                     std::chrono::milliseconds pas);

// The watcher's whole life when the arguments ask for it (none otherwise):
// takes hold of the process, detaches, watches, and replaces itself with the
// previous version when it went back. Gives the exit code.
std::optional<int> veiller_si_demande(std::span<char* const> arguments);

}  // namespace kavro
