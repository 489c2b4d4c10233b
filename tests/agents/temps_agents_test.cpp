// Agent time: what scans while the user works add to the day.
#include <gtest/gtest.h>

#include "agents/temps_agents.h"
#include "engine/outils_compteur.h"

namespace kavro {
namespace {

// Working agents come first, and names depend on the index alone. A later list therefore refers to
// the same agents even when their statuses differ, which the tests on stored statuses rely on.
std::vector<AgentEnAttente> agents(int travaillent, int attendent = 0) {
  std::vector<AgentEnAttente> r;
  for (int i = 0; i < travaillent + attendent; ++i)
    r.push_back({"claude:" + std::to_string(i), std::nullopt, Fournisseur::claude,
                 i < travaillent ? StatutAgent::travaille : StatutAgent::attend, std::nullopt});
  return r;
}

// Scans every `pas` ms for `duree` ms with the same agents, the user working;
// returns the seconds added.
int64_t scans(SuiviTempsAgents& suivi, int64_t& t, int64_t pas, int64_t duree, const std::vector<AgentEnAttente>& liste,
              bool travaille = true) {
  int64_t total = 0;
  // t is advanced before each scan and stays at the last one for the caller. With a duration that
  // is not a multiple of the step, the final scan would go past the end.
  for (int64_t fin = t + duree; t < fin;) {
    t += pas;
    if (auto ajout = avancer_temps_agents(suivi, t, travaille, liste)) total += ajout->secondes;
  }
  return total;
}

// Each working agent adds the elapsed time, up to four agents at once: two over 60 s give 120, and
// six give the same 240 as four. The extra waiting agent in each list adds nothing.
TEST(TempsAgents, DeuxAgentsUneMinuteEtAuPlusQuatre) {
  struct Cas {
    int travaillent;
    int64_t attendu;
  } cas[] = {{1, 60}, {2, 120}, {4, 240}, {6, 240}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.travaillent);
    SuiviTempsAgents suivi;
    int64_t t = 1'741'338'000'000;
    // There is no earlier scan to measure from, so this call sets the reference point for the next
    // one.
    EXPECT_EQ(scans(suivi, t, 2'000, 2'000, agents(c.travaillent, 1)), 0) << "the first scan only notes";
    EXPECT_EQ(scans(suivi, t, 2'000, 60'000, agents(c.travaillent, 1)), c.attendu);
  }
}

TEST(TempsAgents, ApresUneLongueAbsenceAuPlusDixSecondesParAgent) {
  SuiviTempsAgents suivi;
  int64_t t = 1'741'338'000'000;
  scans(suivi, t, 2'000, 2'000, agents(3));
  // The gap is 300 s, but each agent is credited with 10 s: three agents give 30. The span begins
  // at the previous scan, second ...002, and is cut at ...012, not at the late scan.
  auto ajout = avancer_temps_agents(suivi, t + 300'000, true, agents(3));
  ASSERT_TRUE(ajout);
  EXPECT_EQ(ajout->secondes, 30);
  EXPECT_EQ(ajout->debut, 1'741'338'002);
  EXPECT_EQ(ajout->fin, 1'741'338'012);
}

// The remainder is carried between scans. Steps of 1,700 ms give 1 s and 700 ms left, then 2,400
// ms gives 2 and 400, 2,100 gives 2 and 100, and 1,800 gives 1 and 800. Rounding each step
// separately would drift.
TEST(TempsAgents, LesMillisecondesSeReportent) {
  SuiviTempsAgents suivi;
  int64_t t = 1'741'338'000'250;
  scans(suivi, t, 1'000, 1'000, agents(1));
  std::vector<int64_t> secondes, restes;
  for (int i = 0; i < 4; ++i) {
    t += 1'700;
    auto ajout = avancer_temps_agents(suivi, t, true, agents(1));
    ASSERT_TRUE(ajout);
    secondes.push_back(ajout->secondes);
    restes.push_back(suivi.reste_ms);
  }
  EXPECT_EQ(secondes, (std::vector<int64_t>{1, 2, 2, 1}));
  EXPECT_EQ(restes, (std::vector<int64_t>{700, 400, 100, 800}));
  // The span's whole seconds: start rounded down, end up.
  auto ajout = avancer_temps_agents(suivi, t + 1'700, true, agents(1));
  ASSERT_TRUE(ajout);
  EXPECT_EQ(ajout->debut, 1'741'338'008);
  EXPECT_EQ(ajout->fin, 1'741'338'010);
}

// An interval is credited according to what the previous scan saw. The first scan after a pause by
// the user therefore adds nothing, and agents seen waiting now still count for the time up to this
// scan.
TEST(TempsAgents, RienQuandLUtilisateurNeTravaillaitPasOuQueRienNeTravaillait) {
  SuiviTempsAgents suivi;
  int64_t t = 1'741'338'000'000;
  EXPECT_EQ(scans(suivi, t, 2'000, 20'000, agents(2), false), 0);
  EXPECT_FALSE(avancer_temps_agents(suivi, t + 2'000, true, agents(2))) << "not working at the previous scan";
  EXPECT_TRUE(avancer_temps_agents(suivi, t + 4'000, true, agents(2)));
  EXPECT_FALSE(avancer_temps_agents(suivi, t + 4'000, true, agents(2))) << "no time went by";
  EXPECT_TRUE(avancer_temps_agents(suivi, t + 6'000, true, agents(0, 2))) << "they worked until this scan";
  EXPECT_FALSE(avancer_temps_agents(suivi, t + 8'000, true, agents(0, 2))) << "the previous scan saw only waiting agents";
}

TEST(TempsAgents, UnStatutInconnuGardeLeStatutPrecedent) {
  SuiviTempsAgents suivi;
  int64_t t = 1'741'338'000'000;
  avancer_temps_agents(suivi, t, true, agents(1));
  auto inconnu = agents(1);
  inconnu[0].statut = StatutAgent::inconnu;
  avancer_temps_agents(suivi, t + 2'000, true, inconnu);
  // The stored status survives the unknown one, so the next interval is still counted as work.
  EXPECT_EQ(suivi.statuts.at("claude:0"), StatutAgent::travaille);
  auto ajout = avancer_temps_agents(suivi, t + 4'000, true, inconnu);
  ASSERT_TRUE(ajout);
  EXPECT_EQ(ajout->secondes, 2);
}

TEST(TempsAgents, LesPlagesSeJoignentADixSecondesPres) {
  Journee jour = journee_vide("2025-03-07");
  // The fields are seconds, start and end. The first three calls merge into 100 to 113, since 110
  // is 8 s after 102; 124 is 11 s after 113 and opens a second span. Seconds are summed apart from
  // the spans: 2 + 3 + 1 + 2 = 8.
  ajouter_temps_agents(jour, {2, 100, 102});
  ajouter_temps_agents(jour, {3, 110, 113});  // 8 s after
  ajouter_temps_agents(jour, {1, 105, 108});  // inside: the end stays
  ajouter_temps_agents(jour, {2, 124, 126});  // 11 s after: a new span
  ajouter_temps_agents(jour, {0, 126, 126});  // an empty span adds nothing
  EXPECT_EQ(jour.agentSeconds, 8);
  EXPECT_EQ(jour.agentSpans, (std::vector<Intervalle>{{100, 113}, {124, 126}}));

  Journee vide = journee_vide("2025-03-07");
  // The list must be present and empty here, not unset and not holding a span of zero length.
  ajouter_temps_agents(vide, {0, 5, 5});
  EXPECT_EQ(vide.agentSeconds, 0);
  EXPECT_EQ(vide.agentSpans, std::vector<Intervalle>{});
}

class TempsAgentsCompteur : public test::FixtureCompteur {};

TEST_F(TempsAgentsCompteur, ApresMinuitLeTempsVaAuNouveauJour) {
  auto& c = compteur(test::utc(2025, 3, 7, 23, 59, 57));
  // The fixture owns the counter, so the shared pointer gets a deleter that does nothing; the
  // default one would destroy it a second time.
  std::shared_ptr<Compteur> partage(&c, [](Compteur*) {});
  {
    // The session is opened under the counter's lock, and the block releases it before the
    // counting calls.
    std::lock_guard garde(c.verrou);
    c.ouvrir_session(false);
  }
  SuiviTempsAgents suivi;
  compter_temps_agents(suivi, partage, true, agents(2), maintenant_ms(horloge));
  horloge.avancer(2);
  compter_temps_agents(suivi, partage, true, agents(2), maintenant_ms(horloge));
  EXPECT_EQ(c.jour.date, "2025-03-07");
  EXPECT_EQ(c.jour.agentSeconds, 4);
  horloge.avancer(2);  // 00:00:01
  // The interval from 23:59:59 to 00:00:01 is not split at midnight: all 4 s, two agents for 2 s,
  // go to the new day, whose span starts before its own date.
  compter_temps_agents(suivi, partage, true, agents(2), maintenant_ms(horloge));
  EXPECT_EQ(c.jour.date, "2025-03-08");
  EXPECT_EQ(c.jour.agentSeconds, 4);
  ASSERT_TRUE(c.jour.agentSpans);
  EXPECT_EQ(*c.jour.agentSpans, (std::vector<Intervalle>{{int64_t(test::utc(2025, 3, 7, 23, 59, 59)),
                                                           int64_t(test::utc(2025, 3, 8, 0, 0, 1))}}));
  ASSERT_TRUE(jours.jours.contains("2025-03-07"));
  EXPECT_EQ(jours.jours["2025-03-07"].agentSeconds, 4) << "yesterday was saved with its own time";
}

// Fractions below a millisecond are dropped, so .1234 s gives 123 ms, and a clock before the epoch
// gives 0 instead of a negative time.
TEST(TempsAgents, MaintenantEnMillisecondes) {
  HorlogeFactice horloge(1'741'338'000.1234);
  EXPECT_EQ(maintenant_ms(horloge), 1'741'338'000'123);
  horloge.regler(-5);
  EXPECT_EQ(maintenant_ms(horloge), 0);
}

}  // namespace
}  // namespace kavro
