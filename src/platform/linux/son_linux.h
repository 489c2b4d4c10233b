#pragma once
#include <memory>

#include "platform/son.h"

namespace kavro {

// Plays from memory through PulseAudio on a player thread.
std::unique_ptr<Son> creer_son_pulse();

}  // namespace kavro
