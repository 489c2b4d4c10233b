#pragma once
// Instants of the agents' logs and the local calendar the token totals follow.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavro {

// An RFC 3339 date-time with its required offset ("2025-06-01T12:34:56.789Z",
// "2025-06-01 14:34:56+02:00") as whole Unix seconds; the fraction is dropped and
// a leap second ":60" reads as ":59". Nothing for any other text.
std::optional<int64_t> lire_rfc3339(std::string_view texte);

struct DateCivile {
  int64_t annee = 1970;
  int mois = 1, jour = 1;
  bool operator==(const DateCivile&) const = default;
  auto operator<=>(const DateCivile&) const = default;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t jours_depuis_epoque(const DateCivile& date);
DateCivile date_de_jours(int64_t jours);

// "%Y-%m-%d".
std::string cle_date(const DateCivile& date);

// Local date of an instant (system time zone).
DateCivile date_locale_tokens(int64_t instant);

// Local midnight at the start of a date: the earlier instant when midnight occurs
// twice, midnight UTC of that date when local midnight does not exist.
int64_t minuit_local(const DateCivile& date);

// Local offsets over a span of time, read once, so that thousands of events can be
// placed on local dates and quarter-hours without one system call each.
class FuseauLocal {
 public:
  FuseauLocal(int64_t debut, int64_t fin);
  int64_t decalage(int64_t instant) const;  // seconds east of UTC
  DateCivile date(int64_t instant) const;
  int64_t jour(int64_t instant) const;  // local date as days since 1970-01-01

 private:
  struct Troncon {
    int64_t debut;  // first instant with this offset
    int64_t decalage;
  };
  int64_t debut_, fin_;
  std::vector<Troncon> troncons_;
};

}  // namespace kavro
