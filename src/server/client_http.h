#pragma once
// The HTTP client on libcurl: one object shared by every call of a route, so
// that connections are reused. Calls block the calling task until the reply
// or the time limit; any number may run at once from different threads.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"
#include "server/joignabilite.h"
#include "state/version.h"

namespace kavro {

// "Kavro-Linux/<version>".
inline std::string agent_utilisateur() { return "Kavro-Linux/" + std::string(version_kavro()); }

struct RequeteHttp {
  std::string methode;
  std::string url;
  std::vector<std::pair<std::string, std::string>> entetes;
  std::optional<std::string> corps;
  std::chrono::milliseconds delai{10000};
  // At most this many body bytes are read: the transfer stops there, whether
  // or not the server said the length.
  std::optional<std::size_t> plafond;
  // Sent even while its origin does not answer (the owner's probe of it).
  bool sonde = false;
};

struct ReponseHttp {
  uint16_t statut = 0;
  std::optional<std::string> retry_after;  // raw header value
  std::string corps;
  std::string adresse_finale;  // the address that answered, after redirects
  bool tronque = false;        // the body went past the cap: `corps` holds its first bytes
};

// Network settings that only tests use: "host:port:address:port" routes (a
// name reached on a loopback port) and a file of trusted authorities.
struct AiguillageHttp {
  std::vector<std::string> connecter_a;
  std::string autorites;
};

// Frees the body at once; the pages of a large one go back to the system.
void liberer_corps(ReponseHttp& reponse);

class ClientHttp {
 public:
  // An empty agent sends no User-Agent header.
  explicit ClientHttp(std::string agent, AiguillageHttp aiguillage = {});
  ~ClientHttp();
  ClientHttp(const ClientHttp&) = delete;
  ClientHttp& operator=(const ClientHttp&) = delete;

  // The error text is the reason of the failure in the user's language (raison_curl).
  // While the request's origin does not answer, it fails at once (see Joignabilite).
  Resultat<ReponseHttp> envoyer(const RequeteHttp& requete);
  // Told, outside any lock, when an origin stops answering (false) and when it
  // answers again (true). Set before the client is shared.
  void suivre_joignabilite(std::function<void(const std::string& origine, bool joignable)> suivi);
  bool joignable(const std::string& url) const;
  // A GET whose body is handed to `morceau` piece by piece as it arrives, only
  // for a status of 200-299 (another status's body is dropped). `morceau`
  // returning false stops the transfer with an error. Gives the status.
  Resultat<uint16_t> recevoir(const RequeteHttp& requete, const std::function<bool(std::string_view)>& morceau);

 private:
  // A handle of the pool; it goes back to the pool when its holder goes.
  struct Rendre {
    ClientHttp* client;
    void operator()(void* poignee) const { client->rendre_poignee(poignee); }
  };
  std::unique_ptr<void, Rendre> prendre_poignee();
  void rendre_poignee(void* poignee);
  Resultat<ReponseHttp> transferer(const RequeteHttp& requete, IssueRequete& issue);

  std::string agent_;
  AiguillageHttp aiguillage_;
  std::mutex verrou_;
  std::vector<void*> poignees_libres_;  // idle easy handles keep their connections
  Joignabilite joignabilite_;
  std::function<void(const std::string&, bool)> suivi_;
};

// A client with Kavro's user agent. The process stops with "client http" when
// libcurl cannot be set up.
std::shared_ptr<ClientHttp> client_http();

// Why a transfer failed, from libcurl's result code, in the user's language
// (libcurl's own texts are English and name its internals).
std::string raison_curl(int code);

// A header value must hold visible characters, blanks or tabs only.
bool valeur_entete_valide(std::string_view valeur);
// An HTTP method is a non-empty token.
bool methode_valide(std::string_view methode);

}  // namespace kavro
