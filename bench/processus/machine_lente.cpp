// A slower machine on this one, for the start bench: on every CPU this process may use,
// a real-time thread takes the same share of each millisecond, so that every other program sees
// each core run at <target GHz> instead of <this machine's GHz>; optionally, <busy> ordinary
// threads spin as well (a load average of <busy>). It runs until stdin closes or a signal
// ends it, and prints "ready" once every thread runs.
//
//     bench_machine_lente <this machine's GHz> <target GHz> [busy]
//
// Real-time threads need CAP_SYS_NICE (or an RLIMIT_RTPRIO): without it, it says so and
// ends with status 2. The kernel's real-time throttling (95 % by default) stays above the share taken.
// What it slows is time, not work: a program's own CPU time is the same, so CPU shares are
// not emulated by it.
#include <pthread.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr long periode_ns = 1'000'000;
std::atomic<bool> fini{false};

long en_ns(const timespec& t) { return t.tv_sec * 1'000'000'000L + t.tv_nsec; }

timespec de_ns(long ns) { return {ns / 1'000'000'000L, ns % 1'000'000'000L}; }

long maintenant() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return en_ns(t);
}

bool epingler(int cpu) {
  cpu_set_t ensemble;
  CPU_ZERO(&ensemble);
  CPU_SET(cpu, &ensemble);
  return pthread_setaffinity_np(pthread_self(), sizeof ensemble, &ensemble) == 0;
}

// Spins `part_ns` of every period on its CPU, then sleeps to the next period's start.
void voler(int cpu, long part_ns, std::atomic<int>& prets, std::atomic<bool>& refus) {
  sched_param priorite{};
  priorite.sched_priority = 1;
  if (!epingler(cpu) || pthread_setschedparam(pthread_self(), SCHED_FIFO, &priorite) != 0) {
    refus = true;
    ++prets;
    return;
  }
  ++prets;
  long debut = maintenant();
  while (!fini) {
    while (maintenant() - debut < part_ns) {
    }
    debut += periode_ns;
    const timespec reveil = de_ns(debut);
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &reveil, nullptr);
  }
}

void tourner() {
  while (!fini) {
  }
}

double lire_ghz(const char* texte, const char* quoi) {
  char* fin = nullptr;
  const double v = std::strtod(texte, &fin);
  if (fin == texte || *fin != '\0' || !(v > 0.0)) {
    std::fprintf(stderr, "bench_machine_lente: %s must be a positive number of GHz, not \"%s\"\n", quoi, texte);
    std::exit(1);
  }
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: bench_machine_lente <this machine's GHz> <target GHz> [busy threads]\n");
    return 1;
  }
  const double ici = lire_ghz(argv[1], "this machine's speed");
  const double cible = lire_ghz(argv[2], "the target speed");
  if (cible > ici) {
    std::fprintf(stderr, "bench_machine_lente: the target (%.2f GHz) is faster than this machine (%.2f GHz)\n", cible, ici);
    return 1;
  }
  char* fin = nullptr;
  const long occupes = argc == 4 ? std::strtol(argv[3], &fin, 10) : 0;
  if (argc == 4 && (fin == argv[3] || *fin != '\0' || occupes < 0 || occupes > 1024)) {
    std::fprintf(stderr, "bench_machine_lente: busy threads must be 0 to 1024, not \"%s\"\n", argv[3]);
    return 1;
  }
  const long part_ns = static_cast<long>(periode_ns * (1.0 - cible / ici));

  struct sigaction arret{};
  arret.sa_handler = [](int) { fini = true; };
  sigaction(SIGTERM, &arret, nullptr);
  sigaction(SIGINT, &arret, nullptr);

  cpu_set_t permis;
  CPU_ZERO(&permis);
  sched_getaffinity(0, sizeof permis, &permis);
  std::atomic<int> prets{0};
  std::atomic<bool> refus{false};
  std::vector<std::thread> fils;
  int voleurs = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &permis) || part_ns <= 0) continue;
    ++voleurs;
    fils.emplace_back(voler, cpu, part_ns, std::ref(prets), std::ref(refus));
  }
  while (prets < voleurs) std::this_thread::yield();
  if (refus) {
    fini = true;
    for (auto& f : fils) f.join();
    std::fprintf(stderr, "bench_machine_lente: real-time priority refused (needs CAP_SYS_NICE)\n");
    return 2;
  }
  for (long i = 0; i < occupes; ++i) fils.emplace_back(tourner);
  std::printf("ready: %d CPUs at %.0f %% (%.2f of %.2f GHz), %ld busy threads\n", voleurs, 100.0 * cible / ici, cible,
              ici, occupes);
  std::fflush(stdout);

  // Ends when stdin closes (the bench that started it went away) or at a signal.
  std::thread([] {
    char tampon[64];
    while (read(STDIN_FILENO, tampon, sizeof tampon) > 0) {
    }
    fini = true;
  }).detach();
  while (!fini) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  for (auto& f : fils) f.join();
  return 0;
}
