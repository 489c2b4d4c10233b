#pragma once
// What the updater keeps in the settings' free map and saves each time: the
// handed-over session ("majSession"), the arrived update ("majArrivee") and
// the automatic attempts ("majEssais").
#include <string_view>

#include "update/contexte_maj.h"
#include "update/etat_maj.h"

namespace kavro {

inline constexpr std::string_view cle_arrivee = "majArrivee";
inline constexpr std::string_view cle_refus = "majRefus";

// Writes the running session as "majSession", or removes the key when no
// session runs; saves the settings (a write error is ignored).
void sauver_passation(const ContexteMaj& contexte);
// Removes "majSession" and saves (the install did not take place).
void retirer_passation(const ContexteMaj& contexte);
// Writes "majArrivee" and, for an automatic install, one more attempt; saves.
void noter_arrivee(const ContexteMaj& contexte, const Arrivee& arrivee, bool automatique);
// One more automatic attempt of `version`; saves.
void noter_essai(const ContexteMaj& contexte, std::string_view version);
// `version` could not start and Kavro went back: it counts as tried too often
// for the automatic task (at least 3 attempts in "majEssais"), its arrival is
// forgotten; saves.
void noter_refus(const ContexteMaj& contexte, std::string_view version);
// The release's archive was refused (for what it holds, or damaged): kept in
// the state and in the settings ("majRefus"), so that a later start knows it.
void noter_archive_refusee(const ContexteMaj& contexte, const ArchiveRefusee& refusee);
// The server offers another release: the kept refusal goes, from the settings too.
void oublier_archive_refusee(const ContexteMaj& contexte);
// At start: the refusal kept by an earlier run, back in the state.
void reprendre_archive_refusee(const ContexteMaj& contexte);
// The command `maj_vue`: the arrived update's notes were seen. Removes
// "majArrivee" and "majEssais", saves, and clears the state's arrival.
void maj_vue(const ContexteMaj& contexte);

}  // namespace kavro
