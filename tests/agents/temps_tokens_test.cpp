/*
 * Checks timestamp parsing, civil-date arithmetic, local midnights and cached zone offsets against
 * fixed instants and the system's own localtime_r. The midnight and cache tests create a Fuseau
 * first, because minuit_local and FuseauLocal receive no zone as an argument. Several expected
 * values sit on clock changes, where counting 86400 seconds per day gives a wrong answer.
 */
#include "agents/temps_tokens.h"

#include <gtest/gtest.h>

#include <ctime>

#include "outils_tokens.h"

namespace kavro {
namespace {

using essais::Fuseau;

struct CasHorodatage {
  const char* texte;
  // Whole seconds since the epoch, with a fraction dropped and not rounded (.999999 adds nothing);
  // empty when the text must be refused.
  std::optional<int64_t> attendu;
};

TEST(LireRfc3339, AccepteLesFormesPermisesEtRefuseLesAutres) {
  const int64_t base = 1748781296;  // 2025-06-01T12:34:56Z
  const CasHorodatage cas[] = {
      {"2025-06-01T12:34:56Z", base},
      {"2025-06-01T12:34:56.789Z", base},
      {"2025-06-01t12:34:56z", base},
      {"2025-06-01 12:34:56.1+00:00", base},
      {"2025-06-01T14:34:56+02:00", base},
      {"2025-06-01T07:04:56.999999-05:30", base},
      {"2025-06-01T12:34:60Z", base + 3},  // a leap second reads as :59
      {"1970-01-01T00:00:00Z", 0},
      {"2024-02-29T00:00:00Z", 1709164800},
      {"2025-06-01T12:34:56", std::nullopt},  // the offset is required
      {"2025-06-01T12:34:56+0200", std::nullopt},
      {"2025-06-01T12:34:56.Z", std::nullopt},
      {"2025-06-01T12:34:56Zx", std::nullopt},
      {"2025-13-01T12:34:56Z", std::nullopt},
      {"2025-02-29T12:34:56Z", std::nullopt},
      {"2025-06-01T24:00:00Z", std::nullopt},
      {"2025-06-01X12:34:56Z", std::nullopt},
      {"2025-6-01T12:34:56Z", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cas) EXPECT_EQ(lire_rfc3339(c.texte), c.attendu) << c.texte;
}

TEST(Calendrier, JoursDepuisEpoqueEtRetourConcordent) {
  // Covers about 2190 years on either side of 1970, so negative day counts are included. The steps
  // of 997 never land on day 0, which is checked separately below.
  for (int64_t jours = -800000; jours <= 800000; jours += 997) {
    DateCivile d = date_de_jours(jours);
    EXPECT_EQ(jours_depuis_epoque(d), jours);
  }
  EXPECT_EQ(cle_date(date_de_jours(0)), "1970-01-01");
  EXPECT_EQ(cle_date(date_de_jours(20240)), "2025-06-01");
}

struct CasMinuit {
  const char* zone;
  DateCivile date;
  int64_t attendu;
};

TEST(MinuitLocal, SuitLesReglesDuFuseau) {
  // In Paris 1761519600 - 1761429600 is 90000 s, a 25-hour day. The two Santiago rows are only
  // 72000 s apart, because the second one falls back to 00:00 UTC.
  const CasMinuit cas[] = {
      {"UTC", {2025, 6, 1}, 1748736000},
      {"Europe/Paris", {2025, 10, 26}, 1761429600},      // the 25-hour day
      {"Europe/Paris", {2025, 10, 27}, 1761519600},
      {"America/Santiago", {2025, 9, 6}, 1757131200},
      {"America/Santiago", {2025, 9, 7}, 1757203200},    // midnight skipped: midnight UTC
      {"America/Havana", {2025, 11, 2}, 1762056000},     // midnight twice: the earlier
      {"America/Havana", {2025, 3, 9}, 1741478400},      // midnight skipped
      {"Asia/Kathmandu", {2025, 1, 1}, 1735668900},
  };
  for (const auto& c : cas) {
    Fuseau fuseau(c.zone);
    EXPECT_EQ(minuit_local(c.date), c.attendu) << c.zone << " " << cle_date(c.date);
  }
}

TEST(FuseauLocal, DonneLesMemesDatesQueLeSysteme) {
  for (const char* zone : {"Europe/Paris", "America/Santiago", "Australia/Lord_Howe", "Asia/Kathmandu"}) {
    Fuseau fuseau(zone);
    const int64_t debut = 1735689600;  // 2025-01-01
    const int64_t fin = debut + 366 * 86400;
    FuseauLocal cache(debut, fin);
    // Starts a day before the cached range and ends a day after it, so instants outside [debut,
    // fin) must be right too. The step of 1187 s does not divide a day, so the samples drift
    // across the hours.
    for (int64_t t = debut - 86400; t < fin + 86400; t += 1187) {
      time_t s = t;
      struct tm local {};
      localtime_r(&s, &local);
      ASSERT_EQ(cache.decalage(t), local.tm_gmtoff) << zone << " " << t;
      ASSERT_EQ(cache.date(t), (DateCivile{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday})) << zone << " " << t;
    }
  }
}

}  // namespace
}  // namespace kavro
