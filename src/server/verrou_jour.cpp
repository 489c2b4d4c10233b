/*
 * Hands the lock from holder to holder in arrival order, whether the next one is a queued function
 * or a blocked thread.
 */
#include "server/verrou_jour.h"

namespace kavro {

void VerrouJour::acquerir_puis(std::function<void()> suite) {
  {
    std::lock_guard garde(verrou_);
    if (pris_) {
      file_.push_back({std::move(suite)});
      return;
    }
    pris_ = true;
  }
  suite();
}

void VerrouJour::acquerir() {
  std::unique_lock garde(verrou_);
  if (!pris_) {
    pris_ = true;
    return;
  }
  std::condition_variable reveil;
  bool accorde = false;
  file_.push_back({{}, &reveil, &accorde});
  reveil.wait(garde, [&] { return accorde; });
}

void VerrouJour::liberer() {
  std::unique_lock garde(verrou_);
  if (file_.empty()) {
    pris_ = false;
    return;
  }
  Attente suivante = std::move(file_.front());
  file_.pop_front();
  // The lock passes to the next one without ever being free.
  if (!suivante.suite) {
    *suivante.accorde = true;
    // Notified with verrou_ still held: reveil and accorde live on the waiter's stack and may be
    // gone once it wakes.
    suivante.reveil->notify_one();
    return;
  }
  garde.unlock();
  suivante.suite();
}

}  // namespace kavro
