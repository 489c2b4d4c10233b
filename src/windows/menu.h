#pragma once
// Where the tray menu window goes: its bottom-right corner at the click,
// pushed back inside the monitor; and what of it is drawn on a desktop that
// cannot show its clear margin.
#include <optional>
#include <vector>

#include "platform/types.h"

namespace kavro {

struct PointEcran {
  double x = 0, y = 0;
};

struct PlacementMenu {
  Point position;
  Taille taille;
};

// The monitor under the point, else the primary one (the first of the list), else 1920 × 1080 at the origin.
Rect ecran_du_menu(const std::vector<Rect>& ecrans, std::optional<Rect> principal, PointEcran clic);

PlacementMenu placer_menu(double largeur, double hauteur, double echelle_ecran, double echelle_texte,
                          std::optional<PointEcran> clic, const std::vector<Rect>& ecrans,
                          std::optional<Rect> principal);

// The menu's surface, opaque, dark and light: behind the page where no
// compositing manager can show its clear margin and its translucency.
inline constexpr Couleur fond_menu{26, 22, 19};
inline constexpr Couleur fond_menu_clair{252, 250, 247};

// The menu's box in its window of `fenetre` physical pixels at scale `k`: 8 px
// inside each edge, its 8 px corners rounded, as rectangles (whole pixels whose
// centre is inside). A window too small for a box is kept whole.
std::vector<Rect> forme_du_menu(Taille fenetre, double k);

}  // namespace kavro
