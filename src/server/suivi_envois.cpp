/*
 * Keeps the send state across restarts and computes the wait before a retry. Only dernier_ok and
 * depuis go to the file; a state rebuilt by suivi_depuis_memoire starts its failure count, reason
 * and last attempt from their defaults.
 */
#include "server/suivi_envois.h"

#include <algorithm>

#include "state/ecriture.h"
#include "state/json_borne.h"

namespace kavro {

std::string_view texte_raison(RaisonHorsLigne raison) {
  switch (raison) {
    case RaisonHorsLigne::inconnue: return "unknown";
    case RaisonHorsLigne::sans_reseau: return "noNetwork";
    case RaisonHorsLigne::injoignable: return "unreachable";
    case RaisonHorsLigne::compte: return "account";
    case RaisonHorsLigne::suspendu: return "suspended";
    case RaisonHorsLigne::serveur: return "server";
    case RaisonHorsLigne::reponse: return "answer";
  }
  return "unknown";
}

namespace {

// Two levels of absence: the inner one means missing or null, the outer one means a wrong kind. So
// null is accepted as "no value", while "5" in quotes is refused.
std::optional<std::optional<int64_t>> seconde_ou_null(const Json& objet, const char* cle) {
  auto it = objet.find(cle);
  if (it == objet.end() || it->is_null()) return std::optional<int64_t>{};
  // An unsigned number above INT64_MAX is refused, since converting it would change its value.
  if (it->is_number_integer() && (!it->is_number_unsigned() || it->get<uint64_t>() <= INT64_MAX))
    return std::optional<int64_t>{it->get<int64_t>()};
  return std::nullopt;  // a value of another kind: the record does not parse
}

}  // namespace

MemoireHorsLigne lire_hors_ligne(const std::filesystem::path& chemin) {
  auto texte = lire_fichier_entier(chemin, TAILLE_FICHIER_MAX);
  if (!texte) return {};
  Json json = lire_json_borne(*texte).value_or(Json());
  if (!json.is_object()) return {};
  auto dernier = seconde_ou_null(json, "dernierOk");
  auto depuis = seconde_ou_null(json, "depuis");
  // One bad field discards both.
  if (!dernier || !depuis) return {};
  return {*dernier, *depuis};
}

std::string texte_hors_ligne(const MemoireHorsLigne& memoire) {
  Json json = Json::object();
  json["dernierOk"] = memoire.dernierOk ? Json(*memoire.dernierOk) : Json(nullptr);
  json["depuis"] = memoire.depuis ? Json(*memoire.depuis) : Json(nullptr);
  return json.dump();
}

SuiviEnvois suivi_depuis_memoire(const MemoireHorsLigne& memoire, std::filesystem::path chemin) {
  SuiviEnvois suivi;
  suivi.dernier_ok = memoire.dernierOk;
  suivi.depuis = memoire.depuis;
  suivi.chemin = std::move(chemin);
  return suivi;
}

void enregistrer_hors_ligne(const SuiviEnvois& suivi) {
  if (!suivi.chemin) return;
  (void)ecrire_atomiquement(*suivi.chemin, texte_hors_ligne({suivi.dernier_ok, suivi.depuis}));
}

int64_t delai_relance(uint32_t n) {
  // Waits go 30, 60, 120, 240, 480, then 960 cut to 600. Zero is treated as 1, because n - 1 would
  // wrap around; the cap of 5 keeps the shift small.
  uint32_t puissance = std::min<uint32_t>(n == 0 ? 0 : n - 1, 5);
  return std::min<int64_t>(30LL << puissance, 600);
}

}  // namespace kavro
