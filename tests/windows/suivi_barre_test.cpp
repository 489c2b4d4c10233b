#include "windows/suivi_barre.h"

#include <gtest/gtest.h>

#include "platform/fake/coquille_factice.h"
#include "platform/fake/executeur_factice.h"
#include "platform/fake/lecteur_bureau_factice.h"

namespace kavro {
namespace {

using namespace std::chrono_literals;

class SuiviBarreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    barre = static_cast<FenetreFactice*>(coquille.creer_fenetre({"barre", "barre.html", {240, 48}}));
    barre->montrer();
    barre->position_ = Point{840, 0};
    EntreesSuiviBarre e;
    e.coquille = &coquille;
    e.bureau = &bureau;
    e.zones = [this] { return zones; };
    e.barre_ouverte = &ouverte;
    e.decalage = &decalage;
    e.attente_ia = [] { return false; };
    suivi = std::make_shared<SuiviDeBarre>(e);
  }
  CoquilleFactice coquille;
  LecteurBureauFactice bureau;
  FenetreFactice* barre = nullptr;
  std::vector<Zone> zones{{0, 0, 240, 48}};
  std::atomic<bool> ouverte{false};
  std::atomic<int32_t> decalage{0};
  std::shared_ptr<SuiviDeBarre> suivi;
};

TEST_F(SuiviBarreTest, AFullScreenWindowOnThePrimaryMonitorSlidesTheBarAway) {
  bureau.devant = FenetreDevant{false, "mpv", true, {0, 0, 1920, 1080}, false};
  for (int i = 0; i < 40; ++i) suivi->tic();
  EXPECT_EQ(decalage.load(), 48);
  EXPECT_EQ(barre->position(), (Point{840, -48}));
  EXPECT_EQ(bureau.lectures_devant, 5) << "the foreground window is read every eighth tick";
}

TEST_F(SuiviBarreTest, ClickThroughOutsideZonesAndPanelClosedOnOutsideClick) {
  bureau.pointeur_ = LecteurBureau::Pointeur{{900, 20}, false};
  suivi->tic();
  EXPECT_FALSE(barre->ignore_souris);
  bureau.pointeur_ = LecteurBureau::Pointeur{{300, 600}, true};
  ouverte = true;
  suivi->tic();
  EXPECT_TRUE(barre->ignore_souris);
  EXPECT_FALSE(ouverte.load());
  auto emissions = coquille.emissions();
  ASSERT_EQ(emissions.size(), 1u);
  EXPECT_EQ(emissions[0].cible, "barre");
  EXPECT_EQ(emissions[0].nom, "barre-fermer");
}

TEST_F(SuiviBarreTest, AHiddenBarOnlySleeps) {
  barre->cacher();
  bureau.devant = FenetreDevant{false, "mpv", true, {0, 0, 1920, 1080}, false};
  for (int i = 0; i < 16; ++i) suivi->tic();
  EXPECT_EQ(bureau.lectures_devant, 0);
  EXPECT_EQ(decalage.load(), 0);
}

TEST_F(SuiviBarreTest, TicksEvery33MillisecondsOnTheMainThread) {
  ExecuteurFactice executeur;
  bureau.devant = FenetreDevant{false, "mpv", true, {0, 0, 1920, 1080}, false};
  demarrer_suivi_barre(executeur, coquille, suivi);
  for (int i = 0; i < 8; ++i) {
    executeur.avancer(33ms);
    EXPECT_EQ(coquille.executer_principal(), 1);
  }
  EXPECT_EQ(bureau.lectures_devant, 1);
}

TEST_F(SuiviBarreTest, UsesTheMainLoopTimerWhenTheShellHasOne) {
  ExecuteurFactice executeur;
  coquille.minuteries_permises = true;
  demarrer_suivi_barre(executeur, coquille, suivi);
  EXPECT_EQ(executeur.en_attente(), 0u) << "no task timer";
  ASSERT_EQ(coquille.minuteries.size(), 1u);
  EXPECT_EQ(coquille.minuteries[0].periode, 33ms);
  bureau.devant = FenetreDevant{false, "mpv", true, {0, 0, 1920, 1080}, false};
  for (int i = 0; i < 8; ++i) coquille.minuteries[0].travail();
  EXPECT_EQ(bureau.lectures_devant, 1);
}

}  // namespace
}  // namespace kavro
