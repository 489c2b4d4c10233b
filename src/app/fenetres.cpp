/*
 * Looks the main window up by name at each call, so no pointer outlives it.
 */
#include "app/fenetres.h"

#include "windows/commandes_fenetres.h"

namespace kavro {

void montrer_principale(Coquille& coquille) {
  if (auto* f = coquille.fenetre("principale")) {
    f->restaurer();
    f->montrer();
    f->focaliser();
  }
}

void cacher_menu(Coquille& coquille) { cacher_menu_plateau(coquille); }

}  // namespace kavro
