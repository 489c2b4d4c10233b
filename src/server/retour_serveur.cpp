/*
 * Watches for the configured server's return after the shared client reports it lost. The first
 * loss raises veille_retour and plans a probe; each probe plans the next until the server answers.
 * The client's callback, not the probe, makes the pending send due and tells the pages.
 */
#include "server/retour_serveur.h"

#include "server/adresse_serveur.h"
#include "server/appels.h"
#include "server/envois.h"
#include "server/requete_serveur.h"
#include "server/serveur.h"

namespace kavro {

namespace {

std::string origine_configuree(const Serveur& serveur) {
  auto url = url_serveur(lire_reglages(serveur.coeur).serverUrl, "");
  return url ? origine_de(*url) : std::string();
}

bool configure_joignable(const Serveur& serveur) {
  auto url = url_serveur(lire_reglages(serveur.coeur).serverUrl, "");
  // An address that cannot be built counts as reachable: there is nothing to probe, so the watch
  // ends.
  return !url || client_partage(serveur)->joignable(*url);
}

void planifier_sonde(Serveur& serveur) {
  serveur.executeur.plus_tard_reseau(ECART_SONDES, [&serveur] { sonder_serveur(serveur); });
}

}  // namespace

// The probe's own result is dropped; the client's record of the origin, read again afterwards,
// decides what follows.
void sonder_serveur(Serveur& serveur) {
  if (!configure_joignable(serveur)) {
    // The application's configuration: a public read every client makes, and cheap.
    (void)requete_serveur({.delai = std::chrono::seconds(10),
                           .client = *client_partage(serveur),
                           .base = lire_reglages(serveur.coeur).serverUrl,
                           .methode = "GET",
                           .chemin = "api/app-config",
                           .corps = Json{{"platform", "linux"}, {"version", std::string(version_kavro())}},
                           .jeton = std::nullopt,
                           .attendu = REPONSE_OBJET,
                           .sonde = true});
    if (!configure_joignable(serveur)) return planifier_sonde(serveur);
  }
  serveur.veille_retour.store(false);
  // Lost again between the read above and now: this watch goes on.
  bool libre = false;
  // A loss reported while the flag was still up planned no probe, hence this second look. The
  // exchange lets either this task or the callback restart the watch, not both.
  if (!configure_joignable(serveur) && serveur.veille_retour.compare_exchange_strong(libre, true))
    planifier_sonde(serveur);
}

void suivre_retour_serveur(Serveur& serveur) {
  client_partage(serveur)->suivre_joignabilite([&serveur](const std::string& origine, bool joignable) {
    if (origine != origine_configuree(serveur)) return;
    if (joignable) {
      rendre_relance_due(serveur);
      if (serveur.liens.serveur_revenu) serveur.liens.serveur_revenu();
      return;
    }
    bool libre = false;
    if (serveur.veille_retour.compare_exchange_strong(libre, true)) planifier_sonde(serveur);
  });
}

}  // namespace kavro
