// One scan of the AI-wait watcher over a generated set of agent files: 20 Claude
// Code session files of live processes, 300 project logs (20 written in the last
// 30 min) and 40 Codex rollouts (today's and yesterday's). "Froid": the tail cache
// is empty; "Chaud": nothing changed since the previous scan. With /1 the session
// files carry no status (an older release), so the project logs are read instead.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "agents/scrutation_agents.h"

namespace kavro {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders, writes the text, then sets both file times to `date`, cut to whole
// seconds. The scans get the same fixed `maintenant`, so a file's age does not depend on how long
// the set-up takes.
void ecrire(const fs::path& chemin, const std::string& texte, double date) {
  fs::create_directories(chemin.parent_path());
  // The temporary stream is closed at the end of this statement, so its bytes are written before
  // utimensat runs. A stream still open there could flush later and bring back the real time.
  std::ofstream(chemin, std::ios::binary) << texte;
  struct timespec t[2] = {{time_t(date), 0}, {time_t(date), 0}};
  utimensat(AT_FDCWD, chemin.c_str(), t, 0);
}

// A log of about `octets` bytes of typical lines, ending on `fin`.
std::string journal(size_t octets, const std::string& ligne, const std::string& fin) {
  // `ligne` must not be empty, or the loop never ends. With octets 1000, a line of 100 bytes and
  // an end of 50, ten lines are added and the result is 1050 bytes; an end longer than `octets`
  // comes back alone.
  std::string texte;
  while (texte.size() + fin.size() < octets) texte += ligne;
  return texte + fin;
}

// One complete set of agent files under its own temporary folder, removed by the destructor. The
// reference time is taken once, and file dates and scans are both relative to it.
struct Agents {
  explicit Agents(bool avec_statut) {
    maintenant = double(time(nullptr));
    dossier = fs::temp_directory_path() / fmt::format("kavro-bench-attente-{}-{}", getpid(), avec_statut);
    dossiers = {dossier / "claude", dossier / "codex"};
    const std::string statut = avec_statut ? R"(,"status":"busy")" : "";
    processus = creer_table_processus_linux();
    // The session files carry this process's own pid and start time, so all 20 name a process that
    // is running during the scans. They differ by file name and session id.
    const uint64_t debut = processus->lire(uint32_t(getpid()))->debut;
    for (int i = 0; i < 20; ++i)
      ecrire(dossiers.claude / "sessions" / fmt::format("{}.json", 10'000 + i),
             fmt::format(R"({{"pid":{},"procStart":"{}","sessionId":"s{}","cwd":"/home/moi/projet","kind":"interactive",)"
                         R"("entrypoint":"cli","startedAt":1741338000000{}}})",
                         getpid(), debut, i, statut),
             maintenant - 5);
    const std::string assistant =
        R"({"type":"assistant","message":{"id":"msg_1","content":[{"type":"text","text":")" + std::string(900, 'a') +
        R"("}],"usage":{"input_tokens":10,"output_tokens":200}},"timestamp":"2025-03-07T09:00:00Z"})" "\n";
    const std::string fin_claude = R"({"type":"system","subtype":"turn_duration","durationMs":5000})" "\n";
    for (int i = 0; i < 300; ++i) {
      // 20 logs of 1.5 MB and 280 of 200 kB make about 86 MB; the 40 rollouts add 32 MB, so one
      // set takes near 118 MB of disk.
      const bool recent = i < 20;
      ecrire(dossiers.claude / "projects" / fmt::format("-home-moi-projet-{}", i % 15) / fmt::format("{}.jsonl", i),
             journal(recent ? 1'500'000 : 200'000, assistant, fin_claude), recent ? maintenant - 60 : maintenant - 86'400 * 3);
    }
    const std::string compte =
        R"({"timestamp":"2025-03-07T09:00:00Z","type":"event_msg","payload":{"type":"token_count","info":{"total_token_usage":{"total_tokens":100}}}})" "\n";
    const std::string fin_codex = R"({"timestamp":"2025-03-07T09:00:00Z","type":"event_msg","payload":{"type":"task_complete"}})" "\n";
    for (int i = 0; i < 40; ++i) {
      const double date = maintenant - (i < 30 ? 120 : 86'400);
      std::tm local{};
      // The folder day follows the parity of i, while the file time follows i < 30. So 15 of the
      // 30 rollouts modified two minutes ago sit in yesterday's folder.
      const time_t jour = time_t(maintenant - (i % 2 ? 86'400 : 0));
      localtime_r(&jour, &local);
      ecrire(dossiers.codex / "sessions" / fmt::format("{:04}/{:02}/{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) /
                 fmt::format("rollout-{}.jsonl", i),
             journal(800'000, compte, fin_codex), date);
    }
  }
  ~Agents() { fs::remove_all(dossier); }

  double maintenant;
  fs::path dossier;
  DossiersAgents dossiers;
  std::unique_ptr<TableProcessus> processus;
};

// The first call builds both sets, whichever is asked for. The benchmarks call this before their
// timed loop, which keeps the file writing out of the figures.
Agents& agents(bool avec_statut) {
  static Agents avec(true), sans(false);
  return avec_statut ? avec : sans;
}

void BM_ScanFroid(benchmark::State& state) {
  Agents& a = agents(state.range(0) == 0);
  size_t trouves = 0;
  uint64_t lectures = 0;
  for (auto _ : state) {
    // A new cache in each iteration makes every scan cold; its construction and destruction are
    // timed too. The system's own file cache is not dropped.
    CacheJournaux cache;
    trouves = scruter_agents(a.dossiers, *a.processus, cache, a.maintenant).size();
    lectures = cache.lectures;
  }
  state.counters["agents"] = double(trouves);
  state.counters["queues_lues"] = double(lectures);
}

void BM_ScanChaud(benchmark::State& state) {
  Agents& a = agents(state.range(0) == 0);
  CacheJournaux cache;
  // This untimed scan fills the cache that the loop then reuses.
  size_t trouves = scruter_agents(a.dossiers, *a.processus, cache, a.maintenant).size();
  const uint64_t avant = cache.lectures;
  for (auto _ : state) trouves = scruter_agents(a.dossiers, *a.processus, cache, a.maintenant).size();
  state.counters["agents"] = double(trouves);
  // The difference covers all the timed iterations together, not one scan, and leaves out the
  // reads of the first scan.
  state.counters["queues_lues"] = double(cache.lectures - avant);
}

BENCHMARK(BM_ScanFroid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanChaud)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavro

BENCHMARK_MAIN();
