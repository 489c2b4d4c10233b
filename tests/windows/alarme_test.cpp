/*
 * Checks the red screen alarm with fake windows, timers, sound and clock: which monitors it
 * covers, when the sound plays, how a screen ends and what each tick hands to the page. The tests
 * drive three things by hand: tic() for the ticks, executeur.avancer() for the timers and
 * coquille.executer_principal() for window work queued for the main thread. The order of these
 * calls matters, since a window opens or closes only when the queued work runs.
 */
#include "windows/alarme.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/fake/coquille_factice.h"
#include "platform/fake/executeur_factice.h"
#include "platform/fake/horloge_factice.h"
#include "platform/fake/son_factice.h"
#include "windows/textes_rouges.h"

namespace kavro {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class AlarmeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The payload holds a local time of day, so the zone is fixed; tzset() makes the C library
    // take up the changed variable.
    setenv("TZ", "UTC0", 1);
    tzset();
    // The process id and the test's name keep folders apart, so tests running side by side do not
    // delete each other's files.
    dossier = fs::temp_directory_path() / ("kavro-alarme-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dossier);
    // The second monitor starts at x = 1920, where the first ends, and has another size, so a
    // window placed by the wrong rectangle is noticed.
    coquille.moniteurs = {Rect{0, 0, 1920, 1080}, Rect{1920, 0, 1280, 1024}};
  }
  void TearDown() override { fs::remove_all(dossier); }

  // Built at first use rather than in SetUp, so a test can change the fields before that. The
  // lambdas read the fixture when they are called, so later changes to jours or son_permis reach
  // the alarm as well.
  EtatAlarme& alarme() {
    if (!alarme_) {
      EntreesAlarme e;
      e.dossier = dossier;
      e.jours_enregistres = [this] { return jours; };
      e.cle_du_jour = [] { return std::string("2025-03-07"); };
      e.fin_derniere_session = [this] { return fin_session; };
      e.francais = [this] { return francais; };
      e.son_permis = [this] { return son_permis; };
      alarme_ = std::make_unique<EtatAlarme>(coquille, executeur, son, horloge, e, 42);
    }
    return *alarme_;
  }
  std::vector<std::string> rouges_ouvertes() {
    std::vector<std::string> v;
    // Looks from rouge-0 to rouge-3, more than the two monitors need, so a window too many would
    // be seen. Hidden windows are not counted.
    for (int n = 0; n < 4; ++n)
      if (auto* f = coquille.fenetre("rouge-" + std::to_string(n)); f && f->visible()) v.push_back(f->etiquette());
    return v;
  }

  fs::path dossier;
  CoquilleFactice coquille;
  ExecuteurFactice executeur;
  SonFactice son;
  HorlogeFactice horloge{1741338000.0};  // 2025-03-07 09:00:00 UTC, minute % 4 == 0
  std::vector<std::string> jours{"2025-03-01", "2025-03-07"};
  std::optional<double> fin_session;
  bool francais = false, son_permis = true;
  // Declared after the fakes it is given, so it is destroyed before them.
  std::unique_ptr<EtatAlarme> alarme_;
};

TEST_F(AlarmeTest, RealRedScreenCoversEveryMonitorAndPlaysAtTheTenthTick) {
  alarme().montrer_ecran_rouge(true, 1);
  // montrer_ecran_rouge only queues the opening; without this call there would be no window to
  // look at.
  coquille.executer_principal();
  EXPECT_EQ(rouges_ouvertes(), (std::vector<std::string>{"rouge-0", "rouge-1"}));
  auto* second = coquille.fenetre_factice("rouge-1");
  EXPECT_EQ(second->position(), (Point{1920, 0}));
  EXPECT_EQ(second->taille(), (Taille{1280, 1024}));
  EXPECT_TRUE(second->description.traversable);
  EXPECT_FALSE(second->description.focus);
  EXPECT_TRUE(second->discrete_);
  EXPECT_EQ(son.joues(), 0);
  // Nine ticks pass in silence and the tenth plays the sound, which leaves time for input to end
  // the screen quietly.
  for (int t = 1; t <= 9; ++t) ASSERT_TRUE(alarme().tic({}).has_value());
  EXPECT_EQ(son.joues(), 0);
  alarme().tic({});
  EXPECT_EQ(son.joues(), 1);
  EXPECT_EQ(son.derniere_taille, 2308096u);
}

TEST_F(AlarmeTest, InputBeforeTheTenthTickMeansNoSoundAndWindowsCloseAfter200ms) {
  alarme().montrer_ecran_rouge(true, 1);
  coquille.executer_principal();
  for (int t = 1; t <= 9; ++t) alarme().tic({});
  alarme().eteindre_ecran_rouge();
  EXPECT_FALSE(alarme().tic({}).has_value());
  EXPECT_EQ(son.joues(), 0);
  // Ticks stop giving a payload at once, but the windows stay for 200 ms: still open at 199,
  // closed one millisecond later.
  executeur.avancer(199ms);
  coquille.executer_principal();
  EXPECT_EQ(rouges_ouvertes().size(), 2u);
  executeur.avancer(1ms);
  coquille.executer_principal();
  EXPECT_TRUE(rouges_ouvertes().empty());
}

TEST_F(AlarmeTest, ARestartWithin200msKeepsTheWindows) {
  alarme().montrer_ecran_rouge(false, 1);
  coquille.executer_principal();
  alarme().eteindre_ecran_rouge();
  alarme().montrer_ecran_rouge(false, 2);
  // The first screen's close timer fires now, with the second screen already showing. It must
  // notice that and leave the windows alone.
  executeur.avancer(200ms);
  coquille.executer_principal();
  EXPECT_EQ(rouges_ouvertes().size(), 2u);
  EXPECT_EQ(alarme().copie().fenetres.size(), 2u);
}

TEST_F(AlarmeTest, NoWindowOutlivesARedScreenThatEndedBeforeItsWindowsOpened) {
  alarme().montrer_ecran_rouge(false, 1);
  alarme().eteindre_ecran_rouge();
  executeur.avancer(200ms);         // the close check runs first: nothing stored yet
  coquille.executer_principal();    // then the main thread opens the windows
  // The close check has already passed by the time the windows are due, so the opening itself has
  // to notice that the screen is over.
  EXPECT_TRUE(rouges_ouvertes().empty());
}

TEST_F(AlarmeTest, TryPlaysAtOnceEndsAfterTenSecondsAndIsNeverCalm) {
  jours = {"2025-03-07"};  // first day: a real screen would be calm
  alarme().essayer();
  coquille.executer_principal();
  auto fiche = alarme().copie();
  EXPECT_TRUE(fiche.essai);
  EXPECT_FALSE(fiche.calme);
  EXPECT_EQ(son.joues(), 1);
  auto charge = alarme().tic({});
  ASSERT_TRUE(charge);
  EXPECT_EQ((*charge)["perdu"], 180);
  EXPECT_EQ((*charge)["reste"], 60);
  EXPECT_EQ((*charge)["souris"], false);

  alarme().essayer();  // pressed again while it shows: nothing
  // An unchanged tour shows that the second press did not start another screen.
  EXPECT_EQ(alarme().copie().tour, fiche.tour);

  // The timer alone ends the try, with no tick or input; the usual 200 ms then pass before the
  // windows close.
  executeur.avancer(10s);
  EXPECT_FALSE(alarme().montre());
  executeur.avancer(200ms);
  coquille.executer_principal();
  EXPECT_TRUE(rouges_ouvertes().empty());
}

TEST_F(AlarmeTest, ARealRedScreenDuringATryTakesItOver) {
  son_permis = false;
  alarme().essayer();
  coquille.executer_principal();
  alarme().montrer_ecran_rouge(true, 1);
  auto fiche = alarme().copie();
  EXPECT_FALSE(fiche.essai);
  // The sound setting comes from the new call, not from the try, which began while son_permis was
  // false.
  EXPECT_TRUE(fiche.son);
  executeur.avancer(10s);  // the try's timer no longer ends it
  EXPECT_TRUE(alarme().montre());
  EXPECT_EQ(rouges_ouvertes().size(), 2u);
}

TEST_F(AlarmeTest, EndScreenShowsThreeTicksAndClosesOnTheFourthWithoutEvent) {
  // 09:00 less 9 hours is midnight, and 5 minutes more make 00:05. The payload writes the hour
  // without a leading zero, as 0:05.
  fin_session = 1741338000.0 + 5 * 60 - 9 * 3600 + 0;  // 00:05 UTC
  alarme().montrer_ecran_rouge(false, 1);
  coquille.executer_principal();
  alarme().ecran_rouge_fini(120, 3600);
  coquille.executer_principal();
  EXPECT_EQ(rouges_ouvertes().size(), 2u) << "still-open windows are not opened again";
  for (int t = 1; t <= 3; ++t) {
    auto charge = alarme().tic({});
    ASSERT_TRUE(charge) << t;
    EXPECT_EQ((*charge)["fini"], true);
    EXPECT_EQ((*charge)["retire"], 120);
    EXPECT_EQ((*charge)["garde"], 3600);
    EXPECT_EQ((*charge)["compteJusqua"], "0:05");
  }
  // The fourth tick returns nothing and ends the screen by itself, so no further call is needed.
  EXPECT_FALSE(alarme().tic({}).has_value());
  EXPECT_FALSE(alarme().montre());
}

TEST_F(AlarmeTest, ToneDependsOnTheDayRankAndOlderDays) {
  // A screen is calm unless it is the first of the day and an earlier day is on record. With
  // 2025-03-01 in the list, rank 1 is not calm and rank 2 is; with today alone or no day at all,
  // even rank 1 is calm.
  struct Cas { std::vector<std::string> jours; int64_t rang; bool calme; };
  const Cas cas[] = {
      {{"2025-03-01", "2025-03-07"}, 1, false},
      {{"2025-03-01", "2025-03-07"}, 2, true},
      {{"2025-03-07"}, 1, true},
      {{}, 1, true},
  };
  for (const auto& c : cas) {
    // A new alarm for each case, so that no screen from the round before is still showing.
    alarme_.reset();
    jours = c.jours;
    alarme().montrer_ecran_rouge(false, c.rang);
    EXPECT_EQ(alarme().copie().calme, c.calme) << c.rang << " " << c.jours.size();
    // The clock stays at a minute that gives "starter", so "base" here comes from the calm tone
    // and not from the time.
    EXPECT_EQ(alarme().copie().forme, c.calme ? "base" : "starter");
  }
}

TEST_F(AlarmeTest, StyleNeverShowsASpecialStyleTwiceInARow) {
  // The minute modulo 4 picks the style: 0 gives starter, 1 brokieos, 2 and 3 base. The previous
  // style matters only when it is the same special one: starter after starter becomes base, but
  // brokieos may follow starter.
  const double minute0 = 1741338000.0;  // minute % 4 == 0
  EXPECT_EQ(choisir_forme(minute0, std::nullopt), "starter");
  EXPECT_EQ(choisir_forme(minute0, "starter"), "base");
  EXPECT_EQ(choisir_forme(minute0 + 60, std::nullopt), "brokieos");
  EXPECT_EQ(choisir_forme(minute0 + 60, "brokieos"), "base");
  EXPECT_EQ(choisir_forme(minute0 + 60, "starter"), "brokieos");
  EXPECT_EQ(choisir_forme(minute0 + 120, std::nullopt), "base");
  EXPECT_EQ(choisir_forme(minute0 + 180, std::nullopt), "base");
}

TEST_F(AlarmeTest, AMonitorUnpluggedBetweenScreensLosesItsWindow) {
  alarme().montrer_ecran_rouge(false, 1);
  coquille.executer_principal();
  alarme().eteindre_ecran_rouge();
  // Unplugged before the 200 ms are over, so rouge-1 is still there when the second screen starts
  // and has to be removed by it.
  coquille.moniteurs.pop_back();
  alarme().montrer_ecran_rouge(false, 2);
  coquille.executer_principal();
  EXPECT_EQ(rouges_ouvertes(), (std::vector<std::string>{"rouge-0"}));
  EXPECT_EQ(coquille.fenetre("rouge-1"), nullptr);
}

TEST_F(AlarmeTest, NewMessageEveryThirtyTicksAndPayloadOrder) {
  alarme().montrer_ecran_rouge(false, 1);
  auto premier = alarme().copie().index_message;
  InstantaneAlarme etat{300, 45, 135, true};
  // Ticks 1 to 29 keep the message; the one after the loop is the thirtieth and changes it.
  for (int t = 1; t < 30; ++t) alarme().tic(etat);
  EXPECT_EQ(alarme().copie().index_message, premier);
  auto charge = alarme().tic(etat);
  EXPECT_NE(alarme().copie().index_message, premier);
  ASSERT_TRUE(charge);
  std::vector<std::string> cles;
  for (auto& [cle, valeur] : charge->items()) cles.push_back(cle);
  // The order is part of the check, so the payload needs a JSON type that keeps insertion order;
  // one that sorts its keys would begin with "calme".
  EXPECT_EQ(cles, (std::vector<std::string>{"titre", "sousTitre", "fini", "perdu", "reste", "souris", "compteJusqua",
                                             "retire", "garde", "forme", "calme"}));
  EXPECT_EQ((*charge)["perdu"], 45);
  EXPECT_EQ((*charge)["reste"], 135);
  EXPECT_EQ((*charge)["souris"], true);
}

TEST(ContenuEcranRouge, IndexOutsideTheTableGivesTheDefaultTitle) {
  FicheAlarme fiche;
  // Row 40 exists in the French table but lies past the end of the English one, so the index has
  // to be checked against the table of the language asked for.
  fiche.index_message = 40;  // a French row read in English
  EXPECT_EQ(contenu_ecran_rouge(fiche, false)["titre"], "MOVE");
  EXPECT_EQ(contenu_ecran_rouge(fiche, false)["sousTitre"], "");
  EXPECT_EQ(contenu_ecran_rouge(fiche, true)["titre"], table_messages(false, true)[40].titre);
  // No index at all gives the default title as well, this time in French.
  fiche.index_message.reset();
  EXPECT_EQ(contenu_ecran_rouge(fiche, true)["titre"], "BOUGE");
  EXPECT_EQ(contenu_ecran_rouge(fiche, true)["forme"], "base");
}

TEST(SonAlarme, HasTheExpectedWaveLayout) {
  auto s = son_alarme();
  ASSERT_EQ(s.size(), 2308096u);
  auto texte = [&](std::size_t at) { return std::string(reinterpret_cast<const char*>(s.data() + at), 4); };
  EXPECT_EQ(texte(0), "RIFF");
  EXPECT_EQ(texte(8), "WAVE");
  EXPECT_EQ(texte(12), "fmt ");
  EXPECT_EQ(texte(36), "JUNK");
  // The JUNK block pads the header: 36 + 8 + 4044 = 4088 is where "data" starts, and its own 8
  // bytes bring the samples to offset 4096. That leaves 2,308,096 - 4,096 = 2,304,000 bytes of
  // sound.
  EXPECT_EQ(texte(36 + 8 + 4044), "data");
}

}  // namespace
}  // namespace kavro
