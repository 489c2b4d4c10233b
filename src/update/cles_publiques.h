#pragma once
// The Ed25519 public keys that sign Kavro's updates, in the order they are
// tried. Each program target gets them from its own generated source (the
// CMake cache variable KAVRO_UPDATE_PUBLIC_KEYS for the shipped program).
#include <string>
#include <vector>

namespace kavro {

std::vector<std::string> cles_publiques_maj();

}  // namespace kavro
