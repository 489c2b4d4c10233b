#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/fatal.h"
#include "platform/linux/executeur_asio.h"
#include "platform/linux/fils_posix.h"

namespace kavro {
namespace {

using namespace std::chrono_literals;

// Collects values from other threads; waits until `n` arrived.
class Recueil {
 public:
  void ajouter(std::string valeur) {
    std::lock_guard garde(verrou_);
    valeurs_.push_back(std::move(valeur));
    signal_.notify_all();
  }
  std::vector<std::string> attendre(std::size_t n) {
    std::unique_lock garde(verrou_);
    signal_.wait_for(garde, 10s, [&] { return valeurs_.size() >= n; });
    return valeurs_;
  }

 private:
  std::mutex verrou_;
  std::condition_variable signal_;
  std::vector<std::string> valeurs_;
};

std::string nom_systeme() {
  char nom[32] = {};
  pthread_getname_np(pthread_self(), nom, sizeof nom);
  return nom;
}

TEST(FilsPosix, NamesTheThreadAndGivesItTheStackAsked) {
  FilsPosix fils;
  Recueil recueil;
  const std::size_t pile = 8 * 1024 * 1024;
  ASSERT_TRUE(fils.demarrer("kavro-navigateur", pile, [&] {
    recueil.ajouter(nom_systeme());
    recueil.ajouter(nom_fil_courant());
    pthread_attr_t attributs;
    std::size_t taille = 0;
    pthread_getattr_np(pthread_self(), &attributs);
    pthread_attr_getstacksize(&attributs, &taille);
    pthread_attr_destroy(&attributs);
    recueil.ajouter(taille >= pile ? "pile ok" : "pile " + std::to_string(taille));
  }));
  // Linux keeps 15 characters; fatal reports keep the whole name.
  EXPECT_EQ(recueil.attendre(3), (std::vector<std::string>{"kavro-navigateu", "kavro-navigateur", "pile ok"}));
}

TEST(ExecuteurAsio, RunsTasksAndTimersInDeadlineOrder) {
  FilsPosix fils;
  Recueil recueil;  // outlives the executor, whose destructor waits for its threads
  ExecuteurAsio executeur(2);
  ASSERT_TRUE(executeur.demarrer(fils));
  auto debut = std::chrono::steady_clock::now();
  executeur.plus_tard(150ms, [&] { recueil.ajouter("tard"); });
  executeur.plus_tard(50ms, [&] { recueil.ajouter("bientot"); });
  executeur.lancer([&] { recueil.ajouter("tout de suite:" + nom_fil_courant()); });
  auto valeurs = recueil.attendre(3);
  EXPECT_EQ(valeurs, (std::vector<std::string>{"tout de suite:kavro-taches", "bientot", "tard"}));
  EXPECT_GE(std::chrono::steady_clock::now() - debut, 150ms);
}

// Network tasks held by a server that does not answer never hold local work up.
TEST(ExecuteurAsio, LesTachesReseauQuiAttendentNeRetiennentPasLesLocales) {
  FilsPosix fils;
  Recueil recueil;
  std::mutex verrou;
  std::condition_variable ouverture;
  bool ouvert = false;
  ExecuteurAsio executeur(1, 2);
  ASSERT_TRUE(executeur.demarrer(fils));
  for (int i = 0; i < 3; ++i)
    executeur.lancer_reseau([&] {
      recueil.ajouter("reseau:" + nom_fil_courant());
      std::unique_lock garde(verrou);
      ouverture.wait(garde, [&] { return ouvert; });
    });
  EXPECT_EQ(recueil.attendre(2), (std::vector<std::string>{"reseau:kavro-reseau", "reseau:kavro-reseau"}));
  executeur.lancer([&] { recueil.ajouter("local:" + nom_fil_courant()); });
  executeur.plus_tard(10ms, [&] { recueil.ajouter("minuterie"); });
  EXPECT_EQ(recueil.attendre(4).size(), 4u) << "both network threads are held, the local work runs";
  {
    std::lock_guard garde(verrou);
    ouvert = true;
  }
  ouverture.notify_all();
  auto valeurs = recueil.attendre(5);
  EXPECT_EQ(std::count(valeurs.begin(), valeurs.end(), "local:kavro-taches"), 1);
  EXPECT_EQ(std::count(valeurs.begin(), valeurs.end(), "reseau:kavro-reseau"), 3);
}

}  // namespace
}  // namespace kavro
