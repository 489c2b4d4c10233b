/*
 * Pins the arithmetic that sizes, places and cuts out the top bar, the tray menu and the main
 * window, by feeding plain numbers and structs to functions and comparing exact results. Most
 * tests walk a table of cases whose rows sit on either side of a rounding or a limit. Sizes start
 * in CSS pixels and are scaled to physical ones, while pointer positions go the other way to be
 * matched against zones. The bar's tracker is the one object here that keeps state between calls:
 * its tests must feed each returned offset into the next step. The last tests cover window
 * colours, addresses that may be opened and picture names.
 */
#include <gtest/gtest.h>

#include "windows/barre.h"
#include "windows/fenetre.h"
#include "windows/menu.h"

namespace kavro {
namespace {

TEST(Barre, PlacementCentresOnTheMonitorTopEdge) {
  struct Cas { Rect ecran; uint32_t largeur; int32_t decalage; Point attendu; };
  const Cas cas[] = {
      {{0, 0, 1920, 1080}, 240, 0, {840, 0}},
      {{0, 0, 1920, 1080}, 241, 0, {839, 0}},
      {{1920, -200, 2560, 1440}, 300, 30, {1920 + 1130, -230}},
      {{0, 0, 1920, 1080}, 4294967295u, 0, {-2147482687, 0}},  // huge width: no overflow
  };
  for (const auto& c : cas) EXPECT_EQ(cible_barre(c.ecran, c.largeur, c.decalage), c.attendu) << c.largeur;
}

// Both scales multiply the size and fractions round up, so content is never cut: 200.2 * 1.25 =
// 250.25 gives 251, and 200.2 * 1.5 = 300.3 gives 301. Zero and negative sizes become 1, and a
// width too large for 32 bits stops at their maximum.
TEST(Barre, SizeFollowsDisplayAndTextScale) {
  EXPECT_EQ(taille_barre_physique(200.2, 40, 1.25, 1.0), (Taille{251, 50}));
  EXPECT_EQ(taille_barre_physique(200.2, 40, 1.0, 1.5), (Taille{301, 60}));
  EXPECT_EQ(taille_barre_physique(0, 0, 1.0, 1.0), (Taille{1, 1}));
  EXPECT_EQ(taille_barre_physique(1e12, -5, 1.0, 1.0), (Taille{4294967295u, 1}));
}

// The pointer is taken relative to the window's origin, then divided by the factor. The right edge
// is outside: 149 / 1.5 = 99.3 is within the 100 wide zone, 150 / 1.5 = 100 is not.
TEST(Barre, ZonesInCssPixels) {
  std::vector<Zone> zones{{0, 0, 100, 40}};
  EXPECT_TRUE(dans_zones(zones, {149, 59}, {0, 0}, 1.5));
  EXPECT_FALSE(dans_zones(zones, {150, 59}, {0, 0}, 1.5));
  EXPECT_TRUE(dans_zones(zones, {1000 + 10, 5}, {1000, 0}, 1.0));
  EXPECT_FALSE(dans_zones({}, {10, 10}, {0, 0}, 1.0));
}

// A step covers 40 percent of the gap, rounded to the nearest pixel: from 19 to 48 it is 11.6,
// giving 31. A gap of 2 is closed at once; otherwise the rounded step, 0.8 and then 0.4, would end
// in no movement at all, short of the target.
TEST(Barre, EasingTakesFortyPercentAndSnaps) {
  struct Cas { int32_t courant, cible, attendu; };
  const Cas cas[] = {{0, 48, 19}, {19, 48, 31}, {46, 48, 48}, {48, 0, 29}, {2, 0, 0}, {0, 5, 2}};
  for (const auto& c : cas) EXPECT_EQ(pas_decalage(c.courant, c.cible), c.attendu) << c.courant << "->" << c.cible;
}

TEST(Barre, FullScreenOnlyOnThePrimaryMonitor) {
  const Rect m{0, 0, 1920, 1080};
  FenetreDevant video{false, "mpv", true, {0, 0, 1920, 1080}, false};
  EXPECT_TRUE(est_plein_ecran(video, m, false));
  // This window leaves 40 pixels of the monitor uncovered, so it counts as full screen only when
  // the third argument is true.
  FenetreDevant maximisee{false, "mpv", true, {0, 0, 1920, 1040}, true};
  EXPECT_FALSE(est_plein_ecran(maximisee, m, false));
  EXPECT_TRUE(est_plein_ecran(maximisee, m, true));
  // The copies below each change one field of a window that does count, so a refusal can come from
  // that field alone.
  FenetreDevant ailleurs = video;
  ailleurs.sur_ecran_principal = false;
  EXPECT_FALSE(est_plein_ecran(ailleurs, m, false));
  FenetreDevant bureau = video;
  // Progman is the class of the Windows desktop itself, which covers the monitor without being an
  // application.
  bureau.classe = "Progman";
  EXPECT_FALSE(est_plein_ecran(bureau, m, false));
  FenetreDevant nous = video;
  nous.de_ce_processus = true;
  EXPECT_FALSE(est_plein_ecran(nous, m, false));
  EXPECT_FALSE(est_plein_ecran(std::nullopt, m, false));
}

// The tracker returns the next offset, or nothing when the bar needn't move, and the caller keeps
// the offset. 0 is fully shown and 48, the bar's height, fully hidden. Revealing and hiding use
// different limits: the pointer must reach the top edge to bring the bar back, but may then go
// down to height + 8 = 56 before it leaves, which avoids flicker at the edge.
TEST(SuiviBarre, SlidesAwayForFullScreenAndBackWhenTheMouseTouchesTheTop) {
  SuiviBarre suivi;
  ObservationBarre vue;
  vue.curseur = {500, 500};
  vue.hauteur = 48;
  vue.haut_ecran = 0;
  vue.plein_ecran_devant = true;
  int32_t decalage = 0;
  // Twenty steps are more than the slide needs; once it has arrived, the remaining calls return
  // nothing and the offset stays put.
  for (int i = 0; i < 20; ++i)
    if (auto d = suivi.pas(vue, decalage, false)) decalage = *d;
  EXPECT_EQ(decalage, 48);
  vue.curseur = {500, 1};  // the top edge
  auto d = suivi.pas(vue, decalage, false);
  ASSERT_TRUE(d);
  decalage = *d;
  EXPECT_TRUE(suivi.revele());
  vue.curseur = {500, 55};  // still within height + 8: stays revealed
  for (int i = 0; i < 20; ++i)
    if (auto e = suivi.pas(vue, decalage, false)) decalage = *e;
  EXPECT_EQ(decalage, 0);
  vue.curseur = {500, 56};  // left the band: hides again
  EXPECT_TRUE(suivi.pas(vue, decalage, false).has_value());
  EXPECT_FALSE(suivi.revele());
}

// Exactly one of the two reasons holds in each round, so either must be enough alone. The offset
// is already 0, the shown position, hence no move is returned.
TEST(SuiviBarre, AWaitingAgentOrAnOpenPanelKeepsTheBarShown) {
  for (bool attente : {true, false}) {
    SuiviBarre suivi;
    ObservationBarre vue;
    vue.curseur = {500, 500};
    vue.hauteur = 48;
    vue.haut_ecran = 0;
    vue.plein_ecran_devant = true;
    vue.attente_ia = attente;
    EXPECT_FALSE(suivi.pas(vue, 0, /*barre_ouverte=*/!attente).has_value());
  }
}

// The monitor's top is left at its default here, unlike in the tests above, and even a full-screen
// window then moves nothing.
TEST(SuiviBarre, NoPrimaryMonitorNoMove) {
  SuiviBarre suivi;
  ObservationBarre vue;
  vue.hauteur = 48;
  vue.plein_ecran_devant = true;
  EXPECT_FALSE(suivi.pas(vue, 0, false).has_value());
}

// The shape holds exactly the pixels the zone test counts as inside.
TEST(Barre, InputShapeIsTheZonesInPhysicalPixels) {
  // Both edges round up to whole pixels. A zone from 16.5 to 216.7 becomes 17 to 217, so x is 17
  // and the width 200: pixel 16 starts before the zone, and 216 is the last one inside it. A
  // factor of 0 yields an empty shape.
  struct Cas { std::vector<Zone> zones; double f; std::vector<Rect> forme; };
  const Cas cas[] = {
      {{{0, 0, 100, 40}}, 1.5, {{0, 0, 150, 60}}},
      {{{0, 0, 100, 40}}, 1.0, {{0, 0, 100, 40}}},
      {{{16.5, 0, 200.2, 32}, {0, 38, 416, 300}}, 1.0, {{17, 0, 200, 32}, {0, 38, 416, 300}}},
      {{{10, 10, 0, 20}, {10, 10, -5, 20}}, 1.0, {}},  // empty and reversed rectangles take nothing
      {{}, 1.25, {}},
      {{{0, 0, 100, 40}}, 0.0, {}},
  };
  for (const auto& c : cas) EXPECT_EQ(forme_des_zones(c.zones, c.f), c.forme) << c.f;
  // Every pixel of the shape is inside, and its neighbours outside are not.
  const std::vector<Zone> zones{{3.3, 1.7, 50.1, 20.2}};
  // At factor 1 the zone runs from 3.3 to 53.4 across and 1.7 to 21.9 down, so the shape is {4, 2,
  // 50, 20}: columns 4 to 53 are in, 3 and 54 are out.
  for (double f : {1.0, 1.25, 1.5, 2.0}) {
    const Rect r = forme_des_zones(zones, f).at(0);
    const int32_t droite = r.x + int32_t(r.largeur), bas = r.y + int32_t(r.hauteur);
    EXPECT_TRUE(dans_zones(zones, {r.x, r.y}, {0, 0}, f)) << f;
    EXPECT_TRUE(dans_zones(zones, {droite - 1, bas - 1}, {0, 0}, f)) << f;
    EXPECT_FALSE(dans_zones(zones, {r.x - 1, r.y}, {0, 0}, f)) << f;
    EXPECT_FALSE(dans_zones(zones, {droite, r.y}, {0, 0}, f)) << f;
    EXPECT_FALSE(dans_zones(zones, {r.x, bas}, {0, 0}, f)) << f;
  }
}

TEST(Menu, BottomRightCornerAtTheClickInsideTheMonitor) {
  const std::vector<Rect> ecrans{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  // At 1.5 * 1.25 = 1.875 the 300 wide menu measures 562.5, which rounds to 563. Its x comes from
  // the unrounded width, 1900 - 562.5 = 1337.5, giving 1338 and not 1337. The click at 2000 lies
  // on the second monitor, so the menu stops at that one's left edge, 1920, instead of spilling
  // over to 1700.
  struct Cas { std::optional<PointEcran> clic; double echelle, texte, l, h; PlacementMenu attendu; };
  const Cas cas[] = {
      {PointEcran{1900, 1060}, 1, 1, 300, 400, {{1600, 660}, {300, 400}}},
      {PointEcran{100, 50}, 1, 1, 300, 400, {{0, 0}, {300, 400}}},
      {PointEcran{1900, 1060}, 1.5, 1.25, 300, 400, {{1338, 310}, {563, 750}}},
      {std::nullopt, 1, 1, 300, 400, {{0, 0}, {300, 400}}},
      {PointEcran{2000, 1000}, 1, 1, 300, 400, {{1920, 600}, {300, 400}}},
      {PointEcran{1900, 1060}, 1, 1, 3000, 400, {{0, 660}, {3000, 400}}},  // wider than the monitor: left edge wins
  };
  for (const auto& c : cas) {
    auto p = placer_menu(c.l, c.h, c.echelle, c.texte, c.clic, ecrans, ecrans[0]);
    EXPECT_EQ(p.position, c.attendu.position) << (c.clic ? c.clic->x : -1);
    EXPECT_EQ(p.taille, c.attendu.taille);
  }
  // With no monitor listed and none given, a 1920 by 1080 one at the origin is assumed.
  EXPECT_EQ(ecran_du_menu({}, std::nullopt, {5000, 5000}), (Rect{0, 0, 1920, 1080}));
}

// Right and bottom edges are outside, as in the zone test. The sums are done in 64 bits so that a
// large width can't overflow.
bool dans_forme(const std::vector<Rect>& forme, int64_t x, int64_t y) {
  for (const auto& r : forme)
    if (x >= r.x && x < r.x + int64_t(r.largeur) && y >= r.y && y < r.y + int64_t(r.hauteur)) return true;
  return false;
}

TEST(Menu, WithoutACompositorOnlyTheRoundedBoxIsDrawn) {
  // Margin and radius are both 8 CSS pixels times the scale: 8 * 1.875 = 15.
  struct Cas { Taille fenetre; double k; int64_t marge, rayon; };
  const Cas cas[] = {{{300, 400}, 1, 8, 8}, {{563, 750}, 1.875, 15, 15}, {{316, 120}, 2, 16, 16}};
  for (const auto& c : cas) {
    const auto forme = forme_du_menu(c.fenetre, c.k);
    const int64_t l = c.fenetre.largeur, h = c.fenetre.hauteur, m = c.marge, r = c.rayon;
    const int64_t droite = l - m - 1, bas = h - m - 1;  // the box's last pixels
    for (int64_t y = 0; y < h; ++y) {
      EXPECT_FALSE(dans_forme(forme, m - 1, y)) << "left margin, row " << y << " k " << c.k;
      EXPECT_FALSE(dans_forme(forme, droite + 1, y)) << "right margin, row " << y << " k " << c.k;
    }
    for (int64_t x = 0; x < l; ++x) {
      EXPECT_FALSE(dans_forme(forme, x, m - 1)) << "top margin, column " << x << " k " << c.k;
      EXPECT_FALSE(dans_forme(forme, x, bas + 1)) << "bottom margin, column " << x << " k " << c.k;
    }
    // Each corner of the box is cut along its quarter circle; its edges and middle are whole.
    for (auto [x, y] : {std::pair{m, m}, {droite, m}, {m, bas}, {droite, bas}}) {
      EXPECT_FALSE(dans_forme(forme, x, y)) << "corner " << x << "," << y << " k " << c.k;
      // Steps lead from a corner toward the inside of the box, whichever corner it is.
      const int64_t vers_x = x == m ? 1 : -1, vers_y = y == m ? 1 : -1;
      EXPECT_TRUE(dans_forme(forme, x + vers_x * r, y)) << "edge beside the corner, k " << c.k;
      EXPECT_TRUE(dans_forme(forme, x, y + vers_y * r)) << "edge below or above the corner, k " << c.k;
      // A third of the radius in from both sides lies within the curve. With a radius of 8 the
      // pixel's middle is 2.5 in, so 5.5 * √2 = 7.8 from the arc's centre, less than 8.
      EXPECT_TRUE(dans_forme(forme, x + vers_x * r / 3, y + vers_y * r / 3)) << "inside the curve, k " << c.k;
    }
    EXPECT_TRUE(dans_forme(forme, l / 2, h / 2));
    // The box's area, less the four corners' outside (r² (4 − π)), to a pixel per corner row.
    int64_t aire = 0;
    // Summing areas also catches overlapping rectangles, which would be counted twice. The first
    // case expects 284 * 384 less about 55, within 32 pixels.
    for (const auto& rect : forme) aire += int64_t(rect.largeur) * rect.hauteur;
    const double attendue = double(l - 2 * m) * (h - 2 * m) - (4 - 3.14159265) * r * r;
    EXPECT_NEAR(double(aire), attendue, 4.0 * r) << c.k;
  }
  EXPECT_EQ(forme_du_menu({12, 40}, 1), (std::vector<Rect>{{0, 0, 12, 40}})) << "no room for a box: all drawn";
}

// Both ends, 100 and 225, are accepted. A value beyond them isn't brought to the nearest end but
// dropped for 1.0, so 250 doesn't become 2.25.
TEST(Fenetre, TextScaleAcceptsOnlyTheDesktopRange) {
  EXPECT_EQ(echelle_depuis_pourcentage(125), 1.25);
  EXPECT_EQ(echelle_depuis_pourcentage(100), 1.0);
  EXPECT_EQ(echelle_depuis_pourcentage(225), 2.25);
  EXPECT_EQ(echelle_depuis_pourcentage(250), 1.0);
  EXPECT_EQ(echelle_depuis_pourcentage(99), 1.0);
  EXPECT_EQ(echelle_depuis_pourcentage(std::nullopt), 1.0);
}

// The size is physical and the minimum stays unscaled. At 1.5 the height 760 * 1.5 = 1140 is cut
// to 1080 - 24 = 1056. On a 720 high monitor the limit is 696, which lowers the minimum from 700
// too, since a minimum above the size couldn't be met. An unknown monitor gives the same result as
// 1280 by 720.
TEST(Fenetre, NormalSizeFitsTheMonitor) {
  struct Cas { std::optional<Taille> ecran; double s; TailleNormale attendu; };
  const Cas cas[] = {
      {Taille{1920, 1080}, 1.0, {{1200, 760}, {1100, 700}}},
      {Taille{1920, 1080}, 1.5, {{1800, 1056}, {1100, 700}}},
      {Taille{1280, 720}, 1.0, {{1200, 696}, {1100, 696}}},
      {std::nullopt, 1.0, {{1200, 696}, {1100, 696}}},
  };
  for (const auto& c : cas) {
    auto t = taille_fenetre_normale(c.ecran, c.s);
    EXPECT_EQ(t.taille, c.attendu.taille) << c.s;
    EXPECT_EQ(t.minimum, c.attendu.minimum) << c.s;
  }
}

// The compositor matters only to windows marked transparent; the opaque one has a colour either
// way. A window without a light colour keeps its dark one on a light desktop, and one with no
// colour at all gets none even where no compositor runs.
TEST(Fenetre, ClearWhereACompositorShowsItElseInTheColourOfTheDesktopsLook) {
  const Couleur sombre{26, 22, 19}, clair{252, 250, 247};
  DescriptionFenetre menu{.etiquette = "menu", .transparente = true, .fond = sombre, .fond_clair = clair};
  DescriptionFenetre sans_clair{.etiquette = "a", .transparente = true, .fond = sombre};
  DescriptionFenetre rouge{.etiquette = "rouge-0", .transparente = true};
  DescriptionFenetre opaque{.etiquette = "b", .fond = sombre, .fond_clair = clair};
  // The rows refer to the descriptions above without copying them, so those must be named
  // variables that outlive the table.
  struct Cas { const DescriptionFenetre& d; bool compositeur, bureau_sombre; std::optional<Couleur> attendu; };
  const Cas cas[] = {
      {menu, true, true, std::nullopt},     {menu, true, false, std::nullopt},
      {menu, false, true, sombre},          {menu, false, false, clair},
      {sans_clair, false, false, sombre},   {rouge, false, true, std::nullopt},
      {opaque, true, false, clair},         {opaque, true, true, sombre},
  };
  for (const auto& c : cas)
    EXPECT_EQ(fond_de_fenetre(c.d, c.compositeur, c.bureau_sombre), c.attendu)
        << c.d.etiquette << " compositor " << c.compositeur << " dark " << c.bureau_sombre;
}

// Outer spaces are trimmed, but a space, quote or control character inside refuses the whole
// address. U+0085 is a control character written as two bytes in UTF-8, like the accepted é, so
// the test has to look at characters, not bytes.
TEST(Fenetre, OnlyPrintableWebAndSettingsAddressesOpen) {
  struct Cas { const char* adresse; std::optional<std::string> attendu; };
  const Cas cas[] = {
      {"ms-settings:taskbar", "ms-settings:taskbar"},
      {"http://", "http://"},
      {"  https://kavro.app/clan  ", "https://kavro.app/clan"},
      {"file:///etc/passwd", std::nullopt},
      {"https://a b", std::nullopt},
      {"https://a\"b", std::nullopt},
      {"https://a\tb", std::nullopt},
      {"https://a\u0085b", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"https://café.fr", "https://café.fr"},
  };
  for (const auto& c : cas) EXPECT_EQ(adresse_permise(c.adresse), c.attendu) << c.adresse;
}

// Characters that aren't kept are dropped, not replaced, so dots and slashes can't form a path and
// é vanishes while the hyphen stays. A name left empty becomes "Kavro", and a long one is cut at
// 64.
TEST(Fenetre, PictureNamesKeepOnlySafeCharacters) {
  EXPECT_EQ(nom_image("Ma carte 2024!"), "Macarte2024");
  EXPECT_EQ(nom_image("!!! ..."), "Kavro");
  EXPECT_EQ(nom_image("../../etc/passwd"), "etcpasswd");
  EXPECT_EQ(nom_image(std::string(100, 'a')).size(), 64u);
  EXPECT_EQ(nom_image("clé-été"), "cl-t");
}

}  // namespace
}  // namespace kavro
