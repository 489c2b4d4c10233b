#pragma once
// JSON that comes from outside the program (a server's reply, a file someone else
// wrote, an agent's log, a line on the instance socket, a page's message) is read
// here and nowhere else, with a bound on its nesting: a value deeper than the bound
// is refused while it is parsed, before any deep tree exists that a copy or a walk
// would recurse into.
#include <expected>
#include <optional>
#include <string_view>

#include "platform/types.h"

namespace kavro {

inline constexpr int PROFONDEUR_JSON_MAX = 64;

// Exactly one JSON value (blanks around it allowed) whose arrays and objects nest
// at most `profondeur_max` deep; nothing for anything else (empty text included).
std::optional<Json> lire_json_borne(std::string_view texte, int profondeur_max = PROFONDEUR_JSON_MAX);

// The same, saying why a text is refused.
enum class RefusJson { invalide, trop_profond };
std::expected<Json, RefusJson> lire_json_borne_motive(std::string_view texte,
                                                      int profondeur_max = PROFONDEUR_JSON_MAX);

// The same, the tree built through nlohmann's parse callback: what the callback
// refuses (a key and its value, an element) is left out; a refused root reads as
// null. The bound counts every level, those left out included.
using FiltreJson = Json::parser_callback_t;
std::optional<Json> lire_json_borne(std::string_view texte, const FiltreJson& filtre,
                                    int profondeur_max = PROFONDEUR_JSON_MAX);

// For a reader that builds its own record from nlohmann's events as the text goes
// by. True when the text was exactly one JSON value within the bound and the
// reader accepted every event; a parse error always gives false.
using LecteurEvenementsJson = nlohmann::json_sax<nlohmann::json>;
bool parcourir_json_borne(std::string_view texte, LecteurEvenementsJson& lecteur,
                          int profondeur_max = PROFONDEUR_JSON_MAX);

}  // namespace kavro
