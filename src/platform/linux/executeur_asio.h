#pragma once
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <condition_variable>
#include <mutex>

#include "platform/executeur.h"
#include "platform/fils.h"

namespace kavro {

// Tasks and timers on one io_context run by a few threads ("kavro-taches").
class ExecuteurAsio : public Executeur {
 public:
  // False from demarrer when a thread could not be started.
  explicit ExecuteurAsio(int nombre_de_fils = 3);
  // Stops the tasks and waits until every thread has left the context.
  ~ExecuteurAsio() override;
  bool demarrer(Fils& fils);
  void lancer(std::function<void()> tache) override;
  void plus_tard(std::chrono::milliseconds delai, std::function<void()> tache) override;

 private:
  int nombre_de_fils_;
  asio::io_context contexte_;
  asio::executor_work_guard<asio::io_context::executor_type> garde_;
  std::mutex verrou_;
  std::condition_variable sortie_;
  int fils_actifs_ = 0;
};

}  // namespace kavro
