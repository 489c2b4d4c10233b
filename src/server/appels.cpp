/*
 * Sends the core's requests to the server, with or without the session. appel_public makes a
 * single attempt on the configured address. appel_authentifie copies the session identity first,
 * may switch to the direct host after repeated network failures, and drops the reply if the
 * session changed meanwhile. The failure count and the end of the direct window live in
 * serveur.secours and are shared by all calls, while the two HTTP clients are cached in
 * serveur.coeur.
 */
#include "server/appels.h"

#include "server/adresse_serveur.h"
#include "server/requete_serveur.h"

namespace kavro {

namespace {

std::string sans_barres_initiales(std::string_view chemin) {
  while (!chemin.empty() && chemin.front() == '/') chemin.remove_prefix(1);
  return std::string(chemin);
}

// The fallback may send the same request again, so it is limited to reads and two named paths. The
// configured server must also normalise to the web host: a request meant for another server does
// not go to the direct host.
bool eligible_au_secours(std::string_view methode, std::string_view chemin, const std::string& serveur) {
  std::string p = sans_barres_initiales(chemin);
  bool chemin_ok = methode == "GET" || p == "sync" || p == "token-usage";
  return chemin_ok && normaliser_serveur(serveur) == hotes_serveur().hote_web;
}

// The body comes by const reference and is not moved, because one call can send it three times:
// direct in an open window, then configured, then direct again.
ResultatServeur envoyer(ClientHttp& client, const std::string& base, std::string_view methode,
                        std::string_view chemin, const std::optional<Json>& corps,
                        std::chrono::milliseconds delai, const std::string& jeton, Attendu attendu) {
  return requete_serveur({.delai = delai,
                          .client = client,
                          .base = base,
                          .methode = std::string(methode),
                          .chemin = std::string(chemin),
                          .corps = corps,
                          .jeton = jeton,
                          .attendu = attendu});
}

}  // namespace

std::shared_ptr<ClientHttp> client_partage(const Serveur& serveur) {
  // Coeur's client is set once by the setup before it is shared.
  static std::mutex verrou;
  // The lock makes two first calls build one client; the returned shared pointer keeps it alive
  // for the caller.
  std::lock_guard garde(verrou);
  auto& client = serveur.coeur.client;
  if (!client) client = client_http();
  return client;
}

std::shared_ptr<ClientHttp> client_direct(const Serveur& serveur, bool renouveler) {
  return serveur.coeur.client_direct.avec([&](std::shared_ptr<ClientHttp>& c) {
    // Replacing the cached client does not end requests under way, as their callers hold their own
    // pointer to the old one.
    if (renouveler || !c) c = client_http();
    return c;
  });
}

bool meme_session(const Serveur& serveur, const IdentiteSession& copie) {
  return identite_session(serveur.coeur) == copie;
}

ResultatServeur appel_public(Serveur& serveur, std::string_view methode, std::string_view chemin,
                             std::optional<Json> corps, std::chrono::milliseconds delai, Attendu attendu) {
  auto client = client_partage(serveur);
  return requete_serveur({.delai = delai,
                          .client = *client,
                          .base = lire_reglages(serveur.coeur).serverUrl,
                          .methode = std::string(methode),
                          .chemin = std::string(chemin),
                          .corps = std::move(corps),
                          .jeton = std::nullopt,
                          .attendu = attendu});
}

ResultatServeur appel_authentifie(Serveur& serveur, std::string_view methode, std::string_view chemin,
                                  std::optional<Json> corps, std::chrono::milliseconds delai, Attendu attendu) {
  const IdentiteSession identite = identite_session(serveur.coeur);
  if (identite.jeton.empty()) return std::unexpected(SansSession{});

  // If the user signs out or changes account or server during the request, the reply belongs to
  // the earlier session, so it is replaced by SansSession, even when it was a success.
  auto garder_session = [&](ResultatServeur r) -> ResultatServeur {
    if (!meme_session(serveur, identite)) return std::unexpected(SansSession{});
    return r;
  };
  auto route_configuree = [&] {
    return envoyer(*client_partage(serveur), identite.serveur, methode, chemin, corps, delai, identite.jeton,
                   attendu);
  };
  auto route_directe = [&](bool renouveler) {
    return envoyer(*client_direct(serveur, renouveler), hotes_serveur().hote_serveur, methode, chemin, corps, delai,
                   identite.jeton, attendu);
  };

  // Requests outside the fallback neither read nor change the shared failure count.
  if (!eligible_au_secours(methode, chemin, identite.serveur)) return garder_session(route_configuree());

  const int64_t maintenant = maintenant_secondes(serveur);
  bool fenetre_ouverte = serveur.secours.avec(
      [&](EtatSecours& s) { return s.direct_jusqua && *s.direct_jusqua > maintenant; });
  if (fenetre_ouverte) {
    auto r = route_directe(false);
    // Any answer from the server, even a refusal, ends the call here; just a network failure goes
    // on.
    if (r || !est_reseau(r.error())) return garder_session(std::move(r));
    // Closing the window sends later calls to the configured route first, and this call tries it
    // at once below.
    serveur.secours.avec([](EtatSecours& s) { s.direct_jusqua.reset(); });
  }

  auto r = route_configuree();
  if (r || !est_reseau(r.error())) {
    // An error reply still proves that the route works, so it clears the count as a success does.
    serveur.secours.avec([](EtatSecours& s) { s.echecs = 0; });
    return garder_session(std::move(r));
  }
  uint32_t echecs = serveur.secours.avec([](EtatSecours& s) {
    // The count stops at its maximum; wrapping to zero would put it back under the threshold.
    if (s.echecs < UINT32_MAX) ++s.echecs;
    return s.echecs;
  });
  // The first two failures in a row are returned as they are; the third tries the direct host
  // within the same call.
  if (echecs < 3) return garder_session(std::move(r));

  // A server host already known not to answer keeps its client: a new one would wait its
  // whole time limit again instead of failing at once.
  const bool direct_muet = serveur.coeur.client_direct.avec([](std::shared_ptr<ClientHttp>& c) {
    return c && !c->joignable(hotes_serveur().hote_serveur);
  });
  auto directe = route_directe(!direct_muet);
  if (directe || !est_reseau(directe.error())) {
    // The clock is read again because the attempts may have taken long. A direct answer at 10000
    // keeps the direct route first until 11800.
    const int64_t apres = maintenant_secondes(serveur);
    serveur.secours.avec([&](EtatSecours& s) {
      s.direct_jusqua = apres + 1800;
      s.echecs = 0;
    });
    return garder_session(std::move(directe));
  }
  // When both routes fail, the configured route's error is reported. The count stays at three or
  // more, so the next network failure tries the direct host again.
  return garder_session(std::move(r));
}

void noter_erreur_serveur(const Serveur& serveur, const ErreurServeur& erreur) {
  // Having no session is not recorded, and the previous error text stays in place.
  if (est_sans_session(erreur)) return;
  serveur.coeur.derniere_erreur.remplacer(texte_erreur(erreur));
}

void effacer_erreur_serveur(const Serveur& serveur) { serveur.coeur.derniere_erreur.remplacer(std::nullopt); }

}  // namespace kavro
