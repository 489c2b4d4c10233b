/*
 * Checks an object that sets environment variables for its own lifetime and removes only those it
 * set itself. The tests cover restoring at the end of a scope and restoring early by hand.
 */
#include "platform/linux/variables_passageres.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace kavro {
namespace {

// Keeps an unset variable (nullopt) apart from one set to an empty string, which these tests
// depend on.
std::optional<std::string> lire(const char* nom) {
  const char* valeur = std::getenv(nom);
  return valeur ? std::optional<std::string>(valeur) : std::nullopt;
}

class VariablesPassageresTest : public ::testing::Test {
 protected:
  // Prepares the three starting states: unset, set to a value, and set but empty.
  void SetUp() override {
    ::unsetenv("KAVRO_ESSAI_LIBRE");
    ::setenv("KAVRO_ESSAI_CHOISIE", "celle de l'utilisateur", 1);
    ::setenv("KAVRO_ESSAI_VIDE", "", 1);
  }
  // The environment belongs to the whole process, so the names are removed even after a failed
  // test.
  void TearDown() override {
    for (const char* nom : {"KAVRO_ESSAI_LIBRE", "KAVRO_ESSAI_CHOISIE", "KAVRO_ESSAI_VIDE"}) ::unsetenv(nom);
  }
};

// A variable the user set, even to nothing, is theirs: neither changed nor removed.
TEST_F(VariablesPassageresTest, SetsOnlyWhatIsUnsetAndLeavesTheEnvironmentAsItWas) {
  {
    VariablesPassageres passageres{{"KAVRO_ESSAI_LIBRE", "1"}, {"KAVRO_ESSAI_CHOISIE", "1"}, {"KAVRO_ESSAI_VIDE", "1"}};
    EXPECT_EQ(lire("KAVRO_ESSAI_LIBRE"), "1");
    EXPECT_EQ(lire("KAVRO_ESSAI_CHOISIE"), "celle de l'utilisateur");
    EXPECT_EQ(lire("KAVRO_ESSAI_VIDE"), "");
  }
  EXPECT_EQ(lire("KAVRO_ESSAI_LIBRE"), std::nullopt);
  EXPECT_EQ(lire("KAVRO_ESSAI_CHOISIE"), "celle de l'utilisateur");
  EXPECT_EQ(lire("KAVRO_ESSAI_VIDE"), "");
}

TEST_F(VariablesPassageresTest, RestoringEarlyKeepsWhatWasSetSinceByOthers) {
  VariablesPassageres passageres{{"KAVRO_ESSAI_LIBRE", "1"}};
  // Ends the object's hold on the variable: a value set afterwards belongs to someone else.
  passageres.retablir();
  EXPECT_EQ(lire("KAVRO_ESSAI_LIBRE"), std::nullopt);
  ::setenv("KAVRO_ESSAI_LIBRE", "posee ensuite", 1);
  passageres.retablir();  // and again at its end: nothing more is removed
  EXPECT_EQ(lire("KAVRO_ESSAI_LIBRE"), "posee ensuite");
}

}  // namespace
}  // namespace kavro
