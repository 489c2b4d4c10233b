#pragma once
// What the program knows about updates: the process-wide updater state, the
// arrival record left by the updater, and version comparison.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace kavro {

inline constexpr std::string_view version_kavro = "1.23.1";

// The update that has just been installed (settings key "majArrivee").
struct Arrivee {
  std::string version;
  std::optional<std::string> notes, notesFr;
  int64_t a = 0;  // Unix seconds when the installer was launched
  std::optional<bool> automatique;  // JSON key "auto"
};

// Reads an arrival object (unknown keys ignored); none when it is not one.
std::optional<Arrivee> lire_arrivee(const Json& valeur);
Json arrivee_en_json(const Arrivee& arrivee);

struct EtatMaj {
  std::string versionActuelle{version_kavro};
  Json enLigne = nullptr;  // the last manifest fetched, or null
  bool disponible = false;
  bool verificationEnCours = false;
  bool installationEnCours = false;
  std::string progression;
  std::optional<std::string> erreur;
  std::optional<int64_t> derniereVerification;
  std::optional<Arrivee> arrivee;
  bool autoPrend = false;
};

// A copy of the process-wide state, made on first use.
EtatMaj copier_etat_maj();
void fixer_arrivee_maj(std::optional<Arrivee> arrivee);
Json serialiser_etat_maj(const EtatMaj& etat);

// True when version `a` is newer than `b` (dot-separated numbers, a missing or
// unreadable part counting as 0).
bool plus_recente(std::string_view a, std::string_view b);

}  // namespace kavro
