#pragma once
// The window and desktop commands of the pages, the tray clicks and the tray menu.
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "app/repartiteur.h"
#include "platform/bureau.h"
#include "platform/coquille.h"
#include "platform/plateau.h"
#include "windows/menu.h"

namespace kavro {

class EtatAlarme;

// The text-scale factor, read again at every use.
double lire_echelle_texte(const Bureau& bureau);

// Where the last right click on the tray icon happened.
class PointMenu {
 public:
  void retenir(std::optional<PointEcran> p) {
    std::lock_guard garde(verrou_);
    point_ = p;
  }
  std::optional<PointEcran> lire() const {
    std::lock_guard garde(verrou_);
    return point_;
  }

 private:
  mutable std::mutex verrou_;
  std::optional<PointEcran> point_;
};

struct DependancesFenetres {
  Coquille* coquille = nullptr;
  Bureau* bureau = nullptr;
  EtatAlarme* alarme = nullptr;                       // null until the alarm exists
  PointMenu* point_menu = nullptr;
  std::function<void(const std::string&)> noter_geste;  // logs a usage gesture, when the server side exists
  std::function<bool()> notifications_permises;         // toasts can be shown
};

// Closes (destroys) the tray menu window. Main thread.
void cacher_menu_plateau(Coquille& coquille);

// Left release: close the menu, show the main window. Right release: open the
// menu at the click (or reload it). Main thread.
void clic_icone(const DependancesFenetres& d, const ClicPlateau& clic);

// Saves a base64 PNG under <pictures>/Kavro, returns the file's path.
Resultat<std::string> enregistrer_image(Bureau& bureau, const std::string& nom, const std::string& png);

// Registers menu_taille, fermer_menu, enregistrer_image, noter_geste,
// ouvrir_adresse, plein_ecran, echelle_du_texte, essayer_ecran_rouge and
// notifications_permises.
void enregistrer_commandes_fenetres(Repartiteur& repartiteur, DependancesFenetres dependances);

}  // namespace kavro
