#pragma once
// How the engine reads and changes the settings record: under the settings lock,
// then reglages.json is written (a write error is ignored).
#include <functional>

#include "state/reglages.h"

namespace kavro {

class AccesReglages {
 public:
  virtual ~AccesReglages() = default;
  virtual Reglages lire() const = 0;
  // Applies `changement` under the settings lock and writes the file.
  virtual void modifier(const std::function<void(Reglages&)>& changement) = 0;
};

}  // namespace kavro
