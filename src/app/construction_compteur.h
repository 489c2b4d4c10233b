#pragma once
// Values the counter takes back from the settings at start: the red-screen
// delay bookkeeping and an off period.
#include <cstdint>
#include <optional>

#include "platform/types.h"

namespace kavro {

struct DelaisRouges {
  int serie_rapide = 0;     // redDelayQuickStreak, 0..3
  bool releve = false;      // redDelayRaised
  int64_t doux_jusqua = 0;  // redDelaySoftUntil, whole Unix seconds
};
// Values of the wrong type count as absent; the soft-until time is capped at
// now + 1800 s.
DelaisRouges lire_delais_rouges(const Json& ecrans, double maintenant);

struct PeriodeOff {
  double depuis = 0, jusqua = 0;
  bool jusqua_demain = false;
};
// workOffSince and workOffUntil must both be numbers; otherwise none.
std::optional<PeriodeOff> lire_periode_off(const Json& ecrans);

}  // namespace kavro
