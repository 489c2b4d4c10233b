/*
 * Gives access to one shared counter, kept for the life of the process once installed. Readers
 * test an atomic flag first, so they may run on any thread, even before installation.
 */
#include "app/lecteurs_compteur.h"

#include <atomic>
#include <mutex>

namespace kavro {
namespace {

std::once_flag lecteurs_poses;
std::shared_ptr<Compteur> compteur_lu;  // written once, under lecteurs_poses
std::atomic<bool> lecteurs_prets{false};

// The acquire load pairs with the release store in installer_lecteurs: a reader that sees true
// also sees the pointer written before it.
Compteur* compteur_installe() { return lecteurs_prets.load(std::memory_order_acquire) ? compteur_lu.get() : nullptr; }

}  // namespace

ApercuCompteur apercu_de(const Compteur& c) {
  return ApercuCompteur{
      .secondesInactif = c.secondes_inactif,
      .sessionEnCours = c.en_session,
      .off = c.off_jusqua.has_value(),
      .appelOuReunion = c.en_appel || c.en_reunion,
      .enPause = c.pause,
      .suspendu = c.verrouille,
      .inactif = c.etat == EtatActivite::inactif,
      .demarrageEnCours = c.progression_demarrage != 0,
  };
}

// A session during an off period is not busy, but a call then is. A meeting alone does not count,
// unlike in appelOuReunion.
bool occupe(const Compteur& c) { return (c.en_session && !c.off_jusqua) || c.en_appel; }

void installer_lecteurs(std::shared_ptr<Compteur> compteur) {
  std::call_once(lecteurs_poses, [&] {
    compteur_lu = std::move(compteur);
    lecteurs_prets.store(true, std::memory_order_release);
  });
}

bool compteur_occupe() {
  Compteur* c = compteur_installe();
  if (!c) return true;
  std::lock_guard garde(c->verrou);
  return occupe(*c);
}

std::optional<ApercuCompteur> apercu_compteur() {
  Compteur* c = compteur_installe();
  if (!c) return std::nullopt;
  std::lock_guard garde(c->verrou);
  return apercu_de(*c);
}

std::optional<Passation> passation_du_compteur() {
  Compteur* c = compteur_installe();
  if (!c) return std::nullopt;
  return construire_passation(*c);
}

}  // namespace kavro
