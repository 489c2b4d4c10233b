/*
 * Holds at most one restart request for the whole process, under a mutex: a new request replaces
 * the last, and reading gives a copy without consuming it.
 */
#include "update/relance.h"

#include <mutex>

namespace kavro {
namespace {

std::mutex verrou_relance;
std::optional<Relance>& relance_globale() {
  static std::optional<Relance> relance;
  return relance;
}

}  // namespace

void demander_relance(Relance relance) {
  std::lock_guard garde(verrou_relance);
  relance_globale() = std::move(relance);
}

std::optional<Relance> relance_demandee() {
  std::lock_guard garde(verrou_relance);
  return relance_globale();
}

void oublier_relance() {
  std::lock_guard garde(verrou_relance);
  relance_globale().reset();
}

}  // namespace kavro
