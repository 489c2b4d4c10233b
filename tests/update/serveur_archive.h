#pragma once
// A bare HTTP/1.1 server on 127.0.0.1 (any free port) for the download tests:
// each request is handed to a script that writes the reply itself, byte for
// byte, so that a test can stop in the middle of a body and stay silent, send
// a range or refuse one. Connections are closed after each reply.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

namespace kavro::test {

struct RequeteArchive {
  std::string ligne;                          // "GET /path HTTP/1.1"
  std::map<std::string, std::string> entetes;  // names in lower case
  std::string entete(const std::string& nom) const {
    auto it = entetes.find(nom);
    return it == entetes.end() ? std::string() : it->second;
  }
  std::string chemin() const {
    auto debut = ligne.find(' ') + 1;
    return ligne.substr(debut, ligne.find(' ', debut) - debut);
  }
};

class ServeurArchive;

class ConnexionArchive {
 public:
  ConnexionArchive(int fd, ServeurArchive& serveur) : fd_(fd), serveur_(serveur) {}
  void ecrire(std::string_view octets) {
    while (!octets.empty()) {
      ssize_t n = ::send(fd_, octets.data(), octets.size(), MSG_NOSIGNAL);
      if (n <= 0) return;
      octets.remove_prefix(static_cast<size_t>(n));
    }
  }
  // Stays silent, the connection open, until the client leaves or the test ends.
  void se_taire();

 private:
  int fd_;
  ServeurArchive& serveur_;
};

// Replies of a script.
inline std::string entete_reponse(int statut, const std::vector<std::string>& lignes) {
  std::string texte = fmt::format("HTTP/1.1 {} X\r\nConnection: close\r\n", statut);
  for (const auto& l : lignes) texte += l + "\r\n";
  return texte + "\r\n";
}
inline void repondre(ConnexionArchive& c, int statut, const std::string& corps, std::vector<std::string> lignes = {}) {
  lignes.push_back(fmt::format("Content-Length: {}", corps.size()));
  c.ecrire(entete_reponse(statut, lignes) + corps);
}
// The first byte a "Range: bytes=N-" asks for.
inline std::optional<size_t> debut_plage(const RequeteArchive& r) {
  const std::string plage = r.entete("range");
  if (!plage.starts_with("bytes=") || !plage.ends_with("-")) return std::nullopt;
  return std::stoul(plage.substr(6, plage.size() - 7));
}
// The part of `corps` from `debut`, as a 206.
inline void repondre_plage(ConnexionArchive& c, const std::string& corps, size_t debut, std::vector<std::string> lignes = {}) {
  lignes.push_back(fmt::format("Content-Range: bytes {}-{}/{}", debut, corps.size() - 1, corps.size()));
  repondre(c, 206, corps.substr(debut), std::move(lignes));
}

class ServeurArchive {
 public:
  using Script = std::function<void(const RequeteArchive&, ConnexionArchive&)>;

  explicit ServeurArchive(Script script) : script_(std::move(script)) {
    ecoute_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(ecoute_, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
    ::listen(ecoute_, 16);
    socklen_t taille = sizeof adresse;
    ::getsockname(ecoute_, reinterpret_cast<sockaddr*>(&adresse), &taille);
    port_ = ntohs(adresse.sin_port);
    accueil_ = std::thread([this] { accueillir(); });
  }
  ~ServeurArchive() {
    {
      std::lock_guard g(verrou_);
      fin_ = true;
    }
    fin_cv_.notify_all();
    ::shutdown(ecoute_, SHUT_RDWR);
    accueil_.join();
    for (auto& t : connexions_) t.join();
    ::close(ecoute_);
  }

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<RequeteArchive> recues() const {
    std::lock_guard g(verrou_);
    return recues_;
  }
  std::vector<RequeteArchive> recues(const std::string& chemin) const {
    std::vector<RequeteArchive> r;
    for (auto& q : recues())
      if (q.chemin().starts_with(chemin)) r.push_back(q);
    return r;
  }

 private:
  friend class ConnexionArchive;

  void accueillir() {
    for (;;) {
      int fd = ::accept4(ecoute_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) return;
      std::lock_guard g(verrou_);
      if (fin_) {
        ::close(fd);
        return;
      }
      connexions_.emplace_back([this, fd] { servir(fd); });
    }
  }

  void servir(int fd) {
    std::string tete;
    char tampon[4096];
    while (tete.find("\r\n\r\n") == std::string::npos && tete.size() < 16384) {
      ssize_t n = ::recv(fd, tampon, sizeof tampon, 0);
      if (n <= 0) break;
      tete.append(tampon, static_cast<size_t>(n));
    }
    RequeteArchive requete;
    size_t debut = 0;
    for (size_t fin; (fin = tete.find("\r\n", debut)) != std::string::npos && fin > debut; debut = fin + 2) {
      std::string ligne = tete.substr(debut, fin - debut);
      if (requete.ligne.empty()) {
        requete.ligne = ligne;
        continue;
      }
      auto deux_points = ligne.find(':');
      if (deux_points == std::string::npos) continue;
      std::string nom = ligne.substr(0, deux_points);
      std::transform(nom.begin(), nom.end(), nom.begin(), [](unsigned char c) { return std::tolower(c); });
      std::string valeur = ligne.substr(deux_points + 1);
      valeur.erase(0, valeur.find_first_not_of(' '));
      requete.entetes[nom] = valeur;
    }
    {
      std::lock_guard g(verrou_);
      recues_.push_back(requete);
    }
    ConnexionArchive connexion(fd, *this);
    script_(requete, connexion);
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
  }

  Script script_;
  int ecoute_ = -1;
  int port_ = 0;
  std::thread accueil_;
  std::vector<std::thread> connexions_;
  mutable std::mutex verrou_;
  std::condition_variable fin_cv_;
  bool fin_ = false;
  std::vector<RequeteArchive> recues_;
};

inline void ConnexionArchive::se_taire() {
  // Until the test ends, or the client closes its end (a poll sees it).
  for (;;) {
    {
      std::unique_lock g(serveur_.verrou_);
      if (serveur_.fin_cv_.wait_for(g, std::chrono::milliseconds(50), [&] { return serveur_.fin_; })) return;
    }
    pollfd p{fd_, POLLIN | POLLRDHUP, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR))) return;
  }
}

}  // namespace kavro::test
