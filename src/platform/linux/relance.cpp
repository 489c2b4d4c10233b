#include "platform/linux/relance.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "state/version.h"
#include "update/bascule.h"
#include "update/erreur_maj.h"
#include "update/dossier_installation.h"
#include "update/relance.h"
#include "update/veilleur.h"
#include "state/traduction.h"

extern char** environ;

namespace kavro {
namespace {

// Nothing of this process may outlive it in the new one: its X connection
// would keep the old windows on screen, its sockets would stay bound.
void fermer_a_l_execution() {
  if (::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
  for (int fd = 3; fd < 65536; ++fd) {
    int drapeaux = ::fcntl(fd, F_GETFD);
    if (drapeaux >= 0) ::fcntl(fd, F_SETFD, drapeaux | FD_CLOEXEC);
  }
}

void executer(const std::string& programme, char** environnement = environ) {
  char* arguments[] = {const_cast<char*>(programme.c_str()), nullptr};
  ::execve(programme.c_str(), arguments, environnement);
}

// This process's environment with the mark that a watcher holds the new program.
std::vector<char*> environnement_veille(std::string& variable) {
  std::vector<char*> env;
  const std::string prefixe = std::string(variable_veillee) + "=";
  for (char** e = environ; *e; ++e)
    if (!std::string_view(*e).starts_with(prefixe)) env.push_back(*e);
  variable = prefixe + "1";
  env.push_back(variable.data());
  env.push_back(nullptr);
  return env;
}

}  // namespace

std::optional<int> repondre_version(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) != "--version") continue;
    const std::string ligne = std::string(version_kavro()) + "\n";
    const bool ecrite = std::fwrite(ligne.data(), 1, ligne.size(), stdout) == ligne.size();
    if (std::fflush(stdout) == 0 && ecrite && !std::ferror(stdout)) return 0;
    const int erreur = errno;
    std::fprintf(stderr, "%s\n", traduire_avec("kavro: --version: %@", traduire_errno(erreur)).c_str());
    return 1;
  }
  return std::nullopt;
}

void relancer_si_demandee() {
  auto relance = relance_demandee();
  if (!relance) return;
  std::fflush(nullptr);
  sigset_t aucun;
  sigemptyset(&aucun);
  ::pthread_sigmask(SIG_SETMASK, &aucun, nullptr);
  fermer_a_l_execution();

  // This version watches the new one through its trial; without a watcher the
  // new program starts one itself.
  std::string variable;
  std::vector<char*> env;
  if (lancer_veilleur(relance->programme_precedent, ::getpid(), relance->racine)) env = environnement_veille(variable);
  executer(relance->programme.string(), env.empty() ? environ : env.data());

  // The new version cannot start: the running one takes over again, and
  // resumes the session the exit handler kept; its start records the refusal.
  const int erreur = errno;
  std::string ligne = ligne_maj_ratee(erreur_sur(relance->programme.string(), erreur));
  std::fputs(ligne.c_str(), stderr);
  std::fflush(stderr);
  (void)restaurer_courant(relance->racine, relance->cible_precedente);
  if (auto b = lire_bascule(relance->racine); b && b->etat == EtatBascule::essai) {
    b->etat = EtatBascule::refusee;
    (void)ecrire_bascule(relance->racine, *b);
  }
  executer(relance->programme_precedent.string());
}

void terminer_essai_en_ordre() {
  if (relance_demandee()) return;
  if (auto essai = essai_retenu()) noter_arret_bascule(*essai);
}

}  // namespace kavro
