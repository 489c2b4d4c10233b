// A simulated day of 86,400 ticks with realistic readings: the per-tick cost of the
// engine's decision and publishing, reported as median and 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/boucle.h"
#include "engine/etats.h"
#include "platform/fake/horloge_factice.h"
#include "platform/fake/notifications_factice.h"
#include "state/temps.h"

namespace kavro {
namespace {

struct Jours {
  std::map<std::string, Journee> jours;
};

struct AlarmeMuette : Alarme {
  void montrer_ecran_rouge(bool, int64_t) override {}
  void ecran_rouge_fini(std::optional<int64_t>, int64_t) override {}
  void eteindre_ecran_rouge() override {}
};

struct ReglagesMuets : AccesReglages {
  Reglages r;
  Reglages lire() const override { return r; }
  void modifier(const std::function<void(Reglages&)>& f) override { f(r); }
};

// Publishes like the real program would (payloads built), then drops them.
struct SortiesMuettes : SortiesMoteur {
  std::size_t octets = 0;
  void emettre(std::string_view, const Json& charge) override { octets += charge.dump().size(); }
  std::optional<Json> tic_ecran_rouge(const EtatCompteur&) override { return std::nullopt; }
  void plateau(bool, bool, const std::string&) override {}
  void ecrire_direct(const StatutDirect& s, const Journee& j) override {
    statut = s;
    jour = j;
  }
  void etape_envoi(bool, std::vector<Journee>) override {}
  void relancer_envoi(double) override {}
  std::optional<NoteClanVue> note_clan(double) override { return std::nullopt; }
  void geste(const std::string&) override {}
  std::string traduire(const std::string& c) override { return c; }
  bool francais() override { return false; }
  void montrer_principale() override {}
  StatutDirect statut;
  Journee jour;
};

AppDevant app(const char* nom, const char* chemin) {
  AppDevant a;
  a.nom = nom;
  a.chemin = chemin;
  return a;
}

// The readings of second `s` of the day (0..86399).
Lectures lire(int s, double& derniere_entree, double t) {
  Lectures l;
  const int h = s / 3600;
  static const AppDevant code = app("Code", "/usr/share/code/code");
  static const AppDevant firefox = app("Firefox", "/usr/lib/firefox/firefox");
  static const AppDevant zoom = app("Zoom", "/opt/zoom/zoom");
  static const AppDevant terminal = app("Terminal", "/usr/bin/gnome-terminal-server");
  const bool travail = (h >= 8 && h < 12) || (h >= 13 && h < 18);
  const bool absent = (s >= 15 * 3600 + 1800 && s < 15 * 3600 + 2400);
  const bool reunion = h == 14;
  if (travail && !absent && (s % 3 == 0 || reunion)) derniere_entree = t;
  if (!travail) l.app = (s % 600 < 300) ? code : terminal;
  else if (reunion) l.app = zoom;
  else if (s % 900 < 500) l.app = code;
  else if (s % 900 < 820) {
    l.app = firefox;
    l.site = SiteLu{std::string("github.com"), std::nullopt, false};
  } else {
    l.app = firefox;
    l.site = SiteLu{std::string("youtube.com"), std::nullopt, false};
  }
  if (reunion) {
    l.micro_ou_camera = true;
    l.apps_micro = {"zoom"};
  }
  l.inactif_souris = l.inactif_clavier = t - derniere_entree;
  if (travail && s % 3 == 0) l.entrees = CompteursEntrees{1, 4, s % 60 == 0 ? 1u : 0u, 0};
  return l;
}

void BM_JourneeSimulee(benchmark::State& state) {
  setenv("TZ", "Europe/Paris", 1);
  tzset();
  std::vector<double> durees;
  durees.reserve(86400);
  std::size_t octets = 0;
  for (auto _ : state) {
    state.PauseTiming();
    durees.clear();
    std::tm debut{};
    debut.tm_year = 2026 - 1900;
    debut.tm_mon = 2;
    debut.tm_mday = 10;
    debut.tm_isdst = -1;
    const double t0 = double(mktime(&debut));
    HorlogeFactice horloge(t0);
    Jours jours;
    PortsCompteur ports;
    ports.horloge = &horloge;
    ports.lire_journee = [&](const std::string& cle) {
      auto it = jours.jours.find(cle);
      return it == jours.jours.end() ? journee_vide(cle) : it->second;
    };
    ports.enregistrer_journee = [&](const Journee& j) {
      jours.jours[j.date] = j;
      return std::error_code();
    };
    ports.alarme = std::make_shared<AlarmeMuette>();
    ReglagesMuets reglages;
    auto compteur = std::make_shared<Compteur>(std::move(ports), preparer_reglages_compteur(reglages.r));
    SortiesMuettes sorties;
    NotificationsFactices notifications;
    DependancesMoteur d{compteur, std::make_shared<MoteurAvis>(), &reglages, &sorties, &notifications,
                        [](double t) { return heure_locale(t); }};
    Moteur moteur(std::move(d));
    double derniere_entree = t0 - 3600;
    state.ResumeTiming();
    for (int s = 0; s < 86400; ++s) {
      horloge.regler(t0 + s);
      const double t = t0 + s;
      const Lectures l = lire(s, derniere_entree, t);
      const auto a = std::chrono::steady_clock::now();
      moteur.tic(t, l);
      const auto b = std::chrono::steady_clock::now();
      durees.push_back(std::chrono::duration<double, std::micro>(b - a).count());
    }
    octets = sorties.octets;
    benchmark::DoNotOptimize(compteur->jour.seconds);
  }
  std::sort(durees.begin(), durees.end());
  state.counters["mediane_us"] = durees[durees.size() / 2];
  state.counters["p99_us"] = durees[durees.size() * 99 / 100];
  state.counters["max_us"] = durees.back();
  state.counters["octets_emis"] = double(octets);
}
BENCHMARK(BM_JourneeSimulee)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kavro

BENCHMARK_MAIN();
