#include "platform/linux/instance_unique.h"

#include <gtest/gtest.h>

#include <glib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "app/message_instance.h"

namespace kavro {
namespace {

namespace fs = std::filesystem;

long descripteurs_ouverts() {
  long n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// Runs the loop's ready sources, without waiting.
void vider_la_boucle() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// Runs the loop, waiting on its events, until `fait()`; a fault that never
// gets there fails after a minute instead of hanging the run.
template <typename Condition>
void tourner_jusqu_a(Condition fait) {
  bool abandon = false;
  const guint garde = g_timeout_add_seconds(60, [](gpointer a) {
    *static_cast<bool*>(a) = true;
    return G_SOURCE_REMOVE;
  }, &abandon);
  while (!fait() && !abandon) g_main_context_iteration(nullptr, TRUE);
  if (abandon) ADD_FAILURE() << "never came";
  else g_source_remove(garde);
}

class InstanceUniqueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modele = (fs::temp_directory_path() / "kavro-instance-XXXXXX").string();
    ASSERT_NE(mkdtemp(modele.data()), nullptr);
    dossier_ = modele;
    auto prise = InstanceUnique::prendre(dossier_);
    ASSERT_TRUE(prise && *prise);
    instance_ = std::move(*prise);
    instance_->ecouter([this](std::vector<std::string> arguments, std::string) { lancements_.push_back(arguments); },
                       [this] { ++quitter_; });
  }
  void TearDown() override {
    for (int fd : muets_) close(fd);
    instance_.reset();
    vider_la_boucle();
    fs::remove_all(dossier_);
  }

  // A client that sends the start of a launch message, then nothing, and stays.
  // Connected without blocking: the instance accepts on this same thread.
  int ouvrir_client_muet() {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    EXPECT_GE(fd, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::strncpy(adresse.sun_path, (dossier_ / "kavro.sock").c_str(), sizeof adresse.sun_path - 1);
    while (connect(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0) {
      EXPECT_EQ(errno, EAGAIN) << std::strerror(errno);  // the queue is full until the loop takes them
      if (errno != EAGAIN) break;
      g_main_context_iteration(nullptr, FALSE);
    }
    EXPECT_EQ(send(fd, R"({"arguments":)", 13, MSG_NOSIGNAL), 13);
    muets_.push_back(fd);
    return fd;
  }

  // A real second launch, from another thread; the loop runs here until its line is handled.
  void seconde_instance(const std::vector<std::string>& arguments) {
    const auto avant = lancements_.size();
    auto envoi = std::async(std::launch::async, [&] {
      return InstanceUnique::transmettre(dossier_, message_lancement(arguments, "/"));
    });
    tourner_jusqu_a([&] { return lancements_.size() > avant; });
    EXPECT_TRUE(envoi.get());
    EXPECT_EQ(lancements_.back(), arguments);
  }

  fs::path dossier_;
  std::unique_ptr<InstanceUnique> instance_;
  std::vector<std::vector<std::string>> lancements_;
  int quitter_ = 0;
  std::vector<int> muets_;
};

TEST_F(InstanceUniqueTest, ManyIdleClientsHoldFewDescriptorsAndASecondLaunchStillGetsThrough) {
  const long avant = descripteurs_ouverts();
  const int muets = 300;
  for (int i = 0; i < muets; ++i) ouvrir_client_muet();
  vider_la_boucle();
  // The test's own ends of the clients, and at most a few held by the instance.
  EXPECT_LE(descripteurs_ouverts(), avant + muets + static_cast<long>(InstanceUnique::clients_max));

  seconde_instance({"kavro", "kavro://join/ab12"});
  seconde_instance({"kavro"});
  EXPECT_EQ(quitter_, 0);
  EXPECT_LE(descripteurs_ouverts(), avant + muets + static_cast<long>(InstanceUnique::clients_max));
}

TEST_F(InstanceUniqueTest, AClientThatNeverEndsItsLineIsLetGoUnheard) {
  const int fd = ouvrir_client_muet();
  char octet;
  // Let go once its time is over: the client reads the end of its stream.
  tourner_jusqu_a([&] { return recv(fd, &octet, 1, MSG_DONTWAIT) == 0; });
  EXPECT_TRUE(lancements_.empty());
}

TEST_F(InstanceUniqueTest, NoClientIsTakenNearTheOpenFileLimitAndNoneIsLost) {
  rlimit avant{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &avant), 0);
  rlimit serree = avant;
  serree.rlim_cur = static_cast<rlim_t>(descripteurs_ouverts() + InstanceUnique::reserve_descripteurs);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &serree), 0);

  const std::vector<std::string> arguments{"kavro", "--au-demarrage"};
  auto envoi = std::async(std::launch::async, [&] {
    return InstanceUnique::transmettre(dossier_, message_lancement(arguments, "/"));
  });
  // The line waits in the socket's queue: the connection is looked at, refused for now,
  // looked at again after the pause, refused again.
  for (int tour = 0; tour < 4; ++tour) g_main_context_iteration(nullptr, TRUE);
  EXPECT_TRUE(lancements_.empty());
  EXPECT_TRUE(envoi.get());

  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &avant), 0);
  tourner_jusqu_a([&] { return !lancements_.empty(); });
  EXPECT_EQ(lancements_.front(), arguments);
}

}  // namespace
}  // namespace kavro
