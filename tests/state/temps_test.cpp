/*
 * Checks how instants, in seconds since 1970, become a local day, hour and minute, and which texts
 * count as a day key. The conversions follow the TZ of the process, so a test that depends on it
 * first creates a `FuseauHoraire`, which must outlive the calls. A fake clock supplies the current
 * time, also used when an instant has no calendar date.
 */
#include "state/temps.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "outils.h"
#include "platform/fake/horloge_factice.h"

namespace kavro {
namespace {

// POSIX rules rather than zone names, so no zone database is needed. The sign is reversed: CET-1
// is one hour ahead of UTC. Summer time runs from the last Sunday of March to the last Sunday of
// October.
constexpr const char* PARIS = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* TOKYO = "JST-9";

// `minute` counts from local midnight, 0 to 1439, not within the hour: 23:59 is 23 * 60 + 59 =
// 1439.
struct CasCle {
  const char* fuseau;
  int64_t instant;
  const char* cle;
  int heure;
  int minute;
};

class CleJour : public ::testing::TestWithParam<CasCle> {};

TEST_P(CleJour, SuitLeMinuitLocal) {
  const auto& c = GetParam();
  essai::FuseauHoraire fuseau(c.fuseau);
  // Set at 1970 on purpose: a key taken from the clock instead of the instant would show up as a
  // wrong day.
  HorlogeFactice horloge(0);
  EXPECT_EQ(cle_jour_de(c.instant, horloge), c.cle);
  EXPECT_EQ(heure_locale(static_cast<double>(c.instant)), c.heure);
  EXPECT_EQ(minute_locale(c.instant), c.minute);
}

// 1741305600 = 2025-03-07T00:00:00Z.
INSTANTIATE_TEST_SUITE_P(
    AutourDeMinuit, CleJour,
    ::testing::Values(
        CasCle{PARIS, 1741305600 - 3601, "2025-03-06", 23, 23 * 60 + 59},  // 23:59:59 local
        CasCle{PARIS, 1741305600 - 3600, "2025-03-07", 0, 0},              // local midnight
        CasCle{PARIS, 1741305600, "2025-03-07", 1, 60},                    // UTC midnight is 01:00
        CasCle{TOKYO, 1741305600 - 9 * 3600 - 1, "2025-03-06", 23, 1439},
        CasCle{TOKYO, 1741305600 - 9 * 3600, "2025-03-07", 0, 0},
        CasCle{TOKYO, 1767222000 - 9 * 3600, "2025-12-31", 23, 1380},      // 23:00 local, 14:00Z
        // Summer time starts 2025-03-30 at 01:00Z: 01:59:59 CET then 03:00 CEST.
        CasCle{PARIS, 1743296399, "2025-03-30", 1, 119},
        CasCle{PARIS, 1743296400, "2025-03-30", 3, 180},
        // Summer time ends 2025-10-26: 00:30Z and 01:30Z are both 02:30 local.
        CasCle{PARIS, 1761438600, "2025-10-26", 2, 150},
        CasCle{PARIS, 1761442200, "2025-10-26", 2, 150}));

// The fraction is dropped, not rounded: 7199.9 s after midnight is still 01:59:59, hour 1, where
// rounding would give 2.
TEST(Temps, HeureLocaleTronqueAvantDeConvertir) {
  essai::FuseauHoraire fuseau(PARIS);
  const double minuit_local = 1741305600.0 - 3600;
  EXPECT_EQ(heure_locale(minuit_local + 7200.9), 2);
  EXPECT_EQ(heure_locale(minuit_local + 7199.9), 1);
}

// NaN is read as instant 0, midnight UTC on 1 January 1970, so the hour is the zone's winter
// offset: 1 in Paris, 9 in Tokyo.
TEST(Temps, PasUnNombreEstLEpoqueEnHeureLocale) {
  struct Cas {
    const char* fuseau;
    int heure;
  };
  for (auto c : {Cas{PARIS, 1}, Cas{TOKYO, 9}, Cas{"UTC0", 0}}) {
    essai::FuseauHoraire fuseau(c.fuseau);
    EXPECT_EQ(heure_locale(std::nan("")), c.heure) << c.fuseau;
  }
}

// Each function has its own way out when the year can't be represented: the day key comes from the
// clock, the hour is 12, the minute is empty.
TEST(Temps, HorsDuCalendrierDonneLesReplis) {
  essai::FuseauHoraire fuseau(PARIS);
  HorlogeFactice horloge(1741305600.0);  // 2025-03-07 01:00 local
  const int64_t trop_loin = std::numeric_limits<int64_t>::max();
  EXPECT_EQ(cle_jour_de(trop_loin, horloge), "2025-03-07");
  // As a double this rounds up to 2^63, one more than int64_t can hold, so it has to be bounded
  // before it is converted back.
  EXPECT_EQ(heure_locale(static_cast<double>(trop_loin)), 12);
  EXPECT_EQ(heure_locale(1e300), 12);  // saturated, then out of range
  EXPECT_EQ(minute_locale(trop_loin), std::nullopt);
}

TEST(Temps, DateLocaleDonneLeDecalage) {
  essai::FuseauHoraire fuseau(PARIS);
  auto hiver = date_locale_de(1741305600);
  auto ete = date_locale_de(1761438600);
  ASSERT_TRUE(hiver && ete);
  // Seconds to add to UTC to get local time: one hour in winter, two in summer. The second instant
  // falls just before the autumn change.
  EXPECT_EQ(hiver->decalage, 3600);
  EXPECT_EQ(ete->decalage, 7200);
  EXPECT_EQ(cle_jour(*hiver), "2025-03-07");
  // The month counts from 1, unlike tm_mon.
  EXPECT_EQ((DateLocale{2025, 3, 7, 1, 0, 0, 3600}), *hiver);
}

TEST(Temps, InstantSystemeValeZeroAvant1970) {
  // One nanosecond before 1970 is already negative, and any negative instant gives 0.
  EXPECT_EQ(instant_systeme(-1, 999'999'999), 0.0);
  EXPECT_EQ(instant_systeme(-86400, 0), 0.0);
  EXPECT_DOUBLE_EQ(instant_systeme(1741305600, 500'000'000), 1741305600.5);
  EXPECT_DOUBLE_EQ(instant_systeme(0, 1'000), 1e-6);
}

TEST(Temps, MaintenantSecondesLaisseTomberLaFraction) {
  HorlogeFactice horloge(1741305600.99);
  EXPECT_EQ(maintenant_secondes(horloge), 1741305600);
}

// A key is ten characters, digits and hyphens in fixed places, and names a real date: 29 February
// exists in 2024, not in 2025. "+025-03-07" has the right length, but a sign is no digit.
TEST(Temps, ClesDeJourReelles) {
  struct Cas {
    const char* cle;
    bool valide;
  };
  for (auto c : {Cas{"2025-03-07", true}, Cas{"2024-02-29", true}, Cas{"2025-02-29", false},
                 Cas{"2025-13-01", false}, Cas{"2025-00-10", false}, Cas{"2025-3-7", false},
                 Cas{"2025/03/07", false}, Cas{"2025-03-07x", false}, Cas{"../reglages", false},
                 Cas{"2025-03-0a", false}, Cas{"", false}, Cas{"+025-03-07", false}}) {
    EXPECT_EQ(est_cle_jour(c.cle), c.valide) << c.cle;
  }
  auto date = lire_cle_jour("2024-02-29");
  ASSERT_TRUE(date);
  // Reading a key and writing the date again must give the same text.
  EXPECT_EQ(cle_de_date(*date), "2024-02-29");
}

}  // namespace
}  // namespace kavro
