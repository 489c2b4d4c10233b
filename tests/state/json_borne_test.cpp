#include "state/json_borne.h"

#include <gtest/gtest.h>

#include <string>

namespace kavro {
namespace {

std::string tableaux(int profondeur) { return std::string(profondeur, '[') + std::string(profondeur, ']'); }

std::string objets(int profondeur) {
  std::string t;
  for (int i = 0; i < profondeur; ++i) t += R"({"a":)";
  t += "1";
  t += std::string(profondeur, '}');
  return t;
}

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
  for (const auto& c : cas) EXPECT_EQ(lire_json_borne(c.texte).has_value(), c.lu) << c.nom;
}

TEST(JsonBorne, UneSeuleValeurValide) {
  EXPECT_EQ(lire_json_borne(R"( {"b":[1,2.5,"é",null,true],"a":{}} )"),
            Json::parse(R"({"b":[1,2.5,"é",null,true],"a":{}})"));
  EXPECT_EQ(lire_json_borne("7"), Json(7));
  for (const char* texte : {"", "   ", "{", R"({"a":1} x)", R"({"a":1}{"b":2})", "[1,]", "\"\xff\""})
    EXPECT_FALSE(lire_json_borne(texte)) << texte;
}

TEST(JsonBorne, LOrdreDesClesEstGarde) {
  auto v = lire_json_borne(R"({"z":1,"a":2,"m":3})");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->dump(), R"({"z":1,"a":2,"m":3})");
}

}  // namespace
}  // namespace kavro
