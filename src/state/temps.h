#pragma once
// Instants, local time and day keys ("%Y-%m-%d" of a local date).
// Local time follows the system time zone (TZ, /etc/localtime), re-read at each call.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/horloge.h"

namespace kavro {

// A local date-time with its offset from UTC in seconds (east positive).
struct DateLocale {
  int64_t annee = 1970;
  int mois = 1, jour = 1, heure = 0, minute = 0, seconde = 0;
  int64_t decalage = 0;
  bool operator==(const DateLocale&) const = default;
};

// Seconds and nanoseconds of the system clock (clock_gettime) as a fractional
// instant: whole seconds and fraction converted apart; 0.0 before 1970.
double instant_systeme(int64_t secondes, int64_t nanosecondes);

double maintenant(const Horloge& horloge);
int64_t maintenant_secondes(const Horloge& horloge);

// Local reading of a whole instant; nothing outside the calendar range.
std::optional<DateLocale> date_locale_de(int64_t instant);
// The current local date-time.
DateLocale date_locale(const Horloge& horloge);

std::string cle_jour(const DateLocale& date);
// Today's day key.
std::string aujourdhui(const Horloge& horloge);
// Day key of an instant in local time; today's key when it cannot be converted.
std::string cle_jour_de(int64_t instant, const Horloge& horloge);
// Local hour 0-23 of a fractional instant (truncated, saturated, NaN = 0); 12 on failure.
int heure_locale(double instant);
// Minute of the local day 0-1439; nothing on failure.
std::optional<int> minute_locale(int64_t instant);

// A real calendar date written exactly "YYYY-MM-DD" (ten characters).
std::optional<std::chrono::year_month_day> lire_cle_jour(std::string_view cle);
bool est_cle_jour(std::string_view cle);
std::string cle_de_date(std::chrono::year_month_day date);

}  // namespace kavro
