#pragma once
#include "platform/horloge.h"

namespace kavro {

// The system's wall clock.
class HorlogeSysteme : public Horloge {
 public:
  double maintenant() const override;
};

}  // namespace kavro
