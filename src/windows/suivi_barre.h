#pragma once
// The bar follower: every 33 ms on the main thread it keeps the bar
// click-through outside its zones, slides it away for full-screen programs,
// closes its panel on a click outside, and re-places it when monitors change.
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "platform/coquille.h"
#include "platform/executeur.h"
#include "platform/lecteur_bureau.h"
#include "windows/barre.h"

namespace kavro {

struct EntreesSuiviBarre {
  Coquille* coquille = nullptr;
  LecteurBureau* bureau = nullptr;
  std::function<std::vector<Zone>()> zones;   // the page's clickable rectangles
  std::atomic<bool>* barre_ouverte = nullptr;  // the page's panel is open
  std::atomic<int32_t>* decalage = nullptr;    // pixels the bar is slid up
  std::function<bool()> attente_ia;            // an AI agent waits for the user
  double zoom = 1.0;                           // the text scale when the follower starts
};

// Moves the bar to its place at the top of its monitor; nothing when it is already there.
void placer_barre(FenetreWeb& barre, int32_t decalage);

class SuiviDeBarre {
 public:
  explicit SuiviDeBarre(EntreesSuiviBarre entrees);
  // One tick; main thread.
  void tic();

 private:
  EntreesSuiviBarre e_;
  SuiviBarre suivi_;
  uint32_t compteur_ = 0;
  bool plein_ecran_devant_ = false;
};

// Runs the follower forever, a tick every 33 ms on the main thread: on the main
// loop's own timer when the shell has one, else a task timer that posts.
void demarrer_suivi_barre(Executeur& executeur, Coquille& coquille, std::shared_ptr<SuiviDeBarre> suivi);

}  // namespace kavro
