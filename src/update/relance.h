#pragma once
// The new version is started in place of this process once the exit handler
// has saved the day and the session: the install asks for it here, and the
// shell's exit path reads it after the exit handler.
#include <filesystem>
#include <optional>
#include <string>

namespace kavro {

struct Relance {
  std::filesystem::path programme;    // <root>/current/bin/kavro
  std::filesystem::path racine;       // <root>
  std::string cible_precedente;       // what "current" named before the update
  std::filesystem::path programme_precedent;  // the running program's file
};

void demander_relance(Relance relance);
std::optional<Relance> relance_demandee();
void oublier_relance();

}  // namespace kavro
