/*
 * Converts instants into local dates and day keys, and reads day keys back. Local readings go
 * through date_locale_de to tm_local, which refreshes the zone rules when due and returns nothing
 * for an instant it cannot convert; callers then pick their own fallback or pass the nothing on.
 * The record of the last zone refresh is shared by all threads under a mutex.
 */
#include "state/temps.h"

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace kavro {

namespace {

// tzset() reads the zone file again (a stat at least) on each call, and local times are
// asked several times a second: it runs when TZ changes, and at most once a second else,
// so a change of the system's zone is seen within a second.
void suivre_le_fuseau() {
  struct Suivi {
    std::mutex verrou;
    std::string tz_vu;  // "\0" for no TZ, which a TZ value cannot hold
    std::chrono::steady_clock::time_point vu_a;
  };
  static auto* suivi = new Suivi;  // never destroyed: threads may still read the time at exit
  const char* tz = std::getenv("TZ");
  // The explicit length keeps the NUL byte. Without it the view would be empty, and an unset TZ
  // would look the same as an empty one.
  const std::string_view tz_lu = tz ? std::string_view(tz) : std::string_view("\0", 1);
  const auto maintenant = std::chrono::steady_clock::now();
  // Held until after tzset(), so a thread that finds vu_a fresh also finds the rules loaded.
  std::lock_guard garde(suivi->verrou);
  if (tz_lu == suivi->tz_vu && maintenant - suivi->vu_a < std::chrono::seconds(1)) return;
  suivi->tz_vu = std::string(tz_lu);
  suivi->vu_a = maintenant;
  ::tzset();
}

// Local reading through the system time-zone rules.
std::optional<struct tm> tm_local(int64_t instant) {
  if (instant < std::numeric_limits<time_t>::min() || instant > std::numeric_limits<time_t>::max())
    return std::nullopt;
  // localtime_r is not required to look at TZ by itself, so the refresh has to come first.
  suivre_le_fuseau();
  time_t t = static_cast<time_t>(instant);
  struct tm resultat {};
  // Null when the year does not fit the int of struct tm, which very large instants reach.
  if (::localtime_r(&t, &resultat) == nullptr) return std::nullopt;
  return resultat;
}

int64_t tronquer_sature(double instant) {
  if (std::isnan(instant)) return 0;
  // This literal rounds to 2^63 as a double, one above the largest int64_t. Hence >= and not >:
  // casting 2^63 itself would be undefined.
  if (instant >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (instant <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(instant);  // truncation toward zero
}

}  // namespace

double instant_systeme(int64_t secondes, int64_t nanosecondes) {
  if (secondes < 0) return 0.0;
  return static_cast<double>(secondes) + static_cast<double>(nanosecondes) / 1e9;
}

double maintenant(const Horloge& horloge) { return horloge.maintenant(); }

// floor makes instants before 1970 round down: -0.5 gives -1, where truncation alone would give 0.
int64_t maintenant_secondes(const Horloge& horloge) { return tronquer_sature(std::floor(horloge.maintenant())); }

std::optional<DateLocale> date_locale_de(int64_t instant) {
  auto tm = tm_local(instant);
  if (!tm) return std::nullopt;
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
  return DateLocale{static_cast<int64_t>(tm->tm_year) + 1900, tm->tm_mon + 1, tm->tm_mday, tm->tm_hour,
                    tm->tm_min, tm->tm_sec, tm->tm_gmtoff};
}

DateLocale date_locale(const Horloge& horloge) {
  if (auto date = date_locale_de(maintenant_secondes(horloge))) return *date;
  // The defaults of DateLocale stand for 1 January 1970, so a key built from them is still well
  // formed.
  return DateLocale{};
}

std::string cle_jour(const DateLocale& date) {
  return fmt::format("{:04}-{:02}-{:02}", date.annee, date.mois, date.jour);
}

std::string aujourdhui(const Horloge& horloge) { return cle_jour(date_locale(horloge)); }

std::string cle_jour_de(int64_t instant, const Horloge& horloge) {
  if (auto date = date_locale_de(instant)) return cle_jour(*date);
  return aujourdhui(horloge);
}

int heure_locale(double instant) {
  auto date = date_locale_de(tronquer_sature(instant));
  if (!date) return 12;
  return date->heure;
}

std::optional<int> minute_locale(int64_t instant) {
  auto date = date_locale_de(instant);
  if (!date) return std::nullopt;
  // 23:59 gives 23 * 60 + 59 = 1439, the highest value.
  return date->heure * 60 + date->minute;
}

std::optional<std::chrono::year_month_day> lire_cle_jour(std::string_view cle) {
  // The length test comes first, as it makes the fixed positions used below valid.
  if (cle.size() != 10 || cle[4] != '-' || cle[7] != '-') return std::nullopt;
  auto nombre = [&](size_t debut, size_t longueur) -> std::optional<int> {
    int valeur = 0;
    for (size_t i = debut; i < debut + longueur; ++i) {
      // Digits only, so a sign or a blank is refused.
      if (cle[i] < '0' || cle[i] > '9') return std::nullopt;
      valeur = valeur * 10 + (cle[i] - '0');
    }
    return valeur;
  };
  auto annee = nombre(0, 4), mois = nombre(5, 2), jour = nombre(8, 2);
  if (!annee || !mois || !jour) return std::nullopt;
  std::chrono::year_month_day date{std::chrono::year{*annee}, std::chrono::month{static_cast<unsigned>(*mois)},
                                   std::chrono::day{static_cast<unsigned>(*jour)}};
  // Rejects dates that only look right: 2023-02-29 fails here, 2024-02-29 passes.
  if (!date.ok()) return std::nullopt;
  return date;
}

bool est_cle_jour(std::string_view cle) { return lire_cle_jour(cle).has_value(); }

std::string cle_de_date(std::chrono::year_month_day date) {
  return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                     static_cast<unsigned>(date.day()));
}

}  // namespace kavro
