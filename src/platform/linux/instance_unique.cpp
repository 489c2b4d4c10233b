#include "platform/linux/instance_unique.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include <fmt/format.h>
#include <glib-unix.h>

#include "app/message_instance.h"
#include "state/traduction.h"

namespace kavro {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t taille_maximale_message = 1 << 20;
// How long a second launch may wait on a running instance that does not take its line.
constexpr timeval attente_envoi{5, 0};
// After a refusal for want of descriptors, the queued connections are looked at again so much later.
constexpr unsigned pause_acceptation_ms = 1000;
// Connections taken at one turn of the main loop, so that a flood of them does not hold it.
constexpr int acceptations_par_tour = 64;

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

// Whether more than `reserve` descriptors are still free under the soft limit.
// Unreadable counts as free, unless the count itself found none left.
bool descripteurs_libres(long reserve) {
  rlimit limite{};
  if (getrlimit(RLIMIT_NOFILE, &limite) != 0 || limite.rlim_cur == RLIM_INFINITY) return true;
  std::error_code erreur;
  long ouverts = 0;
  for (fs::directory_iterator it("/proc/self/fd", erreur), fin; !erreur && it != fin; it.increment(erreur)) ++ouverts;
  if (erreur == std::errc::too_many_files_open || erreur == std::errc::too_many_files_open_in_system) return false;
  if (erreur) return true;
  return static_cast<long>(limite.rlim_cur) - ouverts > reserve;
}

enum class Lecture { en_cours, finie, echouee };

// What the client has sent so far; its line is complete at the end of its stream.
Lecture lire_disponible(int fd, std::string& recu) {
  char tampon[4096];
  for (;;) {
    ssize_t n = read(fd, tampon, sizeof tampon);
    if (n > 0) {
      recu.append(tampon, static_cast<std::size_t>(n));
      if (recu.size() > taille_maximale_message) return Lecture::echouee;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Lecture::en_cours;
    return n == 0 ? Lecture::finie : Lecture::echouee;
  }
}

std::optional<std::string> ligne_recue(Lecture etat, const std::string& recu) {
  auto fin = recu.find('\n');
  if (etat != Lecture::finie || fin == std::string::npos) return std::nullopt;
  return recu.substr(0, fin);
}

}  // namespace

struct InstanceUnique::Client {
  InstanceUnique* instance;
  int fd;
  std::string recu;
  unsigned source_lecture = 0;
  unsigned source_delai = 0;
};

InstanceUnique::InstanceUnique(int verrou, int prise) : verrou_(verrou), prise_(prise) {}

InstanceUnique::~InstanceUnique() {
  while (!clients_.empty()) retirer(clients_.front().get());
  if (source_prise_) g_source_remove(source_prise_);
  if (source_reprise_) g_source_remove(source_reprise_);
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
    // Bounds the wait in connect (a full queue) and in send alike.
    (void)setsockopt(prise, SOL_SOCKET, SO_SNDTIMEO, &attente_envoi, sizeof attente_envoi);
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
  surveiller_prise();
}

void InstanceUnique::surveiller_prise() {
  if (prise_ >= 0 && !source_prise_)
    source_prise_ = g_unix_fd_add(prise_, G_IO_IN, reinterpret_cast<GUnixFDSourceFunc>(accepter), this);
}

// The connections wait in the socket's queue (and their senders in connect) until later.
void InstanceUnique::suspendre() {
  source_prise_ = 0;  // the caller returns G_SOURCE_REMOVE
  if (!source_reprise_) source_reprise_ = g_timeout_add(pause_acceptation_ms, reprendre, this);
}

int InstanceUnique::reprendre(void* brut) {
  auto* moi = static_cast<InstanceUnique*>(brut);
  moi->source_reprise_ = 0;
  moi->surveiller_prise();
  return G_SOURCE_REMOVE;
}

int InstanceUnique::accepter(int prise, unsigned, void* brut) {
  auto* moi = static_cast<InstanceUnique*>(brut);
  // Each client taken from here on replaces one held: the count is the same after as before.
  if (!descripteurs_libres(reserve_descripteurs + static_cast<long>(clients_max))) {
    moi->suspendre();
    return G_SOURCE_REMOVE;
  }
  for (int tour = 0; tour < acceptations_par_tour; ++tour) {
    int client = accept4(prise, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return G_SOURCE_CONTINUE;
      moi->suspendre();  // out of descriptors or memory
      return G_SOURCE_REMOVE;
    }
    if (!meme_utilisateur(client)) {
      close(client);
      continue;
    }
    moi->recevoir(client);
  }
  return G_SOURCE_CONTINUE;
}

void InstanceUnique::recevoir(int fd) {
  std::string recu;
  // A second launch sends its line and closes at once: it is often all there already.
  if (auto etat = lire_disponible(fd, recu); etat != Lecture::en_cours) {
    close(fd);
    if (auto ligne = ligne_recue(etat, recu)) traiter(*ligne);
    return;
  }
  if (clients_.size() >= clients_max) retirer(clients_.front().get());  // the one that had the longest
  auto client = std::make_unique<Client>(Client{this, fd, std::move(recu)});
  client->source_lecture = g_unix_fd_add(fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                                         reinterpret_cast<GUnixFDSourceFunc>(lire), client.get());
  client->source_delai = g_timeout_add(static_cast<unsigned>(delai_client.count()), expirer, client.get());
  clients_.push_back(std::move(client));
}

void InstanceUnique::retirer(Client* client) {
  if (client->source_lecture) g_source_remove(client->source_lecture);
  if (client->source_delai) g_source_remove(client->source_delai);
  close(client->fd);
  std::erase_if(clients_, [client](const auto& c) { return c.get() == client; });
}

int InstanceUnique::lire(int, unsigned, void* brut) {
  auto* client = static_cast<Client*>(brut);
  auto etat = lire_disponible(client->fd, client->recu);
  if (etat == Lecture::en_cours) return G_SOURCE_CONTINUE;
  InstanceUnique* moi = client->instance;
  auto ligne = ligne_recue(etat, client->recu);
  client->source_lecture = 0;  // removed by the return below
  moi->retirer(client);
  if (ligne) moi->traiter(*ligne);
  return G_SOURCE_REMOVE;
}

int InstanceUnique::expirer(void* brut) {
  auto* client = static_cast<Client*>(brut);
  client->source_delai = 0;
  client->instance->retirer(client);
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
