/*
 * Routes a page's named command to the work registered for it and answers through one of the
 * invocation's two callbacks. traiter finds the table entry and the work, then runs executer on
 * the spot or hands it to the executor. executer checks the arguments and the shared records
 * before it calls the work, and turns a failed check into a rejection text. Registered work and
 * known record types share one mutex, which is held for lookups and not while the work runs.
 */
#include "app/repartiteur.h"

#include <map>
#include <mutex>
#include <set>

#include <fmt/format.h>

#include "app/commandes.h"
#include "platform/fatal.h"

namespace kavro {
namespace {

std::string refus(std::string_view cle, std::string_view commande, std::string_view raison) {
  return fmt::format("invalid args `{}` for command `{}`: {}", cle, commande, raison);
}

// How the JSON reader names a value it did not expect.
std::string decrire(const Json& v) {
  // Strings go through dump, so they appear quoted and escaped: the text abc gives `string "abc"`.
  // Both integer types share one wording, so 3 and -3 read alike.
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return fmt::format("boolean `{}`", v.get<bool>());
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return fmt::format("integer `{}`", v.dump());
    case Json::value_t::number_float: return fmt::format("floating point `{}`", v.dump());
    case Json::value_t::string: return fmt::format("string {}", v.dump());
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "bytes";
  }
}

std::string type_inattendu(const Json& v, std::string_view attendu) {
  return fmt::format("invalid type: {}, expected {}", decrire(v), attendu);
}

// Empty when the value is a list of rectangles, else the reason it is not.
std::optional<std::string> verifier_rectangles(const Json& v) {
  // An empty list passes. The first bad entry ends the check: [[0,0,10]] gives "invalid length 3,
  // expected an array of 4 numbers".
  if (!v.is_array()) return type_inattendu(v, "a sequence");
  for (const auto& r : v) {
    if (!r.is_array()) return type_inattendu(r, "an array of 4 numbers");
    if (r.size() != 4) return fmt::format("invalid length {}, expected an array of 4 numbers", r.size());
    for (const auto& n : r)
      if (!n.is_number()) return type_inattendu(n, "f64");
  }
  return std::nullopt;
}

// Checks the `porte` tag first, since the tag decides which string fields must be present: "creer"
// needs `nom` and `langue`, "maison" needs none. Other keys in the object are not looked at, and
// they stay in the value the work receives.
std::optional<std::string> verifier_porte(const Json& v) {
  if (!v.is_object()) return type_inattendu(v, "internally tagged enum Porte");
  auto etiquette = v.find("porte");
  if (etiquette == v.end()) return "missing field `porte`";
  if (!etiquette->is_string()) return type_inattendu(*etiquette, "a string");
  static const std::map<std::string, std::vector<std::string>, std::less<>> champs{
      {"rejoindre", {"code"}}, {"creer", {"nom", "langue"}}, {"ouvert", {"id"}}, {"maison", {}}};
  auto variante = champs.find(etiquette->get<std::string>());
  if (variante == champs.end())
    return fmt::format("unknown variant `{}`, expected one of `rejoindre`, `creer`, `ouvert`, `maison`",
                       etiquette->get<std::string>());
  // Fields are checked in the order listed, so an object missing both `nom` and `langue` is
  // refused for `nom`.
  for (const auto& champ : variante->second) {
    auto it = v.find(champ);
    if (it == v.end()) return fmt::format("missing field `{}`", champ);
    if (!it->is_string()) return type_inattendu(*it, "a string");
  }
  return std::nullopt;
}

// Empty when `v` (present and, for optional kinds, not null) has the kind.
std::optional<std::string> verifier(Genre genre, const Json& v) {
  switch (genre) {
    case Genre::texte: return v.is_string() ? std::nullopt : std::optional(type_inattendu(v, "a string"));
    case Genre::booleen:
    case Genre::booleen_optionnel:
      return v.is_boolean() ? std::nullopt : std::optional(type_inattendu(v, "a boolean"));
    case Genre::nombre: return v.is_number() ? std::nullopt : std::optional(type_inattendu(v, "f64"));
    // A `valeur` accepts JSON null as long as its key is present; an absent key is refused
    // earlier, in prendre_arguments.
    case Genre::valeur:
    case Genre::valeur_optionnelle: return std::nullopt;
    case Genre::porte_optionnelle: return verifier_porte(v);
    case Genre::rectangles: return verifier_rectangles(v);
  }
  return std::nullopt;
}

// For these kinds prendre_arguments treats null like a missing key. A new optional kind must be
// added here as well as in verifier, or its absence would be refused.
bool optionnel(Genre g) {
  return g == Genre::booleen_optionnel || g == Genre::valeur_optionnelle || g == Genre::porte_optionnelle;
}

class RepartiteurTable : public Repartiteur {
 public:
  explicit RepartiteurTable(Executeur& executeur) : executeur_(executeur) {}

  void enregistrer(std::string_view nom, Gestionnaire travail) override {
    // Names are checked against the command table at registration, so a misspelt one is reported
    // here instead of leaving a command that silently answers as not found.
    if (!trouver_commande(nom)) fatal(fmt::format("no page command is named {}", nom));
    std::lock_guard garde(verrou_);
    // A later registration replaces an earlier one.
    travaux_[std::string(nom)] = std::move(travail);
  }

  void gerer(std::string_view type) override {
    std::lock_guard garde(verrou_);
    geres_.emplace(type);
  }

  // Returning false means neither callback was called, so the caller must send the rejection.
  // Returning true means the invocation was taken over; for a main-thread command the reply has
  // already been given by then.
  bool traiter(Invocation invocation) override {
    const DescriptionCommande* commande = trouver_commande(invocation.nom);
    if (!commande) return false;
    Gestionnaire travail;
    {
      std::lock_guard garde(verrou_);
      auto it = travaux_.find(invocation.nom);
      if (it == travaux_.end()) return false;
      // Copied under the lock and run after its release, so the work may itself register commands
      // or record types without deadlock, and a replacement does not disturb a run in progress.
      travail = it->second;
    }
    if (commande->execution == Execution::principal) {
      executer(*commande, travail, invocation);
      return true;
    }
    // The task owns its work and its invocation but holds plain pointers to this dispatcher and to
    // the table entry, so both must outlive every queued task.
    auto tache = [this, commande, travail = std::move(travail), invocation = std::move(invocation)] {
      executer(*commande, travail, invocation);
    };
    if (commande->execution == Execution::reseau) executeur_.lancer_reseau(std::move(tache));
    else executeur_.lancer(std::move(tache));
    return true;
  }

 private:
  // Reports the first missing record in table order. It takes the lock itself, so the caller must
  // not hold it.
  std::optional<std::string> verifier_partages(const DescriptionCommande& commande) {
    std::lock_guard garde(verrou_);
    for (const auto& partage : commande.partages)
      if (!geres_.contains(partage.type))
        return fmt::format("shared record `{}` ({}) of command `{}` is not registered", partage.parametre,
                           partage.type, commande.nom);
    return std::nullopt;
  }

  void executer(const DescriptionCommande& commande, const Gestionnaire& travail, const Invocation& invocation) {
    std::optional<std::string> refuse;
    Json args;
    // The order of the two checks decides which refusal the page reads when both would fail: with
    // arguments_d_abord a bad argument is named, otherwise the unregistered record.
    if (commande.arguments_d_abord) {
      auto pris = prendre_arguments(commande, invocation.args);
      if (!pris) refuse = pris.error();
      else {
        args = std::move(*pris);
        refuse = verifier_partages(commande);
      }
    } else {
      refuse = verifier_partages(commande);
      if (!refuse) {
        auto pris = prendre_arguments(commande, invocation.args);
        if (!pris) refuse = pris.error();
        else args = std::move(*pris);
      }
    }
    if (refuse) {
      invocation.rejeter(Json(*refuse));
      return;
    }
    // Reached with checked arguments only; the result then settles the invocation once, through
    // resoudre or rejeter.
    Reponse reponse = travail(args);
    if (reponse) invocation.resoudre(std::move(*reponse));
    else invocation.rejeter(std::move(reponse.error()));
  }

  Executeur& executeur_;
  // Guards travaux_ and geres_, which executor tasks read while other threads may register.
  std::mutex verrou_;
  std::map<std::string, Gestionnaire, std::less<>> travaux_;
  std::set<std::string, std::less<>> geres_;
};

}  // namespace

// Builds a new object from the table's entries, so keys the command does not declare are dropped.
// The first failing argument in table order gives the error. Arguments that are not an object
// count as none given, which passes when every declared argument is optional.
Resultat<Json> prendre_arguments(const DescriptionCommande& commande, const Json& args) {
  Json pris = Json::object();
  for (const auto& argument : commande.arguments) {
    const Json* v = nullptr;
    if (args.is_object()) {
      auto it = args.find(argument.cle);
      if (it != args.end()) v = &*it;
    }
    // Must come before the missing-key test and the kind check, because both would refuse an
    // optional argument that was left out or null.
    if (optionnel(argument.genre) && (!v || v->is_null())) continue;
    if (!v)
      return std::unexpected(refus(argument.cle, commande.nom,
                                   fmt::format("command {} missing required key {}", commande.nom, argument.cle)));
    if (auto raison = verifier(argument.genre, *v)) return std::unexpected(refus(argument.cle, commande.nom, *raison));
    pris[std::string(argument.cle)] = *v;
  }
  return pris;
}

std::string texte_commande_introuvable(std::string_view nom) { return fmt::format("Command {} not found", nom); }

std::unique_ptr<Repartiteur> creer_repartiteur(Executeur& executeur) {
  return std::make_unique<RepartiteurTable>(executeur);
}

}  // namespace kavro
