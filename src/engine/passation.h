#pragma once
// The session handover: a running session written into the settings before an
// update restart, and resumed at the next start as if the program never stopped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/acces_reglages.h"
#include "engine/compteur.h"
#include "platform/types.h"
#include "state/json_brut.h"

namespace kavro {

struct Passation {
  std::string jour;
  double a = 0;
  double debut = 0;
  int64_t secondes = 0;
  std::vector<Intervalle> intervalles;
  bool pause = false;
  std::optional<double> debutPause;
  bool pauseDeGroupe = false;
  bool verrouille = false;
  std::optional<double> verrouilleA;
  std::optional<double> derniereActiviteVerrouillee;
  bool travaille = false;
  std::string app;
  std::optional<std::string> site;
  std::string tache;
  std::vector<Credit> tampon;
  bool operator==(const Passation&) const = default;
};

inline constexpr std::string_view cle_passation = "majSession";

Json credit_en_json(const Credit& credit);
Json passation_en_json(const Passation& passation);

// Object form (unknown keys ignored, a repeated key refused) or array form.
Resultat<Credit> lire_un_credit(const Brut& valeur);
Resultat<std::vector<Credit>> lire_credit(const Brut& valeur);
Resultat<Passation> lire_passation(const Brut& valeur);
Resultat<Passation> lire_passation(const Json& valeur);
// Index 0..15 of a key in the record's order; 16 for any other key.
int champ_passation(std::string_view cle);

// The running session as a handover; none when no session runs or while off.
// Locks the counter.
std::optional<Passation> construire_passation(Compteur& compteur);

// Resumes the handover when it is recent and of the counter's day (counter held).
// True when resumed.
bool reprendre_passation(Compteur& compteur, const Passation& h, bool ecran_verrou);

// Start-up: reads "majSession" from the settings, resumes it when it may be, and
// removes the key. Returns the line for standard error, or none without handover.
std::optional<std::string> restaurer_passation(Compteur& compteur, AccesReglages& reglages, bool ecran_verrou);

}  // namespace kavro
