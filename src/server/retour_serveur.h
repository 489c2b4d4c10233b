#pragma once
// While the configured server does not answer, calls to it fail at once (the
// shared client's Joignabilite). Meanwhile the core probes it itself every few
// seconds, so that its return is heard without waiting on anyone's next read:
// then a pending send becomes due and the pages are told.
#include <chrono>

namespace kavro {

struct Serveur;

inline constexpr std::chrono::seconds ECART_SONDES{3};

// Follows the shared client's origins. Called once by the setup.
void suivre_retour_serveur(Serveur& serveur);
// One probe of the configured server, then the next one planned while it does not answer.
void sonder_serveur(Serveur& serveur);

}  // namespace kavro
