#include "platform/linux/instance_unique.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include <fmt/format.h>
#include <glib-unix.h>

#include "app/message_instance.h"
#include "state/traduction.h"

namespace kavro {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t taille_maximale_message = 1 << 20;

// The socket's address: its path beside the lock, or an abstract name made
// from that path when the path is too long for a Unix socket.
sockaddr_un adresse_prise(const fs::path& dossier, socklen_t& longueur) {
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  std::string chemin = (dossier / "kavro.sock").string();
  if (chemin.size() < sizeof adresse.sun_path) {
    std::memcpy(adresse.sun_path, chemin.c_str(), chemin.size() + 1);
    longueur = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + chemin.size() + 1);
  } else {
    std::string nom = fmt::format("kavro-{:016x}", std::hash<std::string>{}(chemin));
    std::memcpy(adresse.sun_path + 1, nom.data(), nom.size());
    longueur = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + nom.size());
  }
  return adresse;
}

bool meme_utilisateur(int fd) {
  ucred pair{};
  socklen_t taille = sizeof pair;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &pair, &taille) == 0 && pair.uid == getuid();
}

}  // namespace

struct InstanceUnique::Client {
  InstanceUnique* instance;
  std::string recu;
};

InstanceUnique::~InstanceUnique() {
  if (prise_ >= 0) close(prise_);
  if (verrou_ >= 0) close(verrou_);
}

Resultat<std::unique_ptr<InstanceUnique>> InstanceUnique::prendre(const fs::path& dossier) {
  std::string chemin = (dossier / "kavro.lock").string();
  int verrou = open(chemin.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (verrou < 0) return std::unexpected(erreur_sur(chemin, errno));
  if (flock(verrou, LOCK_EX | LOCK_NB) != 0) {
    close(verrou);
    return std::unique_ptr<InstanceUnique>();
  }
  // The process id, for whoever wants to signal the running instance.
  std::string pid = fmt::format("{}\n", getpid());
  if (ftruncate(verrou, 0) != 0 || pwrite(verrou, pid.data(), pid.size(), 0) < 0) {
    // The lock holds without it.
  }

  socklen_t longueur = 0;
  sockaddr_un adresse = adresse_prise(dossier, longueur);
  if (adresse.sun_path[0] != '\0') unlink(adresse.sun_path);  // left by a run that ended abruptly
  int prise = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (prise >= 0 && (bind(prise, reinterpret_cast<sockaddr*>(&adresse), longueur) != 0 || listen(prise, 8) != 0)) {
    close(prise);
    prise = -1;  // no hand-over, but still the only instance
  }
  return std::unique_ptr<InstanceUnique>(new InstanceUnique(verrou, prise));
}

bool InstanceUnique::transmettre(const fs::path& dossier, const std::string& message) {
  socklen_t longueur = 0;
  sockaddr_un adresse = adresse_prise(dossier, longueur);
  // The running instance may still be starting: its socket comes right after its lock.
  for (int essai = 0; essai < 40; ++essai) {
    int prise = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (prise < 0) return false;
    if (connect(prise, reinterpret_cast<sockaddr*>(&adresse), longueur) == 0) {
      std::string ligne = message + "\n";
      std::size_t envoye = 0;
      while (envoye < ligne.size()) {
        ssize_t n = send(prise, ligne.data() + envoye, ligne.size() - envoye, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        envoye += static_cast<std::size_t>(n);
      }
      close(prise);
      return envoye == ligne.size();
    }
    close(prise);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

void InstanceUnique::ecouter(std::function<void(std::vector<std::string>, std::string)> sur_lancement,
                             std::function<void()> sur_quitter) {
  sur_lancement_ = std::move(sur_lancement);
  sur_quitter_ = std::move(sur_quitter);
  if (prise_ >= 0) g_unix_fd_add(prise_, G_IO_IN, reinterpret_cast<GUnixFDSourceFunc>(accepter), this);
}

int InstanceUnique::accepter(int prise, unsigned, void* moi) {
  for (;;) {
    int client = accept4(prise, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0) break;
    if (!meme_utilisateur(client)) {
      close(client);
      continue;
    }
    g_unix_fd_add(client, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                  reinterpret_cast<GUnixFDSourceFunc>(lire), new Client{static_cast<InstanceUnique*>(moi), {}});
  }
  return G_SOURCE_CONTINUE;
}

int InstanceUnique::lire(int fd, unsigned, void* brut) {
  auto* client = static_cast<Client*>(brut);
  char tampon[4096];
  for (;;) {
    ssize_t n = read(fd, tampon, sizeof tampon);
    if (n > 0) {
      client->recu.append(tampon, static_cast<std::size_t>(n));
      if (client->recu.size() > taille_maximale_message) break;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return G_SOURCE_CONTINUE;
    // End of the message (or an error): handle what came.
    auto fin = client->recu.find('\n');
    if (n == 0 && fin != std::string::npos) client->instance->traiter(client->recu.substr(0, fin));
    break;
  }
  close(fd);
  delete client;
  return G_SOURCE_REMOVE;
}

void InstanceUnique::traiter(const std::string& ligne) {
  if (ligne == "quit") {
    if (sur_quitter_) sur_quitter_();
    return;
  }
  auto message = lire_message_lancement(ligne);
  if (message && sur_lancement_) sur_lancement_(std::move(message->arguments), std::move(message->dossier));
}

}  // namespace kavro
