#include "platform/linux/apparence.h"

#include <gtest/gtest.h>

namespace kavro {
namespace {

struct CasTheme {
  bool prefere_sombre;
  const char* nom_theme;
  const char* variable;
  bool sombre;
};

class ThemeSombre : public testing::TestWithParam<CasTheme> {};

TEST_P(ThemeSombre, SuitLaPreferenceLeNomEtLaVariable) {
  const auto& c = GetParam();
  EXPECT_EQ(theme_sombre(c.prefere_sombre, c.nom_theme, c.variable), c.sombre)
      << c.prefere_sombre << " " << c.nom_theme << " " << c.variable;
}

INSTANTIATE_TEST_SUITE_P(Cas, ThemeSombre,
                         testing::Values(CasTheme{false, "Adwaita", "", false},
                                         CasTheme{true, "Adwaita", "", true},
                                         CasTheme{false, "Adwaita-dark", "", true},
                                         CasTheme{false, "Yaru-Dark", "", true},
                                         CasTheme{false, "Adwaita", "Adwaita:dark", true},
                                         CasTheme{false, "Adwaita", "Adwaita:light", false},
                                         // A theme merely named after darkness is not its dark variant.
                                         CasTheme{false, "Darkish", "", false},
                                         CasTheme{false, "", "", false}));

}  // namespace
}  // namespace kavro
