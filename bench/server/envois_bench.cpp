// Send figures: a full send pass of 28 stored days to the fake server, and what
// the send task costs while the server cannot be reached (wake-ups, requests and
// CPU time over one simulated hour).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

#include <filesystem>

#include "platform/fake/coffre_factice.h"
#include "platform/fake/executeur_factice.h"
#include "platform/fake/horloge_factice.h"
#include "server/adresse_serveur.h"
#include "server/commandes_serveur.h"
#include "server/envois.h"
#include "server/renvoi.h"
#include "server/serveur_factice.h"  // the tests' fake server
#include "state/coeur.h"
#include "state/jours.h"

namespace kavro {
namespace {

using namespace std::chrono_literals;

constexpr double instant = 1741338000.0;  // 2025-03-07 09:00 UTC

struct Poste {
  explicit Poste(std::string adresse_serveur) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    std::string modele = (std::filesystem::temp_directory_path() / "kavro-bench-XXXXXX").string();
    dossier = ::mkdtemp(modele.data());
    hotes_serveur() = HotesServeur{web.base(), web.base() + "/direct"};
    Reglages r;
    r.serverUrl = std::move(adresse_serveur);
    r.deviceId = "appareil";
    r.code = "A1";
    horloge = std::make_shared<HorlogeFactice>(instant);
    coeur = std::make_unique<Coeur>(dossier, r, "jeton-a", horloge);
    serveur = std::make_unique<Serveur>(*coeur, executeur, &coffre);
    web.ajouter_compte("a@x.org", "mdp", "A1", "jeton-a");
  }
  ~Poste() {
    std::error_code e;
    std::filesystem::remove_all(dossier, e);
  }

  test::ServeurFactice web;
  std::filesystem::path dossier;
  std::shared_ptr<HorlogeFactice> horloge;
  ExecuteurFactice executeur;
  CoffreFactice coffre;
  std::unique_ptr<Coeur> coeur;
  std::unique_ptr<Serveur> serveur;
};

Journee jour_charge(const std::string& cle, int64_t debut) {
  Journee j = journee_vide(cle);
  for (int s = 0; s < 12; ++s) {
    Session session{debut + s * 2400, debut + s * 2400 + 1800, 1500, "idle", std::vector<Intervalle>{}};
    for (int i = 0; i < 10; ++i) session.intervals->push_back({session.start + i * 180, session.start + i * 180 + 150});
    j.sessions.push_back(session);
    j.seconds += 1500;
  }
  for (int a = 0; a < 40; ++a) j.apps["Application " + std::to_string(a)] = 300 + a;
  for (int s = 0; s < 60; ++s) j.sites["site" + std::to_string(s) + ".org"] = 100 + s;
  j.front = std::vector<Devant>{};
  for (int f = 0; f < 200; ++f) j.front->push_back({debut + f * 100, debut + f * 100 + 90, "Application", std::nullopt});
  return j;
}

// Today and the 27 days before it are stored; the pass sends today, the 21
// changed days of its window, and today once more.
void BM_PasseDe28Jours(benchmark::State& state) {
  Poste poste("");
  (void)modifier_reglages(*poste.coeur, [&](Reglages& r) { r.serverUrl = poste.web.base(); });
  auto jours = jours_precedents("2025-03-07", 27);
  jours.push_back("2025-03-07");
  int64_t debut = static_cast<int64_t>(instant) - 27 * 86400;
  for (auto& cle : jours) {
    (void)enregistrer_journee(*poste.coeur, jour_charge(cle, debut));
    debut += 86400;
  }
  size_t syncs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(chemin_envoyes(*poste.serveur));
    poste.coeur->compte_change.store(true);
    poste.web.oublier();
    state.ResumeTiming();
    renvoyer_journees(*poste.serveur);
    state.PauseTiming();
    syncs = poste.web.recues("sync").size();
    state.ResumeTiming();
  }
  state.counters["syncs_par_passe"] = static_cast<double>(syncs);
}
BENCHMARK(BM_PasseDe28Jours)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

double cpu_secondes() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// One simulated hour of the send task and the per-second send step while every
// connection is refused: how often the program wakes and asks, and its CPU time.
void BM_HeureInjoignable(benchmark::State& state) {
  size_t taches = 0, essais = 0;
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Poste poste(test::adresse_fermee());
    (void)enregistrer_journee(*poste.coeur, jour_charge("2025-03-07", static_cast<int64_t>(instant) - 30000));
    preparer_serveur(*poste.serveur);
    state.ResumeTiming();
    const double cpu_avant = cpu_secondes();
    taches = 0;
    for (int tic = 1; tic <= 3600; ++tic) {
      poste.horloge->avancer(1);
      taches += poste.executeur.avancer(1000ms);
      pas_envoi(*poste.serveur, tic % 60 == 0, {});
      taches += poste.executeur.executer_prets();
    }
    cpu = cpu_secondes() - cpu_avant;
    essais = avec_suivi(*poste.serveur, [](SuiviEnvois& s) { return s.echecs_envoi; });
  }
  state.counters["taches_par_heure"] = static_cast<double>(taches);
  state.counters["essais_sync_par_heure"] = static_cast<double>(essais);
  state.counters["cpu_ms_par_heure"] = cpu * 1000;
}
BENCHMARK(BM_HeureInjoignable)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The per-second send step when nothing is due (the common tick).
void BM_PasDEnvoiAuRepos(benchmark::State& state) {
  Poste poste(test::adresse_fermee());
  for (auto _ : state) pas_envoi(*poste.serveur, false, {});
}
BENCHMARK(BM_PasDEnvoiAuRepos);

}  // namespace
}  // namespace kavro

BENCHMARK_MAIN();
