// The process table read from /proc, and from a folder of the same shape.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "agents/processus_agents.h"
#include "outils_tokens.h"
#include "platform/processus.h"

namespace kavro {
namespace {

using essais::DossierTemporaire;
using essais::ecrire;

// The name in the first file holds ") (", so the state and parent must be looked for after the
// last closing parenthesis: S, 7, and 991 as the start time. The second file stops before the
// start time and the third does not exist; both give nullopt.
TEST(TableProcessusLinux, LitLeFichierStat) {
  DossierTemporaire proc;
  ecrire(proc.chemin() / "42" / "stat", "42 (a) (b) S 7 42 42 0 -1 4194560 1 2 3 4 5 6 7 8 20 0 1 0 991 1000 10\n");
  ecrire(proc.chemin() / "43" / "stat", "43 (cut) S 7\n");
  auto table = creer_table_processus_linux(proc.chemin().string());
  EXPECT_EQ(table->lire(42), (InfosProcessus{'S', 7, 991, true}));
  EXPECT_EQ(table->lire(43), std::nullopt);
  EXPECT_EQ(table->lire(44), std::nullopt);
}

TEST(TableProcessusLinux, LeVraiProc) {
  auto table = creer_table_processus_linux();
  auto soi = table->lire(uint32_t(getpid()));
  ASSERT_TRUE(soi);
  EXPECT_EQ(soi->parent, getppid());
  EXPECT_TRUE(soi->a_l_utilisateur);
  EXPECT_TRUE(processus_vivant(*table, uint64_t(getpid()), soi->debut));
  EXPECT_FALSE(processus_vivant(*table, uint64_t(getpid()), soi->debut + 1)) << "another start: a reused id";
  EXPECT_FALSE(processus_vivant(*table, uint64_t(getpid()), std::nullopt)) << "no start time: not shown to be the agent";
  EXPECT_TRUE(descend_de(*table, uint32_t(getpid()), getppid()));

  // A child that ended and was not yet reaped is a zombie: not alive.
  const pid_t enfant = fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) _exit(0);
  // The child exits at once but keeps its entry until waitpid, so the table can still read it.
  const auto zombie = [&] {
    auto infos = table->lire(uint32_t(enfant));
    return infos && infos->etat == 'Z';
  };
  // The exit is not immediate for the parent: wait up to 200 times 5 ms, about one second.
  for (int i = 0; i < 200 && !zombie(); ++i) usleep(5'000);
  ASSERT_TRUE(zombie());
  EXPECT_FALSE(processus_vivant(*table, uint64_t(enfant), table->lire(uint32_t(enfant))->debut));
  // Reaping frees the entry, so the same id now reads as no process.
  waitpid(enfant, nullptr, 0);
  EXPECT_FALSE(table->lire(uint32_t(enfant)));
  // This id fits uint32_t but not a signed 32-bit pid_t, where it would turn into -1.
  EXPECT_FALSE(processus_vivant(*table, 4'294'967'295ULL, soi->debut));
}

}  // namespace
}  // namespace kavro
