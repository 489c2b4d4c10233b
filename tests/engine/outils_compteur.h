#pragma once
// Fakes and a fixture for the counter: a settable clock, days kept in memory with a
// log of saves, an alarm spy and settings kept in memory that count their writes.
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/acces_reglages.h"
#include "engine/alarme.h"
#include "engine/compteur.h"
#include "platform/fake/horloge_factice.h"
#include "state/temps.h"

namespace kavro::test {

// Sets the process time zone (tests of one binary run one at a time).
inline void fuseau(const char* tz) {
  setenv("TZ", tz, 1);
  tzset();
}

// Unix seconds of a UTC date-time.
inline double utc(int annee, int mois, int jour, int h = 0, int m = 0, int s = 0) {
  std::tm t{};
  t.tm_year = annee - 1900;
  t.tm_mon = mois - 1;
  t.tm_mday = jour;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  return double(timegm(&t));
}

struct MemoireJours {
  std::map<std::string, Journee> jours;
  std::vector<Journee> sauvegardes;

  Journee lire(const std::string& cle) {
    auto it = jours.find(cle);
    return it == jours.end() ? journee_vide(cle) : it->second;
  }
  // Set: every save fails with it (a full disk) and nothing is stored.
  std::error_code panne;

  std::error_code enregistrer(const Journee& j) {
    if (panne) return panne;
    jours[j.date] = j;
    sauvegardes.push_back(j);
    return {};
  }
};

struct AlarmeEspion : Alarme {
  std::vector<std::string> appels;
  std::optional<int64_t> dernier_retire;
  int64_t derniere_garde = -1;
  bool dernier_son = false;
  int64_t dernier_rang = 0;

  void montrer_ecran_rouge(bool son, int64_t rang) override {
    appels.push_back("montrer");
    dernier_son = son;
    dernier_rang = rang;
  }
  void ecran_rouge_fini(std::optional<int64_t> retire, int64_t garde) override {
    appels.push_back("fini");
    dernier_retire = retire;
    derniere_garde = garde;
  }
  void eteindre_ecran_rouge() override { appels.push_back("eteindre"); }
  int combien(const std::string& nom) const { return int(std::count(appels.begin(), appels.end(), nom)); }
};

struct ReglagesMemoire : AccesReglages {
  Reglages reglages;
  int ecritures = 0;
  Reglages lire() const override { return reglages; }
  void modifier(const std::function<void(Reglages&)>& changement) override {
    changement(reglages);
    ++ecritures;
  }
};

// A counter over the fakes, in UTC unless a test sets another zone.
class FixtureCompteur : public ::testing::Test {
 protected:
  void SetUp() override { fuseau("UTC0"); }

  Compteur& compteur(double debut = utc(2026, 3, 10, 10)) {
    horloge.regler(debut);
    PortsCompteur ports;
    ports.horloge = &horloge;
    ports.lire_journee = [this](const std::string& cle) { return jours.lire(cle); };
    ports.enregistrer_journee = [this](const Journee& j) { return jours.enregistrer(j); };
    ports.alarme = alarme;
    ports.ecrire_erreur = [this](const std::string& ligne) { erreurs.push_back(ligne); };
    c = std::make_unique<Compteur>(std::move(ports), preparer_reglages_compteur(reglages.reglages));
    return *c;
  }
  // Runs a session of n counted seconds of `app`, one per clock second.
  void travailler(int n, const std::string& app = "Code") {
    for (int i = 0; i < n; ++i) {
      c->compter_activite(app);
      horloge.avancer(1);
    }
  }

  HorlogeFactice horloge;
  MemoireJours jours;
  std::vector<std::string> erreurs;  // the counter's standard-error lines
  std::shared_ptr<AlarmeEspion> alarme = std::make_shared<AlarmeEspion>();
  ReglagesMemoire reglages;
  std::unique_ptr<Compteur> c;
};

}  // namespace kavro::test
