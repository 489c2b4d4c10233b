/*
 * Runs the time counter on a clock moved by hand and checks what reaches the day record: sessions,
 * pauses, calls and counted seconds. Advancing the clock counts nothing by itself; travailler,
 * compter_appel and compter_activite do the counting, so the order of the steps is the scenario.
 * Results are read from the live day in the counter and from the copies in jours.sauvegardes. The
 * last three tests call free functions that need no counter.
 */
#include <gtest/gtest.h>

#include "outils_compteur.h"

namespace kavro::test {
namespace {

using Compteur_ = FixtureCompteur;

// The limit lies between 59 and 60 s: the shorter pause leaves the optional list unset, the longer
// one is stored as 10:00:00 to 10:01:00. compteur() puts the clock back to 10:00 for each round.
TEST_F(Compteur_, UnePauseNeCompteQuADeuxMinutesPres) {
  for (int duree : {59, 60}) {
    auto& k = compteur();
    k.mettre_en_pause(true);
    horloge.avancer(duree);
    k.mettre_en_pause(false);
    EXPECT_FALSE(k.pause);
    if (duree < 60)
      EXPECT_FALSE(k.jour.pauses.has_value()) << duree;
    else
      ASSERT_EQ(k.jour.pauses, (std::vector<Intervalle>{{int64_t(utc(2026, 3, 10, 10)), int64_t(utc(2026, 3, 10, 10)) + 60}}));
  }
}

// Only the saved copy gets the running session and pause. Saving twice matters: if the first save
// had leaked into the live day, the second copy would hold two sessions.
TEST_F(Compteur_, SauverAjouteLaSessionEnCoursALaCopieSeulement) {
  auto& k = compteur();
  k.ouvrir_session(false);
  travailler(30);
  k.mettre_en_pause(true);
  horloge.avancer(90);
  k.sauver_journee();
  k.sauver_journee();
  EXPECT_TRUE(k.jour.sessions.empty());
  EXPECT_FALSE(k.jour.pauses.has_value());
  const Journee& fichier = jours.sauvegardes.back();
  ASSERT_EQ(fichier.sessions.size(), 1u);
  EXPECT_EQ(fichier.sessions[0].endReason, "interrupted");
  EXPECT_EQ(fichier.sessions[0].seconds, 30);
  ASSERT_TRUE(fichier.pauses);
  EXPECT_EQ(fichier.pauses->size(), 1u);
}

// The reason decides where the session ends. With 20 s of work and then 100 s without input,
// manual and midnight end at the clock, t0 + 120, while idle and locked go back to the last
// counted second, t0 + 20.
TEST_F(Compteur_, FinDeSessionSelonLaRaison) {
  const double t0 = utc(2026, 3, 10, 10);
  struct Cas {
    std::string raison;
    int secondes_travaillees;  // counted right after the start, then 100 s without input
    int64_t fin_attendue;      // offset from t0
    std::optional<std::string> raison_de_fin;
  };
  const std::vector<Cas> cas = {
      {"manual", 0, 100, std::nullopt},
      {"manual", 20, 120, std::nullopt},
      {"idle", 0, 0, "idle"},
      {"idle", 20, 20, "idle"},
      {"locked", 20, 20, "locked"},
      {"midnight", 20, 120, "midnight"},
  };
  for (const auto& k : cas) {
    jours = {};
    alarme->appels.clear();
    auto& c = compteur(t0);
    c.ouvrir_session(false);
    travailler(k.secondes_travaillees);
    horloge.avancer(100);
    c.clore_session(k.raison);
    ASSERT_EQ(c.jour.sessions.size(), 1u) << k.raison;
    const Session& s = c.jour.sessions[0];
    EXPECT_EQ(s.start, int64_t(t0)) << k.raison;
    EXPECT_EQ(s.end, int64_t(t0) + k.fin_attendue) << k.raison << " " << k.secondes_travaillees;
    EXPECT_EQ(s.endReason, k.raison);
    EXPECT_EQ(s.seconds, k.secondes_travaillees);
    // A manual end is written in the session, but the counter's own field stays empty.
    EXPECT_EQ(c.raison_de_fin, k.raison_de_fin) << k.raison;
    EXPECT_EQ(c.etat, EtatActivite::aucune_session);
    EXPECT_FALSE(c.en_session);
    EXPECT_TRUE(c.tampon.empty());
    EXPECT_TRUE(c.minute_ecoulee);
    EXPECT_GE(alarme->combien("eteindre"), 1);
    EXPECT_EQ(jours.sauvegardes.back().sessions.size(), 1u);
  }
}

TEST_F(Compteur_, UneSessionVerrouilleeAvantUneNuitFinitASaDerniereSeconde) {
  const double t0 = utc(2026, 3, 10, 18);
  auto& c = compteur(t0);
  c.ouvrir_session(false);
  travailler(50);
  horloge.avancer(10);
  c.noter_verrouillage(10);  // the laptop is closed 10 s after the last input
  horloge.avancer(8 * 3600);  // it sleeps; no tick runs
  c.verrouille = false;
  // The clock is now eight hours past the lock, yet the end comes from the last input noted then:
  // t0 + 60 - 10 = t0 + 50.
  c.clore_session_verrouillee();
  ASSERT_EQ(c.jour.sessions.size(), 1u);
  EXPECT_EQ(c.jour.sessions[0].endReason, "locked");
  EXPECT_EQ(c.jour.sessions[0].end, int64_t(t0) + 50);
  EXPECT_EQ(c.jour.sessions[0].seconds, 50);
}

// The lock comes at t0 + 6 with an input 7 s old, so the last activity falls at t0 - 1. The end is
// held at the start, and the session stays in the list with zero length.
TEST_F(Compteur_, VerrouSansSecondeCompteeFinitAuDebut) {
  const double t0 = utc(2026, 3, 10, 18);
  auto& c = compteur(t0);
  c.ouvrir_session(false);
  travailler(5);
  horloge.avancer(1);
  // The last input came just before the start: every counted second is taken back.
  c.noter_verrouillage(7);
  horloge.avancer(3 * 3600);
  c.clore_session_verrouillee();
  ASSERT_EQ(c.jour.sessions.size(), 1u);
  EXPECT_EQ(c.jour.sessions[0].end, int64_t(t0));
  EXPECT_EQ(c.jour.seconds, 0);
}

// The change is handled when it is noticed, so the old session ends and the new one starts at
// 00:00:05, not at midnight. The old day is saved and queued for sending; pending credits and time
// from elsewhere are emptied so that they do not reach the new day.
TEST_F(Compteur_, MinuitFermeLaSessionEtLaPoursuit) {
  const double t0 = utc(2026, 3, 10, 23, 59, 0);
  auto& c = compteur(t0);
  c.ouvrir_session(false);
  travailler(40);
  c.attente.push_back(Credit{"x", {}, "", "2026-03-10", t0});
  c.apps_ailleurs["Phone"] = 30;
  c.secondes_ailleurs = 30;
  horloge.regler(utc(2026, 3, 11, 0, 0, 5));
  const std::size_t avant = jours.sauvegardes.size();
  c.changer_de_jour();

  ASSERT_EQ(jours.sauvegardes.size(), avant + 1);
  const Journee& vieux = jours.sauvegardes.back();
  EXPECT_EQ(vieux.date, "2026-03-10");
  ASSERT_EQ(vieux.sessions.size(), 1u);
  EXPECT_EQ(vieux.sessions[0].endReason, "midnight");
  EXPECT_EQ(vieux.sessions[0].end, int64_t(utc(2026, 3, 11, 0, 0, 5)));
  EXPECT_EQ(vieux.seconds, 40);
  ASSERT_EQ(c.jours_a_envoyer.size(), 1u);
  EXPECT_EQ(c.jours_a_envoyer[0].date, "2026-03-10");

  EXPECT_EQ(c.jour.date, "2026-03-11");
  EXPECT_TRUE(c.en_session);
  EXPECT_EQ(c.debut, utc(2026, 3, 11, 0, 0, 5));
  EXPECT_EQ(c.secondes, 0);
  EXPECT_TRUE(c.intervalles.empty());
  EXPECT_TRUE(c.attente.empty());
  EXPECT_TRUE(c.apps_ailleurs.empty());
  EXPECT_EQ(c.secondes_ailleurs, 0);
  // The same day again does nothing.
  c.changer_de_jour();
  EXPECT_EQ(jours.sauvegardes.size(), avant + 1);
}

// A new date does not imply a blank day: a record already stored for it is loaded, with its 77 s.
TEST_F(Compteur_, MinuitChargeLeJourDejaEnregistre) {
  Journee stocke = journee_vide("2026-03-11");
  stocke.seconds = 77;
  jours.jours["2026-03-11"] = stocke;
  auto& c = compteur(utc(2026, 3, 10, 23, 59, 59));
  horloge.avancer(2);
  c.changer_de_jour();
  EXPECT_EQ(c.jour.seconds, 77);
}

TEST_F(Compteur_, AppelSansSecondeNeLaissePasDePlage) {
  auto& c = compteur();
  ASSERT_TRUE(c.ouvrir_appel());
  c.clore_appel();
  EXPECT_FALSE(c.jour.calls.has_value());
  EXPECT_FALSE(c.en_appel);
}

// The block runs on the clock from its first call, gaps included. It began at t0 - 5000 and so
// ends at t0 + 400: the 100 s between the two calls are spent too, and of the 1010 s that pass
// only 400 are credited.
TEST_F(Compteur_, AppelCompteSousCallSansTamponEtSArreteAuBudget) {
  const double t0 = utc(2026, 3, 10, 10);
  auto& c = compteur(t0);
  c.jour.calls = std::vector<Intervalle>{{int64_t(t0) - 5000, int64_t(t0) - 100}};  // 4900 s of the block used
  ASSERT_TRUE(c.ouvrir_appel());
  EXPECT_EQ(c.etat, EtatActivite::reunion);
  horloge.avancer(10);
  c.compter_appel();
  EXPECT_EQ(c.jour.apps["Call"], 10);
  EXPECT_EQ(c.secondes, 10);
  EXPECT_TRUE(c.tampon.empty());
  // The block allows 5400 s from its start: 500 s after t0 - 5000 - ... the call stops.
  horloge.avancer(1000);
  c.compter_appel();
  EXPECT_FALSE(c.en_appel);
  EXPECT_EQ(c.etat, EtatActivite::actif);
  EXPECT_EQ(c.jour.apps["Call"], 5400 - 4900 - 100);
  ASSERT_TRUE(c.jour.calls);
  EXPECT_EQ(c.jour.calls->back(), (Intervalle{int64_t(t0), int64_t(t0) + 400}));
}

// The lock mark waits until the call ends and takes the closing time, t0 + 10, while the call's
// range stops at its last counted second, t0 + 5.
TEST_F(Compteur_, AppelFiniPendantLeVerrouPoseLaMarque) {
  const double t0 = utc(2026, 3, 10, 10);
  auto& c = compteur(t0);
  ASSERT_TRUE(c.ouvrir_appel());
  horloge.avancer(5);
  c.compter_appel();
  c.noter_verrouillage(0);
  EXPECT_FALSE(c.verrouilleA.has_value());  // a running call sets no lock mark
  horloge.avancer(5);
  c.clore_appel();
  EXPECT_EQ(c.verrouilleA, t0 + 10);
  EXPECT_EQ(c.derniereActiviteVerrouillee, t0 + 10);
  EXPECT_EQ(c.jour.calls, (std::vector<Intervalle>{{int64_t(t0), int64_t(t0) + 5}}));
}

// Counting a second also drops buffered credits older than the red delay. The delay is longer once
// releve is set, so the credit aged 181 s survives only in the second case.
TEST_F(Compteur_, LeTamponGardeLaFenetreDuDelai) {
  struct Cas {
    bool releve;
    std::vector<int> ages_gardes;
  };
  for (const Cas& k : std::vector<Cas>{{false, {179}}, {true, {181, 179}}}) {
    auto& c = compteur();
    c.ouvrir_session(false);
    c.releve = k.releve;
    const double t = c.maintenant();
    c.tampon = {Credit{"a", {}, "", c.jour.date, t - 181}, Credit{"a", {}, "", c.jour.date, t - 179}};
    c.compter_activite("Code");
    std::vector<int> ages;
    for (const auto& e : c.tampon)
      if (e.date < t) ages.push_back(int(t - e.date));
    EXPECT_EQ(ages, k.ages_gardes) << k.releve;
    EXPECT_EQ(c.tampon.back().date, t);
  }
}

TEST(Lieux, EntreesDistrayantes) {
  EXPECT_EQ(entrees_distrayantes(" Youtube.com,,reddit.com\n\tX.com "),
            (std::vector<std::string>{"youtube.com", "reddit.com", "x.com"}));
  EXPECT_TRUE(entrees_distrayantes(" ,\n").empty());
}

// A site wins over the application name, and a sample that is not unread gives no place. An empty
// name still yields the suffix with its leading space.
TEST(Lieux, LieuDEchantillon) {
  struct Cas {
    bool non_lu;
    std::optional<std::string> site;
    std::string app;
    std::optional<std::string> attendu;
  };
  const std::vector<Cas> cas = {
      {false, std::nullopt, "Firefox", std::nullopt},
      {true, std::nullopt, "", " \xC2\xB7 unread"},
      {true, std::nullopt, "Chrome", "Chrome \xC2\xB7 unread"},
      {true, "github.com", "Chrome", "github.com"},
  };
  for (const auto& k : cas) EXPECT_EQ(lieu_d_echantillon(k.non_lu, k.site, k.app), k.attendu) << k.app;
}

// Fractions are cut toward zero, so -12.9 gives -12 and not -13. A plain cast of NaN or 1e300 to
// an integer is undefined in C++, hence the fixed results.
TEST(Conversions, EnSeconde) {
  EXPECT_EQ(en_seconde(12.9), 12);
  EXPECT_EQ(en_seconde(-12.9), -12);
  EXPECT_EQ(en_seconde(std::nan("")), 0);
  EXPECT_EQ(en_seconde(1e300), INT64_MAX);
}

}  // namespace
}  // namespace kavro::test
