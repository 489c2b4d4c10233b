/*
 * Holds several JSON readers to one nesting bound, 64 levels unless another is passed, with arrays
 * and objects counted alike. Small helpers build texts of an exact depth, which go to the tree
 * reader, its filtered form, the event reader and the simdjson reader. Other tests separate a
 * refusal for depth from one for broken text, and check key order, filtering, early stops and
 * reading in place.
 */
#include "state/json_borne.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/json_borne_rapide.h"

namespace kavro {
namespace {

// The innermost array is empty and counts as a level: a depth of 2 gives [[]].
std::string tableaux(int profondeur) { return std::string(profondeur, '[') + std::string(profondeur, ']'); }

// Has a number at its centre, which adds no level: a depth of 2 gives [[1]].
std::string tableaux_pleins(int profondeur) {
  return std::string(profondeur, '[') + "1" + std::string(profondeur, ']');
}

// A depth of 2 gives {"a":{"a":1}}.
std::string objets(int profondeur) {
  std::string t;
  for (int i = 0; i < profondeur; ++i) t += R"({"a":)";
  t += "1";
  t += std::string(profondeur, '}');
  return t;
}

// The bound has to act while reading. A million open brackets must be refused at the 65th, long
// before the end of the text shows that they are never closed. One array around 64 objects also
// makes 65 levels.
TEST(JsonBorne, LaProfondeurEstBorneeEnLisant) {
  struct Cas {
    const char* nom;
    std::string texte;
    bool lu;
  } cas[] = {
      {"arrays at the limit", tableaux(64), true},
      {"objects at the limit", objets(64), true},
      {"arrays one past", tableaux(65), false},
      {"objects one past", objets(65), false},
      {"100 000 deep", tableaux(100'000), false},
      {"deep, never closed", std::string(1'000'000, '['), false},
      {"mixed, one past", "[" + objets(64) + "]", false},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(lire_json_borne(c.texte).has_value(), c.lu) << c.nom;
    // Refused for its depth, not as broken JSON: even never closed, or broken after the bound.
    auto motive = lire_json_borne_motive(c.texte);
    EXPECT_EQ(motive.has_value(), c.lu) << c.nom;
    // Asking for error() when the result holds a value is undefined, hence the test first.
    if (!motive) {
      EXPECT_EQ(motive.error(), RefusJson::trop_profond) << c.nom;
    }
  }
}

// The first fault met decides the reason. In "x" followed by 100 levels, the x fails before any
// depth is reached. Two texts of 64 levels side by side are not too deep; the second is simply
// extra text after a complete value.
TEST(JsonBorne, UnTexteCasseNEstPasDitTropProfond) {
  for (std::string texte : {std::string("{"), std::string("[1,]"), "[" + tableaux(10) + " x]",
                            "x" + tableaux(100), tableaux(64) + tableaux(64)}) {
    auto lu = lire_json_borne_motive(texte);
    ASSERT_FALSE(lu) << texte;
    EXPECT_EQ(lu.error(), RefusJson::invalide) << texte;
  }
}

// Blanks around the value are fine and a bare number counts as one, but nothing else may follow.
// Text that is not UTF-8 is refused as well.
TEST(JsonBorne, UneSeuleValeurValide) {
  EXPECT_EQ(lire_json_borne(R"( {"b":[1,2.5,"é",null,true],"a":{}} )"),
            Json::parse(R"({"b":[1,2.5,"é",null,true],"a":{}})"));
  EXPECT_EQ(lire_json_borne("7"), Json(7));
  for (const char* texte : {"", "   ", "{", R"({"a":1} x)", R"({"a":1}{"b":2})", "[1,]", "\"\xff\""})
    EXPECT_FALSE(lire_json_borne(texte)) << texte;
}

// The order written by journee_en_json depends on this: a sorted tree would give a, m, z.
TEST(JsonBorne, LOrdreDesClesEstGarde) {
  auto v = lire_json_borne(R"({"z":1,"a":2,"m":3})");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->dump(), R"({"z":1,"a":2,"m":3})");
}

// Every door refuses at the same depth: the tree, the tree through a filter, the
// event reader and the fast reader.
TEST(JsonBorne, ToutesLesPortesBornentPareil) {
  // Keeps everything, so the filtered path must accept and refuse exactly as the plain one does.
  auto tout_garder = [](int, Json::parse_event_t, Json&) { return true; };
  // Accepts each event, even parse_error, so a refusal can't come from the reader:
  // parcourir_json_borne has to return false by itself.
  struct Rien : LecteurEvenementsJson {
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return true; }
  };
  // One reader serves all the cases, so a refused text must not spoil the next read. Its size,
  // 1,048,576 bytes, is above the longest text here, which leaves depth and syntax as the only
  // grounds for refusal.
  LecteurJsonRapide rapide(1 << 20);
  struct Cas {
    std::string texte;
    bool lu;
  } cas[] = {
      {tableaux_pleins(64), true}, {objets(64), true}, {tableaux_pleins(65), false}, {objets(65), false},
      {tableaux(20'000), false}, {"[" + objets(64) + "]", false}, {R"({"a":[1,{"b":null}]} )", true},
      {R"({"a":1} x)", false}, {"", false},
  };
  for (const auto& c : cas) {
    // Cut to 40 characters because one of the texts is 40,000 long.
    SCOPED_TRACE(c.texte.substr(0, 40));
    Rien rien;
    EXPECT_EQ(lire_json_borne(c.texte).has_value(), c.lu);
    EXPECT_EQ(lire_json_borne(c.texte, tout_garder).has_value(), c.lu);
    EXPECT_EQ(parcourir_json_borne(c.texte, rien), c.lu) << "even when the reader lets an error pass";
    EXPECT_EQ(rapide.lire(c.texte).has_value(), c.lu);
  }
  // The bound can also be passed in, and is again inclusive: 300 levels are read, 301 are not.
  EXPECT_TRUE(lire_json_borne(tableaux_pleins(300), 300));
  EXPECT_FALSE(lire_json_borne(tableaux_pleins(301), 300));
  EXPECT_TRUE(LecteurJsonRapide(1 << 20, 300).lire(tableaux_pleins(300)));
  EXPECT_FALSE(LecteurJsonRapide(1 << 20, 300).lire(tableaux_pleins(301)));
}

TEST(JsonBorne, LeFiltreLaisseDeCoteCeQuIlRefuse) {
  // Returning false for a key drops the key with its value, at any depth: both the outer "x" and
  // the one inside "a" disappear, leaving {"a":{"b":4}}.
  auto sans_x = [](int, Json::parse_event_t evenement, Json& valeur) {
    return evenement != Json::parse_event_t::key || valeur != "x";
  };
  EXPECT_EQ(lire_json_borne(R"({"x":[1,{"x":2}],"a":{"x":3,"b":4}})", sans_x), Json::parse(R"({"a":{"b":4}})"));
  // What is left out still counts toward the bound.
  EXPECT_FALSE(lire_json_borne(R"({"x":)" + tableaux(64) + "}", sans_x));
  auto rien = [](int, Json::parse_event_t, Json&) { return false; };
  EXPECT_EQ(lire_json_borne("[1]", rien), Json(nullptr)) << "a refused root reads as null, as nlohmann gives it";
}

TEST(JsonBorne, LeLecteurDEvenementsArreteQuandIlRefuse) {
  // Collects the integers and refuses any text.
  struct Entiers : LecteurEvenementsJson {
    std::vector<int64_t> vus;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t v) override { return vus.push_back(v), true; }
    // nlohmann reports integers without a minus sign here, so 1 and 3 arrive by this method and -2
    // by the one above. The cast brings them into one list.
    bool number_unsigned(number_unsigned_t v) override { return vus.push_back(int64_t(v)), true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return false; }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
  };
  Entiers tout;
  EXPECT_TRUE(parcourir_json_borne(R"({"a":[1,-2],"b":{"c":3}})", tout));
  EXPECT_EQ(tout.vus, (std::vector<int64_t>{1, -2, 3}));
  Entiers arrete;
  // The refusal of "x" ends the reading, so 2 is never delivered, while the 1 collected before it
  // stays.
  EXPECT_FALSE(parcourir_json_borne(R"([1,"x",2])", arrete));
  EXPECT_EQ(arrete.vus, std::vector<int64_t>{1});
}

TEST(JsonBorne, LeLecteurRapideGardeSesTamponsEtSaTaille) {
  LecteurJsonRapide rapide(64);
  // 108 bytes against a limit of 64.
  auto grand = rapide.lire(R"({"a":")" + std::string(100, 'x') + R"("})");
  EXPECT_FALSE(grand) << "longer than its size";
  // A text with room behind it is read in place.
  std::string tampon = R"({"type":"user","n":7})";
  // Taken before the padding is added, as the view passed to lire must cover the JSON only.
  const size_t longueur = tampon.size();
  // simdjson may read up to SIMDJSON_PADDING bytes past the end of the text, so that room must
  // really exist when the second argument is true. The resize can move the buffer, which is why
  // data() is called after it.
  tampon.resize(longueur + simdjson::SIMDJSON_PADDING, ' ');
  auto lu = rapide.lire(std::string_view(tampon.data(), longueur), true);
  ASSERT_TRUE(lu);
  EXPECT_EQ(std::string_view((*lu)["type"]), "user");
  EXPECT_EQ(int64_t((*lu)["n"]), 7);
  EXPECT_FALSE(rapide.lire("\"{\"a\":\"\xff\"}\"")) << "not UTF-8";
}

}  // namespace
}  // namespace kavro
