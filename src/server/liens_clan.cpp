#include "server/liens_clan.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/applications.h"
#include "server/clans.h"
#include "server/gestes.h"
#include "server/serveur.h"

namespace kavro {

namespace {

struct LibererUrl {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

std::optional<std::string> partie(CURLU* u, CURLUPart p) {
  char* valeur = nullptr;
  if (curl_url_get(u, p, &valeur, 0) != CURLUE_OK || !valeur) return std::nullopt;
  std::string texte(valeur);
  curl_free(valeur);
  return texte;
}

bool est_code(std::string_view t) {
  return t.size() >= 4 && t.size() <= 16 && std::ranges::all_of(t, [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
         });
}

std::string majuscules(std::string_view t) {
  std::string r(t);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return r;
}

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
  std::unique_ptr<CURLU, LibererUrl> u(curl_url());
  if (!u || curl_url_set(u.get(), CURLUPART_URL, texte.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return std::nullopt;
  const std::string schema = minuscules(partie(u.get(), CURLUPART_SCHEME).value_or(""));
  const auto hote = partie(u.get(), CURLUPART_HOST);
  const auto morceaux = segments(partie(u.get(), CURLUPART_PATH).value_or(""));
  if (schema == "kavro") {
    const std::string h = minuscules(hote.value_or(""));
    if ((h == "join" || h == "clan" || h == "c") && morceaux.size() == 1) return morceaux[0];
    return std::nullopt;
  }
  if (schema == "https" || schema == "http") {
    if (!hote || hote->empty() || morceaux.size() < 2) return std::nullopt;
    if (minuscules(morceaux[morceaux.size() - 2]) == "c") return morceaux.back();
  }
  return std::nullopt;
}

void retenir_resultat(Serveur& serveur, const Json& resultat) { serveur.coeur.resultat_lien.remplacer(resultat); }

Json apercu_retenu(Serveur& serveur, const std::string& code) {
  serveur.gestes.ajouter(Geste::invitation_ouverte());
  Json resultat = apercu_clan(serveur, code);
  retenir_resultat(serveur, resultat);
  return resultat;
}

}  // namespace

std::string code_de_lien(std::string_view texte) {
  const std::string_view propre = rogner(texte);
  if (est_code(propre)) return majuscules(propre);
  auto candidat = candidat_de_l_url(std::string(propre));
  if (!candidat || !est_code(*candidat)) return {};
  return majuscules(*candidat);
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

std::optional<Json> resoudre_code_garde(Serveur& serveur) {
  const std::string code = majuscules(rogner(lire_reglages(serveur.coeur).pendingClanCode));
  if (!est_connecte(serveur.coeur) || code.empty()) return std::nullopt;
  return apercu_retenu(serveur, code);
}

Json ouvrir_lien(Serveur& serveur, const std::string& lien) {
  return resoudre_lien_clan(serveur, lien).value_or(Json(nullptr));
}

Json lien_en_cours(Serveur& serveur) {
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
