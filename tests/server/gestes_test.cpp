// Usage gestures: grouped for 20 s, sent in batches of 50, dropped when signed out.
#include "server/gestes.h"

#include "banc.h"

namespace kavro::test {
namespace {

using namespace std::chrono_literals;

class GestesTest : public BancServeur {
 protected:
  // Without preparer the journal drops what it is given, as the next test shows.
  GestesTest() { serveur->gestes.preparer(*serveur); }
  std::vector<size_t> lots() {
    std::vector<size_t> v;
    for (auto& q : web.recues("api/gestures")) v.push_back(q.json()["events"].size());
    return v;
  }
};

TEST_F(GestesTest, UnJournalPasPretIgnore) {
  JournalGestes journal;
  journal.ajouter(Geste::lancement());
  EXPECT_TRUE(journal.en_attente().empty());
  EXPECT_EQ(executeur.en_attente(), 0u);
}

TEST_F(GestesTest, CentVingtGestesPartentEnTroisLotsApres20Secondes) {
  connecter();
  for (int i = 0; i < 120; ++i) {
    serveur->gestes.ajouter(i == 0 ? Geste::avis_montre("pause-10") : Geste::carte_partagee());
    // 0.4 ms per gesture puts the fourth one at 1.2 ms, cut to 1 ms in its "at". This clock and
    // the executor's timers are moved separately, so the 20 s wait has not begun to run down.
    horloge->avancer(0.0004);
  }
  EXPECT_EQ(executeur.en_attente(), 1u);  // one upload task
  executeur.avancer(19999ms);
  EXPECT_TRUE(lots().empty());
  executeur.avancer(1ms);
  // One task empties the journal, in requests of at most 50: 50 + 50 + 20.
  EXPECT_EQ(lots(), (std::vector<size_t>{50, 50, 20}));
  auto premier = web.recues("api/gestures").at(0).json();
  EXPECT_EQ(premier["deviceId"], "appareil-1");
  EXPECT_EQ(premier["platform"], "linux");
  EXPECT_EQ(premier["appVersion"], "1.23.1");
  EXPECT_EQ(premier["events"][0]["event"], "notice-sent:pause-10");
  EXPECT_EQ(premier["events"][0]["at"], 1741338000000);
  EXPECT_EQ(premier["events"][3]["at"], 1741338000001);  // milliseconds

  serveur->gestes.ajouter(Geste::profil_ouvert());  // after the wait: a new task
  EXPECT_EQ(executeur.en_attente(), 1u);
}

TEST_F(GestesTest, HorsConnexionLesGestesSontPerdus) {
  serveur->gestes.ajouter(Geste::lancement());
  // The wait runs out while signed out, so the first gesture is dropped then and not kept for the
  // sign-in that follows: the one batch holds the second gesture alone.
  executeur.avancer(20s);
  connecter();
  serveur->gestes.ajouter(Geste::invitation_copiee());
  executeur.avancer(20s);
  ASSERT_EQ(lots(), (std::vector<size_t>{1}));
  EXPECT_EQ(web.recues("api/gestures").at(0).json()["events"][0]["event"], "invite-copied");
}

}  // namespace
}  // namespace kavro::test
