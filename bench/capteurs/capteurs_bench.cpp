// CPU of the sensor thread with no input, and the latency of one browser-address read.
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "capteurs/processus.h"
#include "engine/capteurs.h"
#include "engine/navigateur.h"
#include "platform/linux/capteurs_linux.h"

namespace kavro {
namespace {

using namespace essai;

class RecepteurMuet : public RecepteurCapteurs {
 public:
  void entree(const EntreeBrute&) override { ++entrees; }
  void evenement(EvenementSession) override {}
  std::atomic<int> entrees{0};
};

double cpu_du_fil(pthread_t fil) {
  clockid_t horloge;
  if (pthread_getcpuclockid(fil, &horloge) != 0) return -1;
  timespec t{};
  clock_gettime(horloge, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// The sensor thread on an X server of its own, left alone for 60 s.
void BM_FilCapteursAuRepos(benchmark::State& state) {
  DossierTemporaire dossier;
  ServeurX x;
  if (!x.demarrer(dossier)) {
    state.SkipWithError("Xvfb could not be started");
    return;
  }
  const double duree = static_cast<double>(state.range(0));
  for (auto _ : state) {
    RecepteurMuet recepteur;
    auto source = creer_source_capteurs();
    std::promise<pthread_t> identite;
    std::thread fil([&] {
      identite.set_value(pthread_self());
      source->ecouter(recepteur);
    });
    auto id = identite.get_future().get();
    std::this_thread::sleep_for(std::chrono::seconds(1));  // connected and selected
    double avant = cpu_du_fil(id);
    std::this_thread::sleep_for(std::chrono::duration<double>(duree));
    double apres = cpu_du_fil(id);
    state.SetIterationTime(duree);
    state.counters["cpu_ms"] = (apres - avant) * 1000.0;
    state.counters["cpu_pourcent"] = (apres - avant) / duree * 100.0;
    state.counters["entrees"] = recepteur.entrees.load();
    state.counters["cpu_total_ms"] = apres * 1000.0;  // start-up included
    x.arreter();  // the thread ends with its display
    fil.join();
  }
}
BENCHMARK(BM_FilCapteursAuRepos)->Arg(5)->Arg(60)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

struct FilsDetaches : Fils {
  bool demarrer(std::string, std::size_t, std::function<void()> corps) override {
    std::thread(std::move(corps)).detach();
    return true;
  }
};

// Chromium showing a local page, on an X server of its own.
struct Navigateur {
  DossierTemporaire dossier;
  ServeurX x;
  Processus web, gestionnaire, chromium;
  std::optional<FenetreVue> vue;
  std::string erreur;

  bool demarrer() {
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) return echec("no session bus (run under dbus-run-session)");
    std::filesystem::create_directories(dossier.chemin() + "/www");
    std::ofstream(dossier.chemin() + "/www/page.html") << "<html><title>Page</title><body>Bonjour</body></html>";
    auto sortie = dossier.chemin() + "/web";
    web.lancer({"/usr/bin/python3", "-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory",
                dossier.chemin() + "/www"},
               sortie);
    if (!attendre_que([&] { return lire_fichier(sortie).find(" port ") != std::string::npos; }, 10))
      return echec("no web server");
    auto texte = lire_fichier(sortie);
    auto port = texte.substr(texte.find(" port ") + 6);
    port = port.substr(0, port.find_first_not_of("0123456789"));
    if (!x.demarrer(dossier)) return echec("Xvfb could not be started");
    gestionnaire.lancer({"openbox", "--sm-disable"});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    setenv("ACCESSIBILITY_ENABLED", "1", 1);
    chromium.lancer({"chromium", "--no-sandbox", "--no-first-run", "--disable-gpu", "--force-renderer-accessibility",
                     "--user-data-dir=" + dossier.chemin() + "/profil", "http://127.0.0.1:" + port + "/page.html"});
    auto fenetres = creer_source_fenetre();
    if (!attendre_que(
            [&] {
              vue = fenetres->fenetre_devant();
              return vue && std::filesystem::path(vue->chemin).filename() == "chromium";
            },
            30))
      return echec("no chromium window in front");
    std::this_thread::sleep_for(std::chrono::seconds(2));
    return true;
  }
  bool echec(std::string texte) {
    erreur = std::move(texte);
    return false;
  }
};

Navigateur& navigateur() {
  static Navigateur n;
  static bool pret = n.demarrer();
  if (!pret && n.erreur.empty()) n.erreur = "chromium could not be started";
  return n;
}

// One request answered by the reader thread: title, cached address field, value.
void BM_LectureAdresse(benchmark::State& state) {
  auto& n = navigateur();
  if (!n.erreur.empty()) {
    state.SkipWithError(n.erreur.c_str());
    return;
  }
  auto demandes = std::make_shared<Canal<DemandeAdresse>>();
  auto reponses = std::make_shared<Canal<ReponseAdresse>>();
  FilsDetaches fils;
  lanceur_navigateur(fils, [] { return creer_acces_adresse(); })(demandes, reponses);
  uint64_t generation = 0;
  demandes->envoyer({++generation, n.vue->fenetre, n.vue->pid});  // the first one searches the field
  reponses->recevoir();
  bool lue = true;
  for (auto _ : state) {
    demandes->envoyer({++generation, n.vue->fenetre, n.vue->pid});
    auto r = reponses->recevoir();
    lue = lue && r && std::holds_alternative<LectureReussie>(r->contenu) &&
          !std::get<LectureReussie>(r->contenu).adresse.empty();
  }
  demandes->fermer();
  if (!lue) state.SkipWithError("a reply carried no address");
}
BENCHMARK(BM_LectureAdresse)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The search of the field in a window not seen before (the first read of a window).
void BM_RechercheChamp(benchmark::State& state) {
  auto& n = navigateur();
  if (!n.erreur.empty()) {
    state.SkipWithError(n.erreur.c_str());
    return;
  }
  auto acces = creer_acces_adresse();
  if (!acces->preparer()) {
    state.SkipWithError("AT-SPI could not be brought up");
    return;
  }
  for (auto _ : state) {
    auto champ = acces->chercher_champ(n.vue->fenetre, n.vue->pid);
    if (!champ || !acces->lire_valeur(*champ)) {
      state.SkipWithError("no address field found");
      break;
    }
  }
}
BENCHMARK(BM_RechercheChamp)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavro

BENCHMARK_MAIN();
