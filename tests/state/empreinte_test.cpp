/*
 * Pins down the canonical text of a day byte for byte, and the SHA-256 fingerprint computed from
 * it. The string and value writers are checked on small tables, then whole days are compared with
 * literal text, with the generic JSON writer and with themselves after a round trip. A change in
 * spacing, key order or escaping changes the hash, so such a change makes these tests fail. The
 * fingerprint leaves out the two agent members, and the last tests check that only those are
 * ignored.
 */
#include "state/empreinte.h"

#include <functional>

#include <gtest/gtest.h>

namespace kavro {
namespace {

// Shows the layout rules: two spaces per level, a space on both sides of the colon, sorted keys, a
// blank line inside empty containers and no final newline. Optional members that are not set do
// not appear at all.
const std::string JOUR_VIDE =
    "{\n"
    "  \"apps\" : {\n"
    "\n"
    "  },\n"
    "  \"date\" : \"2025-03-07\",\n"
    "  \"idleEvents\" : 0,\n"
    "  \"seconds\" : 0,\n"
    "  \"sessions\" : [\n"
    "\n"
    "  ],\n"
    "  \"sites\" : {\n"
    "\n"
    "  },\n"
    "  \"tasks\" : {\n"
    "\n"
    "  },\n"
    "  \"wasted\" : 0,\n"
    "  \"wastedSites\" : {\n"
    "\n"
    "  }\n"
    "}";

// SHA-256 of the 188 bytes above, computed with sha256sum.
constexpr const char* EMPREINTE_JOUR_VIDE = "ec7b0a0f36d0dc7eb53feec1d02bd7a1d863736643f29e31bb70c670e15392e6";

TEST(TexteCanonique, JourVideOctetPourOctet) {
  // Stops early if the literal itself was edited, before the hash comparisons fail for a less
  // obvious reason.
  ASSERT_EQ(JOUR_VIDE.size(), 188u);
  EXPECT_EQ(texte_canonique(journee_vide("2025-03-07")), JOUR_VIDE);
  EXPECT_EQ(empreinte_journee(journee_vide("2025-03-07")), EMPREINTE_JOUR_VIDE);
  EXPECT_EQ(sha256_hex(JOUR_VIDE), EMPREINTE_JOUR_VIDE);
  EXPECT_NE(sha256_hex(JOUR_VIDE + "\n"), EMPREINTE_JOUR_VIDE);
}

TEST(TexteCanonique, ChainesEchappees) {
  struct Cas {
    std::string chaine;
    std::string attendu;
  };
  const Cas cas[] = {
      {"x.com/a", R"("x.com\/a")"},
      {"a\tb", R"("a\tb")"},
      {"\x1b", R"("\u001b")"},
      {"\x0b\x1f\x01", R"("\u000b\u001f\u0001")"},
      {"\b\f\n\r", R"("\b\f\n\r")"},
      {"\"\\", R"("\"\\")"},
      {"é \x7f", "\"é \x7f\""},
      {"\U0001F600", "\"\U0001F600\""},
      {std::string("a\0b", 3), R"("a\u0000b")"},
      {"\xC3\x28", "\"\xEF\xBF\xBD(\""},  // ill-formed UTF-8 is replaced, never copied
  };
  for (const auto& c : cas) {
    std::string texte;
    ecrire_chaine_canonique(c.chaine, texte);
    EXPECT_EQ(texte, c.attendu);
  }
}

TEST(TexteCanonique, ValeursEtProfondeurs) {
  struct Cas {
    Json valeur;
    int profondeur;
    std::string attendu;
  };
  // The depth sets the indent of the closing bracket, two spaces per level: an array at depth 3
  // closes after six spaces. The opening bracket gets no indent, because it continues the line
  // already begun.
  const Cas cas[] = {
      {Json(nullptr), 0, "null"},
      {Json(true), 0, "true"},
      {Json(-42), 0, "-42"},
      {Json(0), 0, "0"},
      {Json::array(), 3, "[\n\n      ]"},
      {Json::object(), 1, "{\n\n  }"},
      {Json::array({1, Json::array()}), 0, "[\n  1,\n  [\n\n  ]\n]"},
      // Keys sorted by code point: capitals first, a prefix before its extensions.
      {Json{{"b", 1}, {"ab", 2}, {"a", 3}, {"B", 4}, {"é", 5}}, 0,
       "{\n  \"B\" : 4,\n  \"a\" : 3,\n  \"ab\" : 2,\n  \"b\" : 1,\n  \"é\" : 5\n}"},
  };
  for (const auto& c : cas) {
    std::string texte;
    ecrire_json_canonique(c.valeur, c.profondeur, texte);
    EXPECT_EQ(texte, c.attendu) << c.valeur.dump();
  }
}

TEST(TexteCanonique, SessionAvecIntervallesVides) {
  Journee j = journee_vide("2025-03-07");
  j.sessions = {Session{1, 2, 1, "manual", std::vector<Intervalle>{}}};
  j.apps = {{"code", 1}, {"Zoom", 2}};
  // The two nullopt members must vanish from the text. "start" is then the last member of the
  // object, and the check below expects no comma after it.
  j.redScreens = {{EcranRougeDuJour{5, std::nullopt, -7, "away", std::nullopt}}};
  std::string texte = texte_canonique(j);
  EXPECT_NE(texte.find("  \"apps\" : {\n    \"Zoom\" : 2,\n    \"code\" : 1\n  },"), std::string::npos);
  EXPECT_NE(texte.find("      \"intervals\" : [\n\n      ],\n"), std::string::npos) << texte;
  EXPECT_NE(texte.find("    {\n      \"end\" : 2,\n      \"endReason\" : \"manual\",\n"), std::string::npos);
  EXPECT_NE(texte.find("      \"reason\" : \"away\",\n      \"removed\" : -7,\n      \"start\" : 5\n"), std::string::npos);
}

// Sets the nine optional members missing from the empty day, which gives 18 top-level keys. Later
// tests rely on details here: agentSpans and front are dereferenced, so they must be set, and
// pauses is present but empty, which is not the same as absent.
Journee journee_pleine() {
  Journee j = journee_vide("2025-03-07");
  j.seconds = 3600;
  j.apps = {{"Code", 3000}, {"Zoom", 600}};
  j.tasks = {{"Écrire", 100}};
  j.idleEvents = 2;
  j.sessions = {Session{10, 20, 8, "idle", std::vector<Intervalle>{{10, 18}}}};
  j.sites = {{"x.com/a", 50}};
  j.wasted = 50;
  j.wastedSites = {{"x.com", 50}};
  j.lifeSigns = SignesDeVie{1, 2, 3, 4};
  j.calls = {{Intervalle{5, 9}}};
  j.idleEventsKeyboard = 1;
  j.pauses = std::vector<Intervalle>{};
  j.lostSpans = {{PlagePerdue{1, 2, "x.com"}}};
  j.redScreens = {{EcranRougeDuJour{100, 160, -30, "keyboard", 300}}};
  j.front = {{Devant{1, 2, "Code", true}}};
  j.agentSeconds = 77;
  j.agentSpans = {{Intervalle{7, 84}}};
  return j;
}

TEST(TexteCanonique, OrdreDesMembresEtAllerRetourExact) {
  Journee j = journee_pleine();
  std::string texte = texte_canonique(j);
  std::vector<std::string> ordre;
  // Finds top-level keys only, since deeper ones have more than two spaces after the newline. The
  // pattern is four characters long, so the name starts at debut + 4: the first match is at 1, the
  // name runs from 5 to the quote at 17, and 17 - 1 - 4 gives the 12 letters of "agentSeconds".
  for (size_t debut = 0; (debut = texte.find("\n  \"", debut)) != std::string::npos; ++debut)
    ordre.push_back(texte.substr(debut + 4, texte.find('"', debut + 4) - debut - 4));
  EXPECT_EQ(ordre, (std::vector<std::string>{"agentSeconds", "agentSpans", "apps", "calls", "date", "front",
                                              "idleEvents", "idleEventsKeyboard", "lifeSigns", "lostSpans", "pauses",
                                              "redScreens", "seconds", "sessions", "sites", "tasks", "wasted",
                                              "wastedSites"}));
  auto relu = journee_depuis_texte(texte, "2025-03-07");
  ASSERT_TRUE(relu);
  EXPECT_EQ(*relu, j);
  // Writing the reread day must give the same bytes, or its fingerprint would change after a mere
  // reload.
  EXPECT_EQ(texte_canonique(*relu), texte);
  EXPECT_EQ(texte.back(), '}');
}

// The day writer works straight from the record; it must give exactly what the
// generic writer gives for the record's JSON form.
TEST(TexteCanonique, EgalAuTexteDuJsonDeLaJournee) {
  Journee pleine = journee_pleine();
  Journee echappee = journee_vide("2025-03-07");
  echappee.apps = {{"a/b\t\x1b\"é", -1}, {"B", 2}};
  echappee.sessions = {Session{1, 2, 3, "x/y", std::vector<Intervalle>{}}};
  echappee.front = {{Devant{1, 2, "n/\n", false}}};
  echappee.lostSpans = {{PlagePerdue{1, 2, std::nullopt}}};
  // One entry lacks its last member and the other its end, so the commas have to come out right in
  // both shapes.
  echappee.redScreens = {{EcranRougeDuJour{1, 2, 0, "away", std::nullopt}, EcranRougeDuJour{3, std::nullopt, 1, "k", 4}}};
  for (const Journee& j : {pleine, echappee, journee_vide("2025-03-07")}) {
    std::string generique;
    ecrire_json_canonique(journee_en_json(j), 0, generique);
    EXPECT_EQ(texte_canonique(j), generique);
    // Works on a copy because j is const. For the two days without agent data the resets change
    // nothing, and the fingerprint covers the whole text.
    Journee sans_agents = j;
    sans_agents.agentSeconds.reset();
    sans_agents.agentSpans.reset();
    std::string generique_sans_agents;
    ecrire_json_canonique(journee_en_json(sans_agents), 0, generique_sans_agents);
    EXPECT_EQ(empreinte_journee(j), sha256_hex(generique_sans_agents));
  }
}

TEST(Empreinte, IgnoreLeTempsDesAgentsSeulement) {
  Journee base = journee_pleine();
  const std::string empreinte = empreinte_journee(base);
  EXPECT_EQ(empreinte.size(), 64u);

  Journee sans_agents = base;
  sans_agents.agentSeconds.reset();
  sans_agents.agentSpans.reset();
  EXPECT_EQ(empreinte, sha256_hex(texte_canonique(sans_agents)));
  // Shows that the check above is not trivial: the base day does hold agent data, and its full
  // text hashes differently.
  EXPECT_NE(empreinte, sha256_hex(texte_canonique(base)));

  struct Cas {
    const char* nom;
    std::function<void(Journee&)> changer;
    bool change_empreinte;
  };
  // The two agent rows must leave the fingerprint alone; the others must change it, including the
  // one that turns an empty pauses list into an absent one.
  const Cas cas[] = {
      {"agentSeconds", [](Journee& j) { j.agentSeconds = 1; }, false},
      {"agentSpans", [](Journee& j) { j.agentSpans->push_back({1, 2}); }, false},
      {"seconds", [](Journee& j) { j.seconds += 1; }, true},
      {"calls absent", [](Journee& j) { j.calls.reset(); }, true},
      {"pauses absent au lieu de vide", [](Journee& j) { j.pauses.reset(); }, true},
      {"lost", [](Journee& j) { (*j.front)[0].lost = std::nullopt; }, true},
  };
  for (const auto& c : cas) {
    // Starts each case from a fresh copy, so that changes do not add up from one row to the next.
    Journee j = base;
    c.changer(j);
    EXPECT_EQ(empreinte_journee(j) != empreinte, c.change_empreinte) << c.nom;
  }
}

TEST(Empreinte, IndependanteDeLOrdreDeRemplissage) {
  Journee a = journee_vide("2025-03-07"), b = journee_vide("2025-03-07");
  // Same entries inserted in opposite orders: the hash must depend on the contents and not on how
  // the day was filled.
  a.apps["z"] = 1;
  a.apps["a"] = 2;
  b.apps["a"] = 2;
  b.apps["z"] = 1;
  EXPECT_EQ(empreinte_journee(a), empreinte_journee(b));
}

}  // namespace
}  // namespace kavro
