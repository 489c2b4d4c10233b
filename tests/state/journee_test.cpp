/*
 * Checks how a day is read from JSON text and written back as JSON. A table of texts goes through
 * journee_depuis_texte, and each result is compared as a whole with the expected day, which is
 * built from the empty day plus a few changes. Further tests take a filled day out to text and
 * back, pin the exact text that is written, and read interval lists from two kinds of parsed tree.
 * The last tests cover that second tree, lire_brut, which keeps repeated keys and the kind of each
 * number.
 */
#include "state/journee.h"

#include <functional>

#include <gtest/gtest.h>

#include "state/json_brut.h"

namespace kavro {
namespace {

// The key each text is read against: the reader also takes the expected date, so a sound text
// dated 2025-03-08 gives nothing.
constexpr const char* CLE = "2025-03-07";

Journee vide() { return journee_vide(CLE); }

// Applies the changes to a fresh empty day, so a case states just what its text should alter. As
// whole days are compared, this also proves that the other members kept their empty values.
Journee avec(std::function<void(Journee&)> changer) {
  Journee j = vide();
  changer(j);
  return j;
}

// One text and the day it should give. The name also becomes part of the test's name, so it must
// stay unique once its punctuation and blanks are replaced.
struct CasLecture {
  const char* nom;
  std::string texte;
  std::optional<Journee> attendu;  // nothing = not a readable day
};

// The cases show two degrees of strictness. A fault in seconds, apps or sessions refuses the whole
// day, while a fault in calls, lifeSigns, redScreens, lostSpans or front only drops that part:
// calls [[1,2],[1,2,3]] beside seconds 4 gives a day with 4 seconds and no calls. Broken syntax
// refuses the day wherever it stands. In the array form the position picks the member: a short
// array leaves the rest at their empty values, the 18th place is agentSpans, and a longer array is
// refused.
std::vector<CasLecture> cas_lecture() {
  using std::nullopt;
  // Kept without braces so that a case can also place it a second time, which must refuse the day
  // even though both dates agree.
  const std::string d = R"("date":"2025-03-07")";
  // Puts the date first and the given members after it. The members must not be empty, or the
  // comma left at the end would make the text invalid JSON.
  auto o = [&](const std::string& membres) { return "{" + d + "," + membres + "}"; };
  return {
      {"date seule", "{" + d + "}", vide()},
      {"date seule blancs", " \t\r\n{" + d + "}\n ", vide()},
      {"autre date", R"({"date":"2025-03-08"})", nullopt},
      {"objet vide", "{}", nullopt},
      {"tableau vide", "[]", nullopt},
      {"texte seul", R"("2025-03-07")", nullopt},
      {"forme tableau", R"(["2025-03-07",10])", avec([](Journee& j) { j.seconds = 10; })},
      {"tableau trop long", R"(["2025-03-07",0,{},{},0,[],{},0,{},null,null,null,null,null,null,null,null,null,null])", nullopt},
      {"tableau de 18", R"(["2025-03-07",0,{},{},0,[],{},0,{},null,null,null,null,null,null,null,null,[]])",
       avec([](Journee& j) { j.agentSpans.emplace(); })},
      {"secondes flottantes", o(R"("seconds":12.0)"), nullopt},
      {"secondes exposant", o(R"("seconds":1e3)"), nullopt},
      {"secondes texte", o(R"("seconds":"5")"), nullopt},
      {"secondes nulles", o(R"("seconds":null)"), nullopt},
      {"secondes trop grandes", o(R"("seconds":9223372036854775808)"), nullopt},
      {"secondes negatives", o(R"("seconds":-5)"), avec([](Journee& j) { j.seconds = -5; })},
      {"secondes bornes", o(R"("seconds":-9223372036854775808,"wasted":9223372036854775807)"),
       avec([](Journee& j) { j.seconds = INT64_MIN; j.wasted = INT64_MAX; })},
      {"apps nul", o(R"("apps":null)"), nullopt},
      {"apps valeur flottante", o(R"("apps":{"a":1.5})"), nullopt},
      {"apps cle repetee", o(R"("apps":{"code":1,"code":7,"Zoom":2})"),
       avec([](Journee& j) { j.apps = {{"code", 7}, {"Zoom", 2}}; })},
      {"champ repete", o(R"("seconds":1,"seconds":1)"), nullopt},
      {"date repetee", o(d), nullopt},
      {"cle inconnue repetee", o(R"("x":1,"x":[1.5,null],"seconds":3)"), avec([](Journee& j) { j.seconds = 3; })},
      {"sessions nul", o(R"("sessions":null)"), nullopt},
      {"session sans raison", o(R"("sessions":[{"start":1,"end":2,"seconds":1}])"), nullopt},
      {"session cle repetee", o(R"("sessions":[{"start":1,"start":1,"end":2,"seconds":1,"endReason":"idle"}])"), nullopt},
      {"session tableau", o(R"("sessions":[[1,2,1,"idle",null],{"start":3,"end":9,"seconds":6,"endReason":"manual","intervals":[[3,5],{"start":6,"end":9,"x":0}],"y":1}])"),
       avec([](Journee& j) {
         // The first session comes from an array whose null in fifth place means no intervals. The
         // second comes from an object; its unknown "y" and the "x" inside an interval are
         // ignored, and its intervals mix the array and object forms.
         j.sessions = {Session{1, 2, 1, "idle", std::nullopt},
                       Session{3, 9, 6, "manual", std::vector<Intervalle>{{3, 5}, {6, 9}}}};
       })},
      {"session tableau trop long", o(R"("sessions":[[1,2,1,"idle",null,0]])"), nullopt},
      {"intervalle a un element", o(R"("sessions":[{"start":1,"end":2,"seconds":1,"endReason":"idle","intervals":[[1]]}])"), nullopt},
      {"calls nul", o(R"("calls":null,"seconds":4)"), avec([](Journee& j) { j.seconds = 4; })},
      {"calls texte", o(R"("calls":"x","seconds":4)"), avec([](Journee& j) { j.seconds = 4; })},
      {"calls un element", o(R"("calls":[[1]],"seconds":4)"), avec([](Journee& j) { j.seconds = 4; })},
      {"calls trois elements", o(R"("calls":[[1,2],[1,2,3]],"seconds":4)"), avec([](Journee& j) { j.seconds = 4; })},
      {"calls vide", o(R"("calls":[])"), avec([](Journee& j) { j.calls.emplace(); })},
      {"clavier flottant", o(R"("idleEventsKeyboard":2.5,"idleEvents":3)"), avec([](Journee& j) { j.idleEvents = 3; })},
      {"clavier entier", o(R"("idleEventsKeyboard":2)"), avec([](Journee& j) { j.idleEventsKeyboard = 2; })},
      {"ecran rouge minimal", o(R"("redScreens":[{"start":100}])"),
       avec([](Journee& j) { j.redScreens = {{EcranRougeDuJour{100, std::nullopt, 0, "away", std::nullopt}}}; })},
      {"ecran rouge raison nulle", o(R"("redScreens":[{"start":100},{"start":100,"reason":null}])"), vide()},
      {"ecran rouge tableau", o(R"("redScreens":[[100,160,-30,"keyboard",300]])"),
       avec([](Journee& j) { j.redScreens = {{EcranRougeDuJour{100, 160, -30, "keyboard", 300}}}; })},
      {"ecran rouge cle repetee", o(R"("redScreens":[{"start":1,"end":2,"end":3}])"), vide()},
      {"signes vides", o(R"("lifeSigns":[])"), avec([](Journee& j) { j.lifeSigns = SignesDeVie{}; })},
      {"signes trop longs", o(R"("lifeSigns":[1,2,3,4,5])"), vide()},
      {"signes objet", o(R"("lifeSigns":{"keys":4,"autre":"x"})"), avec([](Journee& j) { j.lifeSigns = SignesDeVie{0, 4, 0, 0}; })},
      {"signes repetes", o(R"("lifeSigns":{"keys":4,"keys":5})"), vide()},
      {"plage perdue", o(R"("lostSpans":[[1,2],[3,4,null],{"start":5,"end":6,"place":"x.com"}])"),
       avec([](Journee& j) { j.lostSpans = {{PlagePerdue{1, 2, {}}, PlagePerdue{3, 4, {}}, PlagePerdue{5, 6, "x.com"}}}; })},
      {"plage lieu nombre", o(R"("lostSpans":[[1,2,3]])"), vide()},
      {"devant", o(R"("front":[[1,2,"Code"],{"start":2,"end":3,"name":"x.com","lost":false},[3,4,"y",null]])"),
       avec([](Journee& j) { j.front = {{Devant{1, 2, "Code", {}}, Devant{2, 3, "x.com", false}, Devant{3, 4, "y", {}}}}; })},
      {"devant sans nom", o(R"("front":[[1,2]])"), vide()},
      {"agent", o(R"("agentSeconds":60,"agentSpans":[[1,61]])"),
       avec([](Journee& j) { j.agentSeconds = 60; j.agentSpans = {{Intervalle{1, 61}}}; })},
      {"agent faux", o(R"("agentSeconds":true,"agentSpans":{})"), vide()},
      {"marque d'ordre", "\xEF\xBB\xBF{" + d + "}", nullopt},
      {"deuxieme valeur", "{" + d + "} {}", nullopt},
      {"syntaxe dans une partie souple", o(R"("calls":[1,)"), nullopt},
      {"utf8 invalide", "{" + d + ",\"apps\":{\"\xC3\x28\":1}}", nullopt},
      {"date pas texte", R"({"date":20250307})", nullopt},
  };
}

class LectureJournee : public ::testing::TestWithParam<CasLecture> {};

TEST_P(LectureJournee, LitOuRefuse) {
  const auto& c = GetParam();
  EXPECT_EQ(journee_depuis_texte(c.texte, CLE), c.attendu) << c.texte;
}

// GoogleTest accepts only letters, digits and underscores in these names, and each must differ:
// "marque d'ordre" becomes "marque_d_ordre".
INSTANTIATE_TEST_SUITE_P(Textes, LectureJournee, ::testing::ValuesIn(cas_lecture()), [](const auto& info) {
  std::string nom = info.param.nom;
  // The cast is needed because std::isalnum is undefined for a negative char, which a byte above
  // 127 can be.
  for (char& ch : nom)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return nom;
});

// Fills the day with values that are easy to lose on the way: a key that needs escaping, a
// negative number, and optional values in both their present and absent states.
Journee journee_complete() {
  Journee j = vide();
  j.seconds = 3600;
  j.apps = {{"Code", 3000}, {"Zoom", 600}, {"é/\t", 1}};
  j.tasks = {{"Écrire", 100}};
  j.idleEvents = 2;
  // The three sessions hold a filled list, an empty list and no list. The last two must stay
  // different after the round trip.
  j.sessions = {Session{10, 20, 8, "idle", std::vector<Intervalle>{{10, 18}}},
                Session{30, 40, 10, "manual", std::vector<Intervalle>{}}, Session{50, 60, 0, "locked", std::nullopt}};
  j.sites = {{"x.com", 50}};
  j.wasted = 50;
  j.wastedSites = {{"x.com", 50}};
  j.lifeSigns = SignesDeVie{1, 2, 3, 4};
  j.calls = {{Intervalle{5, 9}}};
  j.idleEventsKeyboard = 1;
  // Present but empty, which is not the same value as an absent list.
  j.pauses = std::vector<Intervalle>{};
  j.lostSpans = {{PlagePerdue{1, 2, "x.com"}, PlagePerdue{3, 4, std::nullopt}}};
  j.redScreens = {{EcranRougeDuJour{100, 160, -30, "keyboard", 300}, EcranRougeDuJour{200, std::nullopt, 0, "away", std::nullopt}}};
  j.front = {{Devant{1, 2, "Code", true}, Devant{2, 3, "x", false}, Devant{3, 4, "y", std::nullopt}}};
  j.agentSeconds = 77;
  j.agentSpans = {{Intervalle{7, 84}}};
  return j;
}

// Goes through real text and not just the tree, so escaping and number formats are covered too. A
// member forgotten by either the writer or the reader makes the two days differ.
TEST(Journee, AllerRetourDuJson) {
  Journee j = journee_complete();
  EXPECT_EQ(journee_depuis_texte(journee_en_json(j).dump(), CLE), j);
}

// These nine are written even when zero or empty. Their order is part of the contract, since the
// last check compares the text byte for byte.
TEST(Journee, LeJourVideEcritSesNeufMembresDansLOrdre) {
  Json json = journee_en_json(vide());
  std::vector<std::string> cles;
  for (auto it = json.begin(); it != json.end(); ++it) cles.push_back(it.key());
  EXPECT_EQ(cles, (std::vector<std::string>{"date", "seconds", "apps", "tasks", "idleEvents", "sessions", "sites",
                                             "wasted", "wastedSites"}));
  EXPECT_EQ(json.dump(), R"({"date":"2025-03-07","seconds":0,"apps":{},"tasks":{},"idleEvents":0,"sessions":[],"sites":{},"wasted":0,"wastedSites":{}})");
}

TEST(Journee, PartiesOptionnellesEcritesSeulementPresentes) {
  Journee j = vide();
  j.calls = std::vector<Intervalle>{};
  j.redScreens = {{EcranRougeDuJour{100, std::nullopt, 0, "away", std::nullopt}}};
  j.front = {{Devant{1, 2, "n", std::nullopt}}};
  Json json = journee_en_json(j);
  EXPECT_EQ(json["calls"], Json::array());
  // Uses contains, because operator[] on a Json that is not const would add the missing key.
  EXPECT_FALSE(json.contains("pauses"));
  // An absent end leaves no key, not a null, while removed is written even at 0.
  EXPECT_EQ(json["redScreens"][0].dump(), R"({"start":100,"removed":0,"reason":"away"})");
  EXPECT_EQ(json["front"][0].dump(), R"({"start":1,"end":2,"name":"n"})");
}

TEST(Journee, IntervallesEnJson) {
  std::vector<Intervalle> liste{{1, 2}, {-3, 4}};
  Json json = intervalles_en_json(liste);
  EXPECT_EQ(json.dump(), R"([{"start":1,"end":2},{"start":-3,"end":4}])");
  EXPECT_EQ(lire_intervalles(json), liste);
  EXPECT_EQ(lire_intervalles(Json::parse("[[1,2],[-3,4]]")), liste);
  // A single bad element refuses the whole list. 18446744073709551615 is 2^64-1, which does not
  // fit in int64_t and must not wrap round to -1.
  for (const char* mauvais : {"[[1]]", "[[1,2,3]]", "[{\"start\":1}]", "[[1.5,2]]", "{}", "[[1,18446744073709551615]]"})
    EXPECT_EQ(lire_intervalles(Json::parse(mauvais)), std::nullopt) << mauvais;
  // The same function also accepts the tree made by lire_brut and must give the same result.
  auto brut = lire_brut("[{\"start\":1,\"end\":2}]");
  ASSERT_TRUE(brut);
  EXPECT_EQ(lire_intervalles(*brut), (std::vector<Intervalle>{{1, 2}}));
}

// Both values of "a" are kept, so the repetition can be detected, and membre returns the last one,
// -2.
TEST(JsonBrut, GardeLesRepetitionsEtLesGenresDeNombres) {
  auto brut = lire_brut(R"({"a":1,"a":-2,"b":[18446744073709551615,1.0,true,null,"s"]})");
  ASSERT_TRUE(brut);
  EXPECT_TRUE(brut->a_des_doublons());
  EXPECT_EQ(brut->membre("a")->en_entier(), -2);
  const auto& b = brut->membre("b")->elements;
  // Stops the test here if the size is wrong, since the lines below index up to 4.
  ASSERT_EQ(b.size(), 5u);
  // The kind records how the number was written, and en_entier then says whether it fits: 2^64-1
  // is a positive integer with no int64_t value, and 1.0 stays a float although it is whole.
  EXPECT_EQ(b[0].genre, Brut::Genre::entier_positif);
  EXPECT_EQ(b[0].en_entier(), std::nullopt);
  EXPECT_EQ(b[1].genre, Brut::Genre::flottant);
  EXPECT_EQ(b[1].en_entier(), std::nullopt);
  EXPECT_TRUE(b[2].est_booleen() && b[2].booleen);
  EXPECT_TRUE(b[3].est_nul());
  EXPECT_EQ(b[4].chaine, "s");
}

// Both texts are properly closed, so depth alone explains the refusal: exactly PROFONDEUR_BRUT_MAX
// levels are read, one more is not.
TEST(JsonBrut, RefuseLesImbricationsTropProfondes) {
  std::string profond(PROFONDEUR_BRUT_MAX + 1, '[');
  profond += std::string(PROFONDEUR_BRUT_MAX + 1, ']');
  EXPECT_FALSE(lire_brut(profond));
  std::string limite(PROFONDEUR_BRUT_MAX, '[');
  limite += std::string(PROFONDEUR_BRUT_MAX, ']');
  EXPECT_TRUE(lire_brut(limite));
}

}  // namespace
}  // namespace kavro
