// The webcam users' scan over a fake /proc tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/linux/capteurs_linux.h"
#include "processus.h"

namespace kavro {
namespace {

namespace fs = std::filesystem;

void processus(const std::string& racine, const std::string& pid, const std::string& comm, const std::string& exe,
               std::vector<std::string> fds) {
  fs::create_directories(racine + "/" + pid + "/fd");
  std::ofstream(racine + "/" + pid + "/comm") << comm << "\n";
  if (!exe.empty()) fs::create_symlink(exe, racine + "/" + pid + "/exe");
  int n = 3;
  for (auto& cible : fds) fs::create_symlink(cible, racine + "/" + pid + "/fd/" + std::to_string(n++));
}

TEST(ScanVideo, TrouveLesProgrammesQuiTiennentUneCamera) {
  essai::DossierTemporaire dossier;
  const auto& r = dossier.chemin();
  processus(r, "120", "cheese", "/usr/bin/cheese", {"/dev/null", "/dev/video0"});
  processus(r, "121", "pipewire", "/usr/bin/pipewire", {"/dev/video0"});  // only brokers it
  processus(r, "122", "gedit", "/usr/bin/gedit", {"/dev/null", "socket:[1234]"});
  processus(r, "123", "zoom", "", {"/dev/video2"});  // exe unreadable: its short name
  processus(r, "124", "obs", "/usr/bin/obs (deleted)", {"/dev/video1"});
  fs::create_directories(r + "/self/fd");
  fs::create_symlink("/dev/video0", r + "/self/fd/3");  // not a process number

  auto u = utilisateurs_video(r);
  std::sort(u.begin(), u.end(), [](auto& a, auto& b) { return a.pid < b.pid; });
  EXPECT_EQ(u, (std::vector<UtilisateurCapacite>{{"cheese", 120}, {"zoom", 123}, {"obs", 124}}));
}

TEST(ScanVideo, RacineAbsenteDonneUneListeVide) {
  EXPECT_TRUE(utilisateurs_video("/nonexistent/proc").empty());
}

}  // namespace
}  // namespace kavro
