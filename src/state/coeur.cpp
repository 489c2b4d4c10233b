/*
 * Reads and changes the shared state through the guards of its fields, giving callers copies
 * rather than references. Settings and days are saved under the same guard that protects them in
 * memory, so two writers in this process cannot interleave. A change of account goes through
 * changer_dossier_jours, which moves the day store first and then drops the live day.
 */
#include "state/coeur.h"

#include "state/dossier.h"

namespace kavro {
namespace fs = std::filesystem;

// jours reads the account folder from the member reglages, since r is already moved from; this
// needs reglages declared before jours in Coeur.
Coeur::Coeur(fs::path dossier_donnees, Reglages r, std::string j, std::shared_ptr<const Horloge> h)
    : dossier(dossier_donnees),
      dossier_copie(dossier_donnees),
      horloge(std::move(h)),
      reglages(std::move(r)),
      jeton(std::move(j)),
      jours(rangement_jours(dossier_donnees, reglages.copie().dossierCompte)) {}

Reglages lire_reglages(const Coeur& coeur) { return coeur.reglages.copie(); }

std::string lire_jeton(const Coeur& coeur) { return coeur.jeton.copie(); }

bool est_connecte(const Coeur& coeur) {
  if (lire_jeton(coeur).empty()) return false;
  return !coeur.reglages.avec([](const Reglages& r) { return r.code.empty(); });
}

IdentiteSession identite_session(const Coeur& coeur) {
  IdentiteSession identite;
  identite.generation = coeur.generation.load();
  identite.jeton = lire_jeton(coeur);
  identite.serveur = coeur.reglages.avec([](const Reglages& r) { return r.serverUrl; });
  return identite;
}

// A failed write leaves the change in memory: only the returned error tells that the file is
// behind.
std::error_code modifier_reglages(const Coeur& coeur, const std::function<void(Reglages&)>& fn) {
  return coeur.reglages.avec([&](Reglages& r) {
    fn(r);
    return enregistrer_reglages(r, chemin_reglages(coeur.dossier));
  });
}

void effacer_clan_en_attente(const Coeur& coeur) {
  modifier_reglages(coeur, [](Reglages& r) { r.pendingClanCode.clear(); });
}

fs::path dossier_compte_courant(const Coeur& coeur) {
  return coeur.jours.avec([](const RangementJours& r) { return dossier_compte(r); });
}

Journee lire_journee(const Coeur& coeur, std::string_view cle) {
  return coeur.jours.avec([&](RangementJours& r) { return charger_journee(r, cle, *coeur.horloge); });
}

std::error_code enregistrer_journee(const Coeur& coeur, const Journee& journee) {
  return coeur.jours.avec([&](RangementJours& r) { return enregistrer_journee(r, journee, *coeur.horloge); });
}

std::vector<std::string> jours_enregistres(const Coeur& coeur) {
  return coeur.jours.avec([](const RangementJours& r) { return jours_enregistres(r); });
}

std::shared_ptr<std::mutex> verrou_envoi(const Coeur& coeur, std::string_view cle) {
  return coeur.verrous_envoi.avec([&](auto& verrous) {
    auto it = verrous.find(cle);
    if (it == verrous.end()) it = verrous.emplace(std::string(cle), std::make_shared<std::mutex>()).first;
    // The shared pointer outlives the map's guard, so a caller can wait on one day's mutex without
    // blocking the other days.
    return it->second;
  });
}

void changer_dossier_jours(const Coeur& coeur, std::string dossier_compte) {
  coeur.jours.avec([&](RangementJours& r) {
    r.dossier_compte = std::move(dossier_compte);
    r.illisibles.clear();
  });
  coeur.journee_courante.remplacer(std::nullopt);
}

}  // namespace kavro
