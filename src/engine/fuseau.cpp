/*
 * Finds local clock times through the C library's time zone, for the end of an off period and for
 * short displayed times. cinq_heures_lendemain first works out tomorrow's calendar date, then
 * looks for the instant at which local clocks show 05:00 on it.
 */
#include "engine/fuseau.h"

#include <ctime>
#include <vector>

#include <fmt/format.h>

namespace kavro {

namespace {

bool en_heure_locale(int64_t seconde, std::tm& local) {
  // localtime_r is not required to reread TZ, so tzset is called first.
  tzset();
  const std::time_t t = static_cast<std::time_t>(seconde);
  return localtime_r(&t, &local) != nullptr;
}

}  // namespace

double cinq_heures_lendemain(double x) {
  std::tm aujourdhui{};
  // NaN is tested before the cast, since converting it to an integer is undefined.
  if (!(x == x) || !en_heure_locale(static_cast<int64_t>(x), aujourdhui)) return x + 86400;
  // The day after, normalised through a UTC calendar walk so month ends roll over.
  std::tm lendemain{};
  lendemain.tm_year = aujourdhui.tm_year;
  lendemain.tm_mon = aujourdhui.tm_mon;
  // The day may overshoot the month: 31 January becomes 32, which timegm turns into 1 February.
  lendemain.tm_mday = aujourdhui.tm_mday + 1;
  lendemain.tm_hour = 12;
  const std::time_t midi = timegm(&lendemain);
  std::tm cible{};
  gmtime_r(&midi, &cible);

  std::vector<std::time_t> candidats;
  // mktime is tried with both daylight-saving flags, because a repeated hour has one instant for
  // each. A wrong flag can yield a shifted time such as 04:00, so each result is read back and
  // kept only if it shows exactly 05:00:00 on the target day.
  for (int heure_ete : {0, 1}) {
    std::tm essai{};
    essai.tm_year = cible.tm_year;
    essai.tm_mon = cible.tm_mon;
    essai.tm_mday = cible.tm_mday;
    essai.tm_hour = 5;
    essai.tm_isdst = heure_ete;
    const std::time_t t = mktime(&essai);
    if (t == static_cast<std::time_t>(-1)) continue;
    std::tm verif{};
    if (!localtime_r(&t, &verif)) continue;
    if (verif.tm_year == cible.tm_year && verif.tm_mon == cible.tm_mon && verif.tm_mday == cible.tm_mday &&
        verif.tm_hour == 5 && verif.tm_min == 0 && verif.tm_sec == 0)
      candidats.push_back(t);
  }
  if (candidats.empty()) return x + 86400;
  std::time_t plus_tot = candidats.front();
  for (std::time_t t : candidats) plus_tot = std::min(plus_tot, t);
  return static_cast<double>(plus_tot);
}

std::optional<std::string> heure_courte_locale(int64_t seconde) {
  std::tm local{};
  if (!en_heure_locale(seconde, local)) return std::nullopt;
  return fmt::format("{}h{:02}", local.tm_hour, local.tm_min);
}

}  // namespace kavro
