#pragma once
// Local-time arithmetic of the engine, over the C library's time zone (TZ).
#include <cstdint>
#include <optional>
#include <string>

namespace kavro {

// 05:00:00 local time on the calendar day after the local date of `x`.
// When that local time does not exist (clock change) it is x + 86400; when it
// exists twice, the earlier instant.
double cinq_heures_lendemain(double x);

// The local time of a second written as "9h05"; none when it has no local time.
std::optional<std::string> heure_courte_locale(int64_t seconde);

}  // namespace kavro
