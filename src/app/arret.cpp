#include "app/arret.h"

#include <thread>

namespace kavro {

GuetteurArret::GuetteurArret(PortsArret ports, BornesArret bornes) : ports_(std::move(ports)), bornes_(bornes) {}

void GuetteurArret::sortie_sauvee() {
  {
    std::lock_guard garde(verrou_);
    sortie_sauvee_ = true;
  }
  sauvee_.notify_all();
}

bool GuetteurArret::attendre_la_sortie(InstantArret limite) {
  std::unique_lock garde(verrou_);
  return sauvee_.wait_until(garde, limite, [this] { return sortie_sauvee_; });
}

void GuetteurArret::guetter() {
  const int code = ports_.attendre_demande();
  const InstantArret demande = std::chrono::steady_clock::now();
  ports_.finir_boucle(code);
  if (!attendre_la_sortie(demande + bornes_.gestionnaire)) {
    ports_.sauver(demande + bornes_.sauvegarde);
    ports_.terminer(code);
    return;
  }
  // Saved: the main thread ends the process (or hands over to an update) at once;
  // only a main thread held after its save is left to end.
  std::this_thread::sleep_until(demande + bornes_.fin);
  ports_.terminer(code);
}

}  // namespace kavro
