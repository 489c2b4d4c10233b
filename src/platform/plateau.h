#pragma once
// The tray icon: an image, a tooltip, and the clicks on it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavro {

struct ImageRgba {
  uint32_t largeur = 0, hauteur = 0;
  std::vector<uint8_t> pixels;  // R, G, B, A per pixel, rows from the top
  bool operator==(const ImageRgba&) const = default;
};

enum class BoutonPlateau { Gauche, Droit, Autre };

struct ClicPlateau {
  BoutonPlateau bouton = BoutonPlateau::Gauche;
  std::optional<std::pair<double, double>> position;  // physical screen pixels, when the host gives them
};

class Plateau {
 public:
  virtual ~Plateau() = default;
  // Shows the icon. `sur_clic` runs on the main thread when a button is released
  // on the icon. An error only when the icon cannot be built at all; having no
  // tray host to show it is not an error.
  virtual std::optional<std::string> creer(const ImageRgba& normale, const ImageRgba& rouge, std::string_view info,
                                           std::function<void(ClicPlateau)> sur_clic) = 0;
  // Any thread: the red or normal image, and the tooltip text.
  virtual void changer(bool rouge, std::string_view info) = 0;
};

}  // namespace kavro
