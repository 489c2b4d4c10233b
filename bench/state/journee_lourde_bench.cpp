// A heavy day (200 sessions, 300 apps, 500 sites, 2,000 front spans): read from its
// file text, written as canonical text with its fingerprint, and saved atomically.
// The save writes into KAVRO_BENCH_DOSSIER (default: a folder under the working
// folder), so that the flush reaches a real disk rather than a memory file system.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "platform/horloge.h"
#include "state/empreinte.h"
#include "state/jours.h"
#include "state/journee_lourde.h"  // bench/state

namespace kavro {
namespace {

class HorlogeFixe : public Horloge {
 public:
  double maintenant() const override { return 1741338000.0; }
};

void BM_LireJournee(benchmark::State& etat) {
  const std::string texte = texte_canonique(journee_lourde());
  for (auto _ : etat) benchmark::DoNotOptimize(journee_depuis_texte(texte, "2025-03-07"));
  etat.SetBytesProcessed(static_cast<int64_t>(etat.iterations() * texte.size()));
  etat.counters["octets"] = static_cast<double>(texte.size());
}
BENCHMARK(BM_LireJournee)->Unit(benchmark::kMicrosecond);

void BM_TexteCanonique(benchmark::State& etat) {
  const Journee j = journee_lourde();
  for (auto _ : etat) benchmark::DoNotOptimize(texte_canonique(j));
}
BENCHMARK(BM_TexteCanonique)->Unit(benchmark::kMicrosecond);

void BM_TexteCanoniqueEtEmpreinte(benchmark::State& etat) {
  const Journee j = journee_lourde();
  for (auto _ : etat) {
    benchmark::DoNotOptimize(texte_canonique(j));
    benchmark::DoNotOptimize(empreinte_journee(j));
  }
}
BENCHMARK(BM_TexteCanoniqueEtEmpreinte)->Unit(benchmark::kMicrosecond);

void BM_EnregistrerJournee(benchmark::State& etat) {
  const char* choisi = std::getenv("KAVRO_BENCH_DOSSIER");
  std::filesystem::path dossier =
      choisi ? std::filesystem::path(choisi) : std::filesystem::current_path() / fmt::format("bench-state-{}", ::getpid());
  RangementJours rangement = rangement_jours(dossier, "guest");
  HorlogeFixe horloge;
  const Journee j = journee_lourde();
  for (auto _ : etat) {
    if (enregistrer_journee(rangement, j, horloge)) etat.SkipWithError("the save failed");
  }
  std::error_code ignore;
  if (!choisi) std::filesystem::remove_all(dossier, ignore);
}
BENCHMARK(BM_EnregistrerJournee)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_EnregistrerJourneeUsuelle(benchmark::State& etat) {
  std::filesystem::path dossier = std::filesystem::current_path() / fmt::format("bench-state-usuel-{}", ::getpid());
  RangementJours rangement = rangement_jours(dossier, "guest");
  HorlogeFixe horloge;
  const Journee j = journee_lourde(TailleJournee{20, 30, 50, 200});
  for (auto _ : etat) {
    if (enregistrer_journee(rangement, j, horloge)) etat.SkipWithError("the save failed");
  }
  etat.counters["octets"] = static_cast<double>(texte_canonique(j).size());
  std::error_code ignore;
  std::filesystem::remove_all(dossier, ignore);
}
BENCHMARK(BM_EnregistrerJourneeUsuelle)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ChargerJournee(benchmark::State& etat) {
  std::filesystem::path dossier = std::filesystem::current_path() / fmt::format("bench-state-charge-{}", ::getpid());
  RangementJours rangement = rangement_jours(dossier, "guest");
  HorlogeFixe horloge;
  enregistrer_journee(rangement, journee_lourde(), horloge);
  for (auto _ : etat) benchmark::DoNotOptimize(charger_journee(rangement, "2025-03-07", horloge));
  std::error_code ignore;
  std::filesystem::remove_all(dossier, ignore);
}
BENCHMARK(BM_ChargerJournee)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kavro

BENCHMARK_MAIN();
