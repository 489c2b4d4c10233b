/*
 * Connects two page commands to the sign-in start, passing any failure text back as the command's
 * error.
 */
#include "app/demarrage_auto.h"

namespace kavro {

void enregistrer_commandes_demarrage(Repartiteur& r, DemarrageAuto& d) {
  r.enregistrer("demarrage_avec_windows", [&d](const Json&) -> Reponse { return Json(d.actif()); });
  r.enregistrer("changer_demarrage_avec_windows", [&d](const Json& args) -> Reponse {
    // Turning on runs activer even when already on; turning off is skipped when already off.
    if (args["actif"].get<bool>()) {
      if (auto fait = d.activer(); !fait) return std::unexpected(Json(fait.error()));
    } else if (d.actif()) {
      if (auto fait = d.desactiver(); !fait) return std::unexpected(Json(fait.error()));
    }
    // A fresh read, not the value asked for.
    return Json(d.actif());
  });
}

}  // namespace kavro
