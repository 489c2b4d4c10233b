// The account state object of the main page.
#include "server/etat_compte.h"

#include "banc.h"
#include "server/clans.h"
#include "server/deconnexion.h"
#include "server/envois.h"

namespace kavro::test {
namespace {

TEST(EtatCompteTextes, RangsEtDurees) {
  // 11, 12, 13 and 111 take "th" whatever their last digit, while 21 and 102 follow it. French has
  // a special form for 1 alone, so 21 gives 21e.
  const std::vector<std::tuple<int64_t, bool, std::string>> rangs = {
      {1, false, "1st"}, {2, false, "2nd"}, {3, false, "3rd"}, {4, false, "4th"},   {11, false, "11th"},
      {12, false, "12th"}, {13, false, "13th"}, {21, false, "21st"}, {102, false, "102nd"}, {111, false, "111th"},
      {1, true, "1er"}, {2, true, "2e"}, {21, true, "21e"}};
  for (auto& [rang, fr, texte] : rangs) EXPECT_EQ(texte_rang(rang, fr), texte) << rang;
  // 7500 s is 2 h and 5 min, with the minutes padded to two digits; a negative duration is shown
  // as zero.
  EXPECT_EQ(texte_duree(7500), "2h05");
  EXPECT_EQ(texte_duree(0), "0h00");
  EXPECT_EQ(texte_duree(-50), "0h00");
  EXPECT_EQ(texte_duree(41400), "11h30");
}

// This fixture does not sign in; a test that needs an account calls connecter() first.
class EtatCompteTest : public BancServeur {};

TEST_F(EtatCompteTest, HorsConnexion) {
  (void)modifier_reglages(*coeur, [](Reglages& r) { r.pendingClanCode = "LOUPS"; r.name = "Ada"; });
  Json e = construire_etat_compte(*serveur);
  std::vector<std::string> cles;
  for (auto& [cle, v] : e.items()) cles.push_back(cle);
  // Comparing vectors checks the order as well as the presence of the keys. The expected order is
  // not alphabetical, so Json has to keep keys as they were inserted.
  EXPECT_EQ(cles, (std::vector<std::string>{"connecte", "serveur", "nom", "code", "deviceId", "clan", "clanId", "codeClan", "rang",
                                            "membresDuJour", "secondes", "points", "niveau", "clanEnAttente", "clansLus", "codeGarde",
                                            "dernierEnvoiOk", "erreur", "raisonHorsLigne", "horsLigneDepuis", "essayeA",
                                            "dernierOkA", "horsLigneLong", "joursEnAttente", "ligne"}));
  EXPECT_EQ(e["connecte"], false);
  EXPECT_EQ(e["nom"], "Ada");
  EXPECT_EQ(e["codeGarde"], "LOUPS");
  EXPECT_EQ(e["ligne"], "not signed in");
  EXPECT_EQ(e["raisonHorsLigne"], "unknown");
  // When signed out, the state is built without a single request.
  EXPECT_TRUE(web.recues().empty());
}

TEST_F(EtatCompteTest, ClanRangEtSecondes) {
  connecter();
  enregistrer(journee_comptee(jour_test, 3600));
  serveur->liens.charger_clans = [] {
    return std::optional<std::vector<Json>>({{{"id", "1"}, {"name", "Loups"}, {"code", "L"}}, {{"id", "2"}, {"name", "Ours"}}});
  };
  (void)modifier_reglages(*coeur, [](Reglages& r) { r.selectedClanId = "2"; });
  // The player's row needs a boolean isMe: the text "true" of the first row does not count, so the
  // third row matches and, lacking a rank, gives its position, 3. Its 5400 s replace the 3600 s
  // saved locally, hence 1h30 in the line.
  web.repondre("GET", "clan-board", ReponseFactice::json(200, Json::array({{{"isMe", "true"}}, {{"isMe", false}}, {{"isMe", true}, {"seconds", 5400}}})));
  Json e = construire_etat_compte(*serveur);
  EXPECT_EQ(e["clan"], "Ours");
  EXPECT_EQ(e["clanId"], "2");
  EXPECT_TRUE(e["codeClan"].is_null());
  EXPECT_EQ(e["rang"], 3);  // position: no rank given
  EXPECT_EQ(e["membresDuJour"], 3);
  EXPECT_EQ(e["secondes"], 5400);
  EXPECT_EQ(e["points"], 120);
  EXPECT_EQ(e["niveau"], 3);
  EXPECT_EQ(e["ligne"], "signed in, clan Ours, 3rd, 1h30");
  auto q = web.recues("clan-board").at(0);
  EXPECT_EQ(q.brute, std::string("/clan-board?from=") + jour_test + "&id=2&sort=hours&to=" + jour_test);

  // An unknown selected clan shows the first; a failed board and points leave them empty.
  (void)modifier_reglages(*coeur, [](Reglages& r) { r.selectedClanId = "9"; });
  web.repondre("GET", "clan-board", {500, ""});
  web.repondre("GET", "api/game/me", {500, ""});
  e = construire_etat_compte(*serveur);
  EXPECT_EQ(e["clan"], "Loups");
  EXPECT_TRUE(e["rang"].is_null());
  EXPECT_TRUE(e["points"].is_null());
  // With no board the rank leaves the line and the time falls back to the local 3600 s, shown as
  // 1h00.
  EXPECT_EQ(e["ligne"], "signed in, clan Loups, 1h00");
  EXPECT_FALSE(coeur->derniere_erreur.copie());  // nothing recorded
}

TEST_F(EtatCompteTest, ClanEnAttenteEtHorsLigneLong) {
  connecter();
  coeur->demande_clan.remplacer(Json{{"clan", {{"name", "Loups"}}}});
  const int64_t t = static_cast<int64_t>(instant_test);
  struct Cas {
    std::optional<int64_t> dernier_ok, depuis;
    bool long_;
  };
  // The last success counts when there is one: 25 h since then is long although depuis is 1 h old.
  // With no success known, depuis decides: 2 h is not long, 24 h is.
  const std::vector<Cas> cas = {{t - 25 * 3600, t - 3600, true}, {std::nullopt, t - 7200, false}, {std::nullopt, t - 86400, true}};
  for (auto& c : cas) {
    avec_suivi(*serveur, [&](SuiviEnvois& s) {
      s.dernier_ok = c.dernier_ok;
      s.depuis = c.depuis;
      s.envoi_ok = EnvoiOk::non;
    });
    Json e = construire_etat_compte(*serveur);
    EXPECT_EQ(e["horsLigneLong"], c.long_);
    EXPECT_EQ(e["ligne"], "signed in, clan Loups (waiting for the leader), 0h00");
  }
}

// A list of clans that was never read, or whose read failed, is no answer: the state says so and
// never tells a player "no clan"; a read empty list does, until the account is left.
TEST_F(EtatCompteTest, ClansNonLusNeSontPasSansClan) {
  connecter();
  // Goes through the real charger_clans, so the queued HTTP replies decide the outcome. The error
  // itself is dropped; an empty optional says "not read", which must stay distinct from an empty
  // list.
  serveur->liens.charger_clans = [this]() -> std::optional<std::vector<Json>> {
    auto liste = charger_clans(*serveur);
    if (!liste) return std::nullopt;
    return std::move(*liste);
  };
  struct Cas {
    const char* quoi;
    ReponseFactice reponse;
    bool lus;
    const char* ligne;
  };
  // The rows run in order on one server object: the fourth fails like the first but still says "no
  // clan", because the empty list read in the third is remembered.
  const std::vector<Cas> cas = {
      {"failed", {503, ""}, false, "signed in, 0h00"},
      {"wrong shape", ReponseFactice::json(200, Json{{"clans", 1}}), false, "signed in, 0h00"},
      {"read, empty", ReponseFactice::json(200, Json::array()), true, "signed in, no clan, 0h00"},
      {"failed after a read", {503, ""}, true, "signed in, no clan, 0h00"},
  };
  for (auto& c : cas) {
    web.repondre("GET", "clans", c.reponse);
    Json e = construire_etat_compte(*serveur);
    EXPECT_EQ(e["clansLus"], c.lus) << c.quoi;
    EXPECT_TRUE(e["clan"].is_null()) << c.quoi;
    EXPECT_EQ(e["ligne"], c.ligne) << c.quoi;
  }
  // Forgets that list, so the same failure counts as "not read" again.
  vider_etat_compte(*serveur);
  web.repondre("GET", "clans", {503, ""});
  EXPECT_EQ(construire_etat_compte(*serveur)["clansLus"], false);
}

}  // namespace
}  // namespace kavro::test
