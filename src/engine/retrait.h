#pragma once
// Taking back counted seconds: undoing exactly what counting a second did, also
// in an earlier day when the red-screen delay spanned midnight.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/compteur.h"
#include "state/journee.h"

namespace kavro {

void decrementer_compte(const std::string& nom, TableSecondes& table);
void decompter_echantillon(const Credit& echantillon, Journee& jour);
std::vector<Intervalle> retirer_seconde_des_plages(int64_t s, const std::vector<Intervalle>& plages);
// Like the spans above, but a distracting ("lost") span is never split.
std::vector<Devant> retirer_seconde_devant(int64_t s, const std::vector<Devant>& plages);

}  // namespace kavro
