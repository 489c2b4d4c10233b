#include "app/fenetres.h"


namespace kavro {

void montrer_principale(Coquille& coquille) {
  if (auto* f = coquille.fenetre("principale")) {
    f->restaurer();
    f->montrer();
    f->focaliser();
  }
}

void cacher_menu(Coquille& coquille) {
  if (auto* f = coquille.fenetre("menu")) f->cacher();
}

}  // namespace kavro
