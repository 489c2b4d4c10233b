/*
 * Checks how counted seconds are taken back. The plain tests cover the helpers that cut one second
 * out of a range or subtract one sample from a day's totals. The RetraitCompteur tests then call
 * retirer_apres on a live counter, which uses its buffer of recent samples to correct the session,
 * the current day and, past midnight, the stored day before.
 */
#include <gtest/gtest.h>

#include "engine/retrait.h"
#include "outils_compteur.h"

namespace kavro::test {
namespace {

TEST(Retrait, SecondeOteeDUnePlage) {
  struct Cas {
    int64_t s;
    std::vector<Intervalle> attendu;
  };
  const std::vector<Intervalle> plage = {{100, 110}};
  // Ranges exclude their end: 109 is the last second of {100, 110} and 110 lies outside. A middle
  // second splits the range, while one at either edge shortens it.
  const std::vector<Cas> cas = {
      {105, {{100, 105}, {106, 110}}}, {100, {{101, 110}}}, {109, {{100, 109}}}, {110, {{100, 110}}}, {99, {{100, 110}}},
  };
  for (const auto& k : cas) EXPECT_EQ(retirer_seconde_des_plages(k.s, plage), k.attendu) << k.s;
  // A range of one second disappears instead of staying as an empty {5, 5}.
  EXPECT_TRUE(retirer_seconde_des_plages(5, {{5, 6}}).empty());
}

TEST(Retrait, UnePlagePerdueNestJamaisCoupee) {
  // The first range carries the flag and stays whole when 105 is taken out. The second has no
  // flag, so 115 splits it, and both pieces keep its name.
  const std::vector<Devant> devant = {{100, 110, "youtube.com", true}, {110, 120, "Code", std::nullopt}};
  EXPECT_EQ(retirer_seconde_devant(105, devant), devant);
  EXPECT_EQ(retirer_seconde_devant(115, devant),
            (std::vector<Devant>{{100, 110, "youtube.com", true}, {110, 115, "Code", {}}, {116, 120, "Code", {}}}));
}

TEST(Retrait, DecompterLesNoms) {
  Journee j = journee_vide("2026-03-10");
  j.seconds = 4;
  j.apps = {{"Seul", 1}, {"Trois", 3}};
  j.tasks = {{"t", 1}};
  j.sites = {{"a.com", 2}};
  // Each sample takes one second from the day and from its app, and from its task and site when it
  // names them. An entry that reaches zero is erased, as "Seul" and "t" are here.
  decompter_echantillon(Credit{"Seul", std::nullopt, "t", j.date, 0}, j);
  decompter_echantillon(Credit{"Trois", std::nullopt, "", j.date, 0}, j);
  EXPECT_EQ(j.apps, (TableSecondes{{"Trois", 2}}));
  EXPECT_TRUE(j.tasks.empty());
  EXPECT_EQ(j.sites, (TableSecondes{{"a.com", 2}}));  // no place: sites untouched
  EXPECT_EQ(j.seconds, 2);
  decompter_echantillon(Credit{"Trois", std::string("a.com"), "", j.date, 0}, j);
  EXPECT_EQ(j.sites, (TableSecondes{{"a.com", 1}}));
}

using RetraitCompteur = FixtureCompteur;

TEST_F(RetraitCompteur, ApresLaDerniereEntree) {
  auto& c = compteur();
  const double t0 = c.maintenant();
  c.ouvrir_session(false);
  travailler(10);
  // Nothing after the last sample: nothing taken, the buffer is still emptied.
  EXPECT_EQ(c.retirer_apres(c.maintenant()), 0);
  // An emptied buffer means that these ten samples can no longer be taken back; the next call can
  // reach only those counted after it.
  EXPECT_TRUE(c.tampon.empty());
  travailler(10);
  // The new samples are t0 + 10 to t0 + 19. The one at t0 + 14 is kept and the five after it go,
  // leaving 20 - 5 = 15 s and an interval that ends at t0 + 15.
  EXPECT_EQ(c.retirer_apres(t0 + 14), 5);
  EXPECT_EQ(c.secondes, 15);
  EXPECT_EQ(c.jour.seconds, 15);
  EXPECT_EQ(c.jour.apps["Code"], 15);
  EXPECT_EQ(c.intervalles, (std::vector<Intervalle>{{int64_t(t0), int64_t(t0) + 15}}));
  EXPECT_EQ(c.jour.front->back().end, int64_t(t0) + 15);
  EXPECT_TRUE(c.jours_a_envoyer.empty());
}

TEST_F(RetraitCompteur, AuDelaDeMinuitCorrigeLaVeille) {
  auto& c = compteur(utc(2026, 3, 10, 23, 59, 50));
  c.ouvrir_session(false);
  travailler(10);  // 23:59:50 .. 23:59:59
  horloge.regler(utc(2026, 3, 11, 0, 0, 0));
  c.changer_de_jour();
  // Cleared so that the single entry expected at the end can come only from the correction of the
  // day before.
  c.jours_a_envoyer.clear();
  travailler(5);  // 00:00:00 .. 00:00:04 in the new day
  horloge.regler(utc(2026, 3, 11, 0, 2, 0));
  const int64_t repris = c.retirer_apres(utc(2026, 3, 10, 23, 59, 54));
  // 23:59:55 to 23:59:59 come off the day before, and the five seconds after midnight come off the
  // new day, which falls to zero.
  EXPECT_EQ(repris, 5 + 5);
  // Read from the stored days, not from the counter: the corrected day must have been saved again,
  // with its closed "midnight" session shortened too.
  const Journee& veille = jours.jours.at("2026-03-10");
  EXPECT_EQ(veille.seconds, 5);
  EXPECT_EQ(veille.apps.at("Code"), 5);
  ASSERT_EQ(veille.sessions.size(), 1u);
  EXPECT_EQ(veille.sessions[0].endReason, "midnight");
  EXPECT_EQ(veille.sessions[0].seconds, 5);
  EXPECT_EQ(veille.sessions[0].intervals,
            (std::vector<Intervalle>{{int64_t(utc(2026, 3, 10, 23, 59, 50)), int64_t(utc(2026, 3, 10, 23, 59, 55))}}));
  ASSERT_EQ(c.jours_a_envoyer.size(), 1u);
  EXPECT_EQ(c.jours_a_envoyer[0].date, "2026-03-10");
  EXPECT_EQ(c.jour.seconds, 0);
  EXPECT_EQ(c.secondes, 0);
}

}  // namespace
}  // namespace kavro::test
