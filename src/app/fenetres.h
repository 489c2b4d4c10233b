#pragma once
// Bringing the program's windows forward or away. Main thread only.
#include "platform/coquille.h"

namespace kavro {

// Un-minimises, shows and focuses "principale"; nothing when it does not exist.
void montrer_principale(Coquille& coquille);
// Closes (destroys) "menu" when it exists; the next right click builds it again.
void cacher_menu(Coquille& coquille);

}  // namespace kavro
