#pragma once
// Whether an available update may be installed now without disturbing the
// user (a call, the red screen, a busy session), and the bookkeeping kept in
// the settings: when a version was first seen ("majVue") and how often an
// automatic install of it was tried ("majEssais").
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "update/contexte_maj.h"
#include "update/etat_maj.h"

namespace kavro {

enum class GenreDecision { installer, attendre, trop_d_essais, rien };

struct DecisionMaj {
  GenreDecision genre = GenreDecision::rien;
  // For a hold: "demarrage", "session", "rouge", "appel" or "installation".
  std::string raison;
  bool operator==(const DecisionMaj&) const = default;
};

// Reads the counter through the context's provider (once), then the settings.
// `installation_en_cours` stands for an install running elsewhere.
DecisionMaj decider_maj(const ContexteMaj& contexte, const EtatMaj& etat, const Manifeste& manifeste,
                        bool installation_en_cours);

// The update is mandatory: a minVersion newer than the running version, on a
// manifest that is itself newer.
bool maj_obligatoire(const Manifeste& manifeste);

// From this many automatic attempts of a version on, the task leaves it alone.
inline constexpr uint32_t essais_refus = 3;

// Automatic attempts of `version` recorded in "majEssais"; 0 when the value is
// of another version or does not read.
uint32_t essais_maj(const nlohmann::json& ecrans, std::string_view version);
// One more attempt of `version` (an entry of another version starts over at 1).
void compter_essai_maj(nlohmann::json& ecrans, std::string_view version);

}  // namespace kavro
