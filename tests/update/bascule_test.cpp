/*
 * Puts a newly installed version through its trial. veiller_bascule watches the new program
 * through a pidfd and, if it ends or hangs with neither a confirmation nor a noted stop, points
 * the "current" link back and marks the version refused. constater_bascule reads that mark at the
 * next start, and confirmer_bascule ends the trial from the new version's side. They meet through
 * the link, the versions folder and bascule.json under racine, so the tests prepare and inspect
 * those, with real child processes as the program watched.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "update/bascule.h"
#include "update/outils_maj.h"
#include "update/registre_maj.h"
#include "update/veilleur.h"

namespace kavro::test {
namespace {

namespace fs = std::filesystem;

// A process that ends (with status 1) when told to, held by a pidfd; a deaf
// one does not end on SIGTERM.
class ProcessusSuivi {
 public:
  // The child waits on a pipe that is never written to. Closing the last write end makes its read
  // return, so finir() can end it at a chosen moment without a signal, even when it is deaf.
  explicit ProcessusSuivi(bool sourd = false) {
    int tube[2];
    EXPECT_EQ(::pipe2(tube, O_CLOEXEC), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      if (sourd) ::signal(SIGTERM, SIG_IGN);
      ::close(tube[1]);
      // The child has just closed its own write end; had it kept it, the read would never see the
      // end of the pipe and finir() would wait for ever.
      char c;
      (void)!::read(tube[0], &c, 1);
      ::_exit(1);
    }
    ::close(tube[0]);
    ecriture_ = tube[1];
    pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  }
  ~ProcessusSuivi() {
    finir();
    ::close(pidfd_);
  }
  // Tells it to end, and gives its wait status.
  int finir() {
    // A negative descriptor means the child was already reaped: a second call, such as the
    // destructor's, gives the saved status instead of waiting again.
    if (ecriture_ < 0) return statut_;
    ::close(ecriture_);
    ecriture_ = -1;
    ::waitpid(pid_, &statut_, 0);
    return statut_;
  }
  int pidfd() const { return pidfd_; }

 private:
  pid_t pid_ = -1;
  int ecriture_ = -1, pidfd_ = -1, statut_ = 0;
};

// 1.24.0 is on trial after 1.23.1 (and an older 1.22.0 is still there).
class Bascules : public BancMaj {
 protected:
  Bascules() {
    installer_version_locale("1.22.0");
    installer_version_locale("1.24.0");
    fs::remove(racine / "current");
    fs::create_directory_symlink("versions/1.24.0", racine / "current");
    EXPECT_FALSE(ecrire_bascule(racine, essai));
  }
  std::vector<std::string> versions() const {
    std::vector<std::string> v;
    for (auto& e : fs::directory_iterator(racine / "versions")) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }

  const Bascule essai{"1.24.0", "versions/1.23.1", EtatBascule::essai};
  const Installation nouvelle{racine, "1.24.0"}, ancienne{racine, "1.23.1"};
};

TEST_F(Bascules, LeVeilleurNeRevientQuePourUnEssaiInterrompu) {
  const ReglageVeille reglage{.pas = std::chrono::milliseconds(20),
                              .delai_essai = std::chrono::milliseconds(300),
                              .grace = std::chrono::milliseconds(200)};
  struct {
    const char* nom;
    std::function<void()> pendant;  // what the new program does before it ends
    bool finit;                     // it ends (else it keeps running)
    bool sourd;                     // it does not end on SIGTERM
    bool revient;
    std::string courant;
    int signal_de_fin;  // the signal that ended it, when the watcher did
  } cas[] = {
      {"ends during its trial (exit 1 at start)", [] {}, true, false, true, "versions/1.23.1", 0},
      {"confirmed, still running", [&] { confirmer_bascule(nouvelle); }, false, false, false, "versions/1.24.0", 0},
      {"quits in order during its trial", [&] { noter_arret_bascule(nouvelle); }, true, false, false,
       "versions/1.24.0", 0},
      {"hangs without confirming: ended after the deadline", [] {}, false, false, true, "versions/1.23.1", SIGTERM},
      {"hangs, deaf to SIGTERM: killed", [] {}, false, true, true, "versions/1.23.1", SIGKILL},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // An earlier row may have turned the link back and marked the version refused, so both are set
    // again before each run.
    fs::remove(racine / "current");
    fs::create_directory_symlink("versions/1.24.0", racine / "current");
    ASSERT_FALSE(ecrire_bascule(racine, essai));
    ProcessusSuivi processus(c.sourd);
    // Runs in the test process, standing for the program watched: the watcher sees its effect only
    // through the files.
    c.pendant();
    // This also reaps the child, yet its pidfd stays readable, so the watcher still learns of the
    // end.
    if (c.finit) processus.finir();
    const auto debut = std::chrono::steady_clock::now();
    auto relance = veiller_bascule(processus.pidfd(), racine, reglage);
    const auto duree = std::chrono::steady_clock::now() - debut;
    EXPECT_EQ(relance.has_value(), c.revient);
    if (c.revient) {
      EXPECT_EQ(*relance, racine / "current/bin/kavro");
      // The mark is rewritten, not removed: the previous version needs it to learn what was
      // refused.
      EXPECT_EQ(lire_bascule(racine), (Bascule{"1.24.0", "versions/1.23.1", EtatBascule::refusee}));
    }
    EXPECT_EQ(cible_courante(), c.courant);
    if (c.signal_de_fin) {
      EXPECT_GE(duree, reglage.delai_essai) << "not before the deadline";
      // Already ended: the status is there at once.
      pollfd p{processus.pidfd(), POLLIN, 0};
      EXPECT_EQ(::poll(&p, 1, 0), 1) << "ended before the previous version starts";
      // The child must still be unreaped here, or there would be no status to collect. The status
      // tells a child that obeyed SIGTERM from the deaf one, which only SIGKILL ends.
      const int statut = processus.finir();
      EXPECT_TRUE(WIFSIGNALED(statut) && WTERMSIG(statut) == c.signal_de_fin) << statut;
    }
  }
}

TEST_F(Bascules, LaVersionPrecedenteNoteLeRefusAuDemarrage) {
  (void)modifier_reglages(*coeur, [](Reglages& r) {
    r.ecrans["majArrivee"] = {{"version", "1.24.0"}, {"a", int64_t(instant_test)}, {"auto", true}};
    r.ecrans["majEssais"] = "1.24.0|1";
  });
  ProcessusSuivi processus;
  processus.finir();
  ASSERT_TRUE(veiller_bascule(processus.pidfd(), racine, ReglageVeille{.pas = std::chrono::milliseconds(20)}));

  // The previous version starts again.
  ConstatBascule constat = constater_bascule(ancienne);
  EXPECT_EQ(constat.refusee, "1.24.0");
  EXPECT_FALSE(constat.essai);
  noter_refus(contexte, *constat.refusee);
  // From 1 straight to 3, the count at which decider_maj answers trop_d_essais; 2 would still
  // allow an install.
  EXPECT_EQ(ecrans()["majEssais"], "1.24.0|3") << "the automatic task leaves it alone";
  EXPECT_FALSE(ecrans().contains("majArrivee"));
  EXPECT_EQ(versions(), (std::vector<std::string>{"1.22.0", "1.23.1"})) << "the refused version is removed";
  EXPECT_FALSE(fs::exists(racine / "bascule.json"));
  // The first call consumed the mark, so the caller must keep its result: it cannot be asked for
  // twice.
  EXPECT_FALSE(constater_bascule(ancienne).refusee) << "said once";
}

TEST_F(Bascules, UneFoisConfirmeeUneSeuleVersionPrecedente) {
  ConstatBascule constat = constater_bascule(nouvelle);
  ASSERT_TRUE(constat.essai);
  EXPECT_EQ(*constat.essai, essai);
  EXPECT_EQ(versions(), (std::vector<std::string>{"1.22.0", "1.23.1", "1.24.0"})) << "nothing goes during the trial";

  confirmer_bascule(nouvelle);
  // 1.23.1 stays because the mark names it as the one to go back to; 1.22.0 is neither that nor
  // the running version.
  EXPECT_EQ(versions(), (std::vector<std::string>{"1.23.1", "1.24.0"}));
  EXPECT_FALSE(fs::exists(racine / "bascule.json"));
  EXPECT_FALSE(constater_bascule(nouvelle).essai);
}

TEST_F(Bascules, UneMarqueQuiNeConcerneNiLUneNiLAutreEstEffacee) {
  // A previous target outside versions/, a version that is a path, and text that is not JSON: each
  // is read as no mark at all, and the file is gone after constater_bascule.
  for (const std::string& texte : {std::string(R"({"version":"1.24.0","precedente":"/etc","etat":"essai"})"),
                                   std::string(R"({"version":"../x","precedente":"versions/1.23.1","etat":"essai"})"),
                                   std::string("pas du json")}) {
    SCOPED_TRACE(texte);
    ecrire_texte(racine / "bascule.json", texte);
    EXPECT_FALSE(lire_bascule(racine));
    ConstatBascule constat = constater_bascule(nouvelle);
    EXPECT_FALSE(constat.essai || constat.refusee);
    EXPECT_FALSE(fs::exists(racine / "bascule.json"));
  }
  // The trial of another version than the running one.
  ASSERT_FALSE(ecrire_bascule(racine, Bascule{"1.25.0", "versions/1.24.0", EtatBascule::essai}));
  EXPECT_FALSE(constater_bascule(nouvelle).essai);
  EXPECT_FALSE(fs::exists(racine / "bascule.json"));
}

TEST_F(Bascules, LeVeilleurSeLanceEtTientLeProcessus) {
  // The watcher is a program of its own: here a script that stands for it and
  // says what it was given.
  const fs::path temoin = racine / "temoin";
  ecrire_texte(racine / "veilleur", "#!/bin/sh\necho \"$@\" > '" + temoin.string() + "'\n");
  fs::permissions(racine / "veilleur", fs::perms(0755));
  ASSERT_TRUE(lancer_veilleur(racine / "veilleur", 4242, racine));
  // Read at once, so lancer_veilleur must not return before the script has written its line. The
  // script only echoes 4242; no such process is needed.
  EXPECT_EQ(lire_texte(temoin), "--veiller-bascule 4242 " + racine.string() + "\n");

  ecrire_texte(racine / "veilleur", "#!/bin/sh\nexit 3\n");
  EXPECT_FALSE(lancer_veilleur(racine / "veilleur", 4242, racine));
}

}  // namespace
}  // namespace kavro::test
