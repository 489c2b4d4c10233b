#pragma once
// What a server call expects of its reply, and the one reader every reply goes
// through: its size is bounded while it arrives (the transfer stops at the
// limit), its nesting while it is parsed, and its shape is checked before
// anything uses it. A reply that fails is an error with its own text, never a
// success and never an empty value standing for the good one.
#include <cstddef>
#include <string_view>

#include "server/erreur_serveur.h"

namespace kavro {

inline constexpr std::size_t TAILLE_REPONSE = 1 << 20;         // an ordinary reply
inline constexpr std::size_t TAILLE_REPONSE_GRANDE = 4 << 20;  // a board of 200 members, a trophy room

enum class Forme {
  objet,         // a JSON object
  liste,         // a JSON array
  liste_objets,  // a JSON array of objects only
  valeur,        // any JSON value; an empty body is null
  ignoree,       // the body is not read: only its size and the status count
};

struct Attendu {
  Forme forme = Forme::valeur;
  std::size_t taille = TAILLE_REPONSE;
};

inline constexpr Attendu REPONSE_OBJET{Forme::objet};
inline constexpr Attendu REPONSE_LISTE{Forme::liste};
inline constexpr Attendu REPONSE_LISTE_OBJETS{Forme::liste_objets};
inline constexpr Attendu REPONSE_IGNOREE{Forme::ignoree};
// A clan's board: one object per member.
inline constexpr Attendu REPONSE_CLASSEMENT{Forme::liste_objets, TAILLE_REPONSE_GRANDE};

// The errors' texts (English keys of the translation table).
inline constexpr std::string_view texte_reponse_trop_grande = "The server's reply is too large";
inline constexpr std::string_view texte_reponse_illisible = "The server's reply could not be read";
inline constexpr std::string_view texte_reponse_inattendue = "The server's reply is not what Kavro expected";

// A success body (status 200-299) read as expected: its value (null for an ignored
// or empty one), or Autre with the translated text of what is wrong with it.
// `tronque`: the transfer was stopped at the size limit.
std::expected<Json, ErreurServeur> lire_reponse(std::string_view corps, bool tronque, Forme forme);

// Whether a JSON value has that shape.
bool a_la_forme(const Json& valeur, Forme forme);

}  // namespace kavro
