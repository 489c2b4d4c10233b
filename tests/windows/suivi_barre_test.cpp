#include "windows/suivi_barre.h"

#include <gtest/gtest.h>

#include "platform/fake/coquille_factice.h"
#include "platform/fake/lecteur_bureau_factice.h"

namespace kavro {
namespace {

using namespace std::chrono_literals;

// The follower on a fake desktop: the 240 × 48 bar at the top centre of a
// 1920 × 1080 monitor; the test plays the desktop's events and the main
// loop's time.
class SuiviBarreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    barre = static_cast<FenetreFactice*>(coquille.creer_fenetre({"barre", "barre.html", {240, 48}}));
    barre->montrer();
    barre->position_ = Point{840, 0};
    suivi = std::make_shared<SuiviDeBarre>(EntreesSuiviBarre{
        .coquille = &coquille,
        .bureau = &bureau,
        .zones = [this] { return zones; },
        .barre_ouverte = &ouverte,
        .decalage = &decalage,
        .attente_ia = [this] { return attente; },
        .zoom = 1.0,
    });
    suivi->demarrer();
  }

  static EntreeBrute appui(uint32_t bouton = 1) {
    return {.type = EntreeBrute::Type::bouton_enfonce, .bouton = bouton};
  }
  static EntreeBrute mouvement() { return {.type = EntreeBrute::Type::mouvement}; }
  void plein_ecran_devant() {
    bureau.devant = FenetreDevant{false, "mpv", true, {0, 0, 1920, 1080}, false};
    bureau.signaler_devant();
  }
  void plus_de_plein_ecran() {
    bureau.devant = FenetreDevant{false, "xterm", true, {100, 100, 800, 600}, false};
    bureau.signaler_devant();
  }
  // The bar's top edge after the event, then after each 33 ms step until it stops.
  std::vector<int32_t> glissement() {
    std::vector<int32_t> hauts{barre->position()->y};
    while (coquille.minuteries_en_attente() > 0 && hauts.size() < 50) {
      coquille.avancer(33ms);
      if (barre->position()->y != hauts.back()) hauts.push_back(barre->position()->y);
    }
    return hauts;
  }

  CoquilleFactice coquille;
  LecteurBureauFactice bureau;
  FenetreFactice* barre = nullptr;
  std::vector<Zone> zones{{16, 0, 208, 32}};
  std::atomic<bool> ouverte{false};
  std::atomic<int32_t> decalage{0};
  bool attente = false;
  std::shared_ptr<SuiviDeBarre> suivi;
};

TEST_F(SuiviBarreTest, TheZonesAreTheInputShape) {
  EXPECT_EQ(barre->forme, (std::vector<Rect>{{16, 0, 208, 32}})) << "set at start";
  zones = {{0, 0, 416, 300}, {100, 300, 40, 10}};
  suivi->signaler();
  coquille.executer_principal();
  EXPECT_EQ(barre->forme, (std::vector<Rect>{{0, 0, 416, 300}, {100, 300, 40, 10}}));
  EXPECT_EQ(barre->formes_posees, 2);

  // The shape is the window's own: sliding the bar moves it along, nothing to re-set.
  plein_ecran_devant();
  glissement();
  EXPECT_EQ(barre->position()->y, -48);
  EXPECT_EQ(barre->formes_posees, 2);

  // Moved to a monitor of another display scale: the same zones take other pixels.
  barre->echelle_ecran = 2.0;
  bureau.signaler_ecrans();
  EXPECT_EQ(barre->forme, (std::vector<Rect>{{0, 0, 832, 600}, {200, 600, 80, 20}}));
  EXPECT_EQ(barre->formes_posees, 3);

  zones.clear();
  suivi->signaler();
  coquille.executer_principal();
  EXPECT_EQ(barre->forme, std::vector<Rect>{}) << "no zone: every click goes through";
}

// Without a compositing manager only the zones are drawn: the clear space around
// the pill would show black. The shell keeps that shape while no compositor runs.
TEST_F(SuiviBarreTest, TheZonesAreAlsoAllThatIsDrawn) {
  EXPECT_EQ(barre->contour, (std::vector<Rect>{{16, 0, 208, 32}}));
  zones = {{0, 0, 416, 300}, {100, 300, 40, 10}};
  suivi->signaler();
  coquille.executer_principal();
  EXPECT_EQ(barre->contour, (std::vector<Rect>{{0, 0, 416, 300}, {100, 300, 40, 10}}));
  barre->echelle_ecran = 1.5;
  bureau.signaler_ecrans();
  EXPECT_EQ(barre->contour, barre->forme);
  EXPECT_EQ(barre->contour, (std::vector<Rect>{{0, 0, 624, 450}, {150, 450, 60, 15}}));

  zones.clear();
  suivi->signaler();
  coquille.executer_principal();
  EXPECT_EQ(barre->contour, std::nullopt) << "nothing to draw would hide the page, which then never lays out";
}

TEST_F(SuiviBarreTest, AFullScreenProgramSlidesTheBarAwayAndItsEndBringsItBack) {
  plein_ecran_devant();
  EXPECT_EQ(glissement(), (std::vector<int32_t>{-19, -31, -38, -42, -44, -46, -48}));
  EXPECT_EQ(decalage.load(), 48);
  EXPECT_EQ(barre->position()->x, 840) << "still centred";
  plus_de_plein_ecran();
  EXPECT_EQ(glissement(), (std::vector<int32_t>{-29, -17, -10, -6, -4, -2, 0}));
  EXPECT_EQ(coquille.minuteries_en_attente(), 0u) << "no step once the bar is in place";
}

TEST_F(SuiviBarreTest, AFullScreenWindowElsewhereOrOfOurOwnLeavesTheBar) {
  bureau.devant = FenetreDevant{false, "mpv", false, {1920, 0, 1920, 1080}, false};  // secondary monitor
  bureau.signaler_devant();
  bureau.devant = FenetreDevant{true, "kavro", true, {0, 0, 1920, 1080}, false};
  bureau.signaler_devant();
  EXPECT_EQ(barre->position()->y, 0);
  EXPECT_EQ(coquille.minuteries_en_attente(), 0u);
}

TEST_F(SuiviBarreTest, TheTopEdgeRevealsTheBarOverAFullScreenProgram) {
  plein_ecran_devant();
  glissement();
  // The pointer's moves reach the main thread once per step, however many come.
  bureau.pointeur_ = LecteurBureau::Pointeur{{900, 0}, false};
  for (int i = 0; i < 100; ++i) suivi->entree_brute(mouvement());
  EXPECT_EQ(coquille.executer_principal(), 1);
  EXPECT_EQ(glissement(), (std::vector<int32_t>{-48, -29, -17, -10, -6, -4, -2, 0}));
  // Within the bar's height + 8 pixels it stays; below, it leaves again.
  bureau.pointeur_ = LecteurBureau::Pointeur{{900, 55}, false};
  suivi->entree_brute(mouvement());
  coquille.executer_principal();
  EXPECT_EQ(glissement(), (std::vector<int32_t>{0}));
  bureau.pointeur_ = LecteurBureau::Pointeur{{900, 56}, false};
  suivi->entree_brute(mouvement());
  coquille.executer_principal();
  EXPECT_EQ(glissement().back(), -48);
}

TEST_F(SuiviBarreTest, AWaitingAgentOrAnOpenPanelBringsTheBarBack) {
  for (int cas = 0; cas < 2; ++cas) {
    plein_ecran_devant();
    glissement();
    ASSERT_EQ(barre->position()->y, -48);
    if (cas == 0) attente = true;
    else ouverte = true;
    suivi->signaler();  // what the core calls when the wait or the panel changes
    coquille.executer_principal();
    EXPECT_EQ(glissement().back(), 0) << cas;
    attente = false;
    ouverte = false;
    plus_de_plein_ecran();
  }
}

TEST_F(SuiviBarreTest, AClickOutsideClosesThePanel) {
  ouverte = true;
  suivi->signaler();
  coquille.executer_principal();

  bureau.pointeur_ = LecteurBureau::Pointeur{{900, 20}, true};  // on the pill
  suivi->entree_brute(appui());
  coquille.executer_principal();
  EXPECT_TRUE(ouverte.load());
  suivi->entree_brute(appui(3));  // a right press anywhere
  EXPECT_EQ(coquille.executer_principal(), 0);

  bureau.pointeur_ = LecteurBureau::Pointeur{{300, 600}, true};
  suivi->entree_brute(appui());
  coquille.executer_principal();
  EXPECT_FALSE(ouverte.load());
  auto emissions = coquille.emissions();
  ASSERT_EQ(emissions.size(), 1u);
  EXPECT_EQ(emissions[0].cible, "barre");
  EXPECT_EQ(emissions[0].nom, "barre-fermer");
  EXPECT_TRUE(emissions[0].charge.is_null());

  // Panel closed: presses no longer even reach the main thread.
  suivi->entree_brute(appui());
  EXPECT_EQ(coquille.executer_principal(), 0);
  EXPECT_EQ(coquille.emissions().size(), 1u);
}

TEST_F(SuiviBarreTest, NothingRunsWhenNothingHappens) {
  const uint64_t au_depart = suivi->regards();
  EXPECT_EQ(coquille.avancer(std::chrono::minutes(10)), 0);
  EXPECT_EQ(coquille.minuteries_en_attente(), 0u);
  // Input with no full-screen program and the panel closed is not handed over.
  for (int i = 0; i < 50; ++i) {
    suivi->entree_brute(mouvement());
    suivi->entree_brute(appui());
  }
  EXPECT_EQ(coquille.avancer(std::chrono::minutes(10)), 0);
  EXPECT_EQ(suivi->regards(), au_depart);
  EXPECT_EQ(bureau.lectures_devant, 1) << "the window in front is read at start only";
}

TEST_F(SuiviBarreTest, AHiddenBarOnlyWaits) {
  barre->cacher();
  plein_ecran_devant();
  EXPECT_EQ(coquille.minuteries_en_attente(), 0u);
  EXPECT_EQ(barre->position()->y, 0);
  // Shown again (the shell says so): it catches up.
  barre->montrer();
  suivi->signaler();
  coquille.executer_principal();
  EXPECT_EQ(glissement().back(), -48);
}

TEST_F(SuiviBarreTest, NewMonitorsRePlaceTheBar) {
  barre->ecran_ = Rect{0, 0, 2560, 1440};
  coquille.moniteurs = {Rect{0, 0, 2560, 1440}};
  bureau.signaler_ecrans();
  EXPECT_EQ(barre->position(), (Point{1160, 0}));
}

}  // namespace
}  // namespace kavro
