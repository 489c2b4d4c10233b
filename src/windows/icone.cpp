/*
 * Draws a small clock-like icon in memory, pixel by pixel, and makes red copies of an image. The
 * drawing runs once, on the first request, and every caller then shares the same constant image.
 * The tinting works on its own copy, so the shared image stays as drawn.
 */
#include "windows/icone.h"

#include <algorithm>
#include <cmath>

namespace kavro {
namespace {

ImageRgba dessiner_icone() {
  constexpr uint32_t cote = 64;
  ImageRgba image{cote, cote, std::vector<uint8_t>(cote * cote * 4, 0)};
  const double centre = (cote - 1) / 2.0;
  for (uint32_t y = 0; y < cote; ++y)
    for (uint32_t x = 0; x < cote; ++x) {
      const double d = std::hypot(x - centre, y - centre);
      // Anti-aliased edge of the disc.
      const double couverture = std::clamp(31.5 - d, 0.0, 1.0);
      if (couverture <= 0) continue;
      uint8_t r = 0x1c, v = 0x19, b = 0x17;                        // disc
      const bool anneau = d > 22 && d < 27;
      const bool barre = std::abs(double(x) - centre) < 3.5 && y > 16 && y < 36;  // a clock hand
      if (anneau || barre) r = 0xf4, v = 0xef, b = 0xe6;
      uint8_t* p = &image.pixels[(y * cote + x) * 4];
      // Alpha carries the coverage and the colour is not multiplied by it: a distance of 31 gives
      // 0.5, so alpha 128.
      p[0] = r, p[1] = v, p[2] = b, p[3] = static_cast<uint8_t>(std::lround(255 * couverture));
    }
  return image;
}

}  // namespace

const ImageRgba& image_icone() {
  static const ImageRgba image = dessiner_icone();
  return image;
}

ImageRgba teinter_en_rouge(const ImageRgba& image) {
  ImageRgba rouge = image;
  for (std::size_t i = 0; i + 3 < rouge.pixels.size(); i += 4)
    if (rouge.pixels[i + 3] != 0) rouge.pixels[i] = 0xFF, rouge.pixels[i + 1] = 0x5A, rouge.pixels[i + 2] = 0x5F;
  return rouge;
}

}  // namespace kavro
