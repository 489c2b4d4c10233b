/*
 * Posts tasks and timers to two io_contexts, whose work guards keep run() from returning while a
 * queue is empty. Destruction releases the guards, stops both contexts and waits for the thread
 * count to reach zero.
 */
#include "platform/linux/executeur_asio.h"

#include <memory>

#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

namespace kavro {

namespace {

void apres(asio::io_context& contexte, std::chrono::milliseconds delai, std::function<void()> tache) {
  // The handler holds the timer: destroying it on return from here would cancel the wait.
  auto minuterie = std::make_shared<asio::steady_timer>(contexte, delai);
  minuterie->async_wait([minuterie, tache = std::move(tache)](const asio::error_code& erreur) {
    if (!erreur) tache();
  });
}

}  // namespace

ExecuteurAsio::ExecuteurAsio(int fils_locaux, int fils_reseau)
    : fils_locaux_(fils_locaux),
      fils_reseau_(fils_reseau),
      garde_local_(asio::make_work_guard(local_)),
      garde_reseau_(asio::make_work_guard(reseau_)) {}

ExecuteurAsio::~ExecuteurAsio() {
  garde_local_.reset();
  garde_reseau_.reset();
  local_.stop();
  reseau_.stop();
  std::unique_lock verrou(verrou_);
  sortie_.wait(verrou, [this] { return fils_actifs_ == 0; });
}

bool ExecuteurAsio::demarrer_fils(Fils& fils, asio::io_context& contexte, const char* nom, int nombre) {
  for (int i = 0; i < nombre; ++i) {
    {
      // Counted before the start, so the destructor cannot read zero while a thread is about to
      // enter run(). A failed start takes its count back.
      std::lock_guard verrou(verrou_);
      ++fils_actifs_;
    }
    bool demarre = fils.demarrer(nom, pile_par_defaut, [this, &contexte] {
      contexte.run();
      std::lock_guard verrou(verrou_);
      --fils_actifs_;
      // Notified under the lock, so the destructor cannot wake and destroy the condition variable
      // during this call.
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

bool ExecuteurAsio::demarrer(Fils& fils) {
  return demarrer_fils(fils, local_, "kavro-taches", fils_locaux_) &&
         demarrer_fils(fils, reseau_, "kavro-reseau", fils_reseau_);
}

void ExecuteurAsio::lancer(std::function<void()> tache) { asio::post(local_, std::move(tache)); }

void ExecuteurAsio::plus_tard(std::chrono::milliseconds delai, std::function<void()> tache) {
  apres(local_, delai, std::move(tache));
}

void ExecuteurAsio::lancer_reseau(std::function<void()> tache) { asio::post(reseau_, std::move(tache)); }

void ExecuteurAsio::plus_tard_reseau(std::chrono::milliseconds delai, std::function<void()> tache) {
  apres(reseau_, delai, std::move(tache));
}

}  // namespace kavro
