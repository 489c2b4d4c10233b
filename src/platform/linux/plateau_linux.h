#pragma once
#include <memory>

#include "platform/plateau.h"

namespace kavro {

// A StatusNotifierItem over the session bus, or a GtkStatusIcon where no
// StatusNotifier watcher runs. Create and use on the main thread (changer: any thread).
std::unique_ptr<Plateau> creer_plateau_linux();

}  // namespace kavro
