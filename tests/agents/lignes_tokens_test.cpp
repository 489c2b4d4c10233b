/*
 * Feeds single log lines to traiter_ligne and checks the events they leave in memory, with no file
 * involved. A Curseur carries the session and the running Codex total from line to line, a Memoire
 * collects the events, and a LecteurLignes does the parsing, so lines of one case must be given in
 * order with the same three objects. The parameterised tests run with both simdjson and nlohmann,
 * which must agree on what counts and on what is refused.
 */
#include "agents/compteur_tokens.h"

#include <gtest/gtest.h>

#include <map>

#include "outils/pile.h"
#include "outils_tokens.h"
#include "platform/fils.h"

namespace kavro {
namespace {

using essais::ligne_claude;
using essais::ligne_codex;
using essais::ligne_meta;

// Accepts numbers from 0 to 1e12 inclusive and drops a fraction, so 2.9 gives 2. Anything else
// becomes 0 and is not clamped: 1e12 + 1 gives 0, not 1e12.
TEST(NombreDeTokens, NeGardeQueLesNombresPermis) {
  struct Cas {
    // Empty stands for a field that is absent, which is not the same input as a JSON null, though
    // both give 0.
    std::optional<Json> valeur;
    int64_t attendu;
  };
  // The unsigned 18e18 does not fit in int64_t, so it has to be compared before any conversion.
  // The same goes for infinity and NaN, whose conversion to an integer is undefined.
  const Cas cas[] = {
      {std::nullopt, 0},
      {Json("12"), 0},
      {Json(nullptr), 0},
      {Json(-1), 0},
      {Json(0), 0},
      {Json(1'000'000'000'000LL), 1'000'000'000'000LL},
      {Json(1'000'000'000'001LL), 0},
      {Json(uint64_t(18'000'000'000'000'000'000ull)), 0},
      {Json(2.9), 2},
      {Json(-0.5), 0},
      {Json(1e12), 1'000'000'000'000LL},
      {Json(1.5e12), 0},
      {Json(std::numeric_limits<double>::infinity()), 0},
      {Json(std::numeric_limits<double>::quiet_NaN()), 0},
  };
  for (const auto& c : cas) EXPECT_EQ(nombre_de_tokens(c.valeur), c.attendu) << (c.valeur ? c.valeur->dump() : "absent");
}

// A sequence of lines read from one file, and the events the memory must then hold.
struct CasLignes {
  const char* nom;
  Fournisseur fournisseur;
  std::vector<std::string> lignes;
  // An ordered map of the complete memory, so an unexpected extra event fails the case as well as
  // a missing one.
  std::map<std::string, Evenement> attendus;
};

// The whole second of T0, whose .100 is dropped. T1, T2 and T3 are 60, 120 and 180 seconds later,
// which gives the t0 + n in the table.
const int64_t t0 = 1748781296;  // 2025-06-01T12:34:56Z
const std::string T0 = "2025-06-01T12:34:56.100Z";
const std::string T1 = "2025-06-01T12:35:56Z";
const std::string T2 = "2025-06-01T12:36:56Z";
const std::string T3 = "2025-06-01T12:37:56Z";

std::vector<CasLignes> cas_lignes() {
  // A Codex line counts the rise of the running total: 100 then 250 gives 150, and a repeated 100
  // gives nothing. With no earlier total, or after a drop, its last-use figure counts (1000 then
  // 300 with 40 gives 40), or after a drop the total itself if that figure is missing. A line too
  // old for the window still moves the total, so 10 then 50 gives 40; a line with an invalid time
  // does not, so the 50 counts its own 30.
  const auto codex = Fournisseur::codex;
  // A Claude event adds four fields, 4 + 312 + 1520 + 18230 = 20066, each truncated first, so 2.9
  // and 1.5 give 3. For a repeated id the largest sum wins: 11, 51 and 21 leave 51, with the
  // earlier time t0.
  const auto claude = Fournisseur::claude;
  // The refused Claude lines each break one rule, such as a wrong type, an id that is not a
  // string, a time with an offset instead of Z, text after the object or a byte that is not UTF-8.
  // Where the sum comes to 0, no event is made at all.
  return {
      {"codex_total_repete_une_fois", codex,
       {ligne_meta(T0, "s1"), ligne_codex(T1, 100, 100), ligne_codex(T2, 100, 100), ligne_codex(T3, 250, 150)},
       {{"codex:s1:" + T1 + ":100", {t0 + 60, codex, 100}}, {"codex:s1:" + T3 + ":250", {t0 + 180, codex, 150}}}},
      {"codex_total_qui_baisse_compte_le_dernier", codex,
       {ligne_meta(T0, "s1"), ligne_codex(T1, 1000, 1000), ligne_codex(T2, 300, 40)},
       {{"codex:s1:" + T1 + ":1000", {t0 + 60, codex, 1000}}, {"codex:s1:" + T2 + ":300", {t0 + 120, codex, 40}}}},
      {"codex_total_qui_baisse_sans_dernier", codex,
       {ligne_meta(T0, "s1"), ligne_codex(T1, 1000, 1000), ligne_codex(T2, 300, std::nullopt)},
       {{"codex:s1:" + T1 + ":1000", {t0 + 60, codex, 1000}}, {"codex:s1:" + T2 + ":300", {t0 + 120, codex, 300}}}},
      {"codex_sans_total", codex,
       {ligne_meta(T0, "s1"), ligne_codex(T1, std::nullopt, 70), ligne_codex(T2, std::nullopt, std::nullopt)},
       {{"codex:s1:" + T1 + ":0", {t0 + 60, codex, 70}}}},
      {"codex_info_null_et_autres_types", codex,
       {ligne_meta(T0, "s1"),
        R"({"timestamp":")" + T1 + R"(","type":"event_msg","payload":{"type":"token_count","info":null}})",
        R"({"timestamp":")" + T1 + R"(","type":"response_item","payload":{"type":"token_count","info":{"total_token_usage":{"total_tokens":5}}}})",
        R"({"timestamp":")" + T1 + R"(","type":"event_msg","payload":{"type":"agent_message","info":{"total_token_usage":{"total_tokens":5}}}})"},
       {}},
      {"codex_session_du_nom_de_fichier_avant_la_meta", codex,
       {ligne_codex(T1, 10, 10), ligne_meta(T2, "s2"), ligne_codex(T3, 30, 20)},
       {{"codex:rollout-x:" + T1 + ":10", {t0 + 60, codex, 10}}, {"codex:s2:" + T3 + ":30", {t0 + 180, codex, 20}}}},
      {"codex_horodatages_invalides", codex,
       {ligne_meta(T0, "s1"), ligne_codex("2025-06-01T12:35:56", 10, 10), ligne_codex("2025-06-01", 20, 20),
        ligne_codex(T3, 50, 30)},
       // The ignored lines still never move the running total.
       {{"codex:s1:" + T3 + ":50", {t0 + 180, codex, 30}}}},
      {"codex_hors_fenetre", codex,
       {ligne_meta(T0, "s1"), ligne_codex("2020-01-01T00:00:00Z", 10, 10), ligne_codex(T3, 50, 30)},
       {{"codex:s1:" + T3 + ":50", {t0 + 180, codex, 40}}}},
      {"claude_meme_id_garde_le_maximum_et_le_plus_tot", claude,
       {ligne_claude("m1", T1, 1, 10), ligne_claude("m1", T0, 1, 50), ligne_claude("m1", T2, 1, 20)},
       {{"claude:m1", {t0, claude, 51}}}},
      {"claude_somme_des_quatre_champs", claude, {ligne_claude("m2", T0, 4, 312, 1520, 18230)},
       {{"claude:m2", {t0, claude, 20066}}}},
      {"claude_lignes_refusees", claude,
       {ligne_claude("m3", T0, 1, 1, 0, 0, "user"),
        R"({"type":"assistant","timestamp":")" + T0 + R"(","message":{"usage":{"input_tokens":5}}})",
        R"({"type":"assistant","timestamp":")" + T0 + R"(","message":{"id":7,"usage":{"input_tokens":5}}})",
        R"({"type":"assistant","timestamp":")" + T0 + R"(","message":{"id":"m4","usage":[5]}})",
        R"({"type":"assistant","timestamp":")" + T0 + R"(","message":{"id":"m5","usage":{"input_tokens":0}}})",
        ligne_claude("m6", "2025-06-01T12:34:56+0200", 1, 1), "[" + ligne_claude("m7", T0, 1, 1) + "]",
        ligne_claude("m8", T0, 1, 1) + " x", ligne_claude("m9", T0, 1, 1).insert(30, "\xff"),
        R"({"type":"assistant","timestamp":")" + T0 + R"(","message":{"id":"mA","usage":{"input_tokens":-3,"output_tokens":"9","cache_read_input_tokens":1e13}}})"},
       {}},
      {"claude_blancs_et_retour_chariot_autour", claude, {"  " + ligne_claude("mB", T0, 2, 3) + " \r"},
       {{"claude:mB", {t0, claude, 5}}}},
      {"claude_nombres_a_virgule_tronques", claude,
       {R"({"type":"assistant","timestamp":")" + T0 + R"(","message":{"id":"mC","usage":{"input_tokens":2.9,"output_tokens":1.5}}})"},
       {{"claude:mC", {t0, claude, 3}}}},
  };
}

class LignesTokens : public ::testing::TestWithParam<Analyseur> {};

// The reader, memory and cursor are new for each case, so neither a running total nor a session
// leaks into the next one.
TEST_P(LignesTokens, TableDeLignesDonneLesEvenementsAttendus) {
  // One day before T0: the table's 2025 times are inside the window and the 2020 line is outside.
  const int64_t limite = t0 - 86400;
  for (const auto& c : cas_lignes()) {
    LecteurLignes lecteur(GetParam());
    Memoire memoire;
    Curseur curseur;
    curseur.session = "rollout-x";  // what the scan sets from the file name
    for (const auto& ligne : c.lignes) traiter_ligne(ligne, c.fournisseur, curseur, limite, memoire, lecteur);
    // Copied into an ordered map, the type of the expected events, so the two can be compared
    // directly.
    std::map<std::string, Evenement> obtenus(memoire.events.begin(), memoire.events.end());
    EXPECT_EQ(obtenus, c.attendus) << c.nom;
  }
}

// The running total follows the last total read, downwards too: 500, then 120. A line without a
// total leaves it alone; resetting it there would make the next rise count wrongly.
TEST_P(LignesTokens, LeRepereDeCumulSuitLesTotauxLus) {
  LecteurLignes lecteur(GetParam());
  Memoire memoire;
  Curseur curseur;
  curseur.session = "s";
  traiter_ligne(ligne_codex(T1, 500, 500), Fournisseur::codex, curseur, 0, memoire, lecteur);
  EXPECT_EQ(curseur.cumulative, 500u);
  traiter_ligne(ligne_codex(T2, std::nullopt, 30), Fournisseur::codex, curseur, 0, memoire, lecteur);
  EXPECT_EQ(curseur.cumulative, 500u);
  traiter_ligne(ligne_codex(T3, 120, 120), Fournisseur::codex, curseur, 0, memoire, lecteur);
  EXPECT_EQ(curseur.cumulative, 120u);
}

// The result says whether memory changed. An equal count is ignored even with an earlier time, so
// the event stays at t0 + 120. A larger count replaces the old one but keeps the earlier of the
// two times: 21 tokens, still at t0 + 120 and not t0 + 180.
TEST_P(LignesTokens, UnPlusGrosCompteRemplaceEtUnMoindreNon) {
  LecteurLignes lecteur(GetParam());
  Memoire memoire;
  Curseur curseur;
  EXPECT_TRUE(traiter_ligne(ligne_claude("m", T2, 1, 10), Fournisseur::claude, curseur, 0, memoire, lecteur));
  EXPECT_FALSE(traiter_ligne(ligne_claude("m", T0, 1, 10), Fournisseur::claude, curseur, 0, memoire, lecteur));
  EXPECT_EQ(memoire.events.at("claude:m").timestamp, t0 + 120);
  EXPECT_TRUE(traiter_ligne(ligne_claude("m", T3, 1, 20), Fournisseur::claude, curseur, 0, memoire, lecteur));
  EXPECT_EQ(memoire.events.at("claude:m"), (Evenement{t0 + 120, Fournisseur::claude, 21}));
}

// A line nesting deeper than an agent writes counts nothing, whichever parser
// reads it and however long it is; one within the bound still counts.
TEST_P(LignesTokens, UneLigneTropProfondeNeCompteRien) {
  // The nested arrays sit under an unknown field beside input_tokens, so they add nothing to the 7
  // and only their depth can make the line fail. The padding lengthens the line without deepening
  // it.
  auto ligne = [](const std::string& id, int profondeur, size_t remplissage) {
    return R"({"type":"assistant","timestamp":")" + T0 + R"(","pad":")" + std::string(remplissage, 'a') +
           R"(","message":{"id":")" + id + R"(","usage":{"input_tokens":7,"x":)" + std::string(profondeur, '[') +
           "1" + std::string(profondeur, ']') + "}}}";
  };
  // Just past the fast reader's limit, so the long cases take the streaming path in simdjson and
  // the depth bound is tested on both paths.
  const size_t long_ = LecteurLignes::taille_rapide + 100;
  // 200 and 300 levels lie on either side of the bound. The 100,000 levels would exhaust the stack
  // of a parser that recursed through them before refusing.
  struct Cas {
    std::string id;
    int profondeur;
    size_t remplissage;
    bool compte;
  } cas[] = {
      {"court", 200, 0, true},
      {"long", 200, long_, true},
      {"court-profond", 300, 0, false},
      {"long-profond", 300, long_, false},
      {"tres-profond", 100'000, 0, false},
      {"tres-long-profond", 100'000, long_, false},
  };
  LecteurLignes lecteur(GetParam());
  Memoire memoire;
  Curseur curseur;
  for (const auto& c : cas) {
    // Runs on a stack of the size pile_par_defaut gives, not on the test's own, which may be
    // larger and hide a recursion that goes too deep.
    essais::sur_une_pile(pile_par_defaut, [&] {
      return traiter_ligne(ligne(c.id, c.profondeur, c.remplissage), Fournisseur::claude, curseur, 0, memoire, lecteur);
    });
    // The memory is shared by the cases, so each needs an id of its own for this check to mean
    // anything.
    EXPECT_EQ(memoire.events.contains("claude:" + c.id), c.compte) << c.id;
  }
}

INSTANTIATE_TEST_SUITE_P(Analyseurs, LignesTokens, ::testing::Values(Analyseur::simdjson, Analyseur::nlohmann),
                         [](const auto& info) {
                           return info.param == Analyseur::simdjson ? std::string("simdjson") : std::string("nlohmann");
                         });

TEST(LecteurLignes, UneLigneAuDelaDuSeuilRapidePasseParLeLecteurEnFlux) {
  std::string grand(LecteurLignes::taille_rapide + 100, 'a');
  // The long text comes before id and usage, so the reader must get past it to find what it
  // counts.
  std::string ligne = R"({"type":"assistant","timestamp":")" + T0 + R"(","message":{"content":")" + grand +
                      R"(","id":"mG","usage":{"input_tokens":7}}})";
  LecteurLignes lecteur(Analyseur::simdjson);
  Memoire memoire;
  Curseur curseur;
  traiter_ligne(ligne, Fournisseur::claude, curseur, 0, memoire, lecteur);
  EXPECT_EQ(memoire.events.at("claude:mG").count, 7);
}

}  // namespace
}  // namespace kavro
