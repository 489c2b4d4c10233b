/*
 * Holds the rules behind the window commands as functions without state: text scale, window size
 * and background, and the filtering of addresses and picture names that come from the pages.
 * adresse_permise reads its text through code_suivant, so it judges whole characters rather than
 * bytes.
 */
#include "windows/fenetre.h"

#include <algorithm>
#include <cmath>

namespace kavro {
namespace {

// The next code point of UTF-8 text; invalid bytes count as U+FFFD.
char32_t code_suivant(std::string_view t, std::size_t& i) {
  const auto o = static_cast<unsigned char>(t[i]);
  int longueur = o < 0x80 ? 1 : (o >> 5) == 6 ? 2 : (o >> 4) == 14 ? 3 : (o >> 3) == 30 ? 4 : 0;
  // A stray or cut-off sequence advances by one byte only, so the caller's loop always moves on.
  if (longueur == 0 || i + longueur > t.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload: for C3 A9, 0xC3 & 0x1F = 3, then 3 << 6 | 0x29 = 0xE9.
  char32_t c = longueur == 1 ? o : o & (0x7F >> longueur);
  for (int k = 1; k < longueur; ++k) c = (c << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
  i += longueur;
  return c;
}

}  // namespace

double echelle_depuis_pourcentage(std::optional<double> pourcentage) {
  // Written as a negated range so that NaN also gives 1.0.
  if (!pourcentage || !(*pourcentage >= 100 && *pourcentage <= 225)) return 1.0;
  return *pourcentage / 100.0;
}

bool zoom_utile(double echelle_texte) { return std::abs(echelle_texte - 1.0) > 0.01; }

TailleNormale taille_fenetre_normale(std::optional<Taille> ecran, double s) {
  double W = 1256, H = 696;
  if (ecran) {
    W = double(ecran->largeur) - 24;
    H = double(ecran->hauteur) - 24;
  }
  // At scale 1 with no monitor known, this gives 1200 × 696 and a minimum of 1100 × 696.
  const double largeur = std::round(std::max(std::min(1200 * s, W), std::min(W, 1100.0)));
  const double hauteur = std::round(std::max(std::min(760 * s, H), std::min(H, 700.0)));
  // A monitor under 24 pixels makes W or H negative, which must not reach the unsigned cast.
  auto entier = [](double v) { return v > 0 ? static_cast<uint32_t>(v) : 0u; };
  return {{entier(largeur), entier(hauteur)},
          {entier(std::min(largeur, 1100.0)), entier(std::min(hauteur, 700.0))}};
}

std::optional<Couleur> fond_de_fenetre(const DescriptionFenetre& d, bool compositeur, bool bureau_sombre) {
  if (d.transparente && compositeur) return std::nullopt;
  if (!bureau_sombre && d.fond_clair) return d.fond_clair;
  return d.fond;
}

std::optional<std::string> adresse_permise(std::string_view adresse) {
  const auto a = sans_blancs(adresse);
  if (!(a.starts_with("https://") || a.starts_with("http://") || a.starts_with("ms-settings:"))) return std::nullopt;
  for (std::size_t i = 0; i < a.size();) {
    const char32_t c = code_suivant(a, i);
    // U+FFFD stands for broken UTF-8 too, so such an address is refused whole.
    if (c == ' ' || c == '"' || c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFD) return std::nullopt;
  }
  return std::string(a);
}

std::string nom_image(std::string_view nom) {
  std::string base;
  for (char c : nom) {
    if (base.size() == 64) break;
    // Works on bytes, so accented letters vanish: "été 2024" becomes "t2024".
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-') base.push_back(c);
  }
  return base.empty() ? "Kavro" : base;
}

}  // namespace kavro
