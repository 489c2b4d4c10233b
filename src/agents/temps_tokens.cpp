/*
 * Converts log timestamps to Unix seconds and places instants on the local calendar. Text is
 * parsed into a civil date, counted in days since 1970 and shifted by its offset; the way back
 * adds the local offset and splits the result into days of 86,400 s. Offsets come from
 * localtime_r, one instant at a time or, through FuseauLocal, from a table built once for a span.
 * Day and era divisions round down, so that instants before 1970 land on the right date.
 */
#include "agents/temps_tokens.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>

namespace kavro {

namespace {

// The length is checked at each digit, so a caller may ask for positions past the end; valeur has
// a meaning only when the result is true.
bool chiffres(std::string_view t, size_t debut, size_t n, int& valeur) {
  valeur = 0;
  for (size_t i = debut; i < debut + n; ++i) {
    if (i >= t.size() || t[i] < '0' || t[i] > '9') return false;
    valeur = valeur * 10 + (t[i] - '0');
  }
  return true;
}

bool est_bissextile(int64_t annee) { return (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0; }

int jours_du_mois(int64_t annee, int mois) {
  static constexpr int jours[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return mois == 2 && est_bissextile(annee) ? 29 : jours[mois - 1];
}

int64_t decalage_systeme(int64_t instant) {
  time_t t = static_cast<time_t>(instant);
  struct tm local {};
  if (!localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff;
}

// C++ division truncates toward zero: instant -1 divided by 86400 would give day 0, while it
// belongs to day -1, 1969-12-31.
int64_t division_plancher(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

std::optional<int64_t> lire_rfc3339(std::string_view t) {
  // A date and time without offset take 19 characters; this keeps the fixed positions read below
  // in range.
  if (t.size() < 19) return std::nullopt;
  int annee, mois, jour, heure, minute, seconde;
  if (!chiffres(t, 0, 4, annee) || t[4] != '-' || !chiffres(t, 5, 2, mois) || t[7] != '-' ||
      !chiffres(t, 8, 2, jour))
    return std::nullopt;
  if (t[10] != 'T' && t[10] != 't' && t[10] != ' ') return std::nullopt;
  if (!chiffres(t, 11, 2, heure) || t[13] != ':' || !chiffres(t, 14, 2, minute) || t[16] != ':' ||
      !chiffres(t, 17, 2, seconde))
    return std::nullopt;
  // mois is tested first because jours_du_mois uses it as an array index.
  if (mois < 1 || mois > 12 || jour < 1 || jour > jours_du_mois(annee, mois) || heure > 23 || minute > 59 ||
      seconde > 60)
    return std::nullopt;
  size_t i = 19;
  if (i < t.size() && t[i] == '.') {
    size_t debut_fraction = ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    if (i == debut_fraction) return std::nullopt;
  }
  if (i >= t.size()) return std::nullopt;  // the offset is required
  int64_t decalage = 0;
  if (t[i] == 'Z' || t[i] == 'z') {
    ++i;
  } else if (t[i] == '+' || t[i] == '-') {
    int oh, om;
    if (!chiffres(t, i + 1, 2, oh) || i + 3 >= t.size() || t[i + 3] != ':' || !chiffres(t, i + 4, 2, om) ||
        oh > 23 || om > 59)
      return std::nullopt;
    // Subtracted at the end: 14:34:56+02:00 gives 7,200 s, hence 12:34:56 UTC.
    decalage = (t[i] == '-' ? -1 : 1) * (oh * 3600 + om * 60);
    i += 6;
  } else {
    return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;
  if (seconde == 60) seconde = 59;  // a leap second stays inside its minute
  int64_t jours = jours_depuis_epoque({annee, mois, jour});
  return jours * 86400 + heure * 3600 + minute * 60 + seconde - decalage;
}

// Howard Hinnant's days-from-civil.
int64_t jours_depuis_epoque(const DateCivile& d) {
  // Years are counted from March, which puts the leap day last and lets one formula give the month
  // starts. For 1970-01-01: y = 1969, era = 4, yoe = 369, doy = 306, doe = 135,080, and 4 *
  // 146,097 + 135,080 - 719,468 = 0.
  int64_t y = d.annee - (d.mois <= 2);
  int64_t era = division_plancher(y, 400);
  int64_t yoe = y - era * 400;
  int64_t mp = (d.mois + 9) % 12;
  int64_t doy = (153 * mp + 2) / 5 + d.jour - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

DateCivile date_de_jours(int64_t z) {
  z += 719468;
  int64_t era = division_plancher(z, 146097);
  int64_t doe = z - era * 146097;
  // The leap days already passed in the era are taken out first, so that dividing by 365 gives the
  // year.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int jour = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp 0 is March; January and February (10 and 11) belong to the next civil year, hence the one
  // added to the year below.
  int mois = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (mois <= 2), mois, jour};
}

std::string cle_date(const DateCivile& d) { return fmt::format("{:04}-{:02}-{:02}", d.annee, d.mois, d.jour); }

DateCivile date_locale_tokens(int64_t instant) {
  // localtime_r is not required to reread the time zone setting; tzset does it.
  tzset();
  return date_de_jours(division_plancher(instant + decalage_systeme(instant), 86400));
}

int64_t minuit_local(const DateCivile& date) {
  tzset();
  const int64_t minuit_utc = jours_depuis_epoque(date) * 86400;
  // Local midnight lies within [-14 h, +12 h] of midnight UTC: every offset in force
  // around it is among these samples (zones change offset at most once a day).
  std::vector<int64_t> decalages;
  for (int64_t ecart : {-15 * 3600, -7 * 3600, 0, 7 * 3600, 13 * 3600}) {
    int64_t d = decalage_systeme(minuit_utc + ecart);
    if (std::find(decalages.begin(), decalages.end(), d) == decalages.end()) decalages.push_back(d);
  }
  std::optional<int64_t> plus_tot;
  // Each offset proposes one instant, kept only if it reads back as 00:00:00 on the date. With
  // +02:00 the candidate is 22:00 UTC of the day before.
  for (int64_t d : decalages) {
    int64_t candidat = minuit_utc - d;
    time_t t = static_cast<time_t>(candidat);
    struct tm local {};
    if (!localtime_r(&t, &local)) continue;
    if (local.tm_year + 1900 == date.annee && local.tm_mon + 1 == date.mois && local.tm_mday == date.jour &&
        local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0)
      plus_tot = plus_tot ? std::min(*plus_tot, candidat) : candidat;
  }
  return plus_tot.value_or(minuit_utc);
}

FuseauLocal::FuseauLocal(int64_t debut, int64_t fin) : debut_(debut), fin_(fin) {
  tzset();
  int64_t precedent = decalage_systeme(debut_);
  troncons_.push_back({debut_, precedent});
  // Samples every 4 hours (no zone changes its offset twice within that time); a
  // change between two samples is then found to the second.
  for (int64_t t = debut_; t < fin_;) {
    int64_t suivant = std::min(t + 4 * 3600, fin_);
    int64_t d = decalage_systeme(suivant);
    if (d != precedent) {
      int64_t bas = t, haut = suivant;  // offset(bas) == precedent, offset(haut) == d
      // Halving keeps the change between the two ends, so haut finishes on the first second with
      // the new offset; 4 hours need at most 14 steps.
      while (haut - bas > 1) {
        int64_t milieu = bas + (haut - bas) / 2;
        (decalage_systeme(milieu) == precedent ? bas : haut) = milieu;
      }
      troncons_.push_back({haut, d});
      precedent = d;
    }
    t = suivant;
  }
}

int64_t FuseauLocal::decalage(int64_t instant) const {
  // Outside the sampled span the system is asked directly. Inside it, the first section starts at
  // debut_, so upper_bound never returns begin() and std::prev is valid; an instant equal to a
  // section's start takes that section's offset.
  if (instant < debut_ || instant > fin_) return decalage_systeme(instant);
  auto it = std::upper_bound(troncons_.begin(), troncons_.end(), instant,
                             [](int64_t t, const Troncon& tr) { return t < tr.debut; });
  return std::prev(it)->decalage;
}

DateCivile FuseauLocal::date(int64_t instant) const { return date_de_jours(jour(instant)); }

int64_t FuseauLocal::jour(int64_t instant) const { return division_plancher(instant + decalage(instant), 86400); }

}  // namespace kavro
