#pragma once
// The quit watcher: a request to end the program (a signal, `quitter`, the quit
// message of another process, the last window closed) ends the event loop, whose
// exit handler saves the day on the main thread. The end is bounded: a main thread
// held by a call that does not return (a server that never answers, a desktop
// service that never replies) would keep the process alive for ever, so when the
// exit handler has not finished `bornes.gestionnaire` after the request, the
// watcher saves the day itself (when it can take the counter before
// `bornes.sauvegarde`) and ends the process with the requested code; a process
// still there at `bornes.fin` ends then.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace kavro {

using InstantArret = std::chrono::steady_clock::time_point;

struct BornesArret {
  std::chrono::milliseconds gestionnaire{1200};
  std::chrono::milliseconds sauvegarde{1600};
  std::chrono::milliseconds fin{1800};
};

struct PortsArret {
  // Blocks until a request comes; returns its exit code.
  std::function<int()> attendre_demande;
  // Asks the main loop to end with this code (any thread).
  std::function<void(int code)> finir_boucle;
  // The exit handler's day save, off the main thread; gives up at `limite`.
  std::function<void(InstantArret limite)> sauver;
  // Ends the process at once.
  std::function<void(int code)> terminer;
};

class GuetteurArret {
 public:
  explicit GuetteurArret(PortsArret ports, BornesArret bornes = {});
  // The main thread's exit handler has saved what it had to.
  void sortie_sauvee();
  // Body of the thread "kavro-arret". Returns only when `terminer` does (tests).
  void guetter();

 private:
  // True when the exit handler finished before `limite`.
  bool attendre_la_sortie(InstantArret limite);

  PortsArret ports_;
  BornesArret bornes_;
  std::mutex verrou_;
  std::condition_variable sauvee_;
  bool sortie_sauvee_ = false;
};

}  // namespace kavro
