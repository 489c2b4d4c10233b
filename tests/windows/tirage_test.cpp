/*
 * Tests the message tables and the random draw that takes titles from them without early repeats.
 * A Tirage holds the titles still to come, the last one shown and an optional form; tirer_dans
 * removes one title from that bag and returns its row index in the table for the given mode and
 * language. The bag stores titles, not indexes, so the tests on unique and shared titles support
 * the ones on drawing. The rest covers the JSON form of this state, its saving by tirer_message,
 * and the minute count put into some subtitles.
 */
#include "windows/tirage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "windows/textes_rouges.h"

namespace kavro {
namespace {

namespace fs = std::filesystem;

// The process id and the object's address make the folder name, so test processes running side by
// side don't share one. The folder and its contents go when the object leaves scope.
struct DossierTemporaire {
  fs::path chemin = fs::temp_directory_path() / ("kavro-tirage-" + std::to_string(::getpid()) + "-" +
                                                 std::to_string(reinterpret_cast<uintptr_t>(this)));
  DossierTemporaire() { fs::create_directories(chemin); }
  ~DossierTemporaire() { fs::remove_all(chemin); }
};

// The row counts matter to later tests: a calm round is 8 draws, and a refilled normal English bag
// holds 31 titles.
TEST(TextesRouges, TablesKeepTheirShape) {
  struct Attendu { bool calme, francais; std::size_t lignes; };
  for (auto [calme, francais, lignes] : {Attendu{false, false, 31}, Attendu{false, true, 41},
                                         Attendu{true, false, 8}, Attendu{true, true, 8}}) {
    auto table = table_messages(calme, francais);
    ASSERT_EQ(table.size(), lignes);
    std::set<std::string_view> vus;
    // A bag knows a row by its title alone, so two rows with the same title could not be told
    // apart.
    for (const auto& m : table) EXPECT_TRUE(vus.insert(m.titre).second) << "duplicate title " << m.titre;
  }
  // Titles the two normal tables share, so a bag survives a change of language.
  for (auto titre : {"WAKE UP", "LOSER", "SOFT", "BROKIE"})
    for (bool francais : {false, true}) {
      auto table = table_messages(false, francais);
      EXPECT_TRUE(std::any_of(table.begin(), table.end(), [&](auto& m) { return m.titre == titre; }))
          << titre << (francais ? " missing in French" : " missing in English");
    }
}

TEST(TextesRouges, OnlyTheMinuteRowsCarryTheMinutePattern) {
  auto rangs_avec = [](bool francais, std::string_view motif) {
    std::vector<std::size_t> rangs;
    auto table = table_messages(false, francais);
    for (std::size_t i = 0; i < table.size(); ++i)
      if (table[i].sous_titre.find(motif) != std::string_view::npos || table[i].titre.find(motif) != std::string_view::npos)
        rangs.push_back(i);
    return rangs;
  };
  // These are zero-based row indexes. MinutesFollowTheDelay reads rows 9 and 15 in English and 27
  // in French directly, so a row inserted above them shifts both tests.
  EXPECT_EQ(rangs_avec(false, "3 MINUTES"), (std::vector<std::size_t>{1, 9}));
  EXPECT_EQ(rangs_avec(false, "THREE MINUTES"), (std::vector<std::size_t>{15}));
  EXPECT_EQ(rangs_avec(true, "3 MINUTES"), (std::vector<std::size_t>{13, 21}));
  EXPECT_EQ(rangs_avec(true, "TROIS MINUTES"), (std::vector<std::size_t>{27}));
}

TEST(Tirage, EveryCalmTitleOncePerRoundAndNeverTwiceInARow) {
  for (std::uint64_t graine = 0; graine < 200; ++graine) {
    std::mt19937_64 hasard(graine);
    Tirage tirage;
    std::set<std::size_t> vus;
    std::size_t dernier = 0;
    for (int i = 0; i < 8; ++i) {
      dernier = tirer_dans(tirage, true, false, hasard);
      vus.insert(dernier);
    }
    ASSERT_EQ(vus.size(), 8u) << "seed " << graine;
    // The ninth draw opens a new round with all 8 titles back, which is the one moment a title
    // could follow itself.
    EXPECT_NE(tirer_dans(tirage, true, false, hasard), dernier) << "seed " << graine;
  }
}

TEST(Tirage, FrenchBagReadInEnglishKeepsOnlySharedTitles) {
  std::mt19937_64 hasard(7);
  // FRAGILE has no English row and is dropped at the draw. Three titles remain, one is drawn, and
  // two stay in the bag.
  Tirage tirage{{"BROKIE", "RIP", "FRAGILE", "LOSER"}, std::nullopt, std::nullopt};
  auto index = tirer_dans(tirage, false, false, hasard);
  auto pris = table_messages(false, false)[index].titre;
  EXPECT_TRUE(pris == "BROKIE" || pris == "RIP" || pris == "LOSER") << pris;
  for (const auto& t : tirage.sac) EXPECT_NE(t, "FRAGILE");
  EXPECT_EQ(tirage.sac.size(), 2u);

  Tirage que_du_francais{{"FRAGILE", "BOUGE"}, std::nullopt, std::nullopt};
  tirer_dans(que_du_francais, false, false, hasard);
  EXPECT_EQ(que_du_francais.sac.size(), 30u) << "an emptied bag is refilled with the whole table";
}

// With FOCUS both last shown and alone in the bag, the bag refills to 8. Another title is drawn
// and 7 stay, FOCUS still among them for later in the round.
TEST(Tirage, ALastTitleAloneInTheBagStartsANewRound) {
  std::mt19937_64 hasard(3);
  Tirage tirage{{"FOCUS"}, std::string("FOCUS"), std::nullopt};
  auto index = tirer_dans(tirage, true, false, hasard);
  EXPECT_NE(table_messages(true, false)[index].titre, "FOCUS");
  EXPECT_EQ(tirage.sac.size(), 7u);
}

TEST(Tirage, FileFormatAndLenientReading) {
  EXPECT_EQ(texte_tirage({{"BACK TO IT", "PAUSE?"}, std::string("FOCUS"), std::nullopt}),
            R"({"sac":["BACK TO IT","PAUSE?"],"derniere":"FOCUS","forme":null})");
  // Missing keys, unknown keys, invalid JSON and a non-object root don't fail: whatever can't be
  // read keeps its default value.
  EXPECT_EQ(tirage_depuis_texte(R"({"sac":[]})"), Tirage{});
  EXPECT_EQ(tirage_depuis_texte("not json"), Tirage{});
  EXPECT_EQ(tirage_depuis_texte("[1,2]"), Tirage{});
  EXPECT_EQ(tirage_depuis_texte(R"({"forme":"starter","autre":1})"), (Tirage{{}, std::nullopt, "starter"}));

  DossierTemporaire dossier;
  std::mt19937_64 hasard(1);
  Tirage tirage;
  tirer_message(tirage, true, true, dossier.chemin, hasard);
  // tirer_message saves the state after the draw, so the file matches the object in memory.
  EXPECT_EQ(lire_tirage(chemin_tirage(dossier.chemin, true)), tirage);
  EXPECT_FALSE(fs::exists(chemin_tirage(dossier.chemin, false)));
  EXPECT_EQ(lire_tirage(dossier.chemin / "absent.json"), Tirage{});
}

// Digits follow the delay in whole minutes, 780 s giving 13, while 30 s leaves the text at 3. In
// these cases the spelled-out number changes only at 300 s.
TEST(Tirage, MinutesFollowTheDelay) {
  struct Cas { long long d; const char* ligne9; const char* ligne15; const char* fr27; };
  const Cas cas[] = {
      {30, "YOUR TIMER JUST LOST 3 MINUTES", "THREE MINUTES. NOTHING. NOTHING.", "TROIS MINUTES. RIEN. RIEN."},
      {180, "YOUR TIMER JUST LOST 3 MINUTES", "THREE MINUTES. NOTHING. NOTHING.", "TROIS MINUTES. RIEN. RIEN."},
      {200, "YOUR TIMER JUST LOST 3 MINUTES", "THREE MINUTES. NOTHING. NOTHING.", "TROIS MINUTES. RIEN. RIEN."},
      {120, "YOUR TIMER JUST LOST 2 MINUTES", "THREE MINUTES. NOTHING. NOTHING.", "TROIS MINUTES. RIEN. RIEN."},
      {240, "YOUR TIMER JUST LOST 4 MINUTES", "THREE MINUTES. NOTHING. NOTHING.", "TROIS MINUTES. RIEN. RIEN."},
      {300, "YOUR TIMER JUST LOST 5 MINUTES", "FIVE MINUTES. NOTHING. NOTHING.", "CINQ MINUTES. RIEN. RIEN."},
      {600, "YOUR TIMER JUST LOST 10 MINUTES", "THREE MINUTES. NOTHING. NOTHING.", "TROIS MINUTES. RIEN. RIEN."},
      {780, "YOUR TIMER JUST LOST 13 MINUTES", "THREE MINUTES. NOTHING. NOTHING.", "TROIS MINUTES. RIEN. RIEN."},
  };
  auto en = table_messages(false, false);
  auto fr = table_messages(false, true);
  for (const auto& c : cas) {
    EXPECT_EQ(mettre_minutes(en[9].sous_titre, c.d), c.ligne9) << c.d;
    EXPECT_EQ(mettre_minutes(en[15].sous_titre, c.d), c.ligne15) << c.d;
    EXPECT_EQ(mettre_minutes(fr[27].sous_titre, c.d), c.fr27) << c.d;
  }
}

}  // namespace
}  // namespace kavro
