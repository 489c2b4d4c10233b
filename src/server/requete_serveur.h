#pragma once
// One request to the account server, and its classification into a JSON value
// or an ErreurServeur.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/types.h"
#include "server/client_http.h"
#include "server/erreur_serveur.h"
#include "server/reponse_serveur.h"

namespace kavro {

struct RequeteServeur {
  std::chrono::milliseconds delai{10000};
  ClientHttp& client;
  std::string base;
  std::string methode;
  std::string chemin;
  std::optional<Json> corps;   // members; query pairs for GET
  std::optional<std::string> jeton;  // absent for public calls
  Attendu attendu;                   // the reply's size limit and shape
  bool sonde = false;                // sent even while the server does not answer (see ClientHttp)
};

// Blocks the calling task until the reply or the time limit. A success's body goes
// through lire_reponse; an error body past the size limit is cut there.
ResultatServeur requete_serveur(const RequeteServeur& requete);

// "a=b&c=d", keys in ascending order, form-encoded.
std::string requete_formulaire(const Json& membres);
// Compact JSON with members in ascending key order (at every depth).
std::string json_trie(const Json& valeur);
// Seconds of a Retry-After value; none for a date, a negative number or junk.
std::optional<uint64_t> lire_attente(std::string_view valeur);

}  // namespace kavro
