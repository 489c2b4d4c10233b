/*
 * Sends the day records and token totals that the server does not have yet, then reads back its
 * view of today. Two small JSON maps in the account's folder remember what was sent per day: a
 * fingerprint, which tells whether a day has changed, and the highest seconds count. A pass starts
 * with today, goes on to past days only if that succeeded and the account-change flag is up, then
 * handles tokens and the server's day. Atomic flags keep the past-day and token uploads from
 * overlapping themselves.
 */
#include "server/renvoi.h"

#include "server/appels.h"
#include "server/envois.h"
#include "state/ecriture.h"
#include "state/json_borne.h"
#include "state/empreinte.h"
#include "state/jours.h"

namespace kavro {

namespace {

// An unreadable file, invalid JSON or a value that is not an object all read as an empty map, so
// its days simply count as not sent.
nlohmann::json lire_objet(const std::filesystem::path& chemin) {
  auto texte = lire_fichier_entier(chemin, TAILLE_FICHIER_MAX);
  if (!texte) return nlohmann::json::object();
  auto json = lire_json_borne(*texte).value_or(Json());
  return json.is_object() ? nlohmann::json(json) : nlohmann::json::object();
}

template <typename T>
void ecrire_carte(const std::filesystem::path& chemin, const std::map<std::string, T>& carte) {
  nlohmann::json json = nlohmann::json::object();
  for (auto& [cle, valeur] : carte) json[cle] = valeur;
  (void)ecrire_atomiquement(chemin, json.dump(2));
}

template <typename T>
void couper_avant(std::map<std::string, T>& carte, const std::string& limite) {
  // An empty limit removes nothing. Otherwise keys are compared as text, which matches date order
  // only for zero-padded, year-first dates: "2024-04-30" sorts before "2024-05-01".
  if (limite.empty()) return;
  std::erase_if(carte, [&](auto& entree) { return entree.first < limite; });
}

// A definitive refusal is not transient: sending the same day again would not help, so the caller
// moves on to the next day.
bool echec_passager(const ResultatSync& r) { return !r && !refus_definitif(r.error()); }

void renvoyer_jours_passes(Serveur& serveur) {
  if (!est_connecte(serveur.coeur)) return;
  if (serveur.coeur.envoi_en_cours.exchange(true)) return;  // another pass resends
  // Lowered before the settings and days are read, so a change signalled during this pass stays
  // raised for the next one.
  serveur.coeur.compte_change.store(false);
  const std::string debut = lire_reglages(serveur.coeur).tokensSinceDay;
  const std::string cle = aujourdhui(serveur);
  auto candidats = journees_a_envoyer(serveur, jours_precedents(cle, 21), lire_envoyes(serveur), debut);
  int comptes = 0;
  for (auto& [jour, journee] : candidats) {
    auto r = synchroniser(serveur, journee);
    if (echec_passager(r)) {
      // Raising the flag again makes a later pass retry. Days already accepted should then be
      // skipped through their recorded fingerprints, and the loop stops here instead of trying the
      // remaining days.
      serveur.coeur.compte_change.store(true);
      break;
    }
    ++comptes;
  }
  serveur.coeur.envoi_en_cours.store(false);
  // The count includes days refused for good, and a pass cut short after at least one such day
  // still sends today again.
  if (comptes > 0) (void)synchroniser(serveur, journee_aujourdhui(serveur));
}

void envoyer_tokens(Serveur& serveur) {
  if (!est_connecte(serveur.coeur) || !serveur.liens.tokens_par_jour) return;
  const Reglages reglages = lire_reglages(serveur.coeur);
  auto totaux = serveur.liens.tokens_par_jour();
  auto jours = tokens_a_envoyer(totaux, serveur.coeur.table_compte.copie(), reglages.tokensSinceDay);
  if (jours.empty()) return;
  // Only the pass that raised the flag lowers it.
  if (serveur.envoi_tokens_en_cours.exchange(true)) return;
  while (jours.size() > 366) jours.erase(jours.begin());
  Json liste = Json::array();
  for (auto& [jour, t] : jours) liste.push_back({{"date", jour}, {"claude", t.first}, {"codex", t.second}});
  auto r = appel_authentifie(serveur, "POST", "token-usage",
                             Json{{"deviceId", reglages.deviceId}, {"days", std::move(liste)}}, seconds(10),
                             REPONSE_IGNOREE);
  serveur.envoi_tokens_en_cours.store(false);
  if (!r) {
    noter_erreur_serveur(serveur, r.error());
    return;
  }
  // The table is updated only after a successful call and only with the days sent. Days trimmed by
  // the 366 limit therefore still differ from it and are picked up by a later pass.
  serveur.coeur.table_compte.avec([&](Json& table) {
    if (!table.is_object()) table = Json::object();
    for (auto& [jour, t] : jours) table[jour] = Json::array({t.first, t.second});
  });
}

void lire_journee_serveur(Serveur& serveur) {
  if (!est_connecte(serveur.coeur)) return;
  const std::string cle = aujourdhui(serveur);
  auto r = appel_authentifie(serveur, "GET", "day",
                             Json{{"date", cle}, {"exclude", lire_reglages(serveur.coeur).deviceId}}, seconds(10),
                             REPONSE_OBJET);
  if (!r) return;
  // A reply for another date, as can happen around midnight, clears the stored count instead of
  // showing a different day's figures as today's. The listener below is still called, then without
  // apps.
  bool garder = texte_json(*r, "date") == cle;
  serveur.coeur.compte_serveur.remplacer(garder ? std::optional<Json>(*r) : std::nullopt);
  if (serveur.liens.donner_ailleurs) {
    std::optional<Json> apps;
    if (garder && r->contains("apps")) apps = (*r)["apps"];
    serveur.liens.donner_ailleurs(secondes_du_serveur(serveur), carte_entiers(apps));
  }
}

}  // namespace

bool a_quelque_chose(const Journee& j) {
  return j.seconds > 0 || !j.sessions.empty() || j.wasted > 0 || j.idleEvents > 0 || (j.calls && !j.calls->empty());
}

std::vector<std::pair<std::string, Journee>> journees_a_envoyer(Serveur& serveur, const std::vector<std::string>& jours,
                                                               const std::map<std::string, std::string>& envoyes,
                                                               const std::string& debut) {
  std::vector<std::pair<std::string, Journee>> liste;
  for (auto& jour : jours) {
    if (!debut.empty() && jour < debut) continue;
    Journee journee = lire_journee(serveur.coeur, jour);
    if (!a_quelque_chose(journee)) continue;
    auto it = envoyes.find(jour);
    // A day goes out again as soon as its content differs from what was last recorded, even if it
    // was sent before.
    if (it != envoyes.end() && it->second == empreinte_journee(journee)) continue;
    liste.emplace_back(jour, std::move(journee));
  }
  return liste;
}

// Today's failure holds back only the past days; tokens and the server's day are attempted either
// way.
void renvoyer_journees(Serveur& serveur) {
  auto r = synchroniser(serveur, journee_aujourdhui(serveur));
  if (r && serveur.coeur.compte_change.load()) renvoyer_jours_passes(serveur);
  envoyer_tokens(serveur);
  lire_journee_serveur(serveur);
}

std::filesystem::path chemin_envoyes(const Serveur& serveur) {
  return dossier_compte_courant(serveur.coeur) / "envoyes.json";
}
std::filesystem::path chemin_envoyes_secondes(const Serveur& serveur) {
  return dossier_compte_courant(serveur.coeur) / "envoyes-secondes.json";
}

std::map<std::string, std::string> lire_envoyes(const Serveur& serveur) {
  std::map<std::string, std::string> carte;
  const auto objet = lire_objet(chemin_envoyes(serveur));
  for (auto& [jour, valeur] : objet.items())
    if (valeur.is_string()) carte[jour] = valeur.get<std::string>();
  return carte;
}

std::map<std::string, int64_t> lire_envoyes_secondes(const Serveur& serveur) {
  std::map<std::string, int64_t> carte;
  const auto objet = lire_objet(chemin_envoyes_secondes(serveur));
  for (auto& [jour, valeur] : objet.items())
    if (valeur.is_number_integer()) carte[jour] = entier_json(valeur);
  return carte;
}

void noter_envoye(Serveur& serveur, const Journee& journee) {
  auto precedents = jours_precedents(aujourdhui(serveur), 28);
  const std::string limite = precedents.empty() ? std::string() : precedents.front();
  // The lock covers reading, changing and rewriting both files. Without it, two uploads finishing
  // together could each write back an old map and lose the other's entry.
  std::lock_guard garde(serveur.verrou_envoyes);
  auto empreintes = lire_envoyes(serveur);
  empreintes[journee.date] = empreinte_journee(journee);
  couper_avant(empreintes, limite);
  ecrire_carte(chemin_envoyes(serveur), empreintes);

  auto secondes = lire_envoyes_secondes(serveur);
  auto& deja = secondes[journee.date];
  // The recorded seconds never go down: with 3600 noted, a record of 3500 leaves 3600. A day seen
  // for the first time starts from 0.
  deja = std::max(deja, journee.seconds);
  couper_avant(secondes, limite);
  ecrire_carte(chemin_envoyes_secondes(serveur), secondes);
}

// Both counts must match for a day to be left out: with [10, 5] recorded, totals of 10 and 5 are
// skipped while 12 and 5 are sent. An entry of any other shape counts as not sent.
TokensParJour tokens_a_envoyer(const TokensParJour& totaux, const Json& deja_envoyes, const std::string& debut) {
  TokensParJour jours;
  for (auto& [jour, t] : totaux) {
    if (!debut.empty() && jour < debut) continue;
    if (deja_envoyes.is_object()) {
      auto it = deja_envoyes.find(jour);
      if (it != deja_envoyes.end() && it->is_array() && it->size() == 2 && (*it)[0] == t.first &&
          (*it)[1] == t.second)
        continue;
    }
    jours[jour] = t;
  }
  return jours;
}

}  // namespace kavro
