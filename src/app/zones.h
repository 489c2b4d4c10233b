#pragma once
// The bar page's clickable rectangles (left, top, width, height, in page order).
// Replaced whole by `zones_barre`; read by the bar follower, which lets clicks
// through outside them.
#include <array>
#include <mutex>
#include <vector>

namespace kavro {

struct Zones {
  std::mutex verrou;
  std::vector<std::array<double, 4>> rectangles;

  std::vector<std::array<double, 4>> copie() {
    std::lock_guard garde(verrou);
    return rectangles;
  }
};

}  // namespace kavro
