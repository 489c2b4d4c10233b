/*
 * Pins which shell operations a page may call and from which window. The table gives family, name,
 * window label and page origin to operation_permise, correspond_motif is tried on its own, and the
 * last test walks the granted list itself. The tests share no state.
 */
#include "app/capacites.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kavro {
namespace {

// Rows are filled by position: page_locale is an input, permise the expected answer. Swapping the
// two booleans would still compile.
struct CasOperation {
  std::string famille, nom, etiquette;
  bool page_locale;
  bool permise;
};

TEST(Capacites, GrantTable) {
  const CasOperation cas[] = {
      // Every red screen, whatever its number, may listen and hide.
      {"event", "listen", "rouge-0", true, true},
      {"event", "listen", "rouge-7", true, true},
      {"window", "hide", "rouge-12", true, true},
      {"event", "unlisten", "menu", true, true},
      {"window", "minimize", "principale", true, true},
      {"window", "toggle_maximize", "principale", true, true},
      {"window", "internal_toggle_maximize", "principale", true, true},
      {"window", "is_maximized", "principale", true, true},
      {"window", "start_dragging", "principale", true, true},
      {"window", "set_size", "barre", true, true},
      {"app", "shell_version", "barre", true, true},
      // Setters outside the eight window actions are refused.
      {"window", "set_position", "principale", true, false},
      {"window", "set_always_on_top", "barre", true, false},
      {"window", "set_decorations", "principale", true, false},
      {"webview", "set_zoom", "principale", true, false},
      // A page not served by the program is granted nothing.
      {"event", "listen", "principale", false, false},
      {"window", "hide", "rouge-1", false, false},
      // Unknown labels, look-alike labels and unknown operations.
      {"event", "listen", "autre", true, false},
      {"event", "listen", "rouge", true, false},
      {"event", "listen", "principale2", true, false},
      {"event", "listen", "", true, false},
      {"window", "", "principale", true, false},
      {"", "listen", "principale", true, false},
      {"event", "hide", "principale", true, false},  // right name, wrong family
      {"window", "HIDE", "principale", true, false},
  };
  for (const auto& c : cas)
    EXPECT_EQ(operation_permise(c.famille, c.nom, c.etiquette, c.page_locale), c.permise)
        << c.famille << "|" << c.nom << " from " << c.etiquette;
}

// A star may stand for nothing, so rouge-* takes rouge- itself. The pattern must cover the whole
// label, and its pieces must come in order: a--c--b has no c after its b.
TEST(Capacites, LabelGlob) {
  EXPECT_TRUE(correspond_motif("rouge-*", "rouge-"));
  EXPECT_TRUE(correspond_motif("rouge-*", "rouge-123"));
  EXPECT_FALSE(correspond_motif("rouge-*", "xrouge-1"));
  EXPECT_TRUE(correspond_motif("a*b*c", "a--b--c"));
  EXPECT_FALSE(correspond_motif("a*b*c", "a--c--b"));
  EXPECT_FALSE(correspond_motif("barre", "barres"));
}

TEST(Capacites, GrantHasNoDuplicateAndOnlyEightWindowSetters) {
  std::set<std::string> vues;
  // The insertion reports false when the pair is already there. The family is part of the key, so
  // one name may be granted in two families.
  for (const auto& o : operations_accordees())
    EXPECT_TRUE(vues.insert(std::string(o.famille) + "|" + std::string(o.nom)).second) << o.nom;
  // An exact count: granting or withdrawing a single operation means changing this number too.
  EXPECT_EQ(vues.size(), 100u);
  for (const auto& o : operations_accordees()) {
    if (o.famille == "window" && o.nom.starts_with("set_")) {
      EXPECT_TRUE(o.nom == "set_focus" || o.nom == "set_size") << o.nom;
    }
  }
}

}  // namespace
}  // namespace kavro
