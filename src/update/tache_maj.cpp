/*
 * Runs the update checks and automatic installs as a chain of timers on the executor's network
 * side. A round goes from point_de_verification to tentative to attente, which counts short steps
 * and then starts the next round. Every path must set exactly one next timer: none would end the
 * task, two would run it twice over.
 */
#include "update/tache_maj.h"

#include "state/temps.h"
#include "state/traduction.h"
#include "update/etat_maj.h"

namespace kavro {
namespace {

constexpr std::chrono::seconds premier_delai{20};
constexpr double periode_verification = 600;
constexpr std::chrono::seconds pas_attente{5};
// 12 steps of 5 s make a round of about 60 s.
constexpr int pas_par_tour = 12;

}  // namespace

// The first timer is set here and not in the constructor, because shared_from_this needs a
// shared_ptr that already owns the object.
std::shared_ptr<TacheMaj> TacheMaj::demarrer(ContexteMaj contexte, OperationsTacheMaj operations) {
  std::shared_ptr<TacheMaj> tache(new TacheMaj(std::move(contexte), std::move(operations)));
  tache->plus_tard(premier_delai, &TacheMaj::commencer);
  return tache;
}

TacheMaj::TacheMaj(ContexteMaj contexte, OperationsTacheMaj operations)
    : contexte_(std::move(contexte)), operations_(std::move(operations)) {
  if (!operations_.chercher) operations_.chercher = [this] { return chercher_maj(contexte_); };
  if (!operations_.installer)
    operations_.installer = [this](const Manifeste& m) { return installer_mise_a_jour(contexte_, m, true); };
}

double TacheMaj::maintenant() const { return kavro::maintenant(*contexte_.horloge); }

void TacheMaj::plus_tard(std::chrono::seconds delai, void (TacheMaj::*etape)()) {
  contexte_.executeur->plus_tard_reseau(delai, [moi = shared_from_this(), etape] { ((*moi).*etape)(); });
}

void TacheMaj::commencer() {
  prochaine_verification_ = maintenant();
  attendre_jusqua_.reset();
  point_de_verification();
}

void TacheMaj::point_de_verification() {
  // The flag is taken before the check, so a request made while it runs is kept for a later round.
  const bool demandee = maj_a_verifier.exchange(false);
  if (demandee || maintenant() >= prochaine_verification_) {
    // A copy that does not update itself does not ask the server either.
    if (!erreur_sans_maj(contexte_.executable)) (void)operations_.chercher();  // its outcome stays in the state
    prochaine_verification_ = maintenant() + periode_verification;
    attendre_jusqua_.reset();
  } else if (attendre_jusqua_ && maintenant() < *attendre_jusqua_) {
    attente(0);
    return;
  }
  tentative();
}

void TacheMaj::tentative() {
  const EtatMaj copie = copier_etat_maj();
  // Only an error that was absent before this attempt counts as new, so an old one does not hold
  // back later rounds.
  const bool sans_erreur = !copie.erreur;
  DecisionMaj decision;
  // A copy that does not update itself leaves every update to its user.
  if (copie.enLigne && !erreur_sans_maj(contexte_.executable))
    decision = decider_maj(contexte_, copie, *copie.enLigne, copie.installationEnCours);
  if (decision.genre == GenreDecision::installer) {
    const std::string telechargement = traduire("Downloading…");
    modifier_etat_maj([&](EtatMaj& e) { e.progression = telechargement; });
    auto issue = operations_.installer(*copie.enLigne);
    if (!issue && contexte_.ecrire_erreur)
      contexte_.ecrire_erreur(ligne_maj_ratee(issue.error().ligne()));
  }
  const bool prend = decision.genre == GenreDecision::installer || decision.genre == GenreDecision::attendre;
  bool echec_nouveau = false;
  modifier_etat_maj([&](EtatMaj& e) {
    e.autoPrend = prend || e.installationEnCours;
    echec_nouveau = sans_erreur && e.erreur.has_value();
  });
  // A failed automatic install waits for the next scheduled check.
  if (echec_nouveau) attendre_jusqua_ = prochaine_verification_;
  attente(0);
}

// A request raised just after a step is seen 5 s later and served 5 s after that, hence 10 s at
// most before the check.
void TacheMaj::attente(int pas) {
  if (pas == pas_par_tour) {
    point_de_verification();
    return;
  }
  if (maj_a_verifier.load()) {
    plus_tard(pas_attente, &TacheMaj::point_de_verification);
    return;
  }
  contexte_.executeur->plus_tard_reseau(pas_attente, [moi = shared_from_this(), pas] { moi->attente(pas + 1); });
}

}  // namespace kavro
