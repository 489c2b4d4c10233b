/*
 * Works out how much call time counts towards the day, from the closed call spans and the one
 * still running. Each query first closes the running call at the given moment in a copy, then
 * merges spans and applies two limits: one per block of nearby calls, one for the whole day.
 * Nothing here changes the counter's state.
 */
#include "engine/appels.h"

#include <algorithm>

namespace kavro {

std::vector<Plage> plages_fermees(const VueAppels& vue, int64_t t) {
  std::vector<Plage> liste = vue.plages;
  // The max gives an empty span, not a negative one, when the clock reads earlier than the call's
  // start.
  if (vue.debut) liste.push_back({*vue.debut, std::max(*vue.debut, t)});
  return liste;
}

std::vector<Plage> fusionner_plages(std::vector<Plage> liste, int64_t ecart) {
  std::stable_sort(liste.begin(), liste.end(),
                   [](const Plage& a, const Plage& b) { return a.debut < b.debut; });
  std::vector<Plage> resultat;
  for (const Plage& p : liste) {
    // A gap equal to `ecart` still merges: {0,10} and {12,20} become {0,20} with 2 and stay apart
    // with 0. Taking the larger end keeps a span nested inside another from shortening it.
    if (!resultat.empty() && ecart >= p.debut - resultat.back().fin)
      resultat.back().fin = std::max(resultat.back().fin, p.fin);
    else
      resultat.push_back(p);
  }
  return resultat;
}

BilanAppels compter_appels(const std::vector<Plage>& liste) {
  // Overlaps are merged first so that no second is counted twice.
  const auto unies = fusionner_plages(liste, 0);
  BilanAppels bilan;
  for (const Plage& p : unies) bilan.total += p.fin - p.debut;
  const auto blocs = fusionner_plages(unies, ecart_de_bloc);
  int64_t comptees = 0;
  bool epuise = false;
  for (const Plage& bloc : blocs) {
    for (const Plage& p : unies) {
      if (!(p.fin > bloc.debut && p.debut < bloc.fin)) continue;
      const int64_t place = limite_du_jour - comptees;
      if (place <= 0) {
        epuise = true;
        break;
      }
      // Only the first 90 minutes of wall time from the block's start count.
      const int64_t part =
          std::max<int64_t>(std::min(bloc.debut + limite_de_bloc, p.fin) - std::max(p.debut, bloc.debut), 0);
      comptees += std::min(place, part);
    }
    if (epuise) break;
  }
  bilan.comptees = comptees;
  bilan.exces = std::max<int64_t>(bilan.total - comptees, 0);
  return bilan;
}

int64_t secondes_d_appel(const VueAppels& vue, int64_t t) {
  return compter_appels(plages_fermees(vue, t)).comptees;
}

int64_t reste_du_bloc_d_appel(const VueAppels& vue, int64_t a, int64_t t) {
  auto liste = plages_fermees(vue, t);
  // The empty span at `a` joins a block that is near enough or forms its own. A block begun 600
  // seconds earlier leaves 4800; with no call nearby the full limit remains.
  liste.push_back({a, a});
  const auto blocs = fusionner_plages(std::move(liste), ecart_de_bloc);
  for (auto it = blocs.rbegin(); it != blocs.rend(); ++it)
    if (it->debut <= a) return std::max<int64_t>(it->debut + limite_de_bloc - a, 0);
  return limite_de_bloc;
}

// Needs no running call, day time left and block time left.
bool appel_possible(const VueAppels& vue, int64_t t) {
  return !vue.debut && secondes_d_appel(vue, t) < limite_du_jour && reste_du_bloc_d_appel(vue, t, t) > 0;
}

std::optional<int64_t> appel_restant(const VueAppels& vue, int64_t t) {
  if (!vue.debut) return std::nullopt;
  // Whichever limit is reached first ends the call; 0 means it is already used up, while no value
  // means no call is running.
  return std::min(reste_du_bloc_d_appel(vue, t, t),
                  std::max<int64_t>(limite_du_jour - secondes_d_appel(vue, t), 0));
}

std::vector<Plage> plages_non_vides(const VueAppels& vue, int64_t t) {
  auto liste = plages_fermees(vue, t);
  std::erase_if(liste, [](const Plage& p) { return p.debut >= p.fin; });
  return liste;
}

}  // namespace kavro
