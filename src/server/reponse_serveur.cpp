/*
 * Turns the raw body of a success reply into a JSON value, or into an error carrying a translated
 * text. The order of the checks matters: the size cut first, then the form that is not read at
 * all, then parsing, then the shape.
 */
#include "server/reponse_serveur.h"

#include <algorithm>

#include "state/json_borne.h"
#include "state/traduction.h"

namespace kavro {

namespace {

ErreurServeur erreur(std::string_view texte) { return Autre{traduire(texte)}; }

bool que_des_blancs(std::string_view texte) {
  return std::ranges::all_of(texte, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

}  // namespace

bool a_la_forme(const Json& valeur, Forme forme) {
  switch (forme) {
    case Forme::objet: return valeur.is_object();
    case Forme::liste: return valeur.is_array();
    case Forme::liste_objets:
      return valeur.is_array() && std::ranges::all_of(valeur, [](const Json& e) { return e.is_object(); });
    case Forme::valeur:
    case Forme::ignoree: return true;
  }
  return false;
}

std::expected<Json, ErreurServeur> lire_reponse(std::string_view corps, bool tronque, Forme forme) {
  if (tronque) return std::unexpected(erreur(texte_reponse_trop_grande));
  if (forme == Forme::ignoree) return Json(nullptr);
  std::optional<Json> valeur;
  // A blank body becomes null instead of a parse error, so it passes for Forme::valeur but still
  // fails where an object or a list is expected.
  if (que_des_blancs(corps)) valeur = Json(nullptr);
  else valeur = lire_json_borne(corps);
  if (!valeur) return std::unexpected(erreur(texte_reponse_illisible));
  if (!a_la_forme(*valeur, forme)) return std::unexpected(erreur(texte_reponse_inattendue));
  return std::move(*valeur);
}

}  // namespace kavro
