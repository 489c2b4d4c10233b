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

// What the follower sees on one tick.
struct ObservationBarre {
  Point curseur;
  Point fenetre;                      // the bar's inner position
  double echelle_ecran = 1.0;
  int32_t hauteur = 0;                // the bar's outer height, 0 when unknown
  std::optional<int32_t> haut_ecran;  // the primary monitor's top, when known
  bool plein_ecran_devant = false;    // the last full-screen reading
  bool attente_ia = false;            // an AI agent waits for the user
  bool bouton_gauche = false;         // the left button is down now
};

// What the follower must do after the tick.
struct ActionsBarre {
  std::optional<int32_t> nouveau_decalage;  // store it and re-place the bar
  bool fermer_panneau = false;              // clear barre_ouverte, emit "barre-fermer"
  std::optional<bool> ignorer_souris;       // click-through changed to this value
};

// The follower's own state between ticks.
class SuiviBarre {
 public:
  explicit SuiviBarre(double zoom) : zoom_(zoom) {}
  ActionsBarre pas(const ObservationBarre& vue, const std::vector<Zone>& zones, int32_t decalage_actuel,
                   bool barre_ouverte);

 private:
  double zoom_;
  bool revele_ = false;
  bool bouton_enfonce_ = false;
  bool ignore_souris_ = false;
};

}  // namespace kavro
