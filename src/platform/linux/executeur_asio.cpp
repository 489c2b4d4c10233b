#include "platform/linux/executeur_asio.h"

#include <memory>

#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

namespace kavro {

ExecuteurAsio::ExecuteurAsio(int nombre_de_fils)
    : nombre_de_fils_(nombre_de_fils), garde_(asio::make_work_guard(contexte_)) {}

ExecuteurAsio::~ExecuteurAsio() {
  garde_.reset();
  contexte_.stop();
  std::unique_lock verrou(verrou_);
  sortie_.wait(verrou, [this] { return fils_actifs_ == 0; });
}

bool ExecuteurAsio::demarrer(Fils& fils) {
  for (int i = 0; i < nombre_de_fils_; ++i) {
    {
      std::lock_guard verrou(verrou_);
      ++fils_actifs_;
    }
    bool demarre = fils.demarrer("kavro-taches", pile_par_defaut, [this] {
      contexte_.run();
      std::lock_guard verrou(verrou_);
      --fils_actifs_;
      sortie_.notify_all();
    });
    if (!demarre) {
      std::lock_guard verrou(verrou_);
      --fils_actifs_;
      return false;
    }
  }
  return true;
}

void ExecuteurAsio::lancer(std::function<void()> tache) { asio::post(contexte_, std::move(tache)); }

void ExecuteurAsio::plus_tard(std::chrono::milliseconds delai, std::function<void()> tache) {
  auto minuterie = std::make_shared<asio::steady_timer>(contexte_, delai);
  minuterie->async_wait([minuterie, tache = std::move(tache)](const asio::error_code& erreur) {
    if (!erreur) tache();
  });
}

}  // namespace kavro
