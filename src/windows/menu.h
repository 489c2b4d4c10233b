#pragma once
// Where the tray menu window goes: its bottom-right corner at the click,
// pushed back inside the monitor.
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

}  // namespace kavro
