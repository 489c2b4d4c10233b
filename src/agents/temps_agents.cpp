/*
 * Turns successive scans of the agents into seconds and time spans on the day record.
 * compter_temps_agents drives one scan: avancer_temps_agents credits the interval that just ended
 * and replaces the memory in suivi, then ajouter_temps_agents writes the result under the
 * counter's lock. An interval is judged by what the previous scan saw, so the first scan adds
 * nothing.
 */
#include "agents/temps_agents.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/compteur.h"

namespace kavro {

int64_t maintenant_ms(const Horloge& horloge) {
  const double t = horloge.maintenant();
  if (!(t > 0)) return 0;
  return int64_t(std::floor(t * 1000.0));
}

std::optional<AjoutTempsAgents> avancer_temps_agents(SuiviTempsAgents& suivi, int64_t maintenant, bool travaille,
                                                     const std::vector<AgentEnAttente>& agents) {
  int64_t nombre = 0;
  // A clock that stood still or went back counts nothing, yet precedent still takes the new time
  // below.
  if (suivi.precedent && *suivi.precedent < maintenant && suivi.travaillait)
    for (const auto& [nom, statut] : suivi.statuts)
      if (statut == StatutAgent::travaille) ++nombre;

  std::optional<AjoutTempsAgents> ajout;
  if (nombre > 0) {
    const int64_t precedent = *suivi.precedent;
    const int64_t pas = std::min(maintenant - precedent, pas_temps_agents_max_ms);
    // Agents add up: 3 agents over 2,500 ms with 700 ms carried give 8,200 ms, so 8 s are added
    // and 200 ms stay in reste_ms.
    const int64_t millisecondes = std::min(nombre, agents_comptes_max) * pas + suivi.reste_ms;
    ajout = AjoutTempsAgents{
        .secondes = millisecondes / 1000,
        // Whole seconds around the step: its start rounded down, its end up.
        .debut = precedent / 1000,
        .fin = (precedent + pas + 999) / 1000,
    };
    suivi.reste_ms = millisecondes % 1000;
  }

  std::map<std::string, StatutAgent> statuts;
  for (const auto& agent : agents) {
    StatutAgent statut = agent.statut;
    // An unknown status keeps the one last held under the same name; an agent missing from this
    // scan is forgotten.
    if (statut == StatutAgent::inconnu)
      if (auto it = suivi.statuts.find(agent.nom); it != suivi.statuts.end()) statut = it->second;
    statuts[agent.nom] = statut;
  }
  suivi.precedent = maintenant;
  suivi.travaillait = travaille;
  suivi.statuts = std::move(statuts);
  return ajout;
}

void ajouter_temps_agents(Journee& jour, const AjoutTempsAgents& ajout) {
  jour.agentSeconds = jour.agentSeconds.value_or(0) + ajout.secondes;
  if (!jour.agentSpans) jour.agentSpans.emplace();
  if (ajout.debut >= ajout.fin) return;
  auto& plages = *jour.agentSpans;
  if (!plages.empty() && ajout.debut <= plages.back().end + ecart_plages_agents)
    plages.back().end = std::max(plages.back().end, ajout.fin);
  else
    plages.push_back({ajout.debut, ajout.fin});
}

void compter_temps_agents(SuiviTempsAgents& suivi, const std::shared_ptr<Compteur>& compteur, bool travaille,
                          const std::vector<AgentEnAttente>& agents, int64_t maintenant) {
  // Comes before the null check so that the memory moves on even without a counter.
  auto ajout = avancer_temps_agents(suivi, maintenant, travaille, agents);
  if (!ajout || !compteur || (ajout->secondes <= 0 && ajout->debut >= ajout->fin)) return;
  std::lock_guard verrou(compteur->verrou);
  compteur->changer_de_jour();
  ajouter_temps_agents(compteur->jour, *ajout);
}

}  // namespace kavro
