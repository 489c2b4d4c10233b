#pragma once
// The two ways the core calls the server: public, and with the session (with
// its guard against a session change and the direct-route fallback).
#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

#include "server/erreur_serveur.h"
#include "server/reponse_serveur.h"
#include "server/serveur.h"

namespace kavro {

using std::chrono::seconds;

// The shared client of Coeur (built on first use when the setup has not).
std::shared_ptr<ClientHttp> client_partage(const Serveur& serveur);
// The direct-route client; `renouveler` drops the cached one.
std::shared_ptr<ClientHttp> client_direct(const Serveur& serveur, bool renouveler);

bool meme_session(const Serveur& serveur, const IdentiteSession& copie);

// `attendu`: the reply's size limit and shape (see reponse_serveur.h).
ResultatServeur appel_public(Serveur& serveur, std::string_view methode, std::string_view chemin,
                             std::optional<Json> corps, std::chrono::milliseconds delai, Attendu attendu);
ResultatServeur appel_authentifie(Serveur& serveur, std::string_view methode, std::string_view chemin,
                                  std::optional<Json> corps, std::chrono::milliseconds delai, Attendu attendu);

// The last server error shown by the pages.
void noter_erreur_serveur(const Serveur& serveur, const ErreurServeur& erreur);
void effacer_erreur_serveur(const Serveur& serveur);

}  // namespace kavro
