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

#include "update/dossier_installation.h"
#include "update/etat_maj.h"
#include "update/relance.h"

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

void executer(const std::string& programme) {
  char* arguments[] = {const_cast<char*>(programme.c_str()), nullptr};
  ::execv(programme.c_str(), arguments);
}

}  // namespace

bool repondre_version(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) != "--version") continue;
    std::fwrite(version_kavro.data(), 1, version_kavro.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    return true;
  }
  return false;
}

void relancer_si_demandee() {
  auto relance = relance_demandee();
  if (!relance) return;
  std::fflush(nullptr);
  sigset_t aucun;
  sigemptyset(&aucun);
  ::pthread_sigmask(SIG_SETMASK, &aucun, nullptr);
  fermer_a_l_execution();

  executer(relance->programme.string());
  // The new version cannot start: the running one takes over again, and
  // resumes the session the exit handler kept.
  const int erreur = errno;
  std::string ligne = "kavro: mise à jour automatique ratée : " + relance->programme.string() + ": " +
                      std::strerror(erreur) + "\n";
  std::fputs(ligne.c_str(), stderr);
  std::fflush(stderr);
  (void)restaurer_courant(relance->racine, relance->cible_precedente);
  executer(relance->programme_precedent.string());
}

}  // namespace kavro
