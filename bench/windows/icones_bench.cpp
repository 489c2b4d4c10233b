// icone_site for the 30 sites of a day, against an https fake server on
// loopback: a cold cache (every site's page and icon fetched, one TLS client per
// host) and a warm one (every icon read from its file).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "server/tls_factice.h"
#include "windows/icones_sites.h"

namespace kavro {
namespace {

namespace fs = std::filesystem;
constexpr int nombre_de_sites = 30;

struct Banc {
  Banc() : tls(hotes()) {
    std::string modele = (fs::temp_directory_path() / "kavro-bench-icones-XXXXXX").string();
    racine = ::mkdtemp(modele.data());
    tls.http().Get("/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"(<html><head><title>Site</title><link rel="stylesheet" href="/s.css">)"
                      R"(<link rel="icon" sizes="32x32" href="/favicon-32.png"></head><body>)" +
                          std::string(20'000, 'x') + "</body></html>",
                      "text/html");
    });
    tls.http().Get("/favicon-32.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("\x89PNG\r\n\x1a\n" + std::string(2'000, 'p'), "image/png");
    });
    tls.demarrer();
    contexte = {racine / "icones", acces_icones_curl(tls.aiguillage()), nullptr};
    for (int i = 1; i <= nombre_de_sites; ++i) noms.push_back("www." + hote(i) + " \xC2\xB7 Firefox");
  }
  ~Banc() { fs::remove_all(racine); }

  static std::string hote(int i) { return "site" + std::to_string(i) + ".test"; }
  static std::vector<std::string> hotes() {
    std::vector<std::string> h;
    for (int i = 1; i <= nombre_de_sites; ++i) h.push_back(hote(i));
    return h;
  }
  void tous() {
    for (const auto& n : noms) {
      Json r = icone_site(contexte, n);
      if (!r.is_object()) std::abort();
      benchmark::DoNotOptimize(r);
    }
  }

  test::ServeurTlsFactice tls;
  fs::path racine;
  ContexteIcones contexte;
  std::vector<std::string> noms;
};

Banc& banc() {
  static Banc b;
  return b;
}

void TrenteSitesCacheFroid(benchmark::State& state) {
  Banc& b = banc();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(b.racine / "icones");
    state.ResumeTiming();
    b.tous();
  }
}
BENCHMARK(TrenteSitesCacheFroid)->Unit(benchmark::kMillisecond)->Iterations(5);

void TrenteSitesCacheChaud(benchmark::State& state) {
  Banc& b = banc();
  b.tous();
  for (auto _ : state) b.tous();
}
BENCHMARK(TrenteSitesCacheChaud)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavro

BENCHMARK_MAIN();
