#pragma once
// The bar follower, driven by what the desktop says. It keeps the bar
// clickable only over its page's zones (an input shape: the X server routes
// the clicks), slides the bar away while another program is full screen on the
// primary monitor and back when the mouse touches the top edge, an AI agent
// waits or the panel is open, closes the panel on a click outside, and
// re-places the bar when monitors change. Between two events it does nothing;
// while the bar slides, one step every 33 ms.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/capteurs_entrees.h"
#include "platform/coquille.h"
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

class SuiviDeBarre : public std::enable_shared_from_this<SuiviDeBarre> {
 public:
  static constexpr std::chrono::milliseconds pas_glissement{33};

  explicit SuiviDeBarre(EntreesSuiviBarre entrees);

  // Main thread: listens to the desktop and takes a first look.
  void demarrer();
  // Any thread: something the bar depends on changed (its zones, the panel,
  // an AI agent's wait, its size or visibility); the follower looks again.
  void signaler();
  // The sensor thread's raw input. Only what the follower waits for reaches
  // the main thread: a left press while the panel is open, and the pointer's
  // moves (at most one a step) while a full-screen program is in front.
  void entree_brute(const EntreeBrute& entree);

  // How many times the follower has looked, for tests and measurements.
  uint64_t regards() const { return regards_.load(); }

 private:
  void regarder();
  void devant_change();
  void ecrans_changes();
  void clic();
  void prevoir_pas();
  void appliquer_forme(FenetreWeb& barre);
  void poster(void (SuiviDeBarre::*travail)());

  EntreesSuiviBarre e_;
  SuiviBarre suivi_;
  // Main thread only.
  bool plein_ecran_devant_ = false;
  bool pas_prevu_ = false;
  std::optional<std::vector<Rect>> forme_;  // the input shape last set
  // Read by the sensor thread: what it must hand over.
  std::atomic<bool> veut_clics_{false};
  std::atomic<bool> veut_mouvements_{false};
  std::atomic<bool> mouvement_transmis_{false};
  std::atomic<uint64_t> regards_{0};
};

}  // namespace kavro
