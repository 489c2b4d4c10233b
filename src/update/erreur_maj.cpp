#include "update/erreur_maj.h"

#include "state/traduction.h"

namespace kavro {

std::string ErreurMaj::ligne() const { return detail.empty() ? texte : texte + " (" + detail + ")"; }

ErreurMaj erreur_maj(std::string_view texte_anglais, std::string detail) {
  return ErreurMaj{traduire(texte_anglais), std::move(detail)};
}

std::string ligne_maj_ratee(std::string_view detail) {
  return traduire_avec("kavro: automatic update failed: %@", detail) + "\n";
}

}  // namespace kavro
