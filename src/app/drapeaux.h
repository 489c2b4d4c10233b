#pragma once
// Process-wide flags shared by the commands and the bar follower.
// Single values, read without a lock.
#include <atomic>
#include <cstdint>

#include "update/etat_maj.h"  // maj_en_installation, the updater's own flag

namespace kavro {

// True while the bar page reports its panel open (written by `zones_barre`,
// read and cleared by the bar follower).
inline std::atomic<bool> barre_ouverte{false};
// Pixels by which the bar window is slid up above its monitor's top.
inline std::atomic<int32_t> decalage_barre{0};

}  // namespace kavro
