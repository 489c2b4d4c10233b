#pragma once
// The page command dispatcher: the 71 named commands, their arguments and replies.
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/executeur.h"
#include "platform/types.h"

namespace kavro {

// A command's reply: a JSON value, or a rejection (a JSON text or an error object).
using Reponse = std::expected<Json, Json>;

// A command's work. `args` is the page's argument object, already checked
// against the command's table entry: it holds exactly the command's keys, in
// table order, each with its kind; an optional argument that was not given
// (missing or null) is absent.
using Gestionnaire = std::function<Reponse(const Json& args)>;

// One invocation from a page. `resoudre` and `rejeter` may be called from any
// thread, exactly once between them.
struct Invocation {
  std::string nom;
  Json args;
  std::string etiquette;  // the calling window's label
  std::function<void(Json)> resoudre;
  std::function<void(Json)> rejeter;
};

class Repartiteur {
 public:
  virtual ~Repartiteur() = default;
  // Each subsystem registers the work of the commands it owns. A command of the
  // table with no work registered answers as not found.
  virtual void enregistrer(std::string_view nom, Gestionnaire travail) = 0;
  // False when the name is not a registered command: the bridge then rejects
  // with "Command {name} not found".
  virtual bool traiter(Invocation invocation) = 0;
  // A shared record of that type ("Coeur", "Compteur", "MoteurAvis",
  // "EtatAlarme", "Zones", "EtatAttenteIa") now exists. A command that takes a
  // record not yet registered is refused. Registering twice changes nothing.
  virtual void gerer(std::string_view type) = 0;
};

// The rejection text of a name that is not a command.
std::string texte_commande_introuvable(std::string_view nom);

// Checks the arguments of an invocation against the command table and hands
// task commands to `executeur`.
std::unique_ptr<Repartiteur> creer_repartiteur(Executeur& executeur);

}  // namespace kavro
