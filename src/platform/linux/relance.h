#pragma once
// The ends of an update's life in this process: `kavro --version`, which the
// updater runs on a new version before it takes over; the watcher of a new
// version on trial (`kavro --veiller-bascule`); and the start of the new
// version in place of this process after the exit handler.
#include <optional>

namespace kavro {

// When an argument is "--version": prints the version and gives the exit code
// (1 when it could not be written); the caller then ends at once, before any
// display, data folder or lock. None otherwise.
std::optional<int> repondre_version(int argc, char** argv);

// When an update asked for it, replaces this process (same id) with the new
// version, watched by this version; returns only when there is nothing to start.
void relancer_si_demandee();

// The exit path without a relaunch: a trial of this version not yet confirmed
// is marked as ended in order, so that nobody goes back for it.
void terminer_essai_en_ordre();

}  // namespace kavro
