/*
 * Turns the variant of a failed server call into user text, a status or a JSON object for the
 * page, with SansSession giving empty text.
 */
#include "server/erreur_serveur.h"

#include <fmt/format.h>

namespace kavro {

std::string texte_erreur(const ErreurServeur& erreur) {
  struct Visiteur {
    std::string operator()(const AdresseInvalide&) const { return "Enter a valid server URL"; }
    std::string operator()(const SansSession&) const { return ""; }
    std::string operator()(const Reseau& e) const { return e.texte; }
    std::string operator()(const Autre& e) const { return e.texte; }
    std::string operator()(const Refus& e) const {
      // Without a message from the server, the status stands in: 503 gives "HTTP 503".
      return e.message ? *e.message : fmt::format("HTTP {}", e.statut);
    }
  };
  // The visitor has one overload per alternative, so a new alternative will not compile until it
  // gets its text.
  return std::visit(Visiteur{}, erreur);
}

std::optional<uint16_t> statut_refus(const ErreurServeur& e) {
  if (auto* r = std::get_if<Refus>(&e)) return r->statut;
  return std::nullopt;
}

Json reponse_erreur(const ErreurServeur& erreur) {
  Json reponse = Json::object();
  reponse["erreur"] = texte_erreur(erreur);
  reponse["raison"] = nullptr;
  reponse["statut"] = nullptr;
  reponse["inconnue"] = false;
  if (auto* r = std::get_if<Refus>(&erreur)) {
    if (r->raison) reponse["raison"] = *r->raison;
    reponse["statut"] = r->statut;
    // These statuses mean not found, method not allowed and not implemented; other refusals leave
    // the flag false.
    reponse["inconnue"] = r->statut == 404 || r->statut == 405 || r->statut == 501;
  }
  return reponse;
}

}  // namespace kavro
