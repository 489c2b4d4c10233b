#pragma once
// The two ends of an update's life in this process: `kavro --version`, which
// the updater runs on a new version before it takes over, and the start of
// that new version in place of this process after the exit handler.
namespace kavro {

// Prints the version and gives true when an argument is "--version"; the
// caller then ends at once, before any display, data folder or lock.
bool repondre_version(int argc, char** argv);

// When an update asked for it, replaces this process (same id) with the new
// version; returns only when there is nothing to start.
void relancer_si_demandee();

}  // namespace kavro
