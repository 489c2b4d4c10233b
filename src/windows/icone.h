#pragma once
// The tray icon's image and its red copy.
#include "platform/plateau.h"

namespace kavro {

// The 64 × 64 icon: a dark disc with a light ring and a bar, drawn once.
const ImageRgba& image_icone();

// Every pixel whose alpha is not 0 becomes FF 5A 5F and keeps its alpha.
ImageRgba teinter_en_rouge(const ImageRgba& image);

}  // namespace kavro
