#pragma once
// Agent time: while the user has a work session running, the seconds their AI
// agents spend working are added to the day (agentSeconds, agentSpans).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agents/scrutation_agents.h"
#include "platform/horloge.h"
#include "state/journee.h"

namespace kavro {

struct Compteur;

inline constexpr int64_t pas_temps_agents_max_ms = 10'000;  // per scan
inline constexpr int64_t agents_comptes_max = 4;
inline constexpr int64_t ecart_plages_agents = 10;  // seconds that still join two spans

// The watcher's memory between two scans.
struct SuiviTempsAgents {
  std::optional<int64_t> precedent;  // Unix milliseconds of the previous scan
  bool travaillait = false;          // the user worked at the previous scan
  std::map<std::string, StatutAgent> statuts;  // from the previous scan
  int64_t reste_ms = 0;              // carried to the next addition, 0-999
};

// What one scan adds to the day.
struct AjoutTempsAgents {
  int64_t secondes = 0;
  int64_t debut = 0, fin = 0;  // the span, Unix seconds
  bool operator==(const AjoutTempsAgents&) const = default;
};

// The system time in Unix milliseconds; 0 before 1970.
int64_t maintenant_ms(const Horloge& horloge);

// Moves the memory on to this scan and says what the agents that worked since the
// previous scan add (nothing when none was counted).
std::optional<AjoutTempsAgents> avancer_temps_agents(SuiviTempsAgents& suivi, int64_t maintenant, bool travaille,
                                                     const std::vector<AgentEnAttente>& agents);

// Adds to the day record: the seconds, and the span joined to the last one when it
// starts within 10 s of its end.
void ajouter_temps_agents(Journee& jour, const AjoutTempsAgents& ajout);

// The whole step: the memory moves on, and under the counter's lock (after its
// day roll-over) the day takes what was added. `compteur` may be null.
void compter_temps_agents(SuiviTempsAgents& suivi, const std::shared_ptr<Compteur>& compteur, bool travaille,
                          const std::vector<AgentEnAttente>& agents, int64_t maintenant);

}  // namespace kavro
