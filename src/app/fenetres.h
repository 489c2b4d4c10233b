#pragma once
// Bringing the program's windows forward or away. Main thread only.
#include "platform/coquille.h"

namespace kavro {

// Un-minimises, shows and focuses "principale"; nothing when it does not exist.
void montrer_principale(Coquille& coquille);
// Hides "menu" when it exists.
void cacher_menu(Coquille& coquille);

// Where `taille_barre` puts the bar, in physical pixels.
struct PlacementBarre {
  Taille taille;
  Point position;
};
// The bar's size for page size `largeur` x `hauteur` at scale k, and its place
// centred at the top of `ecran`, slid up by `decalage` pixels.
Taille taille_barre_physique(double largeur, double hauteur, double k);
Point position_barre(const Rect& ecran, Taille taille, int32_t decalage);

}  // namespace kavro
