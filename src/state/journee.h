#pragma once
// One local day of the user's work, with its JSON form.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace kavro {

struct Brut;

// Seconds per name (application, task, site), ordered by name.
using TableSecondes = std::map<std::string, int64_t, std::less<>>;

// The seconds from start up to end (end exclusive).
struct Intervalle {
  int64_t start = 0;
  int64_t end = 0;
  bool operator==(const Intervalle&) const = default;
};

struct Session {
  int64_t start = 0;
  int64_t end = 0;
  int64_t seconds = 0;
  std::string endReason;  // "manual", "idle", "locked", "midnight", "interrupted"
  std::optional<std::vector<Intervalle>> intervals;
  bool operator==(const Session&) const = default;
};

struct SignesDeVie {
  int64_t clicks = 0;
  int64_t keys = 0;
  int64_t appSwitches = 0;
  int64_t softwareInputs = 0;
  bool operator==(const SignesDeVie&) const = default;
};

struct PlagePerdue {
  int64_t start = 0;
  int64_t end = 0;
  std::optional<std::string> place;
  bool operator==(const PlagePerdue&) const = default;
};

struct EcranRougeDuJour {
  int64_t start = 0;
  std::optional<int64_t> end;
  int64_t removed = 0;
  std::string reason = "away";  // "away" or "keyboard"
  std::optional<int64_t> delay;
  bool operator==(const EcranRougeDuJour&) const = default;
};

struct Devant {
  int64_t start = 0;
  int64_t end = 0;
  std::string name;
  std::optional<bool> lost;
  bool operator==(const Devant&) const = default;
};

// Field order = the order of the array form.
struct Journee {
  std::string date;
  int64_t seconds = 0;
  TableSecondes apps;
  TableSecondes tasks;
  int64_t idleEvents = 0;
  std::vector<Session> sessions;
  TableSecondes sites;
  int64_t wasted = 0;
  TableSecondes wastedSites;
  std::optional<SignesDeVie> lifeSigns;
  std::optional<std::vector<Intervalle>> calls;
  std::optional<int64_t> idleEventsKeyboard;
  std::optional<std::vector<Intervalle>> pauses;
  std::optional<std::vector<PlagePerdue>> lostSpans;
  std::optional<std::vector<EcranRougeDuJour>> redScreens;
  std::optional<std::vector<Devant>> front;
  std::optional<int64_t> agentSeconds;
  std::optional<std::vector<Intervalle>> agentSpans;
  bool operator==(const Journee&) const = default;
};

Journee journee_vide(std::string_view cle);

// Members in field order; absent optional parts left out, never null.
Json journee_en_json(const Journee& journee);

// The day held by the text, or nothing when it is not a readable day for that key.
std::optional<Journee> journee_depuis_texte(std::string_view texte, std::string_view cle);
std::optional<Journee> journee_depuis_brut(const Brut& valeur, std::string_view cle);
// The same, except that a session that does not read is left out (counted in
// `ecartees`) instead of losing the whole day. The day's totals stay as stored:
// nothing is made up for what was left out.
std::optional<Journee> journee_sans_sessions_abimees(std::string_view texte, std::string_view cle,
                                                     std::size_t& ecartees);

// A list of spans as [{"start","end"},...]; read back from objects or 2-element arrays.
Json intervalles_en_json(const std::vector<Intervalle>& intervalles);
std::optional<std::vector<Intervalle>> lire_intervalles(const Brut& valeur);
std::optional<std::vector<Intervalle>> lire_intervalles(const Json& valeur);

}  // namespace kavro
