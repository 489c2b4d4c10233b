/*
 * Works out where the bar goes, how large it is, when it slides out of sight and which of its
 * pixels take the mouse, without touching a window itself. SuiviBarre::pas picks a target offset
 * from an observation and takes one pas_decalage step towards it, and cible_barre turns an offset
 * into a position. The only state kept between calls is revele_, so a slide ends only if pas is
 * called again with each new offset.
 */
#include "windows/barre.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kavro {
namespace {

// Rounds up so that a fractional size is not cut short: 33 CSS pixels at 1.25 give 41.25, hence
// 42. Both bounds are tested before the cast, which is undefined for a double outside uint32_t.
uint32_t cote_physique(double css, double k) {
  const double v = std::ceil(css * k);
  if (!(v >= 1)) return 1;  // also NaN
  if (v >= 4294967295.0) return 4294967295u;
  return static_cast<uint32_t>(v);
}

}  // namespace

Point cible_barre(const Rect& ecran, uint32_t largeur_barre, int32_t decalage) {
  // 64-bit: a huge bar width must not overflow the centring.
  const int64_t x = int64_t(ecran.x) + (int64_t(ecran.largeur) - int64_t(largeur_barre)) / 2;
  const int64_t y = int64_t(ecran.y) - decalage;
  auto borne = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
  };
  return {borne(x), borne(y)};
}

Taille taille_barre_physique(double largeur, double hauteur, double echelle_ecran, double echelle_texte) {
  const double k = echelle_ecran * echelle_texte;
  return {cote_physique(largeur, k), cote_physique(hauteur, k)};
}

bool dans_zones(const std::vector<Zone>& zones, Point curseur, Point fenetre, double f) {
  if (!(f > 0)) return false;
  const double x = (double(curseur.x) - fenetre.x) / f;
  const double y = (double(curseur.y) - fenetre.y) / f;
  return std::any_of(zones.begin(), zones.end(), [&](const Zone& z) {
    // Right and bottom edges are excluded, so two touching zones never both claim the pixel
    // between them.
    return z.gauche <= x && x < z.gauche + z.largeur && z.haut <= y && y < z.haut + z.hauteur;
  });
}

int32_t pas_decalage(int32_t courant, int32_t cible) {
  const int64_t ecart = int64_t(cible) - courant;
  // A distance of 3 still moves by llround(1.2) = 1, so the easing cannot stall. From 0 to 40 the
  // offsets are 16, 26, 32, 35, 37, 38, 40.
  if (std::llabs(ecart) < 3) return cible;
  return static_cast<int32_t>(courant + std::llround(double(ecart) * 0.4));
}

bool est_plein_ecran(const std::optional<FenetreDevant>& devant, const Rect& m, bool barre_des_taches_masquee) {
  // Window classes of the desktop and its task bars: they can span the monitor without any program
  // being full screen.
  static constexpr std::array<const char*, 4> bureau{"Progman", "WorkerW", "Shell_TrayWnd", "Shell_SecondaryTrayWnd"};
  if (!devant || devant->de_ce_processus) return false;
  if (std::find(bureau.begin(), bureau.end(), devant->classe) != bureau.end()) return false;
  if (!devant->sur_ecran_principal) return false;
  const Rect& r = devant->rect;
  const int64_t droite = int64_t(r.x) + r.largeur, bas = int64_t(r.y) + r.hauteur;
  const int64_t m_droite = int64_t(m.x) + m.largeur, m_bas = int64_t(m.y) + m.hauteur;
  if (r.x <= m.x && r.y <= m.y && droite >= m_droite && bas >= m_bas) return true;
  // With the task bar hidden, a maximised window counts even if it misses the other edges,
  // provided its top is at most 8 pixels below the monitor's.
  return barre_des_taches_masquee && devant->maximisee && r.y <= m.y + 8;
}

std::vector<Rect> forme_des_zones(const std::vector<Zone>& zones, double f) {
  std::vector<Rect> forme;
  if (!(f > 0)) return forme;
  // The first whole pixel p with p >= v: the shape holds exactly the pixels
  // where l <= p / f < l + w.
  auto pixel = [f](double v) {
    // At f = 1.25, a zone from 10 to 30 gives 12.5 and 37.5, hence pixels 13 to 37: 13 / 1.25 =
    // 10.4 is inside, 38 / 1.25 = 30.4 is not.
    const double p = std::ceil(v * f);
    if (!(p > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (p >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(p);
  };
  for (const Zone& z : zones) {
    if (!(z.largeur > 0) || !(z.hauteur > 0)) continue;
    const int32_t x = pixel(z.gauche), y = pixel(z.haut);
    const int32_t x_fin = pixel(z.gauche + z.largeur), y_fin = pixel(z.haut + z.hauteur);
    // A zone thinner than a pixel can fall between two whole pixels and leaves no rectangle.
    if (x_fin <= x || y_fin <= y) continue;
    forme.push_back({x, y, static_cast<uint32_t>(int64_t(x_fin) - x), static_cast<uint32_t>(int64_t(y_fin) - y)});
  }
  return forme;
}

std::optional<int32_t> SuiviBarre::pas(const ObservationBarre& vue, int32_t decalage_actuel, bool barre_ouverte) {
  if (!vue.haut_ecran) return std::nullopt;
  const int32_t haut = *vue.haut_ecran;
  // Revealing takes the top two pixel rows, but staying revealed takes only the bar's height plus
  // 8, so the bar does not flee a mouse that moves down onto it. With top 0 and height 40, it
  // appears at y <= 1 and is let go at y = 48. Without a full-screen window the flag drops.
  revele_ = vue.plein_ecran_devant &&
            (vue.curseur.y <= haut + 1 || (revele_ && vue.curseur.y < haut + vue.hauteur + 8));
  int32_t cible = vue.hauteur;
  if (vue.hauteur <= 0 || revele_ || !vue.plein_ecran_devant || vue.attente_ia || barre_ouverte) cible = 0;
  if (cible == decalage_actuel) return std::nullopt;
  return pas_decalage(decalage_actuel, cible);
}

}  // namespace kavro
