/*
 * Fetches the release manifest over HTTP, decides whether it names a newer release whose signature
 * holds, and records the outcome in the updater state. chercher_maj drives it all: it claims the
 * running flag, picks which host to ask first, may ask the other one, then compares versions and
 * verifies the signature. Once the flag is claimed, each path runs through to the last state
 * change, which clears it; an early return in between would block later checks.
 */
#include "update/verification_maj.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include "server/adresse_serveur.h"
#include "server/erreur_serveur.h"
#include "server/serveur.h"
#include "state/coeur.h"
#include "state/temps.h"
#include "state/texte.h"
#include "state/traduction.h"
#include "update/etat_maj.h"
#include "update/installation_maj.h"
#include "update/registre_maj.h"
#include "update/signature.h"
#include "update/telechargement.h"

namespace kavro {
namespace {

// Takes off all trailing slashes, so "host//" and "host" compare equal.
std::string_view sans_barres_finales(std::string_view t) {
  while (!t.empty() && t.back() == '/') t.remove_suffix(1);
  return t;
}

// The direct route counts as open only while its end time lies strictly ahead of the given second.
bool route_directe_ouverte(const ContexteMaj& c, int64_t maintenant) {
  if (!c.serveur) return false;
  return c.serveur->secours.avec(
      [&](EtatSecours& s) { return s.direct_jusqua && *s.direct_jusqua > maintenant; });
}

// Marks the check as running; false when a check or an install already runs.
bool commencer_verification() {
  bool libre = false;
  // The test and the claim share one state change, so that no other change can slip between them.
  modifier_etat_maj([&](EtatMaj& e) {
    if (e.verificationEnCours || e.installationEnCours) return;
    e.verificationEnCours = true;
    libre = true;
  });
  return libre;
}

}  // namespace

std::string texte_serveur_maj_indisponible() {
  return traduire("The update server could not serve this download. Please try again.");
}

std::unique_ptr<ClientHttp> client_maj() { return std::make_unique<ClientHttp>(agent_utilisateur()); }

ResultatMaj<Manifeste> lire_manifeste(std::string_view base, std::chrono::milliseconds delai) {
  auto url = url_serveur(base, chemin_manifeste);
  if (!url) return std::unexpected(erreur_maj(texte_maj::adresse, std::string(sans_blancs(base))));
  auto client = client_maj();
  // The cap is one byte over the limit: 65536 bytes still pass, while a longer reply shows itself
  // by its 65537th byte.
  auto reponse = client->envoyer(
      RequeteHttp{.methode = "GET", .url = *url, .delai = delai, .plafond = taille_max_manifeste + 1});
  if (!reponse) {
    // The client reports a failure as text, so a redirect loop is recognised by comparing that
    // text with curl's own.
    const bool boucle = reponse.error() == raison_curl(CURLE_TOO_MANY_REDIRECTS);
    return std::unexpected(erreur_maj(boucle ? texte_maj::redirections : texte_maj::injoignable, reponse.error()));
  }
  if (reponse->statut < 200 || reponse->statut > 299)
    return std::unexpected(erreur_maj(texte_maj::verification_impossible, fmt::format("HTTP {}", reponse->statut)));
  if (reponse->tronque || reponse->corps.size() > taille_max_manifeste)
    return std::unexpected(
        erreur_maj(texte_maj::illisible,
                   traduire_avec("the manifest is larger than %@ KiB", std::to_string(taille_max_manifeste >> 10))));
  auto manifeste = lire_manifeste_texte(reponse->corps);
  if (!manifeste) return std::unexpected(erreur_maj(texte_maj::illisible, manifeste.error()));
  return *manifeste;
}

ResultatRecherche chercher_maj(const ContexteMaj& c) {
  // Nothing could be installed: the server is not asked.
  if (erreur_sans_maj(c.executable)) return std::optional<Manifeste>{};
  if (!commencer_verification()) return std::optional<Manifeste>{};

  const HotesServeur hotes = hotes_serveur();
  const std::string configure = lire_reglages(*c.coeur).serverUrl;
  std::string premiere = configure;
  // With the web host configured and the direct route open, the server host is asked first; the
  // web host then becomes the fallback.
  if (normaliser_serveur(configure) == hotes.hote_web && route_directe_ouverte(c, maintenant_secondes(*c.horloge)))
    premiere = hotes.hote_serveur;

  std::string base = premiere;
  auto lu = lire_manifeste(base, c.delai_manifeste);
  if (!lu) {
    // Only the two ends of the service stand in for each other.
    std::optional<std::string> seconde;
    // A configured address that is neither of the two hosts gets no second try.
    if (sans_barres_finales(sans_blancs(premiere)) == hotes.hote_serveur) seconde = hotes.hote_web;
    else if (normaliser_serveur(premiere) == hotes.hote_web) seconde = hotes.hote_serveur;
    if (seconde) {
      auto essai = lire_manifeste(*seconde, c.delai_manifeste);
      // When both hosts fail, the first one's error is the one reported.
      if (essai) {
        lu = std::move(essai);
        base = *seconde;
      }
    }
  }

  ResultatRecherche resultat = std::optional<Manifeste>{};
  if (!lu) {
    resultat = std::unexpected(lu.error());
  } else {
    // The host that really answered is recorded, which may be the fallback.
    fixer_serveur_maj(base);
    const bool plus_neuve = plus_recente(lu->version, version_kavro());
    const int64_t maintenant = maintenant_secondes(*c.horloge);
    if (auto refusee = copier_etat_maj().archiveRefusee; refusee && !meme_publication(*refusee, *lu))
      oublier_archive_refusee(c);
    modifier_etat_maj([&](EtatMaj& e) {
      e.enLigne = *lu;
      // Set before the signature is checked; the last state change lowers it again if that check
      // fails.
      e.disponible = plus_neuve;
      e.derniereVerification = maintenant;
    });
    // Stays empty for a release that is not newer or is badly signed, and the kept download is
    // then dropped. A failed fetch does not come through here, so being offline costs no partial
    // download.
    std::optional<std::string> offerte;  // the SHA-256 of the release offered, once its signature holds
    if (plus_neuve) {
      auto signee = verifier_signature(lu->version, lu->sha256, lu->signature, c.cles);
      if (signee) resultat = std::optional<Manifeste>(*lu);
      else resultat = std::unexpected(ErreurMaj{signee.error(), {}});
      if (signee) offerte = *signee;
    }
    // A download kept from an earlier run goes on only for the release still offered.
    retenir_telechargement_offert(offerte);
  }

  modifier_etat_maj([&](EtatMaj& e) {
    e.verificationEnCours = false;
    if (!resultat) {
      e.erreur = resultat.error().texte;
      // A failed fetch also withdraws an update that an earlier check had found.
      e.disponible = false;
    } else {
      e.erreur.reset();
    }
  });
  return resultat;
}

}  // namespace kavro
