#pragma once
// The two page commands that read and change the start at sign-in.
#include "app/repartiteur.h"
#include "platform/demarrage_auto.h"

namespace kavro {

// `demarrage_avec_windows` and `changer_demarrage_avec_windows`; `demarrage`
// must outlive the dispatcher.
void enregistrer_commandes_demarrage(Repartiteur& repartiteur, DemarrageAuto& demarrage);

}  // namespace kavro
