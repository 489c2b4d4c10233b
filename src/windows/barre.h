#pragma once
// The bar window's placement and its follower, as pure computations in
// physical pixels; the shell reads the desktop and applies the results.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/lecteur_bureau.h"
#include "platform/types.h"

namespace kavro {

// A clickable rectangle of the bar page, in CSS pixels: [left, top, width, height].
struct Zone {
  double gauche = 0, haut = 0, largeur = 0, hauteur = 0;
};

// Centred at the top edge of the monitor, moved up by `decalage`.
Point cible_barre(const Rect& ecran, uint32_t largeur_barre, int32_t decalage);

// The bar's size for a page content size: ceil(css × k), kept within [1, 2^32 − 1].
Taille taille_barre_physique(double largeur, double hauteur, double echelle_ecran, double echelle_texte);

// Is the cursor over one of the zones? f = display scale × text scale.
bool dans_zones(const std::vector<Zone>& zones, Point curseur, Point fenetre, double f);

// One easing step of the bar's vertical offset towards `cible`: 40 % of the
// distance (rounded half away from zero), snapping when under 3 pixels remain.
int32_t pas_decalage(int32_t courant, int32_t cible);


// True when another program's window is full screen on the primary monitor.
bool est_plein_ecran(const std::optional<FenetreDevant>& devant, const Rect& ecran_principal,
                     bool barre_des_taches_masquee);

// The bar's input shape: each zone as the whole physical pixels, relative to
// the window's inner origin, that `dans_zones` counts as inside. Empty zones
// (and empty or invalid rectangles) leave nothing clickable.
std::vector<Rect> forme_des_zones(const std::vector<Zone>& zones, double f);

// What the follower looks at when it looks.
struct ObservationBarre {
  Point curseur;                      // only read while a full-screen window is in front
  int32_t hauteur = 0;                // the bar's outer height, 0 when unknown
  std::optional<int32_t> haut_ecran;  // the primary monitor's top, when known
  bool plein_ecran_devant = false;    // the last full-screen reading
  bool attente_ia = false;            // an AI agent waits for the user
};

// Where the bar must be: shown, or slid up out of view while another program is
// full screen, unless the mouse touches the top edge, an AI agent waits or the
// panel is open.
class SuiviBarre {
 public:
  // The offset after one easing step towards the target; absent when the bar is there.
  std::optional<int32_t> pas(const ObservationBarre& vue, int32_t decalage_actuel, bool barre_ouverte);
  // The mouse touched the top edge over a full-screen program.
  bool revele() const { return revele_; }

 private:
  bool revele_ = false;
};

}  // namespace kavro
