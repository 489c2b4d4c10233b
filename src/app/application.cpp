#include "app/application.h"

#include <algorithm>

#include "app/application_kavro.h"
#include "app/demarrage_auto.h"
#include "app/drapeaux.h"
#include "app/lecteurs_compteur.h"
#include "app/liaison_tokens.h"
#include "app/fenetres.h"
#include "app/liens.h"
#include "update/registre_maj.h"

namespace kavro {

ApplicationKavro::ApplicationKavro(Services services)
    : services_(std::move(services)),
      repartiteur_(creer_repartiteur(*services_.executeur)),
      integre_{*services_.coquille, zones_, services_.echelle_texte,
               [this] { return veilleur_micro_ && veilleur_micro_->micro_allume(); }} {
  // The bar zones exist from the start, empty.
  repartiteur_->gerer("Zones");
  if (!services_.echelle_texte && services_.bureau) {
    Bureau* bureau = services_.bureau;
    services_.echelle_texte = [bureau] { return lire_echelle_texte(*bureau); };
    integre_.echelle_texte = services_.echelle_texte;
  }
  integre_.barre_changee = [this] {
    if (suivi_barre_) suivi_barre_->signaler();
  };
  enregistrer_commandes_integrees(*repartiteur_, integre_);
  enregistrer_commandes_tokens_pc(*repartiteur_);
  if (services_.demarrage_auto) enregistrer_commandes_demarrage(*repartiteur_, *services_.demarrage_auto);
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
  {
    // Launched again while its preview is on its way: that one answers, no second request.
    std::lock_guard garde(verrou_liens_);
    if (!liens_en_cours_.insert(*lien).second) return;
  }
  services_.executeur->lancer_reseau([this, lien = *lien] {
    std::optional<Json> resultat;
    if (resoudre_lien) resultat = resoudre_lien(lien);
    {
      std::lock_guard garde(verrou_liens_);
      liens_en_cours_.erase(lien);
    }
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
  if (etiquette == "barre" && suivi_barre_ &&
      (evenement == EvenementFenetre::Redimensionnee || evenement == EvenementFenetre::Montree))
    suivi_barre_->signaler();
  return false;
}

void ApplicationKavro::reagir_sortie() {
  if (compteur_) {
    std::lock_guard garde(compteur_->verrou);
    compteur_->sauver_en_quittant();
  }
  // Only while an update is being installed: the next start resumes the session.
  if (maj_ && maj_en_installation.load()) sauver_passation(*maj_);
}

void ApplicationKavro::sauver_journee_avant(InstantArret limite) {
  auto compteur = compteur_pour_l_arret_.load();
  if (!compteur || !compteur->verrou.try_lock_until(limite)) return;
  compteur->sauver_en_quittant();
  // The counter stays taken: the process ends next.
}

std::unique_ptr<Application> creer_application(Services services) {
  return std::make_unique<ApplicationKavro>(std::move(services));
}

}  // namespace kavro
