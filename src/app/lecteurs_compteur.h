#pragma once
// Three read-only views of the counter for the updater and the update notice,
// which must not depend on the counter itself. Each is set once at start; a
// view read before it is set answers "busy".
#include <memory>
#include <optional>

#include "engine/compteur.h"
#include "engine/passation.h"

namespace kavro {

// Eight facts the update gating looks at.
struct ApercuCompteur {
  double secondesInactif = 0;
  bool sessionEnCours = false;
  bool off = false;
  bool appelOuReunion = false;
  bool enPause = false;
  bool suspendu = false;
  bool inactif = false;
  bool demarrageEnCours = false;
  bool operator==(const ApercuCompteur&) const = default;
};

ApercuCompteur apercu_de(const Compteur& compteur);  // counter held
bool occupe(const Compteur& compteur);               // counter held

// Sets the three views over `compteur`; later calls change nothing.
void installer_lecteurs(std::shared_ptr<Compteur> compteur);

// A session runs with no off period, or a call runs. True while unset.
bool compteur_occupe();
// None while unset (read as busy).
std::optional<ApercuCompteur> apercu_compteur();
// The running session as a handover; none without a session, while off, or unset.
std::optional<Passation> passation_du_compteur();

}  // namespace kavro
