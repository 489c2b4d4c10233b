// One round of the clan watcher with 15 heavy stored days (what every round
// reads), signed in, against the fake server on loopback: alone (no clan, so no
// request), and in the mix of a clan's polls (lock-in every 4th round, board
// every 12th, chat every 24th), one round per iteration.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <filesystem>

#include "engine/coeur_compteur.h"
#include "platform/fake/executeur_factice.h"
#include "platform/fake/horloge_factice.h"
#include "server/adresse_serveur.h"
#include "server/serveur.h"
#include "server/serveur_factice.h"  // the tests' fake server
#include "server/veille_clan.h"
#include "state/coeur.h"
#include "state/journee_lourde.h"  // bench/state
#include "state/temps.h"

namespace kavro {
namespace {

constexpr double instant = 1741338000.0;  // 2025-03-07 09:00 UTC

class AlarmeMuette : public Alarme {
 public:
  void montrer_ecran_rouge(bool, int64_t) override {}
  void ecran_rouge_fini(std::optional<int64_t>, int64_t) override {}
  void eteindre_ecran_rouge() override {}
};

struct Poste {
  Poste() {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    std::string modele = (std::filesystem::temp_directory_path() / "kavro-bench-XXXXXX").string();
    dossier = ::mkdtemp(modele.data());
    hotes_serveur() = HotesServeur{web.base(), web.base() + "/direct"};
    Reglages r;
    r.serverUrl = web.base();
    r.deviceId = "appareil";
    r.code = "A1";
    r.name = "Ada Lovelace";
    horloge = std::make_shared<HorlogeFactice>(instant);
    coeur = std::make_unique<Coeur>(dossier, r, "jeton-a", horloge);
    serveur = std::make_unique<Serveur>(*coeur, executeur, nullptr);
    web.ajouter_compte("a@x.org", "mdp", "A1", "jeton-a");
    for (int k = 14; k >= 0; --k) {
      const int64_t t = int64_t(instant) - k * 86400;
      (void)enregistrer_journee(*coeur, journee_lourde({}, cle_jour_de(t, *horloge), t - 30000));
    }
    PortsCompteur ports;
    ports.horloge = horloge.get();
    ports.lire_journee = [this](const std::string& cle) { return lire_journee(*coeur, cle); };
    ports.enregistrer_journee = [this](const Journee& j) { return enregistrer_journee(*coeur, j); };
    ports.alarme = std::make_shared<AlarmeMuette>();
    compteur = std::make_shared<Compteur>(std::move(ports), preparer_reglages_compteur(r));
    reglages = std::make_unique<ReglagesCoeur>(std::shared_ptr<const Coeur>(std::shared_ptr<void>(), coeur.get()));
    clan::DependancesVeille d;
    d.serveur = serveur.get();
    d.compteur = compteur;
    d.avis = std::make_shared<MoteurAvis>();
    d.reglages = reglages.get();
    veille = std::make_shared<clan::VeilleClan>(std::move(d), clan::EtatVeilleClan{});
  }
  ~Poste() {
    std::error_code e;
    std::filesystem::remove_all(dossier, e);
    hotes_serveur() = HotesServeur{};
  }
  // A clan of 12 members with a board, 60 chat messages and a lock-in.
  void un_clan() {
    const Json clan = {{"id", "k1"}, {"name", "Loups"}, {"code", "LOUP"}};
    coeur->clans.remplacer({clan});
    Json tableau = Json::array(), chat = Json::array();
    for (int i = 0; i < 12; ++i)
      tableau.push_back({{"code", "m" + std::to_string(i)}, {"name", "Membre " + std::to_string(i)},
                         {"seconds", 1000 * i}, {"isMe", i == 3}, {"liveState", i % 2 ? "working" : "pause"},
                         {"liveSince", int64_t(instant) - 600 * i}});
    for (int i = 0; i < 60; ++i)
      chat.push_back({{"id", i + 1}, {"createdAt", int64_t(instant) - 60 * (60 - i)}, {"name", "Membre"},
                      {"text", "Un message du clan numéro " + std::to_string(i) + " avec @quelqu'un dedans"}});
    web.classement_du_clan("k1", tableau);
    web.chat_du_clan("k1", chat);
    web.lockin_du_clan("k1", {{"id", 42}, {"startsAt", int64_t(instant)}, {"canJoin", true}, {"byName", "Bob"}});
  }

  test::ServeurFactice web;
  std::filesystem::path dossier;
  std::shared_ptr<HorlogeFactice> horloge;
  ExecuteurFactice executeur;
  std::unique_ptr<Coeur> coeur;
  std::unique_ptr<Serveur> serveur;
  std::shared_ptr<Compteur> compteur;
  std::unique_ptr<ReglagesCoeur> reglages;
  std::shared_ptr<clan::VeilleClan> veille;
};

void BM_TourDeVeilleSansClan(benchmark::State& state) {
  Poste poste;
  for (auto _ : state) poste.veille->tour();
  state.counters["requetes"] = static_cast<double>(poste.web.recues().size());
}
BENCHMARK(BM_TourDeVeilleSansClan)->Unit(benchmark::kMillisecond);

void BM_TourDeVeilleAvecClan(benchmark::State& state) {
  Poste poste;
  poste.un_clan();
  for (auto _ : state) poste.veille->tour();
  state.counters["requetes_par_tour"] =
      benchmark::Counter(static_cast<double>(poste.web.recues().size()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TourDeVeilleAvecClan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(240);

}  // namespace
}  // namespace kavro

BENCHMARK_MAIN();
