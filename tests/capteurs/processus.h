#pragma once
// Helpers of the integration tests: start outside programs, wait for them, end them.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace kavro::essai {

inline bool programme_present(const std::string& nom) {
  const char* chemin = std::getenv("PATH");
  std::string p = chemin ? chemin : "/usr/bin:/bin";
  size_t debut = 0;
  while (debut <= p.size()) {
    auto fin = p.find(':', debut);
    auto dossier = p.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
    if (!dossier.empty() && access((dossier + "/" + nom).c_str(), X_OK) == 0) return true;
    if (fin == std::string::npos) break;
    debut = fin + 1;
  }
  return false;
}

// A child process, ended (TERM, then KILL) when the object goes.
class Processus {
 public:
  Processus() = default;
  Processus(const Processus&) = delete;
  Processus& operator=(const Processus&) = delete;
  ~Processus() { arreter(); }

  // Starts `arguments` with the current environment; its standard output goes to
  // `sortie` when given (a file path), else to /dev/null.
  bool lancer(std::vector<std::string> arguments, const std::string& sortie = "/dev/null",
              const std::string& erreurs = "/dev/null") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attributs;
    posix_spawnattr_init(&attributs);
    posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETPGROUP);  // its own group: ended with its children
    posix_spawnattr_setpgroup(&attributs, 0);
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    int r = posix_spawnp(&pid_, argv[0], &actions, &attributs, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributs);
    if (r != 0) pid_ = 0;
    return r == 0;
  }
  pid_t pid() const { return pid_; }
  bool en_vie() {
    if (pid_ <= 0) return false;
    int statut;
    if (waitpid(pid_, &statut, WNOHANG) == 0) return true;
    pid_ = 0;  // ended and reaped
    return false;
  }
  // Waits for the end; its exit code, or absent after the delay.
  std::optional<int> attendre(double secondes) {
    auto fin = std::chrono::steady_clock::now() + std::chrono::duration<double>(secondes);
    while (std::chrono::steady_clock::now() < fin) {
      int statut;
      if (waitpid(pid_, &statut, WNOHANG) == pid_) {
        pid_ = 0;
        return WIFEXITED(statut) ? WEXITSTATUS(statut) : -WTERMSIG(statut);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
  }
  void arreter() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGTERM);
    if (!attendre(3.0)) {
      kill(-pid_, SIGKILL);
      int statut;
      waitpid(pid_, &statut, 0);
    }
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
};

// Runs a command to its end; its exit code (-1 when it could not start or was killed).
inline int executer(std::vector<std::string> arguments, double secondes = 10.0) {
  Processus p;
  if (!p.lancer(std::move(arguments))) return -1;
  auto code = p.attendre(secondes);
  return code.value_or(-1);
}

// Waits until `condition` holds or the delay passes.
inline bool attendre_que(const std::function<bool()>& condition, double secondes) {
  auto fin = std::chrono::steady_clock::now() + std::chrono::duration<double>(secondes);
  while (std::chrono::steady_clock::now() < fin) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

// A private folder, removed at the end.
class DossierTemporaire {
 public:
  DossierTemporaire() {
    std::string modele = (std::filesystem::temp_directory_path() / "kavro-capteurs-XXXXXX").string();
    chemin_ = mkdtemp(modele.data()) ? modele : std::string();
  }
  ~DossierTemporaire() {
    std::error_code e;
    if (!chemin_.empty()) std::filesystem::remove_all(chemin_, e);
  }
  const std::string& chemin() const { return chemin_; }

 private:
  std::string chemin_;
};

inline std::string lire_fichier(const std::string& chemin) {
  std::string r;
  if (FILE* f = std::fopen(chemin.c_str(), "r")) {
    char tampon[4096];
    size_t n;
    while ((n = std::fread(tampon, 1, sizeof(tampon), f)) > 0) r.append(tampon, n);
    std::fclose(f);
  }
  return r;
}

// An X server of our own (Xvfb), with its display in DISPLAY while it lives. It does not
// reset when its last client leaves: a probe that connects and leaves would otherwise reset it
// under a window manager still starting, whose connection then breaks.
class ServeurX {
 public:
  // A display number of its own, far from the usual ones that other programs on
  // this machine may hold, so that no client reaches another server by mistake.
  bool demarrer(DossierTemporaire& dossier) {
    if (!programme_present("Xvfb")) return false;
    auto sortie = dossier.chemin() + "/xvfb-display";
    for (int essai = 0; essai < 20; ++essai) {
      int numero = 300 + static_cast<int>((getpid() * 7 + essai * 37) % 600);
      if (std::filesystem::exists("/tmp/.X" + std::to_string(numero) + "-lock")) continue;
      if (!xvfb_.lancer({"Xvfb", ":" + std::to_string(numero), "-displayfd", "1", "-screen", "0", "1024x768x24",
                         "-noreset", "-nolisten", "tcp"},
                        sortie))
        return false;
      bool pret = attendre_que(
          [&] { return lire_fichier(sortie).find('\n') != std::string::npos || !xvfb_.en_vie(); }, 10.0);
      if (!pret || lire_fichier(sortie).find('\n') == std::string::npos) {
        xvfb_.arreter();
        continue;
      }
      affichage_ = ":" + std::to_string(numero);
      const char* ancien = std::getenv("DISPLAY");
      ancien_ = ancien ? std::optional<std::string>(ancien) : std::nullopt;
      setenv("DISPLAY", affichage_.c_str(), 1);
      return true;
    }
    return false;
  }
  void arreter() {
    xvfb_.arreter();
    if (ancien_)
      setenv("DISPLAY", ancien_->c_str(), 1);
    else
      unsetenv("DISPLAY");
  }
  ~ServeurX() {
    if (xvfb_.pid() > 0) arreter();
  }
  const std::string& affichage() const { return affichage_; }

 private:
  Processus xvfb_;
  std::string affichage_;
  std::optional<std::string> ancien_;
};

}  // namespace kavro::essai
