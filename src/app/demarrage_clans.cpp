// Setup of the clan watcher, and the status note the per-second loop shows: the
// clan note, else the AI-activity prompt's pending notice.
#include "app/application_kavro.h"
#include "app/fenetres.h"
#include "agents/veille_ia.h"
#include "server/veille_clan.h"

namespace kavro {

void ApplicationKavro::preparer_veille_clan() {
  if (!serveur_) return;
  Coquille* coquille = services_.coquille;
  clan::DependancesVeille d;
  d.serveur = serveur_.get();
  d.compteur = compteur_;
  d.avis = avis_;
  d.reglages = reglages_.get();
  d.notifications = services_.notifications;
  d.montrer_principale = [coquille] { coquille->sur_principal([coquille] { montrer_principale(*coquille); }); };
  d.ouvrir_page = [coquille](const std::string& page) {
    coquille->sur_principal([coquille, page] { coquille->emettre_a("principale", "ouvrir-page", page); });
  };
  // Acting on the status note when it is the AI-activity prompt's.
  d.demarrer_session_ia = [this] { demarrer_session_ia(); };
  veille_clan_ = std::make_shared<clan::VeilleClan>(std::move(d), clan::etat_depuis_reglages(lire_reglages(*coeur_).ecrans));
}

void ApplicationKavro::demarrer_veille_clan() {
  if (!veille_clan_) return;
  repartiteur_->gerer("EtatVeilleClan");
  clan::enregistrer_commande_clan_y_aller(*repartiteur_, veille_clan_);
  veille_clan_->demarrer();
  noter("veille_clan");
}

std::optional<NoteClanVue> ApplicationKavro::note_clan(double maintenant) const {
  if (veille_clan_)
    if (auto note = veille_clan_->note_vue(maintenant)) return note;
  std::optional<NoteClan> avis;
  {
    std::lock_guard garde(etat_veille_ia_->verrou);
    avis = etat_veille_ia_->avis;
  }
  if (!avis) return std::nullopt;
  avis->fraiche = maintenant - double(avis->creee) < 60;
  return avis->vue();
}

}  // namespace kavro
