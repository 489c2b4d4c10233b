#include "app/liaison_maj.h"

#include <iostream>
#include <thread>

#include "app/fenetres.h"
#include "app/lecteurs_compteur.h"
#include "engine/coeur_compteur.h"
#include "engine/passation.h"
#include "state/coeur.h"
#include "state/temps.h"
#include "state/traduction.h"
#include "update/annonce_maj.h"
#include "update/etat_maj.h"
#include "update/installation_maj.h"
#include "update/registre_maj.h"
#include "update/tache_maj.h"
#include "update/verification_maj.h"

namespace kavro {
namespace {

SituationCompteur situation_de(const ApercuCompteur& a) {
  return SituationCompteur{.secondesInactif = a.secondesInactif,
                           .sessionEnCours = a.sessionEnCours,
                           .off = a.off,
                           .appel = a.appelOuReunion,
                           .enPause = a.enPause,
                           .suspendu = a.suspendu,
                           .rouge = a.inactif,
                           .demarrage = a.demarrageEnCours};
}

}  // namespace

std::shared_ptr<ContexteMaj> contexte_maj(const EntreesMaj& e) {
  auto c = std::make_shared<ContexteMaj>();
  c->coeur = e.coeur;
  c->serveur = e.serveur;
  c->horloge = e.horloge;
  c->executeur = e.executeur;
  c->cles = e.cles;
  c->executable = e.executable;
  std::weak_ptr<Coeur> faible = e.coeur;
  c->situation = [faible]() -> SituationCompteur {
    auto coeur = faible.lock();
    auto compteur = coeur ? compteur_du_coeur(*coeur) : nullptr;
    if (!compteur) return {};
    std::lock_guard garde(compteur->verrou);
    return situation_de(apercu_de(*compteur));
  };
  c->passation = [faible]() -> std::optional<Json> {
    auto coeur = faible.lock();
    auto compteur = coeur ? compteur_du_coeur(*coeur) : nullptr;
    if (!compteur) return std::nullopt;
    auto passation = construire_passation(*compteur);
    if (!passation) return std::nullopt;
    return passation_en_json(*passation);
  };
  c->sauver_journee = [faible] {
    auto coeur = faible.lock();
    auto compteur = coeur ? compteur_du_coeur(*coeur) : nullptr;
    if (!compteur) return;
    std::lock_guard garde(compteur->verrou);
    compteur->sauver_journee();
  };
  Coquille* coquille = e.coquille;
  c->demander_sortie = [coquille](int code) { coquille->demander_sortie(code); };
  c->attendre = [](std::chrono::milliseconds duree) { std::this_thread::sleep_for(duree); };
  c->ecrire_erreur = [](const std::string& ligne) { std::cerr << ligne << std::flush; };
  return c;
}

void enregistrer_commandes_maj(Repartiteur& r, std::shared_ptr<ContexteMaj> c) {
  r.enregistrer("verifier_maj", [c](const Json&) -> Reponse {
    auto trouve = chercher_maj(*c);
    if (!trouve) return std::unexpected(Json(trouve.error()));
    return serialiser_etat_maj(copier_etat_maj());
  });
  r.enregistrer("installer_maj", [c](const Json&) -> Reponse {
    auto installe = installer_maj(*c);
    if (!installe) return std::unexpected(Json(installe.error()));
    return Json(nullptr);
  });
  r.enregistrer("maj_vue", [c](const Json&) -> Reponse {
    maj_vue(*c);
    return Json(nullptr);
  });
}

void demarrer_taches_maj(const EntreesMaj& e, std::shared_ptr<ContexteMaj> c) {
  TacheMaj::demarrer(*c);
  std::weak_ptr<Coeur> faible = e.coeur;
  Coquille* coquille = e.coquille;
  tache_annonce(EntreesAnnonce{
      .coeur = e.coeur,
      .horloge = e.horloge,
      .executeur = e.executeur,
      .notifications = e.notifications,
      .occupe =
          [faible] {
            auto coeur = faible.lock();
            auto compteur = coeur ? compteur_du_coeur(*coeur) : nullptr;
            if (!compteur) return true;
            std::lock_guard garde(compteur->verrou);
            return occupe(*compteur);
          },
      .heure_locale = [](double instant) { return heure_locale(instant); },
      .francais = [] { return langue_interface() == "fr"; },
      .ouvrir_mises_a_jour =
          [coquille] {
            coquille->sur_principal([coquille] {
              montrer_principale(*coquille);
              coquille->emettre_a("principale", "ouvrir-page", "settings:updates");
            });
          },
  });
}

std::filesystem::path executable_resolu() {
  std::error_code ec;
  auto chemin = std::filesystem::canonical("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : chemin;
}

}  // namespace kavro
