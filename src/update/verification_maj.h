#pragma once
// The update check: the manifest fetched from the server (with the fallback
// between the web host and the server host), compared with the running
// version, its signature checked, and the outcome kept in the updater state.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"
#include "server/client_http.h"
#include "update/contexte_maj.h"
#include "update/erreur_maj.h"
#include "update/manifeste.h"

namespace kavro {

inline constexpr std::string_view chemin_manifeste = "version-linux";
// A manifest is a few hundred bytes: a longer reply is not one.
inline constexpr std::size_t taille_max_manifeste = 64 * 1024;

// The text of a server that answered outside 200-299, translated.
std::string texte_serveur_maj_indisponible();

// A new HTTP client with Kavro's user agent and nothing else: each manifest
// fetch and each download has its own.
std::unique_ptr<ClientHttp> client_maj();

// The manifest under `base` (at most 64 KiB), or what failed.
ResultatMaj<Manifeste> lire_manifeste(std::string_view base, std::chrono::milliseconds delai);

// A newer signed manifest (found), none (not newer, or a check or an install
// is already running), or what failed. The outcome is kept in the state.
using ResultatRecherche = ResultatMaj<std::optional<Manifeste>>;
ResultatRecherche chercher_maj(const ContexteMaj& contexte);

}  // namespace kavro
