#include "app/application.h"

#include <algorithm>

#include "app/application_kavro.h"
#include "app/fenetres.h"
#include "app/liens.h"

namespace kavro {

ApplicationKavro::ApplicationKavro(Services services)
    : services_(std::move(services)),
      repartiteur_(creer_repartiteur(*services_.executeur)),
      integre_{*services_.coquille, zones_, services_.echelle_texte} {
  // The bar zones exist from the start, empty.
  repartiteur_->gerer("Zones");
  enregistrer_commandes_integrees(*repartiteur_, integre_);
}

ApplicationKavro::~ApplicationKavro() = default;

void ApplicationKavro::noter(std::string etape) {
  std::lock_guard garde(verrou_journal_);
  journal_.push_back(std::move(etape));
}

std::vector<std::string> ApplicationKavro::journal() const {
  std::lock_guard garde(verrou_journal_);
  return journal_;
}

Resultat<void> ApplicationKavro::preparer(std::span<const std::string> arguments) {
  bool montrer = std::ranges::find(arguments, std::string("--au-demarrage")) == arguments.end();
  if (auto* principale = services_.coquille->fenetre("principale"); principale && montrer) {
    principale->montrer();
    principale->focaliser();
    noter("fenetre principale");
  }
  traiter_liens_kavro(arguments);
  noter("liens");
  return {};
}

bool ApplicationKavro::traiter_commande(Invocation invocation) {
  return repartiteur_->traiter(std::move(invocation));
}

void ApplicationKavro::seconde_instance(std::vector<std::string> arguments, std::string) {
  montrer_principale(*services_.coquille);
  traiter_liens_kavro(arguments);
}

void ApplicationKavro::traiter_liens_kavro(std::span<const std::string> arguments) {
  auto lien = premier_lien_kavro(arguments);
  if (!lien) return;
  services_.executeur->lancer([this, lien = *lien] {
    if (!resoudre_lien) return;
    auto resultat = resoudre_lien(lien);
    if (!resultat) return;
    Coquille* coquille = services_.coquille;
    coquille->sur_principal([coquille, resultat = std::move(*resultat)] {
      montrer_principale(*coquille);
      coquille->emettre_a("principale", "lien-clan", resultat);
    });
  });
}

bool ApplicationKavro::reagir_fenetre(std::string_view etiquette, EvenementFenetre evenement) {
  Coquille& coquille = *services_.coquille;
  if (etiquette == "principale" && evenement == EvenementFenetre::FermetureDemandee) {
    if (auto* f = coquille.fenetre(etiquette)) f->cacher();
    return true;
  }
  if (etiquette == "menu" && evenement == EvenementFenetre::FocusPerdu) {
    if (auto* f = coquille.fenetre(etiquette)) f->cacher();
  }
  return false;
}

void ApplicationKavro::reagir_sortie() {}

std::unique_ptr<Application> creer_application(Services services) {
  return std::make_unique<ApplicationKavro>(std::move(services));
}

}  // namespace kavro
