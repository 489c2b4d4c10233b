/*
 * Joins the updater to the counter, the windows and the page commands. One shared context carries
 * callbacks through which the updater asks for the counter's situation, a handover, a save or the
 * program's exit. The callbacks hold the core weakly and look up the counter at each call, so each
 * has an answer for when it is gone. Preparation deals with the last version switch: a refused
 * version is reported, and one on trial is timed on the main loop.
 */
#include "app/liaison_maj.h"

#include <unistd.h>

#include <chrono>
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
#include "update/bascule.h"
#include "update/dossier_installation.h"
#include "update/erreur_maj.h"
#include "update/etat_maj.h"
#include "update/installation_maj.h"
#include "update/registre_maj.h"
#include "update/tache_maj.h"
#include "update/telechargement.h"
#include "update/verification_maj.h"
#include "update/veilleur.h"

namespace kavro {
namespace {

// Some names change on the way: rouge takes inactif, and appel is also true during a meeting,
// since apercu_de joins the two.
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

// How long a new version runs its main loop and windows before it counts as started.
constexpr std::chrono::seconds duree_essai{30};

// The trial of this version: watched by the previous version (started now
// when it did not start this program), confirmed after 30 s of main loop.
void mettre_a_l_essai(const EntreesMaj& e, const Installation& installation, const Bascule& essai) {
  // The trial stays recorded from here until the delayed task below clears it.
  retenir_essai(installation);
  // A process already watched, with its trial still running, needs no second watcher; otherwise
  // the state is first written back as on trial.
  if (!bascule_veillee() || essai.etat == EtatBascule::arret) {
    Bascule relancee = essai;
    relancee.etat = EtatBascule::essai;
    (void)ecrire_bascule(installation.racine, relancee);
    // Off the main loop: the watcher takes a moment to hold this process.
    e.executeur->plus_tard(std::chrono::milliseconds(0), [installation, precedente = essai.precedente, pid = ::getpid()] {
      (void)lancer_veilleur(installation.racine / precedente / "bin" / "kavro", pid, installation.racine);
    });
  }
  // The delay runs on the main loop, so a version that hangs or exits before 30 s never reaches
  // the confirmation.
  e.coquille->plus_tard_sur_principal(duree_essai, [installation] {
    confirmer_bascule(installation);
    retenir_essai(std::nullopt);
  });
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
  // The lambdas below capture this weak reference, so they do not themselves keep the core alive.
  std::weak_ptr<Coeur> faible = e.coeur;
  c->situation = [faible]() -> SituationCompteur {
    auto coeur = faible.lock();
    auto compteur = coeur ? compteur_du_coeur(*coeur) : nullptr;
    // Without a counter the updater gets a default situation, whereas the announcement's occupe
    // callback further down answers busy.
    if (!compteur) return {};
    std::lock_guard garde(compteur->verrou);
    return situation_de(apercu_de(*compteur));
  };
  c->passation = [faible]() -> std::optional<Json> {
    auto coeur = faible.lock();
    auto compteur = coeur ? compteur_du_coeur(*coeur) : nullptr;
    if (!compteur) return std::nullopt;
    auto passation = construire_passation(*compteur);
    // No handover to give is reported the same way as no counter, so the updater has one case to
    // handle.
    if (!passation) return std::nullopt;
    return passation_en_json(*passation);
  };
  c->sauver_journee = [faible] {
    auto coeur = faible.lock();
    auto compteur = coeur ? compteur_du_coeur(*coeur) : nullptr;
    if (!compteur) return;
    // The lock covers the whole save, so the day's figures cannot change under it for code that
    // takes the same lock.
    std::lock_guard garde(compteur->verrou);
    compteur->sauver_journee();
  };
  Coquille* coquille = e.coquille;
  c->demander_sortie = [coquille](int code) { coquille->demander_sortie(code); };
  c->attendre = [](std::chrono::milliseconds duree) { std::this_thread::sleep_for(duree); };
  c->ecrire_erreur = [](const std::string& ligne) { std::cerr << ligne << std::flush; };
  return c;
}

void preparer_installation_maj(const EntreesMaj& e, std::shared_ptr<ContexteMaj> c) {
  Coquille* coquille = e.coquille;
  // Set before the first modifier_etat_maj below, so the page link is in place when the state
  // starts to change.
  suivre_etat_maj([coquille](const Json& etat) { coquille->emettre_a("principale", "etat-maj", etat); });
  const std::string genre(nom_genre_installation(genre_installation(e.executable)));
  modifier_etat_maj([&](EtatMaj& etat) { etat.installation = genre; });
  reprendre_archive_refusee(*c);
  auto installation = installation_de(e.executable);
  // A program outside a self-updating installation stops here: it has no downloads to tidy and no
  // version switch to examine.
  if (!installation) return;
  // The clock gives seconds as a double; they are converted to a system_clock time, so the
  // clean-up follows the program's own clock.
  const auto maintenant = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::duration<double>(e.horloge->maintenant())));
  nettoyer_telechargements(installation->racine, maintenant);

  ConstatBascule constat = constater_bascule(*installation);
  // A refusal is recorded, put in the state for the page, and written as an error line. It does
  // not end the function, as a trial is checked separately.
  if (constat.refusee) {
    noter_refus(*c, *constat.refusee);
    modifier_etat_maj([&](EtatMaj& etat) { etat.retour = constat.refusee; });
    if (c->ecrire_erreur)
      c->ecrire_erreur(
          ligne_maj_ratee(ErreurMaj{traduire_avec(texte_maj::retour, version_kavro()), *constat.refusee}.ligne()));
  }
  if (constat.essai) mettre_a_l_essai(e, *installation, *constat.essai);
}

void enregistrer_commandes_maj(Repartiteur& r, std::shared_ptr<ContexteMaj> c) {
  r.enregistrer("verifier_maj", [c](const Json&) -> Reponse {
    // The search result serves only to detect failure. On success the page receives a copy of the
    // whole updater state.
    auto trouve = chercher_maj(*c);
    if (!trouve) return std::unexpected(Json(trouve.error().texte));
    return serialiser_etat_maj(copier_etat_maj());
  });
  r.enregistrer("installer_maj", [c](const Json&) -> Reponse {
    auto installe = installer_maj(*c);
    if (!installe) return std::unexpected(Json(installe.error().texte));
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
            // With no counter left, the answer is busy, which is the same answer compteur_occupe
            // gives before installation.
            if (!compteur) return true;
            std::lock_guard garde(compteur->verrou);
            return occupe(*compteur);
          },
      .heure_locale = [](double instant) { return heure_locale(instant); },
      .francais = [] { return langue_interface() == "fr"; },
      .ouvrir_mises_a_jour =
          [coquille] {
            // Windows may be touched on the main thread only, so the work is posted there. The
            // window is brought forward before it is told which page to open.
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
  // An empty path stands for failure, so callers must test for it before using the result.
  return ec ? std::filesystem::path() : chemin;
}

}  // namespace kavro
