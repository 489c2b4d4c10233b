#pragma once
// JSON that comes from outside (a server's reply, a file someone else wrote) read
// with a bound on its nesting: a value deeper than the bound is refused while it
// is parsed, before any deep tree exists that a copy or a walk would recurse into.
#include <optional>
#include <string_view>

#include "platform/types.h"

namespace kavro {

inline constexpr int PROFONDEUR_JSON_MAX = 64;

// Exactly one JSON value (blanks around it allowed) whose arrays and objects nest
// at most `profondeur_max` deep; nothing for anything else (empty text included).
std::optional<Json> lire_json_borne(std::string_view texte, int profondeur_max = PROFONDEUR_JSON_MAX);

}  // namespace kavro
