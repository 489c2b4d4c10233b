/*
 * Builds update failures: the sentence is translated at once, and its English key is kept beside
 * it.
 */
#include "update/erreur_maj.h"

#include "state/traduction.h"

namespace kavro {

std::string ErreurMaj::ligne() const { return detail.empty() ? texte : texte + " (" + detail + ")"; }

ErreurMaj erreur_maj(std::string_view texte_anglais, std::string detail) {
  // The key is a view of the caller's text, which must outlive the error, as the texte_maj
  // constants do.
  return ErreurMaj{traduire(texte_anglais), std::move(detail), texte_anglais};
}

ErreurMaj erreur_ecriture(std::string_view quoi, int erreur) {
  return erreur_ecriture(quoi, std::error_code(erreur, std::generic_category()));
}

ErreurMaj erreur_ecriture(std::string_view quoi, const std::error_code& erreur) {
  // EACCES, EPERM and EROFS count as forbidden; a full disk (ENOSPC) gets the free-space sentence.
  const bool interdite = erreur == std::errc::permission_denied || erreur == std::errc::operation_not_permitted ||
                         erreur == std::errc::read_only_file_system;
  return erreur_maj(interdite ? texte_maj::ecriture_interdite : texte_maj::ecriture, erreur_sur(quoi, erreur));
}

std::string ligne_maj_ratee(std::string_view detail) {
  return traduire_avec("kavro: automatic update failed: %@", detail) + "\n";
}

}  // namespace kavro
