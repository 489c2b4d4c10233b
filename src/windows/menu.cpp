#include "windows/menu.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kavro {
namespace {

bool contient(const Rect& r, PointEcran p) {
  return p.x >= r.x && p.x < double(r.x) + r.largeur && p.y >= r.y && p.y < double(r.y) + r.hauteur;
}

uint32_t cote(double v) {
  const double c = std::ceil(v);
  if (!(c > 0)) return 0;
  return c >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(c);
}

int32_t coordonnee(double v) {
  const double r = std::round(v);
  if (std::isnan(r)) return 0;
  return static_cast<int32_t>(std::clamp(r, double(std::numeric_limits<int32_t>::min()),
                                         double(std::numeric_limits<int32_t>::max())));
}

}  // namespace

Rect ecran_du_menu(const std::vector<Rect>& ecrans, std::optional<Rect> principal, PointEcran clic) {
  for (const auto& e : ecrans)
    if (contient(e, clic)) return e;
  if (principal) return *principal;
  return Rect{0, 0, 1920, 1080};
}

PlacementMenu placer_menu(double largeur, double hauteur, double echelle_ecran, double echelle_texte,
                          std::optional<PointEcran> clic, const std::vector<Rect>& ecrans,
                          std::optional<Rect> principal) {
  const double k = echelle_ecran * echelle_texte;
  const PointEcran p = clic.value_or(PointEcran{0, 0});
  const Rect m = ecran_du_menu(ecrans, principal, p);
  const double w = largeur * k, h = hauteur * k;
  const double x = std::clamp(p.x - w, double(m.x), std::max(double(m.x), double(m.x) + m.largeur - w));
  const double y = std::clamp(p.y - h, double(m.y), std::max(double(m.y), double(m.y) + m.hauteur - h));
  return {{coordonnee(x), coordonnee(y)}, {cote(w), cote(h)}};
}

}  // namespace kavro
