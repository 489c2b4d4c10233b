/*
 * Turns pasted text or a link into a clan code, then into a preview. The code is extracted first;
 * the sign-in state then decides whether it is written to the settings or looked up at once.
 * Previews from a fresh link and from a kept code take the same path, which also stores the result
 * in a shared slot that the page empties when it reads it.
 */
#include "server/liens_clan.h"

#include <algorithm>
#include <vector>

#include "engine/applications.h"
#include "server/adresse_serveur.h"
#include "server/clans.h"
#include "server/gestes.h"
#include "server/serveur.h"
#include "state/texte.h"

namespace kavro {

namespace {

bool est_code(std::string_view t) {
  return t.size() >= 4 && t.size() <= 16 && std::ranges::all_of(t, alphanumerique_ascii);
}

// Empty pieces are skipped, so doubled or trailing slashes do not count: "/c//ab12/" gives "c" and
// "ab12".
std::vector<std::string> segments(std::string_view chemin) {
  std::vector<std::string> r;
  size_t debut = 0;
  while (debut <= chemin.size()) {
    size_t fin = chemin.find('/', debut);
    if (fin == std::string_view::npos) fin = chemin.size();
    if (fin > debut) r.emplace_back(chemin.substr(debut, fin - debut));
    debut = fin + 1;
  }
  return r;
}

// The candidate code of an absolute URL: kavro://join|clan|c/<code>, or any
// http(s) host with .../c/<code>.
std::optional<std::string> candidat_de_l_url(const std::string& texte) {
  auto url = analyser_url(texte, true);
  if (!url) return std::nullopt;
  const std::string& schema = url->schema;
  const std::string& hote = url->hote;
  const auto morceaux = segments(url->chemin);
  if (schema == "kavro") {
    if ((hote == "join" || hote == "clan" || hote == "c") && morceaux.size() == 1) return morceaux[0];
    return std::nullopt;
  }
  if (schema == "https" || schema == "http") {
    if (hote.empty() || morceaux.size() < 2) return std::nullopt;
    // Only the last two segments matter: in /fr/c/ab12cd the one before last is "c", so "ab12cd"
    // is the candidate. The marker is compared in lower case, so /C/ works as well.
    if (minuscules(morceaux[morceaux.size() - 2]) == "c") return morceaux.back();
  }
  return std::nullopt;
}

void retenir_resultat(Serveur& serveur, const Json& resultat) { serveur.coeur.resultat_lien.remplacer(resultat); }

// The gesture is queued before the preview is requested, so it is counted whatever the lookup
// gives.
Json apercu_retenu(Serveur& serveur, const std::string& code) {
  serveur.gestes.ajouter(Geste::invitation_ouverte());
  Json resultat = apercu_clan(serveur, code);
  retenir_resultat(serveur, resultat);
  return resultat;
}

}  // namespace

std::string code_de_lien(std::string_view texte) {
  const std::string_view propre = rogner(texte);
  // The bare form is tried first; a URL cannot pass it, since ':' and '/' are not alphanumeric. A
  // segment taken from a URL must then meet the same 4 to 16 character rule.
  if (est_code(propre)) return majuscules_ascii(propre);
  auto candidat = candidat_de_l_url(std::string(propre));
  if (!candidat || !est_code(*candidat)) return {};
  return majuscules_ascii(*candidat);
}

std::optional<Json> resoudre_lien_clan(Serveur& serveur, const std::string& texte) {
  const std::string code = code_de_lien(texte);
  if (code.empty()) return std::nullopt;
  if (!est_connecte(serveur.coeur)) {
    (void)modifier_reglages(serveur.coeur, [&](Reglages& r) { r.pendingClanCode = code; });
    return Json{{"code", code}, {"garde", true}};
  }
  return apercu_retenu(serveur, code);
}

// Reads the kept code without clearing it, so calling this again fetches the preview again.
std::optional<Json> resoudre_code_garde(Serveur& serveur) {
  const std::string code = majuscules_ascii(rogner(lire_reglages(serveur.coeur).pendingClanCode));
  if (!est_connecte(serveur.coeur) || code.empty()) return std::nullopt;
  return apercu_retenu(serveur, code);
}

Json ouvrir_lien(Serveur& serveur, const std::string& lien) {
  return resoudre_lien_clan(serveur, lien).value_or(Json(nullptr));
}

Json lien_en_cours(Serveur& serveur) {
  // Reading and emptying happen inside one access to the slot, so two callers cannot both receive
  // the same preview.
  return serveur.coeur.resultat_lien.avec([](std::optional<Json>& r) { return std::exchange(r, std::nullopt); })
      .value_or(Json(nullptr));
}

void enregistrer_commandes_liens_clan(Repartiteur& r, Serveur& s) {
  r.enregistrer("ouvrir_lien", [&s](const Json& a) -> Reponse { return ouvrir_lien(s, a.value("lien", std::string())); });
  r.enregistrer("lien_en_cours", [&s](const Json&) -> Reponse { return lien_en_cours(s); });
  r.enregistrer("oublier_code_garde", [&s](const Json&) -> Reponse {
    effacer_clan_en_attente(s.coeur);
    return Json(nullptr);
  });
}

}  // namespace kavro
