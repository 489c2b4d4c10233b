/*
 * Holds the token totals in memory and serves them as JSON. A writer swaps in whole maps; readers
 * get copies made under the matching lock, so they see no half-replaced map and build their JSON
 * without holding it. Days and quarter-hours are replaced by separate calls, so one may briefly be
 * newer than the other.
 */
#include "agents/totaux_tokens.h"

#include "app/repartiteur.h"

namespace kavro {

namespace {
Json paire_en_json(const PaireTokens& p) { return Json::array({p.first, p.second}); }
}  // namespace

void TotauxTokens::remplacer_jours(TotauxJours jours) {
  std::lock_guard garde(verrou_jours_);
  // The old map leaves in the parameter, which outlives garde, so its memory is freed after the
  // lock is released.
  jours_.swap(jours);
}

void TotauxTokens::remplacer_quarts(TotauxQuarts quarts) {
  std::lock_guard garde(verrou_quarts_);
  quarts_.swap(quarts);
}

TotauxJours TotauxTokens::jours() const {
  std::lock_guard garde(verrou_jours_);
  return jours_;
}

std::map<int, PaireTokens> TotauxTokens::quarts_du_jour(const std::string& cle) const {
  std::lock_guard garde(verrou_quarts_);
  auto it = quarts_.find(cle);
  return it == quarts_.end() ? std::map<int, PaireTokens>{} : it->second;
}

TotauxTokens& totaux_tokens_partages() {
  // Built on the first call; the language makes concurrent first calls wait for it.
  static TotauxTokens totaux;
  return totaux;
}

TotauxJours tokens_par_jour(const TotauxTokens& totaux) { return totaux.jours(); }

PaireTokens sommes_tokens(const TotauxJours& jours) {
  PaireTokens somme{0, 0};
  for (const auto& [cle, paire] : jours) {
    somme.first += paire.first;
    somme.second += paire.second;
  }
  return somme;
}

Json tokens_du_pc(const TotauxTokens& totaux) {
  Json reponse = Json::object();
  for (const auto& [cle, paire] : tokens_par_jour(totaux)) reponse[cle] = paire_en_json(paire);
  return reponse;
}

Json tokens_quarts(const TotauxTokens& totaux, const std::string& date) {
  Json reponse = Json::object();
  for (const auto& [quart, paire] : totaux.quarts_du_jour(date)) reponse[std::to_string(quart)] = paire_en_json(paire);
  return reponse;
}

void enregistrer_commandes_tokens(Repartiteur& repartiteur, const TotauxTokens& totaux) {
  // Both handlers keep a reference to totaux, which must outlive their use by the dispatcher.
  repartiteur.enregistrer("tokens_du_pc", [&totaux](const Json&) -> Reponse { return tokens_du_pc(totaux); });
  repartiteur.enregistrer("tokens_quarts", [&totaux](const Json& args) -> Reponse {
    // The dispatcher has already checked that "date" is a text.
    auto it = args.find("date");
    if (it == args.end() || !it->is_string()) return Json::object();
    return tokens_quarts(totaux, it->get<std::string>());
  });
}

}  // namespace kavro
