#pragma once
// The table of the 71 page commands: argument keys and kinds, the thread they
// run on and the shared records they take.
#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace kavro {

// principal: on the main thread; tache: a task of local work; reseau: a task that
// waits on the network, queued apart so that local tasks never wait behind it.
enum class Execution { principal, tache, reseau };

enum class Genre {
  texte,
  booleen,
  nombre,               // any JSON number, read as a 64-bit float
  valeur,               // any JSON value, null included; the key must be there
  booleen_optionnel,    // missing or null: not given
  valeur_optionnelle,   // missing or null: not given
  porte_optionnelle,    // an object tagged by its member "porte"; missing or null: not given
  rectangles,           // an array of arrays of exactly four numbers
};

struct Argument {
  std::string_view cle;
  Genre genre;
};

// A shared record a command takes: its parameter name and the record's type.
struct Partage {
  std::string_view parametre;  // "coeur", "compteur", "avis", "alarme", "etat"
  std::string_view type;       // "Coeur", "Compteur", "MoteurAvis", "EtatAlarme", "Zones", "EtatAttenteIa"
};

struct DescriptionCommande {
  std::string_view nom;
  Execution execution;
  std::span<const Argument> arguments;
  std::span<const Partage> partages;
  // True when the page arguments are taken before the shared records.
  bool arguments_d_abord = false;
};

std::span<const DescriptionCommande> table_des_commandes();
const DescriptionCommande* trouver_commande(std::string_view nom);

}  // namespace kavro

#include "platform/types.h"

namespace kavro {

// Takes the page arguments of `commande` out of `args`: the object of the
// command's keys (optional ones not given left out), or the refusal text.
Resultat<Json> prendre_arguments(const DescriptionCommande& commande, const Json& args);

}  // namespace kavro
