// The line a second launch sends over the instance socket, as the running
// instance reads it.
#include "app/message_instance.h"

#include <gtest/gtest.h>

#include <string>

#include "outils/pile.h"

namespace kavro {
namespace {

TEST(MessageInstance, CeQuUnSecondLancementEnvoieSeRelitTelQuel) {
  const MessageLancement cas[] = {
      {{}, ""},
      {{"/usr/bin/kavro", "--au-demarrage"}, "/home/moi"},
      {{"/usr/bin/kavro", "KAVRO://c/ABC", "l'été \"cité\" \\ \u2028"}, "/home/moi/dossier à espaces"},
  };
  for (const auto& c : cas) {
    const std::string ligne = message_lancement(c.arguments, c.dossier);
    EXPECT_EQ(ligne.find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(lire_message_lancement(ligne), c) << ligne;
  }
}

TEST(MessageInstance, CeQuiNEstPasUnLancementNeDemandeRien) {
  struct Cas {
    const char* ligne;
    std::optional<MessageLancement> attendu;
  } cas[] = {
      {R"({"arguments":["a",7,null,"b"],"dossier":"/d"})", MessageLancement{{"a", "b"}, "/d"}},
      {R"({"arguments":[]})", MessageLancement{{}, ""}},
      {R"({"arguments":[],"dossier":7})", MessageLancement{{}, ""}},
      {R"({"arguments":[],"dossier":{"a":[1]}})", MessageLancement{{}, ""}},
      {R"({"arguments":"a","dossier":"/d"})", std::nullopt},
      {R"({"dossier":"/d"})", std::nullopt},
      {R"(["a"])", std::nullopt},
      {"quit", std::nullopt},
      {"", std::nullopt},
      {R"({"arguments":[]} {"arguments":[]})", std::nullopt},
  };
  for (const auto& c : cas) EXPECT_EQ(lire_message_lancement(c.ligne), c.attendu) << c.ligne;
}

// 200 000 levels in a member that is not even read ended the program on its main
// thread (8 MiB of stack).
TEST(MessageInstance, UnMessageTresProfondNeTuePasLeProgramme) {
  const int profondeur = 200'000;
  const std::string ligne =
      R"({"arguments":[],"dossier":)" + std::string(profondeur, '[') + std::string(profondeur, ']') + "}";
  const auto lu = essais::sur_une_pile(8 << 20, [&] { return lire_message_lancement(ligne); });
  EXPECT_EQ(lu, std::nullopt);
}

}  // namespace
}  // namespace kavro
