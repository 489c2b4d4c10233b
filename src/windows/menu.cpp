/*
 * Computes the geometry of a menu window: the monitor that holds the click, the window's position
 * and size on it, and the rectangles that make up its rounded box. The results depend on the
 * arguments alone. Placement is worked out in double, and cote and coordonnee then round it and
 * keep it within 32 bits.
 */
#include "windows/menu.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kavro {
namespace {

constexpr double marge_menu = 8, rayon_menu = 8;  // CSS pixels of the menu page's box

// Right and bottom edges are excluded: with monitors starting at 0 and 1920, x = 1920 belongs to
// the second alone. Adding in double avoids 32-bit overflow.
bool contient(const Rect& r, PointEcran p) {
  return p.x >= r.x && p.x < double(r.x) + r.largeur && p.y >= r.y && p.y < double(r.y) + r.hauteur;
}

uint32_t cote(double v) {
  const double c = std::ceil(v);
  // Written as a negation so that NaN also gives 0.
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
  // With w = 300 on a 1920-wide monitor at 0, a click at 1900 gives 1600 and one at 100 gives 0.
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires; a window wider than the monitor starts at its left edge.
  const double x = std::clamp(p.x - w, double(m.x), std::max(double(m.x), double(m.x) + m.largeur - w));
  const double y = std::clamp(p.y - h, double(m.y), std::max(double(m.y), double(m.y) + m.hauteur - h));
  return {{coordonnee(x), coordonnee(y)}, {cote(w), cote(h)}};
}

std::vector<Rect> forme_du_menu(Taille fenetre, double k) {
  if (!(k > 0)) k = 1.0;
  const int64_t marge = std::llround(marge_menu * k);
  const int64_t l = int64_t(fenetre.largeur) - 2 * marge, h = int64_t(fenetre.hauteur) - 2 * marge;
  if (l <= 0 || h <= 0) return {Rect{0, 0, fenetre.largeur, fenetre.hauteur}};
  const double r = std::min({rayon_menu * k, l / 2.0, h / 2.0});
  // At most half the height, so the top and bottom rows do not overlap.
  const int64_t lignes = std::min<int64_t>(static_cast<int64_t>(std::ceil(r)), h / 2);
  std::vector<Rect> forme;
  auto ligne = [&](int64_t y, int64_t retrait) {
    forme.push_back(Rect{static_cast<int32_t>(marge + retrait), static_cast<int32_t>(marge + y),
                         static_cast<uint32_t>(l - 2 * retrait), 1});
  };
  for (int64_t j = 0; j < lignes; ++j) {
    // The first pixel of the row whose centre is inside the corner's circle.
    const double dy = r - (j + 0.5);
    // With r = 8, row 0 has dy = 7.5 and 8 - 2.78 - 0.5 = 4.72, so an inset of 5; row 7 has an
    // inset of 0.
    const auto retrait = std::max<int64_t>(0, static_cast<int64_t>(std::ceil(r - std::sqrt(r * r - dy * dy) - 0.5)));
    ligne(j, retrait);
    ligne(h - 1 - j, retrait);
  }
  if (h > 2 * lignes)
    forme.push_back(Rect{static_cast<int32_t>(marge), static_cast<int32_t>(marge + lignes), static_cast<uint32_t>(l),
                         static_cast<uint32_t>(h - 2 * lignes)});
  return forme;
}

}  // namespace kavro
