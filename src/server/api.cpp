/*
 * Checks a page's request and forwards it to the server. commande_api validates the method, path
 * and body in that order, and each refusal returns before anything is sent. It then picks a time
 * limit and a reply size from the path, and goes through appel_public or appel_authentifie.
 * Failures of either kind reach the page as an error value in JSON.
 */
#include "server/api.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "server/appels.h"
#include "state/texte.h"

namespace kavro {

namespace {

// An entry admits its own path and everything below it, so a new one opens a whole subtree. The
// array size must follow the list: a number too large would add empty entries at the end.
constexpr std::array<std::string_view, 67> chemins_permis = {
    "me", "status", "friends", "leaderboard", "day", "api/account", "api/public-profile", "api/ranking",
    "api/player", "api/clan", "api/game", "api/moderation", "api/report", "api/feedback", "api/squad",
    "api/squad-join", "api/squad-leave", "clans", "clan", "clan-preview", "clan-join", "open-clans",
    "open-clan-join", "my-clan-requests", "clan-requests", "clan-request-decide", "clan-request-cancel",
    "clan-deputy", "clan-leave", "clan-rename", "clan-rotate", "clan-kick", "clan-settings", "clan-open",
    "clan-bans", "clan-unban", "clan-board", "clan-chat", "clan-band", "lockin", "lockin-join", "lockin-leave",
    "lockin-cancel", "pulse", "api/app-config", "api/profile", "api/room", "api/clans", "api/trophies",
    "api/week", "api/season", "api/verdict", "api/pro", "api/trophy-room", "api/me", "api/image", "api/mastery",
    "api/week-verdict", "api/level-gates", "api/invites", "api/clan-direct-invites", "api/nudges", "api/blocks",
    "api/money", "api/manual-time", "api/referrals", "api/admin",
};

// The pages' reads whose replies are large: boards, rankings, trophy rooms,
// players' cards and pictures (with every path under them).
constexpr std::array<std::string_view, 10> chemins_grands = {
    "clan-board", "leaderboard", "api/ranking", "api/trophies", "api/trophy-room",
    "api/room",   "api/clans",   "api/player",  "api/clan",     "api/me",
};

// The slash test keeps matches on whole segments: "api/clan" covers "api/clan/image" but not
// "api/clans", where the next character is "s".
bool sous(std::string_view chemin, std::string_view entree) {
  return chemin == entree ||
         (chemin.size() > entree.size() && chemin.starts_with(entree) && chemin[entree.size()] == '/');
}

// The status is null because a request stopped here has had no reply from the server.
Json refus(std::string texte) { return {{"erreur", std::move(texte)}, {"statut", nullptr}, {"inconnue", false}}; }

std::string majuscules(std::string t) {
  std::ranges::transform(t, t.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return t;
}

// A query, fragment, backslash, full URL or parent step is refused before the list is consulted,
// because a prefix match alone would accept "clan/../x" through the entry "clan".
bool chemin_refuse(std::string_view p) {
  return p.empty() || p.find("..") != std::string_view::npos || p.find("://") != std::string_view::npos ||
         p.find_first_of("?#\\") != std::string_view::npos || !chemin_permis(p);
}

}  // namespace

// Entries have no leading slash, so the caller strips it first: "/me" matches nothing.
bool chemin_permis(std::string_view chemin) {
  return std::ranges::any_of(chemins_permis, [&](std::string_view entree) { return sous(chemin, entree); });
}

Reponse commande_api(Serveur& serveur, const Json& args) {
  const std::string chemin_donne = args.value("chemin", std::string());
  // Upper-casing lets "get" through as GET; a missing method becomes an empty text and is refused
  // below.
  const std::string m = majuscules(args.value("methode", std::string()));
  auto refuser = [&] { return std::unexpected(refus("refused: " + m + " " + chemin_donne)); };
  if (m != "GET" && m != "POST" && m != "PUT" && m != "DELETE") return refuser();

  // This view points into chemin_donne, which therefore has to stay alive and unchanged until the
  // call returns.
  std::string_view p = chemin_donne;
  while (!p.empty() && p.front() == '/') p.remove_prefix(1);
  // The path is checked in the form the server will read it: "%2e%2e" is "..".
  if (chemin_refuse(p) || chemin_refuse(decoder_pourcent(p))) return refuser();

  std::optional<Json> corps;
  // A null body counts as no body; an array, text or number is an error.
  if (auto it = args.find("corps"); it != args.end() && !it->is_null()) {
    if (!it->is_object()) return std::unexpected(refus("body must be an object"));
    corps = *it;
  }
  const bool long_delai = p == "api/clan/image" || p == "api/me/photo" || chemin_donne.starts_with("api/account");
  const auto delai = std::chrono::seconds(long_delai ? 15 : 10);
  bool est_public = false;
  // A value that is not a boolean leaves this false, so the request then goes with the session.
  if (auto it = args.find("public"); it != args.end() && it->is_boolean()) est_public = it->get<bool>();

  // The reply goes to the page as it came: any JSON value, within its size.
  const bool grand = std::ranges::any_of(chemins_grands, [&](std::string_view e) { return sous(p, e); });
  const Attendu attendu{Forme::valeur, grand ? TAILLE_REPONSE_GRANDE : TAILLE_REPONSE};
  // Just one branch runs, so the body is moved once even though both name it.
  auto resultat = est_public ? appel_public(serveur, m, p, std::move(corps), delai, attendu)
                             : appel_authentifie(serveur, m, p, std::move(corps), delai, attendu);
  if (!resultat) return std::unexpected(reponse_erreur(resultat.error()));
  return *resultat;
}

}  // namespace kavro
