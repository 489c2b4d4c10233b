#include "platform/linux/horloge_systeme.h"

#include <chrono>

namespace kavro {

double HorlogeSysteme::maintenant() const {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace kavro
