#pragma once
#include <memory>

#include "platform/icones_apps.h"

namespace kavro {

// Program icons from desktop entries (GIO) and the GTK icon theme. The theme is
// read on the main thread: each request is posted to the default main context
// and waited for, so the main loop must be running.
std::shared_ptr<IconesApps> creer_icones_apps();

}  // namespace kavro
