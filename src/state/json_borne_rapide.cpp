#include "state/json_borne_rapide.h"

namespace kavro {

LecteurJsonRapide::LecteurJsonRapide(std::size_t taille_max, int profondeur_max) : parseur_(taille_max) {
  // The depth is fixed when the parser's buffers are first made; later growth keeps it.
  // simdjson counts the document itself as one level.
  pret_ = parseur_.allocate(simdjson::dom::MINIMAL_DOCUMENT_CAPACITY, std::size_t(profondeur_max) + 1) ==
          simdjson::SUCCESS;
}

std::optional<simdjson::dom::element> LecteurJsonRapide::lire(std::string_view texte, bool rembourre) {
  if (!pret_) return std::nullopt;
  simdjson::dom::element valeur;
  if (parseur_.parse(texte.data(), texte.size(), !rembourre).get(valeur)) return std::nullopt;
  return valeur;
}

}  // namespace kavro
