#pragma once
// The automatic update task: a check 20 s after start and then every 600 s,
// an install attempt about every 60 s while an update is available and the
// gating allows it, a check within 10 s of the computer waking, and after a
// failed automatic install nothing more until the next scheduled check. It
// runs on the executor's timers and never ends.
#include <functional>
#include <memory>
#include <optional>

#include "update/contexte_maj.h"
#include "update/decision_maj.h"
#include "update/installation_maj.h"
#include "update/verification_maj.h"

namespace kavro {

struct OperationsTacheMaj {
  std::function<ResultatRecherche()> chercher;  // empty: chercher_maj
  std::function<ResultatMaj<IssueInstallation>(const Manifeste&)> installer;  // empty: automatic install
};

class TacheMaj : public std::enable_shared_from_this<TacheMaj> {
 public:
  // Starts the task on the context's executor; it keeps itself alive.
  static std::shared_ptr<TacheMaj> demarrer(ContexteMaj contexte, OperationsTacheMaj operations = {});

 private:
  TacheMaj(ContexteMaj contexte, OperationsTacheMaj operations);
  double maintenant() const;
  void plus_tard(std::chrono::seconds delai, void (TacheMaj::*etape)());
  void commencer();
  void point_de_verification();
  void tentative();
  void attente(int pas);

  ContexteMaj contexte_;
  OperationsTacheMaj operations_;
  double prochaine_verification_ = 0;
  std::optional<double> attendre_jusqua_;
};

}  // namespace kavro
