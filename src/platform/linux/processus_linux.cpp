// The process table from /proc: one stat file read per question, nothing kept.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "agents/processus_agents.h"
#include "platform/processus.h"

namespace kavro {
namespace {

class TableProcessusLinux : public TableProcessus {
 public:
  explicit TableProcessusLinux(std::string racine) : racine_(std::move(racine)), utilisateur_(getuid()) {}

  std::optional<InfosProcessus> lire(uint32_t pid) override {
    const std::string chemin = racine_ + "/" + std::to_string(pid) + "/stat";
    const int fd = open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    struct stat attributs {};
    std::optional<InfosProcessus> infos;
    if (fstat(fd, &attributs) == 0) {
      // A stat text is a few hundred bytes; its command name is at most 64.
      char tampon[4096];
      const ssize_t n = read(fd, tampon, sizeof tampon);
      if (n > 0) infos = lire_stat_processus(std::string_view(tampon, size_t(n)));
      if (infos) infos->a_l_utilisateur = attributs.st_uid == utilisateur_;
    }
    close(fd);
    return infos;
  }

 private:
  std::string racine_;
  uid_t utilisateur_;
};

}  // namespace

std::unique_ptr<TableProcessus> creer_table_processus_linux(std::string racine) {
  return std::make_unique<TableProcessusLinux>(std::move(racine));
}

}  // namespace kavro
