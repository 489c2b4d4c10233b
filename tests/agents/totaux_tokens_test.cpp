/*
 * Checks how recorded token events become totals per local day and per quarter hour, and how those
 * totals are published and read back through commands. Events go through totaux_jours and
 * totaux_quarts, which take the current time as an argument; the results are stored in a
 * TotauxTokens that the registered commands answer from. In each pair Claude comes first and Codex
 * second. The zone comes from a Fuseau that must exist before totals are computed.
 */
#include "agents/totaux_tokens.h"

#include <gtest/gtest.h>

#include <map>

#include "agents/compteur_tokens.h"
#include "app/repartiteur.h"
#include "outils_tokens.h"
#include "platform/fake/horloge_factice.h"

namespace kavro {
namespace {

using essais::Fuseau;

// Keeps the registered commands and calls them by name.
class RepartiteurEssai : public Repartiteur {
 public:
  void enregistrer(std::string_view nom, Gestionnaire travail) override { travaux_[std::string(nom)] = travail; }
  bool traiter(Invocation) override { return false; }
  void gerer(std::string_view) {}  // no shared record is involved here
  // Uses at(), so a name that was never registered throws and fails the test instead of giving an
  // empty answer.
  Reponse appeler(const std::string& nom, const Json& args = Json::object()) { return travaux_.at(nom)(args); }

 private:
  std::map<std::string, Gestionnaire> travaux_;
};

Memoire memoire_de(std::initializer_list<std::pair<const std::string, Evenement>> evenements) {
  Memoire m;
  for (const auto& [cle, e] : evenements) m.events.emplace(cle, e);
  return m;
}

// The quarter is the time elapsed since local midnight divided by 900 s, capped at 95. Event d is
// 88200 s after midnight, which gives 98 and is stored as 95, although the wall clock reads 23:30.
TEST(TotauxTokens, JoursEtQuartsSuiventLHeureLocale) {
  Fuseau fuseau("Europe/Paris");
  const int64_t minuit = 1761429600;  // 2025-10-26 00:00 local, a 25-hour day
  const auto claude = Fournisseur::claude, codex = Fournisseur::codex;
  const Memoire m = memoire_de({
      {"a", {minuit, claude, 5}},                    // quarter 0
      {"b", {minuit + 899, codex, 7}},               // quarter 0
      {"c", {minuit + 900, claude, 11}},             // quarter 1
      {"d", {minuit + 24 * 3600 + 1800, claude, 13}},  // 23:30 after the change: the long day's extra hour
      {"e", {minuit - 1, codex, 17}},                // 2025-10-25 23:59:59 -> quarter 95
      {"f", {minuit + 3 * 86400, claude, 19}},       // after now: not yet
  });
  // Event f lies one day after this instant, so it must be absent from both results. An event
  // exactly at the current time counts, as the last check shows.
  const int64_t maintenant = minuit + 2 * 86400;
  const TotauxJours jours = totaux_jours(m, maintenant);
  EXPECT_EQ(jours, (TotauxJours{{"2025-10-25", {0, 17}}, {"2025-10-26", {29, 7}}}));
  const TotauxQuarts quarts = totaux_quarts(m, maintenant);
  const TotauxQuarts attendus = {
      {"2025-10-25", {{95, {0, 17}}}},
      {"2025-10-26", {{0, {5, 7}}, {1, {11, 0}}, {95, {13, 0}}}},
  };
  EXPECT_EQ(quarts, attendus);
  // Once its time has come, the future event counts.
  EXPECT_EQ(totaux_jours(m, minuit + 3 * 86400).at("2025-10-28"), (PaireTokens{19, 0}));
}

TEST(TotauxTokens, UnJourSansMinuitCommenceAMinuitUtc) {
  Fuseau fuseau("America/Santiago");
  const int64_t minuit_utc = 1757203200;  // 2025-09-07: local clocks jump from 24:00 to 01:00
  const Memoire m = memoire_de({{"a", {minuit_utc + 4 * 3600 + 60, Fournisseur::claude, 3}}});  // 01:01 local
  // The day is counted from 00:00 UTC, its substitute midnight: 14460 s / 900 gives quarter 16,
  // whereas the wall clock at 01:01 would suggest quarter 4.
  const auto quarts = totaux_quarts(m, minuit_utc + 86400);
  EXPECT_EQ(quarts.at("2025-09-07"), (std::map<int, PaireTokens>{{16, {3, 0}}}));
}

TEST(TotauxTokens, LesCommandesRepondentAvantEtApresLePremierTour) {
  TotauxTokens totaux;
  RepartiteurEssai repartiteur;
  enregistrer_commandes_tokens(repartiteur, totaux);
  // Before the first publication both commands answer with an empty object, not with null or an
  // error.
  EXPECT_EQ(repartiteur.appeler("tokens_du_pc"), Json::object());
  EXPECT_EQ(repartiteur.appeler("tokens_quarts", {{"date", "2025-06-01"}}), Json::object());

  totaux.remplacer_jours({{"2025-06-01", {5, 0}}, {"2025-06-02", {0, 9}}});
  // Quarter 7 is given last but comes out between 0 and 95, so the answer does not depend on
  // insertion order.
  totaux.remplacer_quarts({{"2025-06-02", {{0, {0, 4}}, {95, {0, 5}}, {7, {1, 2}}}}});
  EXPECT_EQ(repartiteur.appeler("tokens_du_pc")->dump(), R"({"2025-06-01":[5,0],"2025-06-02":[0,9]})");
  EXPECT_EQ(repartiteur.appeler("tokens_quarts", {{"date", "2025-06-02"}})->dump(),
            R"({"0":[0,4],"7":[1,2],"95":[0,5]})");
  // The date must match a stored key exactly, with no normalising. The last value is a day that
  // has a daily total but no published quarters, and it gives an empty object as well.
  for (const char* autre : {"2025-6-2", "2025-06-02T00:00:00", "", "2025-06-01"})
    EXPECT_EQ(repartiteur.appeler("tokens_quarts", {{"date", autre}}), Json::object()) << autre;
  // Two reads between two publications are the same.
  EXPECT_EQ(repartiteur.appeler("tokens_du_pc"), repartiteur.appeler("tokens_du_pc"));
}

TEST(TotauxTokens, LesSommesAjoutentChaqueFournisseurAPart) {
  EXPECT_EQ(sommes_tokens({}), (PaireTokens{0, 0}));
  EXPECT_EQ(sommes_tokens({{"a", {1, 2}}, {"b", {10, 0}}, {"c", {0, 30}}}), (PaireTokens{11, 32}));
}

TEST(TotauxTokens, LaPublicationRemplaceLesDeuxRecords) {
  essais::DossierTemporaire d;
  HorlogeFactice horloge(1748781296.5);
  EtatTokens etat;
  // The key starts with "claude:" but the event says Codex; the 8 tokens must land in the second
  // place, so the supplier comes from the event and not from its key.
  etat.memoire.events["claude:a"] = {1748781290, Fournisseur::codex, 8};
  TotauxTokens totaux;
  totaux.remplacer_jours({{"2000-01-01", {1, 1}}});
  Fuseau fuseau("UTC");
  tour_et_publication(etat, horloge, totaux);
  // The day published earlier, 2000-01-01, is gone: a publication replaces the whole record and
  // does not merge into it. The event at 12:34:50 falls in quarter 12 * 4 + 2 = 50.
  EXPECT_EQ(tokens_par_jour(totaux), (TotauxJours{{"2025-06-01", {0, 8}}}));
  EXPECT_EQ(totaux.quarts_du_jour("2025-06-01"), (std::map<int, PaireTokens>{{50, {0, 8}}}));
}

}  // namespace
}  // namespace kavro
