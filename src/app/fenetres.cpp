#include "app/fenetres.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

namespace {
uint32_t cote(double pixels) {
  double c = std::ceil(pixels);
  if (!(c >= 1.0)) return 1;  // also NaN
  if (c >= 4294967295.0) return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(c);
}

int32_t borne_i32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}
}  // namespace

Taille taille_barre_physique(double largeur, double hauteur, double k) {
  return Taille{cote(largeur * k), cote(hauteur * k)};
}

Point position_barre(const Rect& ecran, Taille taille, int32_t decalage) {
  // In 64 bits: a bar wider than the monitor must not wrap around.
  int64_t x = int64_t{ecran.x} + (int64_t{ecran.largeur} - int64_t{taille.largeur}) / 2;
  int64_t y = int64_t{ecran.y} - decalage;
  return Point{borne_i32(x), borne_i32(y)};
}

}  // namespace kavro
