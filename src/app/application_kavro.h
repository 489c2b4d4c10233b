#pragma once
// Kavro's application: the dispatcher with every command, the setup sequence,
// second launches, window events and the exit handler.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/commandes_integrees.h"
#include "app/zones.h"

namespace kavro {

class ApplicationKavro : public Application {
 public:
  explicit ApplicationKavro(Services services);
  ~ApplicationKavro() override;

  Resultat<void> preparer(std::span<const std::string> arguments) override;
  bool traiter_commande(Invocation invocation) override;
  void seconde_instance(std::vector<std::string> arguments, std::string dossier) override;
  bool reagir_fenetre(std::string_view etiquette, EvenementFenetre evenement) override;
  void reagir_sortie() override;

  // Opens the first kavro:// link among `arguments` in a task.
  void traiter_liens_kavro(std::span<const std::string> arguments);

  Repartiteur& repartiteur() { return *repartiteur_; }
  Zones& zones() { return zones_; }
  // The setup steps done, in order, by name.
  std::vector<std::string> journal() const;

  // Works out what a kavro:// link points to (the clan link resolution):
  // a result for the main page, or nothing. Unset: links are ignored.
  std::function<std::optional<Json>(const std::string& lien)> resoudre_lien;

 private:
  void noter(std::string etape);

  Services services_;
  std::unique_ptr<Repartiteur> repartiteur_;
  Zones zones_;
  ContexteIntegre integre_;
  mutable std::mutex verrou_journal_;
  std::vector<std::string> journal_;
};

}  // namespace kavro
