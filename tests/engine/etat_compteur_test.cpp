/*
 * Checks the snapshot taken from the counter and the red-screen delay that adapts to how fast the
 * user comes back. etat_du_compteur copies the counter into plain fields, which etat_en_json turns
 * into JSON. The delay rests on the streak, the soft period and the raised flag: changer_etat
 * updates them, restaurer_delai reads them from stored settings, and delai_rouge and ligne_delai
 * report the outcome.
 */
#include <gtest/gtest.h>

#include "engine/etat_compteur.h"
#include "outils_compteur.h"
#include "state/outils.h"

namespace kavro::test {
namespace {

using Instantane = FixtureCompteur;

// The key order is part of the output, so Json has to keep insertion order; the default
// nlohmann::json would sort the keys.
TEST_F(Instantane, ClesDansLeurOrdre) {
  auto& c = compteur();
  EtatCompteur e = etat_du_compteur(c);
  e.noteClan = NoteClanVue{"a", "b", "c", true, false, true, std::nullopt};
  const Json j = etat_en_json(e);
  std::vector<std::string> cles;
  for (const auto& [cle, v] : j.items()) cles.push_back(cle);
  const std::vector<std::string> attendu = {
      "statut",       "sessionEnCours", "secondesSession", "secondesJour",    "app",
      "site",         "graceRestante",  "progressionDemarrage", "enPause",   "pauseDepuis",
      "enAppel",      "appelRestant",   "appelPossible",   "rougePourSouris", "secondesInactif",
      "raisonDeFin",  "enReunion",      "distrait",        "lieuPerdu",       "tache",
      "ecransRouges", "suspendu",       "etat",            "offDepuis",       "offJusqua",
      "offJusquaDemain", "note",        "noteClan",        "delaiRouge",      "delaiLigne",
      "sauvegarde"};
  EXPECT_EQ(cles, attendu);
  // An absent button drops its key, while an absent site or pause is written as null.
  EXPECT_FALSE(j["noteClan"].contains("bouton"));
  EXPECT_TRUE(j["site"].is_null());
  EXPECT_TRUE(j["pauseDepuis"].is_null());
  EXPECT_EQ(j["statut"], "NO SESSION");
  EXPECT_EQ(j["delaiRouge"], 180);
  EXPECT_EQ(ecrire_etat(e).find("\": "), std::string::npos);  // compact
}

TEST_F(Instantane, PauseEtAppel) {
  auto& c = compteur();
  c.ouvrir_session(false);
  c.mettre_en_pause(true);
  horloge.avancer(90);
  auto e = etat_du_compteur(c);
  EXPECT_EQ(e.pauseDepuis, 90);
  EXPECT_EQ(e.etat, "pause");
  // A user call while the lock holds the session PAUSED reads "meeting".
  c.mettre_en_pause(false);
  ASSERT_TRUE(c.ouvrir_appel());
  c.changer_etat(EtatActivite::en_pause);
  e = etat_du_compteur(c);
  EXPECT_EQ(e.etat, "meeting");
  EXPECT_EQ(e.appelRestant, 5400);
  EXPECT_FALSE(e.appelPossible);
}

// 15000 s of the day plus 5000 s from elsewhere make 20000. On the second date the messaging app's
// 5000 s count for one hour only, which takes off 5000 - 3600 = 1400.
TEST_F(Instantane, SecondesDuJourSansLExcesDeMessagerie) {
  struct Cas {
    std::string jour;
    int64_t attendu;
  };
  for (const auto& k : std::vector<Cas>{{"2026-10-25", 20000}, {"2026-10-26", 20000 - 1400}}) {
    auto& c = compteur();
    c.jour.date = k.jour;
    c.jour.seconds = 15000;
    c.jour.apps = {{"WhatsApp", 5000}, {"Code", 10000}};
    c.secondes_ailleurs = 5000;
    EXPECT_EQ(etat_du_compteur(c).secondesJour, k.attendu) << k.jour;
  }
}

// A return after 5 s lengthens the streak, and the third in a row raises the delay for good. After
// 30 s the streak is lost but a soft period still starts; after 60 s the streak, the soft period
// and the raised flag are all gone. Going to pause resets the streak but keeps the flag, so the
// delay stays at 300 s.
TEST_F(Instantane, AdaptationDuDelaiAuRetour) {
  struct Cas {
    int serie, doux_dans;  // before: streak, soft period seconds from now (0 = none)
    bool releve;
    double absence;        // seconds since the red screen began
    bool verrou_pendant;
    EtatActivite vers;
    std::string raison;    // closing reason, for NO SESSION
    int serie_apres;
    bool doux_apres;       // a soft period runs 1800 s from now
    bool releve_apres;
    int64_t delai;
  };
  using E = EtatActivite;
  const std::vector<Cas> cas = {
      {0, 0, false, 5, false, E::actif, "", 1, true, false, 300},
      {2, 100, false, 5, false, E::actif, "", 3, true, true, 300},
      {1, 0, false, 30, false, E::defilement, "", 0, true, false, 300},
      {2, 100, true, 60, false, E::actif, "", 0, false, false, 180},
      {2, 0, false, 5, true, E::actif, "", 0, false, false, 180},
      {3, 100, true, 5, false, E::aucune_session, "idle", 0, false, false, 180},
      {3, 100, true, 5, false, E::aucune_session, "locked", 0, false, false, 180},
      {2, 0, true, 5, false, E::en_pause, "", 0, false, true, 300},
  };
  for (const auto& k : cas) {
    auto& c = compteur();
    const double t = c.maintenant();
    c.serie_rapide = uint8_t(k.serie);
    c.doux_jusqua = k.doux_dans ? int64_t(t) + k.doux_dans : 0;
    c.releve = k.releve;
    c.etat = E::inactif;
    c.marque_inactif = t - k.absence;
    c.verrouille_en_inactif = k.verrou_pendant;
    if (!k.raison.empty()) c.raison_en_cours = k.raison;
    c.changer_etat(k.vers);
    const auto info = ::testing::Message() << "case absence=" << k.absence << " vers=" << int(k.vers) << k.raison;
    EXPECT_EQ(c.serie_rapide, k.serie_apres) << info;
    // A soft period that was running and is not renewed is not compared here. The delai_rouge()
    // check covers it: a period still in force would give 300 instead of 180.
    if (k.doux_apres) {
      EXPECT_EQ(c.doux_jusqua, int64_t(t) + 1800) << info;
    } else if (!k.doux_dans) {
      EXPECT_EQ(c.doux_jusqua, 0) << info;
    }
    EXPECT_EQ(c.releve, k.releve_apres) << info;
    EXPECT_EQ(c.delai_rouge(), k.delai) << info;
    EXPECT_FALSE(c.marque_inactif) << info;
  }
}

TEST_F(Instantane, LigneDuDelai) {
  struct Cas {
    const char* langue;
    const char* apres_rouge;
    const char* retour;
    const char* releve;
  };
  // The first French literal is cut in two because the c after the escape is a hex digit and would
  // be read as part of it.
  const Cas cas[] = {
      {"fr", "Apr\xC3\xA8s un \xC3\xA9""cran rouge, Kavro attend 5 min pendant 30 min.",
       "Tu viens de revenir : Kavro attend 5 min jusqu'\xC3\xA0 9h05, puis revient \xC3\xA0 3 min.",
       "Tu reviens toujours vite, alors Kavro attend 5 min au lieu de 3."},
      {"en", "After a red screen, Kavro waits 5 min for 30 min.",
       "You just came back: Kavro waits 5 min until 9h05, then goes back to 3 min.",
       "You always come back quickly, so Kavro waits 5 min instead of 3."},
  };
  for (const auto& k : cas) {
    essai::LangueChoisie langue(k.langue);
    auto& c = compteur(utc(2026, 3, 10, 9, 0));
    // rfind with position 0 can match only at the start, so this is a prefix test and more text
    // may follow.
    EXPECT_EQ(ligne_delai(c).rfind(k.apres_rouge, 0), 0u) << ligne_delai(c);
    c.doux_jusqua = int64_t(utc(2026, 3, 10, 9, 5));
    EXPECT_EQ(ligne_delai(c), k.retour);
    // The soft period is still set, so the next check also shows that the raised flag wins in the
    // text.
    c.releve = true;
    EXPECT_EQ(ligne_delai(c).rfind(k.releve, 0), 0u) << ligne_delai(c);
  }
}

TEST_F(Instantane, RestaurerLeDelai) {
  struct Cas {
    nlohmann::json ecrans;
    int serie;
    bool releve;
    int64_t doux;  // from now; -1 = 0
  };
  // Numbers are brought into range: a streak of 7 becomes 3, a far soft end becomes now + 1800 s.
  // A wrong type falls back to the default, and 2.0 is one because nlohmann::json holds it as a
  // float, not an integer.
  const std::vector<Cas> cas = {
      {{{"redDelayQuickStreak", 7}, {"redDelayRaised", true}, {"redDelaySoftUntil", 99999999999}}, 3, true, 1800},
      {{{"redDelayQuickStreak", -2}, {"redDelayRaised", "yes"}, {"redDelaySoftUntil", 12.5}}, 0, false, -1},
      {{{"redDelayQuickStreak", 2.0}, {"redDelaySoftUntil", -40}}, 0, false, -1},
      {nlohmann::json::object(), 0, false, -1},
  };
  for (const auto& k : cas) {
    auto& c = compteur();
    restaurer_delai(c, k.ecrans);
    EXPECT_EQ(c.serie_rapide, k.serie) << k.ecrans.dump();
    EXPECT_EQ(c.releve, k.releve) << k.ecrans.dump();
    EXPECT_EQ(c.doux_jusqua, k.doux < 0 ? 0 : int64_t(c.maintenant()) + k.doux) << k.ecrans.dump();
  }
}

}  // namespace
}  // namespace kavro::test
