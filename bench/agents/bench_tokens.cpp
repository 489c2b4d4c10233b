// In-process figures of the token counter on a 64 MB generated corpus: a cold
// scan with each JSON parser, a scan with nothing changed, a scan after appends,
// and the memory file's text, write and load.
#include <benchmark/benchmark.h>

#include <ctime>
#include <fstream>

#include "agents/compteur_tokens.h"
#include "generateur_corpus.h"
#include "state/ecriture.h"

namespace kavro {
namespace {

// Gives the atomic write the plain two-argument form that is stored in EtatTokens::ecrire; the
// memory benchmarks also call it directly.
std::error_code ecrire_fichier(const std::filesystem::path& cible, std::string_view octets) {
  return ecrire_atomiquement(cible, octets);
}

// Owns the generated folder for the life of the process. The benchmarks share the files but take
// their own EtatTokens from etat(), so what one scan remembers does not reach another benchmark.
struct CorpusPartage {
  CorpusPartage() {
    dossier = std::filesystem::temp_directory_path() / ("kavro-bench-tokens-" + std::to_string(getpid()));
    corpus::Parametres p;
    p.maintenant = int64_t(time(nullptr));
    // 45 MiB over 96 files is 480 KiB per Claude log on average; with the 19 MiB of Codex logs
    // this makes the 64 MB, and the small edge-case files come on top.
    p.octets_claude = 45u << 20;
    p.fichiers_claude = 96;
    p.projets = 4;
    p.octets_codex = 19u << 20;
    p.fichiers_codex = 20;
    // The giant line alone would add 40 MiB to a 64 MiB corpus and distort the throughput.
    p.ligne_geante = false;
    c = corpus::generer(dossier, p);
  }
  ~CorpusPartage() { std::filesystem::remove_all(dossier); }
  // Returns a state whose memory has not been loaded from disk, so the first scan made with it has
  // the whole corpus to read. The memory file sits beside the log folders, not inside them.
  EtatTokens etat(Analyseur analyseur = Analyseur::simdjson) const {
    EtatTokens e;
    ajouter_sous_dossiers(e.racines, c.dossier_claude, c.dossier_codex);
    e.chemin_memoire = dossier / "token-usage-v1.json";
    e.ecrire = ecrire_fichier;
    e.analyseur = analyseur;
    return e;
  }
  std::filesystem::path dossier;
  corpus::Corpus c;
};

CorpusPartage& corpus_partage() {
  static CorpusPartage c;
  return c;
}

// Fixed once, a day ahead of the real clock, so that scans share the same "now" and it stays later
// than the times given to the generated files and appends.
const double plus_tard = double(time(nullptr)) + 86400;

void BM_TourFroid(benchmark::State& state) {
  const auto analyseur = state.range(0) == 0 ? Analyseur::simdjson : Analyseur::nlohmann;
  uint64_t octets = 0;
  for (auto _ : state) {
    EtatTokens etat = corpus_partage().etat(analyseur);
    etat.ecrire = nullptr;  // the write is measured apart
    benchmark::DoNotOptimize(tour_tokens(etat, plus_tard));
    octets += etat.bilan.octets_lus;
  }
  state.SetBytesProcessed(int64_t(octets));
  state.SetLabel(analyseur == Analyseur::simdjson ? "simdjson" : "nlohmann");
}
BENCHMARK(BM_TourFroid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TourSansChangement(benchmark::State& state) {
  EtatTokens etat = corpus_partage().etat();
  // This untimed scan takes in the corpus, so the loop measures a state that is already up to
  // date.
  tour_tokens(etat, plus_tard);
  for (auto _ : state) benchmark::DoNotOptimize(tour_tokens(etat, plus_tard));
  state.counters["fichiers"] = double(etat.bilan.fichiers);
  state.counters["lus"] = double(etat.bilan.fichiers_lus);
}
BENCHMARK(BM_TourSansChangement)->Unit(benchmark::kMillisecond);

void BM_TourApresAjouts(benchmark::State& state) {
  auto& partage = corpus_partage();
  EtatTokens etat = partage.etat();
  tour_tokens(etat, plus_tard);
  // The seed becomes part of the Claude message ids. Ten seeds per iteration over five iterations
  // run from 500 to 549, apart from the corpus's default seed 1, so the appended messages are new
  // ones.
  uint64_t graine = 500;
  uint64_t octets = 0;
  for (auto _ : state) {
    // Writing the new lines is kept out of the measure; the timer covers the scan that finds them.
    state.PauseTiming();
    // The indices are 0, 7, 14 up to 63: ten different files, all among the 96 Claude logs that
    // head the list. At 100 KiB each, an iteration adds about 1 MB.
    for (size_t i = 0; i < 10; ++i)
      corpus::ajouter_lignes(partage.c, i * 7 % partage.c.fichiers.size(), 100u << 10, int64_t(time(nullptr)), graine++);
    state.ResumeTiming();
    benchmark::DoNotOptimize(tour_tokens(etat, plus_tard));
    octets += etat.bilan.octets_lus;
  }
  state.SetBytesProcessed(int64_t(octets));
}
// The count is fixed because each iteration lengthens the shared files. Benchmarks that run later
// in the same process scan the grown corpus.
BENCHMARK(BM_TourApresAjouts)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TexteEtEcritureMemoire(benchmark::State& state) {
  EtatTokens etat = corpus_partage().etat();
  tour_tokens(etat, plus_tard);
  // Building the text and writing it atomically are timed as one step.
  for (auto _ : state) ecrire_fichier(etat.chemin_memoire, texte_memoire(etat.memoire));
  state.counters["evenements"] = double(etat.memoire.events.size());
  state.counters["octets"] = double(std::filesystem::file_size(etat.chemin_memoire));
}
BENCHMARK(BM_TexteEtEcritureMemoire)->Unit(benchmark::kMillisecond);

void BM_ChargementMemoire(benchmark::State& state) {
  EtatTokens etat = corpus_partage().etat();
  tour_tokens(etat, plus_tard);
  // Writes the file itself, so this benchmark also works when it is run alone through a filter.
  ecrire_fichier(etat.chemin_memoire, texte_memoire(etat.memoire));
  for (auto _ : state) benchmark::DoNotOptimize(charger_memoire(etat.chemin_memoire));
}
BENCHMARK(BM_ChargementMemoire)->Unit(benchmark::kMillisecond);

// A memory the size of a heavy user's 90 days (200,000 events).
const Memoire& memoire_lourde() {
  // Built once and then shared read-only by the two heavy benchmarks.
  static const Memoire m = [] {
    Memoire m;
    // The factor keeps the keys distinct, and the largest, 199,999 * 977 = 195,399,023, still fits
    // an int.
    for (int i = 0; i < 200000; ++i)
      m.events.emplace("codex:0199a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b:2025-06-01T12:34:56.789Z:" + std::to_string(i * 977),
                       Evenement{1748781296 + i, i % 2 ? Fournisseur::claude : Fournisseur::codex, 1000 + i});
    for (int i = 0; i < 3000; ++i)
      m.cursors.emplace("/home/dev/.claude/projects/-home-dev-projet/" + std::to_string(i) + ".jsonl",
                        Curseur{4096, 4096, 1748781296.25, uint64_t(i), "s", std::nullopt,
                                std::vector<uint8_t>(128, 'x')});
    return m;
  }();
  return m;
}

void BM_TexteMemoireLourde(benchmark::State& state) {
  std::string texte;
  for (auto _ : state) texte = texte_memoire(memoire_lourde());
  state.counters["octets"] = double(texte.size());
}
BENCHMARK(BM_TexteMemoireLourde)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LectureMemoireLourde(benchmark::State& state) {
  // The text is made before the loop, so the loop times parsing alone, without any disk access.
  const std::string texte = texte_memoire(memoire_lourde());
  for (auto _ : state) benchmark::DoNotOptimize(memoire_depuis_texte(texte));
}
BENCHMARK(BM_LectureMemoireLourde)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kavro

BENCHMARK_MAIN();
