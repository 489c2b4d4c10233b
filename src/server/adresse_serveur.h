#pragma once
// Server base addresses: joining a path, normalising, and checking what a user typed.
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"
#include "server/erreur_serveur.h"
#include "state/reglages.h"

namespace kavro {

// The two endpoints of the service: the usual web host and the server host
// that reaches the same service directly. Tests point both at loopback ports.
struct HotesServeur {
  std::string hote_web{ADRESSE_SERVEUR_DEFAUT};
  std::string hote_serveur{ADRESSE_SERVEUR_DIRECTE};
};

// The hosts of this build; tests may replace them before any call.
HotesServeur& hotes_serveur();

// Said when an http address does not point at this computer.
inline constexpr std::string_view texte_http_refuse =
    "Plain http is only allowed for a server on this computer (localhost, 127.0.0.1 or ::1); "
    "use an https address";

// base + "/" + path, or AdresseInvalide (not http(s), no host, does not parse).
std::expected<std::string, ErreurServeur> url_serveur(std::string_view base, std::string_view chemin);

// Trims blanks and trailing "/"; the server host becomes the web host.
std::string normaliser_serveur(std::string_view texte);

// A base a user may choose: http(s) with a host, no user, password, query or
// fragment; plain http only on loopback (Autre with texte_http_refuse).
std::expected<void, ErreurServeur> verifier_adresse_base(std::string_view adresse);

// localhost, 127.0.0.0/8 or ::1.
bool est_hote_local(std::string_view hote);

// The host of an http(s) URL, empty when it does not parse.
std::string hote_de(std::string_view url);
bool est_http_clair(std::string_view url);

// An absolute URL as libcurl reads it: scheme and host in lower case (an absent
// host empty), absent parts absent, its path, and its normalised text.
struct PartiesUrl {
  std::string schema, hote;
  std::optional<std::string> port, utilisateur, mot_de_passe;
  std::string chemin;
  std::string texte;
};
// The error is libcurl's text of why it does not read (a relative URL does not).
// With `tout_schema`, schemes libcurl does not speak (kavro:) are read too.
Resultat<PartiesUrl> analyser_url(std::string_view url, bool tout_schema = false);
// Scheme, host and port of an http(s) URL, the default port written out: two
// addresses of one server compare equal however they are written.
struct OrigineUrl {
  std::string schema, hote, port;
  bool operator==(const OrigineUrl&) const = default;
};
std::optional<OrigineUrl> origine_url(std::string_view url);
// Its text, "scheme://host:port" (the text given, when it is no http(s) URL).
std::string origine_de(std::string_view url);
// The URL with the query pair appended ("&" after an existing query).
Resultat<std::string> ajouter_paire_requete(std::string_view url, std::string_view paire);

}  // namespace kavro

