#pragma once
// The live status the per-second loop writes for the sync every tick.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/appels.h"
#include "state/journee.h"

namespace kavro {

struct SessionDirecte {
  std::vector<Intervalle> intervalles;
  int64_t debut = 0;
  int64_t fin = 0;
  int64_t secondes = 0;
  bool operator==(const SessionDirecte&) const = default;
};

struct StatutDirect {
  bool travaille = false;
  std::string app;
  std::string genre;  // off, break, call, stopped, working, idle, meeting, lost
  std::optional<std::string> detail;
  std::vector<Plage> appels;
  bool appel_ouvert = false;
  std::vector<std::string> sites_retires;
  std::optional<SessionDirecte> session;
  int64_t delai = 180;
  // Written only by the sync.
  std::optional<std::string> genre_envoye;
  std::optional<std::string> detail_envoye;
  std::optional<int64_t> genre_depuis;
};

}  // namespace kavro
