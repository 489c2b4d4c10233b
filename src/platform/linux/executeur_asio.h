#pragma once
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <condition_variable>
#include <mutex>

#include "platform/executeur.h"
#include "platform/fils.h"

namespace kavro {

// Tasks and timers on two io_contexts: local work run by a few threads
// ("kavro-taches"), network work by more ("kavro-reseau"), each network call
// bounded by its own time limit.
class ExecuteurAsio : public Executeur {
 public:
  // False from demarrer when a thread could not be started.
  explicit ExecuteurAsio(int fils_locaux = 3, int fils_reseau = 12);
  // Stops the tasks and waits until every thread has left its context.
  ~ExecuteurAsio() override;
  bool demarrer(Fils& fils);
  void lancer(std::function<void()> tache) override;
  void plus_tard(std::chrono::milliseconds delai, std::function<void()> tache) override;
  void lancer_reseau(std::function<void()> tache) override;
  void plus_tard_reseau(std::chrono::milliseconds delai, std::function<void()> tache) override;

 private:
  bool demarrer_fils(Fils& fils, asio::io_context& contexte, const char* nom, int nombre);

  int fils_locaux_;
  int fils_reseau_;
  asio::io_context local_;
  asio::io_context reseau_;
  asio::executor_work_guard<asio::io_context::executor_type> garde_local_;
  asio::executor_work_guard<asio::io_context::executor_type> garde_reseau_;
  std::mutex verrou_;
  std::condition_variable sortie_;
  int fils_actifs_ = 0;
};

}  // namespace kavro
