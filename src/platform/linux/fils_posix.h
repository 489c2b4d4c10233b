#pragma once
#include "platform/fils.h"

namespace kavro {

// Detached POSIX threads with their own stack size. Linux shows at most 15
// characters of a thread's name; fatal reports show the whole name.
class FilsPosix : public Fils {
 public:
  bool demarrer(std::string nom, std::size_t pile, std::function<void()> corps) override;
};

}  // namespace kavro
