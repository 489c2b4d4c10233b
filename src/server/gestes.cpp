/*
 * Queues usage events in memory and uploads them in batches. Adding an event stamps it with the
 * server clock under one lock, then schedules at most one delayed upload, guarded by a flag under
 * a second lock. The upload lowers that flag, then empties the queue batch by batch, holding no
 * lock during the network call. The free functions at the end reach one process-wide log, which
 * has to be prepared first.
 */
#include "server/gestes.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>

#include "server/appels.h"
#include "server/serveur.h"
#include "state/temps.h"
#include "state/version.h"

namespace kavro {

namespace {

constexpr size_t taille_lot = 50;
constexpr std::chrono::seconds attente_envoi{20};

int64_t millisecondes(double secondes) {
  double ms = secondes * 1000.0;
  if (std::isnan(ms)) return 0;
  // The bound is 2^63, the first double past the int64_t range. Converting such a value, or NaN,
  // would be undefined behaviour, so the cast comes after these checks.
  if (ms >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (ms <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(ms);
}

}  // namespace

void JournalGestes::preparer(Serveur& serveur) {
  std::lock_guard garde(verrou_);
  if (!serveur_) serveur_ = &serveur;
}

std::vector<std::pair<Geste, int64_t>> JournalGestes::en_attente() const {
  std::lock_guard garde(verrou_);
  return evenements_;
}

void JournalGestes::ajouter(Geste geste) {
  Serveur* serveur;
  {
    std::lock_guard garde(verrou_);
    serveur = serveur_;
    if (!serveur) return;
    evenements_.emplace_back(std::move(geste), millisecondes(maintenant(horloge(*serveur))));
  }
  {
    std::lock_guard garde(verrou_attente_);
    if (envoi_prevu_) return;
    envoi_prevu_ = true;
  }
  serveur->executeur.plus_tard_reseau(attente_envoi, [this] { envoyer(); });
}

void JournalGestes::envoyer() {
  Serveur* serveur;
  {
    std::lock_guard garde(verrou_);
    serveur = serveur_;
  }
  if (!serveur) return;
  {
    std::lock_guard garde(verrou_attente_);
    // Lowered before the queue is drained, so an event added during the sending schedules an
    // upload of its own.
    envoi_prevu_ = false;
  }
  for (;;) {
    std::vector<std::pair<Geste, int64_t>> lot;
    {
      std::lock_guard garde(verrou_);
      // With 120 events queued the passes take 50, 50 and 20; the fourth finds an empty batch and
      // ends the loop.
      size_t n = std::min(taille_lot, evenements_.size());
      lot.assign(std::make_move_iterator(evenements_.begin()), std::make_move_iterator(evenements_.begin() + n));
      evenements_.erase(evenements_.begin(), evenements_.begin() + n);
    }
    if (lot.empty()) return;
    // The batch has already left the queue, so events gathered while signed out are dropped here,
    // not held for the next sign-in.
    if (!est_connecte(serveur->coeur)) continue;
    Json evenements = Json::array();
    for (auto& [geste, at] : lot) evenements.push_back({{"event", geste.evenement}, {"at", at}});
    Json corps = {{"deviceId", lire_reglages(serveur->coeur).deviceId},
                  {"appVersion", std::string(version_kavro())},
                  {"platform", "linux"},
                  {"events", std::move(evenements)}};
    (void)appel_authentifie(*serveur, "POST", "api/gestures", std::move(corps), seconds(10), REPONSE_IGNOREE);
  }
}

namespace {
std::atomic<JournalGestes*> journal_du_processus{nullptr};
}

void preparer_journal_gestes(Serveur& serveur) {
  serveur.gestes.preparer(serveur);
  JournalGestes* attendu = nullptr;
  // Only the first log registered is kept: the exchange fails once the pointer is no longer null.
  journal_du_processus.compare_exchange_strong(attendu, &serveur.gestes);
}

void ajouter_geste(Geste geste) {
  if (JournalGestes* journal = journal_du_processus.load()) journal->ajouter(std::move(geste));
}

}  // namespace kavro
