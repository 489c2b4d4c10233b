#pragma once
// A heavy day record (200 sessions, 300 apps, 500 sites, 2,000 front spans) for the
// benchmarks; a usual day is about a tenth of it.
#include <string_view>

#include <fmt/format.h>

#include "state/journee.h"

namespace kavro {

// Sizes of a heavy day by default.
struct TailleJournee {
  int sessions = 200, apps = 300, sites = 500, devant = 2000;
};

inline Journee journee_lourde(TailleJournee t = {}, std::string_view cle = "2025-03-07", int64_t debut = 1741302000) {
  Journee j = journee_vide(cle);
  for (int i = 0; i < t.apps; ++i) j.apps[fmt::format("Application numéro {}", i)] = 10 + i;
  for (int i = 0; i < t.sites; ++i) j.sites[fmt::format("site-{}.example.com/chemin", i)] = 5 + i;
  for (int i = 0; i < 50; ++i) j.wastedSites[fmt::format("distraction-{}.com", i)] = i;
  for (int i = 0; i < 20; ++i) j.tasks[fmt::format("Tâche {}", i)] = 100 * i;
  for (int i = 0; i < t.sessions; ++i) {
    int64_t s = debut + i * 400;
    std::vector<Intervalle> intervalles;
    for (int k = 0; k < 5; ++k) intervalles.push_back({s + k * 60, s + k * 60 + 45});
    j.sessions.push_back(Session{s, s + 300, 225, i % 2 ? "idle" : "manual", std::move(intervalles)});
  }
  j.front.emplace();
  for (int i = 0; i < t.devant; ++i)
    j.front->push_back(Devant{debut + i * 40, debut + i * 40 + 40, fmt::format("Application numéro {}", i % t.apps),
                              i % 7 == 0 ? std::optional<bool>(true) : std::nullopt});
  j.redScreens = {{EcranRougeDuJour{debut + 100, debut + 160, -30, "keyboard", 300}}};
  j.calls = {{Intervalle{debut, debut + 600}}};
  j.lifeSigns = SignesDeVie{5000, 40000, 900, 3};
  j.seconds = 28000;
  j.idleEvents = 4;
  j.wasted = 1200;
  j.agentSeconds = 3600;
  j.agentSpans = {{Intervalle{debut, debut + 3600}}};
  return j;
}

}  // namespace kavro
