#pragma once
// The settings of the shared state as the counter engine reads and changes them.
#include <memory>

#include "engine/acces_reglages.h"
#include "state/coeur.h"

namespace kavro {

class AccesReglagesCoeur : public AccesReglages {
 public:
  explicit AccesReglagesCoeur(std::shared_ptr<Coeur> coeur) : coeur_(std::move(coeur)) {}
  Reglages lire() const override { return lire_reglages(*coeur_); }
  // A failed write is dropped: the change stays in memory until the next save.
  void modifier(const std::function<void(Reglages&)>& changement) override {
    (void)modifier_reglages(*coeur_, changement);
  }

 private:
  std::shared_ptr<Coeur> coeur_;
};

}  // namespace kavro
