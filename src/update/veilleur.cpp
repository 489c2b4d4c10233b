#include "update/veilleur.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>


#include "update/bascule.h"
#include "update/dossier_installation.h"
#include "state/traduction.h"

extern char** environ;

namespace kavro {
namespace fs = std::filesystem;

namespace {

std::optional<pid_t> lire_pid(std::string_view texte) {
  pid_t pid = 0;
  auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), pid);
  if (erreur != std::errc() || fin != texte.data() + texte.size() || pid <= 1) return std::nullopt;
  return pid;
}

// The first process of the watcher ends as soon as the watch holds the
// process; a watcher that does not get there in time is stopped.
bool attendre_prise(pid_t veilleur) {
  for (int essai = 0; essai < 1000; ++essai) {
    int statut = 0;
    pid_t r = ::waitpid(veilleur, &statut, WNOHANG);
    if (r == veilleur) return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
    if (r < 0 && errno != EINTR) return false;
    ::usleep(10'000);
  }
  ::kill(veilleur, SIGKILL);
  while (::waitpid(veilleur, nullptr, 0) < 0 && errno == EINTR) {
  }
  return false;
}

// Waits at most `delai` for the process to end; true when it has.
bool attendre_fin(int processus, std::chrono::milliseconds delai) {
  const auto limite = std::chrono::steady_clock::now() + delai;
  for (;;) {
    const auto reste =
        std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
    pollfd p{processus, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(std::max<int64_t>(0, reste.count())));
    if (r > 0) return true;
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 || reste.count() <= 0) return false;
  }
}

// A hung program is asked to end (its exit handler saves its day), then killed.
void terminer(int processus, std::chrono::milliseconds grace) {
  ::syscall(SYS_pidfd_send_signal, processus, SIGTERM, nullptr, 0);
  if (attendre_fin(processus, grace)) return;
  ::syscall(SYS_pidfd_send_signal, processus, SIGKILL, nullptr, 0);
  (void)attendre_fin(processus, grace);
}

ReglageVeille reglage_de_l_environnement() {
  ReglageVeille reglage;
  const char* texte = std::getenv(variable_delai_essai);
  if (!texte) return reglage;
  const std::string_view t(texte);
  int64_t ms = 0;
  auto [fin, erreur] = std::from_chars(t.data(), t.data() + t.size(), ms);
  if (erreur == std::errc() && fin == t.data() + t.size() && ms > 0)
    reglage.delai_essai = std::chrono::milliseconds(ms);
  return reglage;
}

}  // namespace

Resultat<void> lancer_veilleur(const fs::path& programme, pid_t pid, const fs::path& racine) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::string chemin = programme.string(), option(option_veilleur), processus = std::to_string(pid),
              dossier = racine.string();
  char* arguments[] = {chemin.data(), option.data(), processus.data(), dossier.data(), nullptr};
  pid_t veilleur = 0;
  const int erreur = ::posix_spawn(&veilleur, chemin.c_str(), &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (erreur != 0) return std::unexpected(erreur_sur(chemin, erreur));
  if (!attendre_prise(veilleur)) return std::unexpected(traduire_avec("%@ did not take hold", chemin + " " + option));
  return {};
}

std::optional<fs::path> veiller_bascule(int processus, const fs::path& racine, const ReglageVeille& reglage) {
  const auto depart = lire_bascule(racine);
  if (!depart || depart->etat != EtatBascule::essai) return std::nullopt;
  // Steady time: a computer asleep during the trial does not count against it.
  const auto limite = std::chrono::steady_clock::now() + reglage.delai_essai;
  for (;;) {
    const auto reste =
        std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
    const auto attente = std::clamp(reste, std::chrono::milliseconds(0), reglage.pas);
    pollfd p{processus, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(attente.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return std::nullopt;
    if (r > 0) {
      // The program ended: went back when its trial was still running.
      auto b = lire_bascule(racine);
      if (!b || b->version != depart->version) return std::nullopt;
      if (revenir_si_non_confirmee(racine)) return programme_courant(racine);
      return std::nullopt;
    }
    auto b = lire_bascule(racine);
    if (!b || b->etat != EtatBascule::essai || b->version != depart->version) return std::nullopt;
    if (std::chrono::steady_clock::now() >= limite) {
      // It hangs. The way back is taken before it is ended, so that an orderly
      // end cannot mark the trial as stopped in order.
      if (!revenir_si_non_confirmee(racine)) return std::nullopt;
      terminer(processus, reglage.grace);
      return programme_courant(racine);
    }
  }
}

std::optional<int> veiller_si_demande(std::span<char* const> arguments) {
  if (arguments.size() != 4 || std::string_view(arguments[1]) != option_veilleur) return std::nullopt;
  auto pid = lire_pid(arguments[2]);
  const fs::path racine = arguments[3];
  if (!pid || !racine.is_absolute()) return 2;
  const int processus = static_cast<int>(::syscall(SYS_pidfd_open, *pid, 0));
  if (processus < 0) return 1;
  // Detached: the program that started the watcher waits for this first
  // process only, and the watch outlives it.
  const pid_t suite = ::fork();
  if (suite < 0) return 1;
  if (suite > 0) ::_exit(0);
  ::setsid();
  auto programme = veiller_bascule(processus, racine, reglage_de_l_environnement());
  ::close(processus);
  if (!programme) return 0;
  std::string chemin = programme->string();
  char* relance[] = {chemin.data(), nullptr};
  ::execv(chemin.c_str(), relance);
  return 1;
}

}  // namespace kavro
