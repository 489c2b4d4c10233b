#include <gtest/gtest.h>

#include "engine/appels.h"

namespace kavro {
namespace {

TEST(BudgetAppels, FusionTrieEtJoint) {
  struct Cas {
    std::vector<Plage> entree;
    int64_t ecart;
    std::vector<Plage> attendu;
  };
  const std::vector<Cas> cas = {
      {{}, 0, {}},
      {{{10, 20}, {0, 5}}, 0, {{0, 5}, {10, 20}}},
      {{{0, 10}, {5, 8}}, 0, {{0, 10}}},          // contained span
      {{{0, 10}, {10, 12}}, 0, {{0, 12}}},        // touching spans merge
      {{{0, 10}, {11, 12}}, 0, {{0, 10}, {11, 12}}},
      {{{0, 10}, {610, 700}}, 600, {{0, 700}}},   // exactly 600 s apart: one block
      {{{0, 10}, {611, 700}}, 600, {{0, 10}, {611, 700}}},
  };
  for (const auto& k : cas) EXPECT_EQ(fusionner_plages(k.entree, k.ecart), k.attendu);
}

TEST(BudgetAppels, BilanDesBlocs) {
  struct Cas {
    std::vector<Plage> plages;
    BilanAppels attendu;
  };
  const std::vector<Cas> cas = {
      {{}, {0, 0, 0}},
      // One block (300 s gap): the second call counts only up to 5400 s after the block start.
      {{{0, 3000}, {3300, 6000}}, {5700, 3000 + (5400 - 3300), 5700 - 5100}},
      // Overlapping spans count once.
      {{{0, 100}, {50, 150}}, {150, 150, 0}},
      // Two blocks of 5400 s each: the day stops at 7200.
      {{{0, 5400}, {10000, 15400}}, {10800, 7200, 3600}},
      // A block longer than 90 minutes.
      {{{0, 6000}}, {6000, 5400, 600}},
  };
  for (const auto& k : cas) EXPECT_EQ(compter_appels(k.plages), k.attendu);
}

TEST(BudgetAppels, DebutEtResteDuBloc) {
  const VueAppels rien;
  EXPECT_TRUE(appel_possible(rien, 1000));
  EXPECT_EQ(reste_du_bloc_d_appel(rien, 1000, 1000), 5400);

  const VueAppels deux{std::nullopt, {{0, 3000}, {3300, 6000}}};
  struct Cas {
    int64_t t;
    bool possible;
    int64_t reste;
  };
  // A call 600 s after the end still joins the block, which is used up; 601 s opens a new one.
  for (const Cas& k : std::vector<Cas>{{6300, false, 0}, {6600, false, 0}, {6601, true, 5400}}) {
    EXPECT_EQ(appel_possible(deux, k.t), k.possible) << k.t;
    EXPECT_EQ(reste_du_bloc_d_appel(deux, k.t, k.t), k.reste) << k.t;
  }
}

TEST(BudgetAppels, LeJourEpuiseRefuseMemeUnBlocNeuf) {
  // 5400 + 1800 = 7200 counted seconds in two blocks.
  const VueAppels vue{std::nullopt, {{0, 5400}, {20000, 21800}}};
  EXPECT_EQ(secondes_d_appel(vue, 50000), 7200);
  EXPECT_FALSE(appel_possible(vue, 50000));
}

TEST(BudgetAppels, AppelOuvert) {
  // An open call is closed at the asked time, never before its start.
  const VueAppels ouvert{1000, {}};
  EXPECT_EQ(plages_fermees(ouvert, 900), (std::vector<Plage>{{1000, 1000}}));
  EXPECT_TRUE(plages_non_vides(ouvert, 900).empty());
  EXPECT_EQ(plages_non_vides(ouvert, 1300), (std::vector<Plage>{{1000, 1300}}));
  EXPECT_FALSE(appel_possible(ouvert, 1300));
  EXPECT_EQ(appel_restant(ouvert, 1300), 5400 - 300);
  EXPECT_EQ(appel_restant(VueAppels{}, 1300), std::nullopt);
  // The day limit binds before the block's.
  const VueAppels tard{20000, {{0, 5400}}};
  EXPECT_EQ(appel_restant(tard, 20000 + 1000), 7200 - 5400 - 1000);
}

}  // namespace
}  // namespace kavro
