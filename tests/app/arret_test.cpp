#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "app/arret.h"

namespace kavro {
namespace {

using namespace std::chrono_literals;

// The quit watcher's ports, recording what it does, with a main thread that
// either runs the exit handler at once or is held for ever.
struct Scene {
  explicit Scene(bool principal_libre, BornesArret bornes)
      : guetteur(
            {
                .attendre_demande = [] { return 3; },
                .finir_boucle =
                    [this, principal_libre](int code) {
                      noter("boucle " + std::to_string(code));
                      if (principal_libre) guetteur.sortie_sauvee();
                    },
                .sauver =
                    [this](InstantArret limite) {
                      noter("sauver");
                      limite_sauvegarde = limite;
                    },
                .terminer = [this](int code) { noter("fin " + std::to_string(code)); },
            },
            bornes) {}

  void noter(std::string e) {
    std::lock_guard g(verrou);
    evenements.push_back(std::move(e));
  }

  std::mutex verrou;
  std::vector<std::string> evenements;
  InstantArret limite_sauvegarde{};
  GuetteurArret guetteur;
};

TEST(Arret, LeGestionnaireDuFilPrincipalSauveLeGuetteurNeFaitQueFinir) {
  Scene s(true, {.gestionnaire = 60s, .sauvegarde = 60s, .fin = 10ms});
  s.guetteur.guetter();
  EXPECT_EQ(s.evenements, (std::vector<std::string>{"boucle 3", "fin 3"}));
}

TEST(Arret, UnFilPrincipalRetenuLaisseLeGuetteurSauverPuisFinir) {
  Scene s(false, {.gestionnaire = 20ms, .sauvegarde = 60ms, .fin = 80ms});
  const auto avant = std::chrono::steady_clock::now();
  s.guetteur.guetter();
  EXPECT_EQ(s.evenements, (std::vector<std::string>{"boucle 3", "sauver", "fin 3"}));
  // The save gives up at the request plus its bound, never later.
  EXPECT_GE(s.limite_sauvegarde, avant + 60ms);
  EXPECT_LE(s.limite_sauvegarde, std::chrono::steady_clock::now() + 60ms);
}

}  // namespace
}  // namespace kavro
