#pragma once
// Rules of the window commands that do not need the desktop: the text scale,
// the normal window size, a window's background, the addresses we open and the
// picture names.
#include <optional>
#include <string>
#include <string_view>

#include "platform/coquille.h"
#include "platform/types.h"
#include "state/texte.h"  // sans_blancs

namespace kavro {

// The desktop's text-scale percentage (100..225) as a factor; anything else is 1.0.
double echelle_depuis_pourcentage(std::optional<double> pourcentage);

// A zoom is set only when the text scale differs from 1 by more than 0.01.
bool zoom_utile(double echelle_texte);

// The main window's normal size and minimum size, in logical pixels, for a
// monitor of that logical size (none: 1256 × 696 is assumed).
struct TailleNormale {
  Taille taille;
  Taille minimum;
};
TailleNormale taille_fenetre_normale(std::optional<Taille> ecran_logique, double echelle_texte);

// What shows where a window's page draws nothing: clear (none) for a transparent
// window while a compositing manager shows clear pixels, else its colour for the
// desktop's look (none given: clear all the same).
std::optional<Couleur> fond_de_fenetre(const DescriptionFenetre& d, bool compositeur, bool bureau_sombre);

// The trimmed address when it may be opened by the desktop's handler, else nothing.
std::optional<std::string> adresse_permise(std::string_view adresse);

// The picture's base name: the first 64 ASCII letters, digits or "-" of `nom`, else "Kavro".
std::string nom_image(std::string_view nom);

inline constexpr unsigned char signature_png[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

}  // namespace kavro
