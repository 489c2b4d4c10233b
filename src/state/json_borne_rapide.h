#pragma once
// The bounded JSON reader for a hot path (the token counter's log lines): the same
// bound on nesting as lire_json_borne, with simdjson's parser, whose buffers are
// kept from one text to the next.
#include <cstddef>
#include <optional>
#include <string_view>

#include <simdjson.h>

#include "state/json_borne.h"

namespace kavro {

class LecteurJsonRapide {
 public:
  // Texts longer than `taille_max` bytes are refused.
  explicit LecteurJsonRapide(std::size_t taille_max, int profondeur_max = PROFONDEUR_JSON_MAX);

  // Exactly one JSON value (blanks around it allowed) nesting at most the bound
  // (simdjson lets an empty array or object one level past it); nothing otherwise.
  // Valid until the next reading. `rembourre`: at least simdjson::SIMDJSON_PADDING
  // readable bytes follow the text, so it is not copied.
  std::optional<simdjson::dom::element> lire(std::string_view texte, bool rembourre = false);

 private:
  simdjson::dom::parser parseur_;
  bool pret_ = false;
};

}  // namespace kavro
