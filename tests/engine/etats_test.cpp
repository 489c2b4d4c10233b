/*
 * Checks how the counter moves between work, meeting, pause and off, and what each move leaves in
 * the day and in the settings. appliquer_etat carries a user's choice to the counter, the stored
 * settings and the current notice together, while ouvrir_session(true) stands for an automatic
 * start, which has fewer rights. The off period lives both in the counter and under the workOff
 * keys, and restaurer_off brings it back from there. Other tests cover foreground spans, lock and
 * wake, and the expiry of the current task.
 */
#include <gtest/gtest.h>

#include "engine/etats.h"
#include "outils_compteur.h"

namespace kavro::test {
namespace {

using Etats = FixtureCompteur;

// Local wall time of a zone as Unix seconds (the zone is set first).
double local(int annee, int mois, int jour, int h, int m = 0) {
  std::tm t{};
  t.tm_year = annee - 1900;
  t.tm_mon = mois - 1;
  t.tm_mday = jour;
  t.tm_hour = h;
  t.tm_min = m;
  // -1 lets mktime find out whether summer time applies; 0 would put summer dates an hour off.
  t.tm_isdst = -1;
  return double(mktime(&t));
}

// The end is 05:00 on the next calendar date, not the next 05:00: from 00:30 on 10 March it is 11
// March, 28.5 h later. In the synthetic zone the clock jumps from 05:00 to 06:00 on 29 March, so
// that hour is missing and a plain 24 h is used.
TEST_F(Etats, OffJusquADemainCinqHeures) {
  // A zone whose clocks go forward at 05:00 on the last Sunday of March and back at
  // 06:00 (to 05:00) on the last Sunday of October.
  const char* synthetique = "AAA-1BBB,M3.5.0/5,M10.5.0/6";
  struct Cas {
    const char* tz;
    int annee, mois, jour, h, m;
    int annee_fin, mois_fin, jour_fin;  // expected local date at 05:00
    bool inexistant;                    // 05:00 does not exist: x + 24 h
  };
  const std::vector<Cas> cas = {
      {"Europe/Paris", 2026, 3, 10, 23, 30, 2026, 3, 11, false},
      {"Europe/Paris", 2026, 3, 10, 0, 30, 2026, 3, 11, false},
      {"Europe/Paris", 2026, 2, 28, 12, 0, 2026, 3, 1, false},
      {synthetique, 2026, 3, 28, 20, 0, 0, 0, 0, true},
  };
  for (const auto& k : cas) {
    // The zone has to be set before local() runs, since mktime reads it.
    fuseau(k.tz);
    auto& c = compteur(local(k.annee, k.mois, k.jour, k.h, k.m));
    const double x = c.maintenant();
    c.passer_off(true);
    if (k.inexistant) {
      EXPECT_EQ(*c.off_jusqua, x + 86400) << k.tz;
    } else {
      EXPECT_EQ(*c.off_jusqua, local(k.annee_fin, k.mois_fin, k.jour_fin, 5)) << k.tz << " " << k.h;
    }
    EXPECT_TRUE(c.off_demain);
    EXPECT_EQ(c.off_depuis, x);
  }
  // Autumn in the synthetic zone: 05:00 happens twice; the earlier one is kept.
  fuseau(synthetique);
  // On 25 October the clock goes from 06:00 back to 05:00. Taking the second 05:00 would make the
  // off period an hour longer.
  auto& c = compteur(local(2026, 10, 24, 22));
  c.passer_off(true);
  std::tm verif{};
  const std::time_t fin = std::time_t(*c.off_jusqua);
  localtime_r(&fin, &verif);
  EXPECT_EQ(verif.tm_hour, 5);
  EXPECT_EQ(verif.tm_mday, 25);
  const std::time_t une_heure_avant = fin - 3600;
  localtime_r(&une_heure_avant, &verif);
  EXPECT_NE(verif.tm_hour, 5);  // an hour earlier is not 05:00 again: this is the first
  std::tm apres{};
  const std::time_t une_heure_apres = fin + 3600;
  localtime_r(&une_heure_apres, &apres);
  EXPECT_EQ(apres.tm_hour, 5);  // an hour later is 05:00 again
}

TEST_F(Etats, OffUneHeureEcritLesReglages) {
  auto& c = compteur();
  MoteurAvis avis;
  const double x = c.maintenant();
  const auto e = appliquer_etat(c, reglages, avis, GenreEtat::off, false);
  EXPECT_EQ(e.etat, "off");
  EXPECT_EQ(*c.off_jusqua, x + 3600);
  const auto& ecrans = reglages.reglages.ecrans;
  EXPECT_TRUE(ecrans["workOffSince"].is_number());
  EXPECT_EQ(ecrans["workOffUntil"].get<double>(), x + 3600);
  EXPECT_EQ(ecrans["workOffUntilTomorrow"], false);
  // The flag is down because appliquer_etat has already written the keys.
  EXPECT_FALSE(c.off_change);
  // A manual start clears the off period and removes the keys.
  appliquer_etat(c, reglages, avis, GenreEtat::travail, false);
  EXPECT_FALSE(c.off_jusqua);
  EXPECT_FALSE(reglages.reglages.ecrans.contains("workOffUntil"));
  EXPECT_TRUE(c.en_session);
}

enum class Depart { sans_session, session_active, off, budget_epuise };

// A choice replaces the previous one: pause, work or a meeting ends an off period, and off closes
// a running session as "manual". Work and meeting open a session when there is none, whereas pause
// and off do not.
TEST_F(Etats, AppliquerEtatDepuisChaqueDepart) {
  struct Cas {
    Depart depart;
    GenreEtat genre;
    EtatActivite etat;
    bool en_session, pause, off, en_appel;
    std::optional<std::string> raison_fermeture;
  };
  using E = EtatActivite;
  using G = GenreEtat;
  const std::vector<Cas> cas = {
      {Depart::sans_session, G::travail, E::actif, true, false, false, false, {}},
      {Depart::sans_session, G::reunion, E::reunion, true, false, false, true, {}},
      {Depart::sans_session, G::pause, E::aucune_session, false, true, false, false, {}},
      {Depart::sans_session, G::off, E::aucune_session, false, false, true, false, {}},
      {Depart::session_active, G::travail, E::actif, true, false, false, false, {}},
      {Depart::session_active, G::reunion, E::reunion, true, false, false, true, {}},
      {Depart::session_active, G::pause, E::en_pause, true, true, false, false, {}},
      {Depart::session_active, G::off, E::aucune_session, false, false, true, false, "manual"},
      {Depart::off, G::travail, E::actif, true, false, false, false, {}},
      {Depart::off, G::pause, E::aucune_session, false, true, false, false, {}},
      {Depart::off, G::reunion, E::reunion, true, false, false, true, {}},
      {Depart::budget_epuise, G::reunion, E::actif, true, false, false, false, {}},
  };
  for (const auto& k : cas) {
    jours = {};
    auto& c = compteur();
    MoteurAvis avis;
    // A notice is set beforehand so that the test can see it vanish, from the notice engine and
    // from the returned snapshot alike, whatever the choice.
    avis.note = Note{GenreNote::working, 5};
    switch (k.depart) {
      case Depart::sans_session: break;
      case Depart::session_active:
        c.ouvrir_session(false);
        travailler(3);
        break;
      case Depart::off: c.passer_off(false); break;
      case Depart::budget_epuise: {
        // The two earlier calls last 5400 s and 1800 s, 7200 s in all. With these the call is
        // refused, but the session still opens and reads as active.
        const int64_t t = en_seconde(c.maintenant());
        c.jour.calls = std::vector<Intervalle>{{t - 20000, t - 14600}, {t - 8000, t - 6200}};
        break;
      }
    }
    const auto e = appliquer_etat(c, reglages, avis, k.genre, false);
    const auto info = ::testing::Message() << int(k.depart) << "/" << int(k.genre);
    EXPECT_EQ(c.etat, k.etat) << info;
    EXPECT_EQ(e.statut, nom_etat(k.etat)) << info;
    EXPECT_EQ(c.en_session, k.en_session) << info;
    EXPECT_EQ(c.pause, k.pause) << info;
    EXPECT_EQ(c.off_jusqua.has_value(), k.off) << info;
    EXPECT_EQ(c.en_appel, k.en_appel) << info;
    EXPECT_FALSE(e.note) << info;
    EXPECT_FALSE(avis.note) << info;
    if (k.raison_fermeture) {
      ASSERT_EQ(c.jour.sessions.size(), 1u) << info;
      EXPECT_EQ(c.jour.sessions[0].endReason, *k.raison_fermeture) << info;
    } else {
      EXPECT_TRUE(c.jour.sessions.empty()) << info;
    }
  }
}

// The pending seconds that led to the start are credited after the fact. The session begins at the
// oldest one, t - 19, and the span ends at t + 1 because the end is exclusive: 20 seconds from 20
// credits.
TEST_F(Etats, DemarrageAutomatiqueAvecVingtCredits) {
  auto& c = compteur();
  const double t = c.maintenant();
  // Counting i down puts the oldest credit first, in the order of real time.
  for (int i = 19; i >= 0; --i) c.attente.push_back(Credit{"Code", {}, "", c.jour.date, t - i});
  c.progression_demarrage = 20;
  c.ouvrir_session(true);
  EXPECT_EQ(c.secondes, 20);
  EXPECT_EQ(c.debut, t - 19);
  EXPECT_EQ(c.intervalles, (std::vector<Intervalle>{{int64_t(t) - 19, int64_t(t) + 1}}));
  EXPECT_EQ(c.jour.seconds, 20);
  EXPECT_EQ(c.jour.apps["Code"], 20);
  EXPECT_EQ(c.tampon.size(), 20u);
  EXPECT_TRUE(c.attente.empty());
  EXPECT_EQ(c.progression_demarrage, 0);
}

// Unlike a manual start, an automatic one leaves the off period in place, opens nothing and adds
// nothing to the day.
TEST_F(Etats, DemarrageAutomatiqueNeFinitPasLOff) {
  auto& c = compteur();
  c.passer_off(false);
  c.attente.push_back(Credit{"Code", {}, "", c.jour.date, c.maintenant()});
  c.ouvrir_session(true);
  EXPECT_FALSE(c.en_session);
  EXPECT_TRUE(c.off_jusqua);
  EXPECT_EQ(c.jour.seconds, 0);
}

// A second joins the previous span only if the name and the lost flag both match. A normal span
// accepts no gap, a lost one up to 2 s: the second at 103 then stretches [100, 101) to [100, 104),
// gap included.
TEST_F(Etats, NoterDevantJointLesSecondesVoisines) {
  struct Cas {
    bool precedent_perdu;
    std::string nom;
    bool perdu;
    int64_t ecart;  // from the end of the previous span [100, 101)
    bool joint;
  };
  const std::vector<Cas> cas = {
      {false, "a", false, 0, true}, {false, "a", false, 1, false}, {true, "a", true, 2, true},
      {true, "a", true, 3, false},  {false, "b", false, 0, false}, {false, "a", true, 0, false},
  };
  for (const auto& k : cas) {
    auto& c = compteur();
    c.jour.front = std::vector<Devant>{
        Devant{100, 101, "a", k.precedent_perdu ? std::optional<bool>(true) : std::nullopt}};
    c.noter_devant(k.nom, k.perdu, 101 + k.ecart);
    const auto& f = *c.jour.front;
    const auto info = ::testing::Message() << k.nom << " perdu=" << k.perdu << " ecart=" << k.ecart;
    ASSERT_EQ(f.size(), k.joint ? 1u : 2u) << info;
    if (k.joint)
      EXPECT_EQ(f[0].end, 102 + k.ecart) << info;
    else
      EXPECT_EQ(f[1], (Devant{101 + k.ecart, 102 + k.ecart, k.nom,
                              k.perdu ? std::optional<bool>(true) : std::nullopt}))
          << info;
  }
}

// The lock notes the last input and leaves the session to be closed on wake, as "locked". Waking
// also raises the update flag and asks for the pending send at the current time, so it need not
// sit out its retry delay.
TEST_F(Etats, ReveilApresTroisEchecsRelanceLEnvoi) {
  std::atomic<bool> maj{false};
  double relance = -1;
  ReveilExterne reveil{[&](double t) { relance = t; }, &maj};
  auto& c = compteur();
  c.ouvrir_session(false);
  travailler(30);
  horloge.avancer(5);
  reagir_veille(c, false, 5, 2, reveil);  // countKeyboard: the smaller idle time counts
  EXPECT_TRUE(c.verrouille);
  EXPECT_EQ(c.derniereActiviteVerrouillee, c.maintenant() - 2);
  horloge.avancer(200);
  reagir_veille(c, true, 0, 0, reveil);
  EXPECT_FALSE(c.verrouille);
  EXPECT_FALSE(c.en_session);
  ASSERT_EQ(c.jour.sessions.size(), 1u);
  EXPECT_EQ(c.jour.sessions[0].endReason, "locked");
  EXPECT_TRUE(maj.load());
  EXPECT_EQ(relance, c.maintenant());
  // The wait grows with the number of failures: 30 s after one, 120 s after three, 600 s after
  // nine.
  EXPECT_EQ(attente_de_renvoi(3), 120);
  EXPECT_EQ(attente_de_renvoi(1), 30);
  EXPECT_EQ(attente_de_renvoi(9), 600);
}

TEST_F(Etats, ExpirerLaTacheDHier) {
  struct Cas {
    std::string jour_tache;
    bool videe;
  };
  // An empty day means the task has no date: it is kept and stamped with today, so it can expire
  // later.
  for (const auto& k : std::vector<Cas>{{"2026-03-09", true}, {"2026-03-10", false}, {"", false}}) {
    reglages.reglages.currentTask = "Rapport";
    reglages.reglages.currentTaskDay = k.jour_tache;
    reglages.ecritures = 0;
    auto& c = compteur();
    expirer_tache(reglages, c);
    EXPECT_EQ(reglages.reglages.currentTask.empty(), k.videe) << k.jour_tache;
    // The task is held in the stored settings and in the counter's own copy, and both must be
    // cleared together.
    EXPECT_EQ(c.reglages.tache.empty(), k.videe) << k.jour_tache;
    EXPECT_EQ(reglages.reglages.currentTaskDay, "2026-03-10");
    EXPECT_EQ(reglages.ecritures, 1);
  }
}

// An end still ahead is restored with its flag. One that passed even a second ago is not, and its
// keys are removed from the settings.
TEST_F(Etats, RestaurerLOff) {
  auto& c = compteur();
  const double t = c.maintenant();
  reglages.reglages.ecrans = {{"workOffSince", t - 100}, {"workOffUntil", t + 100}, {"workOffUntilTomorrow", true}};
  restaurer_off(c, reglages);
  EXPECT_EQ(c.off_jusqua, t + 100);
  EXPECT_TRUE(c.off_demain);
  // An expired one is removed.
  auto& d = compteur();
  reglages.reglages.ecrans = {{"workOffSince", t - 100}, {"workOffUntil", t - 1}};
  restaurer_off(d, reglages);
  EXPECT_FALSE(d.off_jusqua);
  EXPECT_FALSE(reglages.reglages.ecrans.contains("workOffSince"));
}

}  // namespace
}  // namespace kavro::test
