/*
 * Checks both endings of fatal: a replaced one, after which it throws, and the real one, which
 * ends the process.
 */
#include "platform/fatal.h"

#include <gtest/gtest.h>

#include <string>

namespace kavro {
namespace {

TEST(Fatal, ReplacedEndingSeesTheMessageAndThrows) {
  std::string vu;
  remplacer_fin_fatale([&](std::string_view m) { vu = m; });
  EXPECT_THROW(fatal("fil du compteur"), ErreurFatale);
  EXPECT_EQ(vu, "fil du compteur");
  // The callback refers to the local vu, so it must be removed before the test returns.
  remplacer_fin_fatale({});
}

TEST(FatalDeathTest, RealEndingReportsTheThreadAndAborts) {
  nommer_fil_courant("kavro-compteur");
  EXPECT_DEATH(fatal("fil des capteurs"), "thread 'kavro-compteur' panicked:\nfil des capteurs");
}

}  // namespace
}  // namespace kavro
