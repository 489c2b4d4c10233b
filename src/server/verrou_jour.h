#pragma once
// The lock that keeps two syncs of one day apart. A sync that finds it taken
// leaves its remaining work in the queue and gives its thread back; the sync
// that releases the lock runs the next queued work itself. Only a caller that
// waits for the result anyway (a send pass) may wait for the lock on its thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace kavro {

class VerrouJour {
 public:
  // Runs `suite` holding the lock: at once when the lock is free, else later on
  // the releasing thread. `suite` must end with liberer().
  void acquerir_puis(std::function<void()> suite);
  // Waits on this thread until the lock is handed over.
  void acquerir();
  void liberer();

 private:
  struct Attente {
    std::function<void()> suite;  // empty: a thread waits on `reveil`
    std::condition_variable* reveil = nullptr;
    bool* accorde = nullptr;
  };
  std::mutex verrou_;
  bool pris_ = false;
  std::deque<Attente> file_;
};

}  // namespace kavro
