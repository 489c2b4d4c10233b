#pragma once
// The desktop's side of start at sign-in and of kavro:// links: the XDG
// autostart entry and the user's desktop entry made the scheme's handler.
#include <memory>

#include "platform/association_liens.h"
#include "platform/demarrage_auto.h"

namespace kavro {

// ~/.config/autostart/kavro.desktop (XDG_CONFIG_HOME honoured).
std::unique_ptr<DemarrageAuto> creer_demarrage_auto_xdg();
// ~/.local/share/applications/kavro.desktop (XDG_DATA_HOME honoured), set as
// the default handler of x-scheme-handler/<schema>.
std::unique_ptr<AssociationLiens> creer_association_liens_bureau();

}  // namespace kavro
