#pragma once
// The commands carried out by the application layer itself: windows, the bar,
// the music relays between pages and the reads of process-wide state.
#include <functional>

#include "app/repartiteur.h"
#include "app/zones.h"
#include "platform/coquille.h"

namespace kavro {

struct ContexteIntegre {
  Coquille& coquille;
  Zones& zones;
  // The desktop text-scale factor (1.0 to 2.25); empty = 1.0.
  std::function<double()> echelle_texte;
  // Whether another program uses the microphone; empty = false.
  std::function<bool()> micro_allume;
  // The bar's zones, panel or size changed (the follower looks again); may be empty.
  std::function<void()> barre_changee;
};

// Registers `quitter`, `ouvrir_kavro`, `ouvrir_page`, `musique_etat`,
// `musique_commande`, `zones_barre`, `taille_barre`, `etat_maj` and `micro_allume`.
// `contexte` must outlive the dispatcher.
void enregistrer_commandes_integrees(Repartiteur& repartiteur, const ContexteIntegre& contexte);

}  // namespace kavro
