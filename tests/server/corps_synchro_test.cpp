// The day payload: members present per kind of day, alarms, calls and the band.
#include "server/corps_synchro.h"

#include <gtest/gtest.h>

namespace kavro::test {
namespace {

constexpr int64_t dix_heures = 1741341600;  // 2025-03-07 10:00 UTC

// The front list is present but empty, so the bands tested with this day come from its sessions,
// calls and lost spans.
Journee jour_avec_front() {
  Journee j = journee_vide("2025-03-07");
  j.front = std::vector<Devant>{};
  return j;
}

TEST(CorpsSynchro, EtaleLesSecondesDUneSessionSansIntervalles) {
  Journee j = jour_avec_front();
  // The session lasts 7200 s with 3600 s worked, so 3600 s are idle. Cut into gaps of 600 s that
  // makes six gaps and seven chunks of about 514.3 s.
  j.sessions.push_back({dix_heures, dix_heures + 7200, 3600, "manual", std::nullopt});
  auto bande = bande_du_jour(j, std::nullopt);
  ASSERT_EQ(bande.size(), 7u);  // six gaps of 600 s
  const double morceau = 3600.0 / 7, pas = morceau + 600;
  for (size_t i = 0; i < bande.size(); ++i) {
    EXPECT_EQ(bande[i].kind, "work");
    // Starts are rounded down and ends up, so no part of a second is lost. The second chunk runs
    // from 1114.3 to 1628.6 and becomes 1114 to 1629.
    EXPECT_EQ(bande[i].start, static_cast<int64_t>(std::floor(dix_heures + i * pas)));
    EXPECT_EQ(bande[i].end, static_cast<int64_t>(std::ceil(dix_heures + i * pas + morceau)));
  }

  j.sessions[0].seconds = 7000;  // idle 200 s: one chunk at the start
  EXPECT_EQ(bande_du_jour(j, std::nullopt), (std::vector<ElementBande>{{dix_heures, dix_heures + 7000, "work", {}}}));
  // No worked seconds means no band, even though the session has a length.
  j.sessions[0].seconds = 0;
  EXPECT_TRUE(bande_du_jour(j, std::nullopt).empty());
}

TEST(CorpsSynchro, LesTrousLongsDeviennentAbsencesSaufCeQuiEstCouvert) {
  struct Cas {
    const char* nom;
    int64_t trou;
    std::optional<Intervalle> appel;
    std::vector<std::string> genres;
  };
  // In the 1300 s gap the call leaves 500 s before it and 600 s after it. Neither part is long
  // enough to be an absence, so only the call shows.
  const std::vector<Cas> cas = {
      {"trou de 1500 s", 1500, std::nullopt, {"work", "away", "work"}},
      {"appel dans 1300 s", 1300, Intervalle{dix_heures + 1000 + 500, dix_heures + 1000 + 700}, {"work", "call", "work"}},
      {"trou de 1199 s", 1199, std::nullopt, {"work", "work"}},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Journee j = jour_avec_front();
    // Work of 1000 s stands on each side of the gap, which matches the 2000 s given to the
    // session.
    int64_t fin1 = dix_heures + 1000, debut2 = fin1 + c.trou;
    j.sessions.push_back({dix_heures, debut2 + 1000, 2000, "manual",
                          std::vector<Intervalle>{{dix_heures, fin1}, {debut2, debut2 + 1000}}});
    if (c.appel) j.calls = std::vector<Intervalle>{*c.appel};
    std::vector<std::string> genres;
    for (auto& e : bande_du_jour(j, std::nullopt)) genres.push_back(e.kind);
    EXPECT_EQ(genres, c.genres);
  }
}

TEST(CorpsSynchro, LesPertesPortentLeurLieuEtLeTriSuitLeGenre) {
  Journee j = jour_avec_front();
  j.sessions.push_back({dix_heures, dix_heures + 100, 100, "manual", std::vector<Intervalle>{{dix_heures, dix_heures + 100}}});
  // The second span starts and ends at the same second and must vanish from the band.
  j.lostSpans = std::vector<PlagePerdue>{{dix_heures, dix_heures + 50, "youtube.com"}, {dix_heures + 60, dix_heures + 60, {}}};
  auto bande = bande_du_jour(j, std::nullopt);
  // Lost time lies over the work without cutting it: work keeps its full 100 s, and with equal
  // starts lost comes first.
  EXPECT_EQ(bande, (std::vector<ElementBande>{{dix_heures, dix_heures + 50, "lost", "youtube.com"},
                                              {dix_heures, dix_heures + 100, "work", {}}}));
}

TEST(CorpsSynchro, MembresSelonLeJour) {
  VueDirecte statut{.travaille = true, .app = "Editor", .genre = "lost", .detail = "reddit.com",
                    .appels = {{dix_heures, dix_heures + 60}, {dix_heures + 90, dix_heures + 90}},
                    .appel_ouvert = true, .sites_retires = {"x.com"},
                    .session = SessionDirecte{{{dix_heures, dix_heures + 30}}, dix_heures, dix_heures + 40, 30},
                    .delai = 180};
  BlocDirect bloc{"lost", "reddit.com", dix_heures - 5};
  Journee j = journee_vide("2025-03-07");
  j.seconds = 30;
  // The program's own entries are dropped, whatever their case, outer spaces or following words.
  // Kavroo is another word and stays.
  j.apps = {{"Kavro", 5}, {"  KAVRO main ", 3}, {"Kavroo", 2}, {"Editor", 30}};
  j.sessions.push_back({1, 2, 1, "idle", std::nullopt});

  // The last argument false means a day that is not today: live members are left out, though the
  // activity, the current app and the removed sites are still sent.
  Json passe = corps_synchro(j, std::nullopt, "appareil", statut, dix_heures, false);
  for (auto cle : {"calls", "band", "liveState", "redDelaySeconds", "lifeSigns", "alarmsQuick", "alarmsKeyboard"})
    EXPECT_FALSE(passe.contains(cle)) << cle;
  EXPECT_EQ(passe["apps"], (Json{{"Editor", 30}, {"Kavroo", 2}}));
  EXPECT_EQ(passe["sessions"], Json::array({{{"start", 1}, {"end", 2}, {"seconds", 1}}}));
  EXPECT_EQ(passe["activeNow"], true);
  EXPECT_EQ(passe["currentApp"], "Editor");
  EXPECT_EQ(passe["distractionsRemoved"], Json::array({"x.com"}));

  Json aujourdhui = corps_synchro(j, bloc, "appareil", statut, dix_heures, true);
  // The second call has no length and is dropped.
  EXPECT_EQ(aujourdhui["calls"], Json::array({{{"start", dix_heures}, {"end", dix_heures + 60}}}));
  EXPECT_EQ(aujourdhui["redDelaySeconds"], 180);
  EXPECT_EQ(aujourdhui["liveState"], "lost");
  EXPECT_EQ(aujourdhui["liveSince"], dix_heures - 5);
  EXPECT_EQ(aujourdhui["liveSite"], "reddit.com");
  EXPECT_FALSE(aujourdhui.contains("band"));
  // Today the running session is added after the recorded ones, with its intervals.
  EXPECT_EQ(aujourdhui["sessions"].size(), 2u);
  EXPECT_EQ(aujourdhui["sessions"][1],
            (Json{{"start", dix_heures}, {"end", dix_heures + 40}, {"seconds", 30},
                  {"intervals", Json::array({{{"start", dix_heures}, {"end", dix_heures + 30}}})}}));

  // The block decides the live state, not the status, which still says lost. Outside lost time the
  // site is left out, even though the block still holds one.
  bloc.genre = "working";
  // The status still lists a call, but without this flag calls are not sent.
  statut.appel_ouvert = false;
  Json sans_appel = corps_synchro(j, bloc, "appareil", statut, dix_heures, true);
  EXPECT_FALSE(sans_appel.contains("calls"));
  EXPECT_FALSE(sans_appel.contains("liveSite"));
  EXPECT_EQ(sans_appel["liveState"], "working");
}

TEST(CorpsSynchro, CompteLesAlarmes) {
  Journee j = journee_vide("2025-03-01");
  j.idleEvents = 3;
  j.idleEventsKeyboard = 7;
  // The screens last 9 s, 10 s and an unknown time. The first counts as quick, the second as slow,
  // and the one without an end as neither.
  j.redScreens = std::vector<EcranRougeDuJour>{{100, 109, 0, "away", {}}, {200, 210, 0, "away", {}}, {300, {}, 0, "away", {}}};
  Json c = corps_synchro(j, std::nullopt, "d", {}, 0, false);
  // Keyboard alarms are held between 0 and the 3 idle events, and away gets the rest: 7 gives 3
  // and 0, while -4 gives 0 and 3.
  EXPECT_EQ(c["alarmsKeyboard"], 3);
  EXPECT_EQ(c["alarmsAway"], 0);
  EXPECT_EQ(c["alarmsQuick"], 1);
  EXPECT_EQ(c["alarmsSlow"], 1);
  j.idleEventsKeyboard = -4;
  c = corps_synchro(j, std::nullopt, "d", {}, 0, false);
  EXPECT_EQ(c["alarmsKeyboard"], 0);
  EXPECT_EQ(c["alarmsAway"], 3);
}

}  // namespace
}  // namespace kavro::test
