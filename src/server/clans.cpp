/*
 * Keeps three pieces of state in Coeur in step with the server: the clan list, the selected id in
 * the settings and the pending join request. A command goes out through an authenticated call, and
 * only a good reply reaches retenir_clan or charger_clans, which change the list and then the
 * selection. A reply that is still pending fills demande_clan instead, and a later load that
 * returns at least one clan empties it. Invitation codes come first from installer names in the
 * downloads folder, then from the server.
 */
#include "server/clans.h"

#include <sys/stat.h>

#include <cmath>

#include "engine/applications.h"
#include "server/appels.h"
#include "server/envois.h"
#include "server/gestes.h"
#include "server/liens_clan.h"
#include "server/serveur.h"
#include "state/temps.h"
#include "state/texte.h"
#include "state/traduction.h"

namespace kavro {

namespace {

bool chiffre(char c) { return c >= '0' && c <= '9'; }

// Empty text is refused explicitly because all_of accepts it; a lone "-" after a code is therefore
// not a copy suffix.
bool que_des_chiffres(std::string_view t) { return !t.empty() && std::ranges::all_of(t, chiffre); }

// What a browser adds to a second copy: nothing, "(digits)" or "-digits".
bool suffixe_de_copie(std::string_view reste) {
  if (reste.empty()) return true;
  // The size test leaves at least one character between the parentheses: "(1)" passes its "1" on,
  // while "()" falls through and is refused.
  if (reste.front() == '(' && reste.back() == ')' && reste.size() >= 3)
    return que_des_chiffres(reste.substr(1, reste.size() - 2));
  return reste.front() == '-' && que_des_chiffres(reste.substr(1));
}

// A clan without a readable id gives nothing, which compares unequal to every string, the empty
// one included.
std::optional<std::string> id_texte(const Json& clan) { return texte_json(clan, "id"); }

// Every interface language other than French is sent as "en".
std::string langue_clan() { return langue_interface() == "fr" ? "fr" : "en"; }

}  // namespace

// Example: "Kavro-Setup-ab12 (1).exe" leaves "ab12 (1)" in the middle, the scan stops after 4
// characters, the rest is accepted as a copy suffix and the result is "AB12".
std::optional<std::string> code_de_l_installateur(std::string_view nom) {
  for (const auto& forme : FORMES_INSTALLATEUR) {
    // Makes sure prefix and extension cannot overlap, so the unsigned length computed for the
    // middle cannot wrap.
    if (nom.size() < forme.prefixe.size() + forme.extension.size()) continue;
    if (!nom.starts_with(forme.prefixe) || !nom.ends_with(forme.extension)) continue;
    std::string_view milieu = nom.substr(forme.prefixe.size(), nom.size() - forme.prefixe.size() - forme.extension.size());
    size_t n = 0;
    while (n < milieu.size() && alphanumerique_ascii(milieu[n])) ++n;
    // A name that matches a form is decided here: a code of 3 or 17 characters, or an unknown
    // suffix, ends the search without trying the next form.
    if (n < 4 || n > 16 || !suffixe_de_copie(rogner(milieu.substr(n)))) return std::nullopt;
    return majuscules_ascii(milieu.substr(0, n));
  }
  return std::nullopt;
}

std::optional<std::string> invitation_telechargee(const std::filesystem::path& dossier, InstantFichier maintenant) {
  std::error_code erreur;
  // With the error code, a missing or unreadable folder means no invitation instead of an
  // exception.
  std::filesystem::directory_iterator it(dossier, erreur);
  if (erreur) return std::nullopt;
  std::optional<std::pair<InstantFichier, std::string>> meilleure;
  // The increment takes the error code too: a failure midway ends the walk, and the best candidate
  // found so far still counts.
  for (; it != std::filesystem::directory_iterator(); it.increment(erreur)) {
    if (erreur) break;
    const std::string nom = it->path().filename().string();
    if (!est_utf8_valide(nom)) continue;
    auto code = code_de_l_installateur(nom);
    if (!code) continue;
    struct stat infos {};
    // A file that vanished between the listing and this call is skipped.
    if (::stat(it->path().c_str(), &infos) != 0) continue;
    const InstantFichier ecrit = int64_t(infos.st_mtim.tv_sec) * 1'000'000'000 + infos.st_mtim.tv_nsec;
    // The subtraction is done only for times in the past. An age of exactly 48 hours is already
    // too old, and a file dated after `maintenant` is kept.
    if (ecrit <= maintenant && maintenant - ecrit >= AGE_MAX_INVITATION_NS) continue;
    std::pair<InstantFichier, std::string> candidat{ecrit, std::move(*code)};
    // Pairs compare by time, then by code, so the order in which the folder lists its files does
    // not change the result.
    if (!meilleure || candidat > *meilleure) meilleure = std::move(candidat);
  }
  if (!meilleure) return std::nullopt;
  return meilleure->second;
}

std::expected<std::vector<Json>, ErreurServeur> charger_clans(Serveur& serveur) {
  auto reponse = appel_authentifie(serveur, "GET", "clans", std::nullopt, seconds(10), REPONSE_LISTE_OBJETS);
  // A failed reply (one of another shape included) leaves the list as it was.
  if (!reponse) return std::unexpected(reponse.error());
  std::vector<Json> liste(reponse->begin(), reponse->end());
  serveur.coeur.clans.remplacer(liste);
  // Set only after a good reply, which tells a list that was read and is empty from one not read
  // yet.
  serveur.coeur.clans_lus = true;

  const std::string choisi = lire_reglages(serveur.coeur).selectedClanId;
  const bool liste_le_contient =
      std::ranges::any_of(liste, [&](const Json& c) { return id_texte(c) == choisi; });
  // An empty selection that stays empty is not written again.
  if (!liste_le_contient && !choisi.empty())
    (void)modifier_reglages(serveur.coeur, [](Reglages& r) { r.selectedClanId.clear(); });
  // Any listed clan ends the kept join request, whichever clan it was for; an empty list leaves it
  // waiting.
  if (!liste.empty()) serveur.coeur.demande_clan.remplacer(std::nullopt);
  return liste;
}

void retenir_clan(Serveur& serveur, const Json& clan) {
  const std::string id = id_texte(clan).value_or("");
  serveur.coeur.clans.avec([&](std::vector<Json>& liste) {
    // Erasing before appending keeps one entry per id: with A and B listed, retaining A gives B,
    // A. A clan without an id erases nothing and is appended.
    std::erase_if(liste, [&](const Json& c) { return id_texte(c) == id; });
    liste.push_back(clan);
  });
  // A clan without an id leaves the current selection alone.
  if (!id.empty()) (void)modifier_reglages(serveur.coeur, [&](Reglages& r) { r.selectedClanId = id; });
}

Json apercu_clan(Serveur& serveur, const std::string& code) {
  auto reponse = appel_public(serveur, "GET", "clan-preview", Json{{"code", code}}, seconds(8), REPONSE_OBJET);
  Json r = {{"code", code}};
  if (reponse) {
    r["trouve"] = true;
    r["clan"] = *reponse;
    return r;
  }
  r["trouve"] = false;
  auto statut = statut_refus(reponse.error());
  // 404 gives `inconnu` false, 405 and 501 give true. Any other failure carries the error text
  // instead, with a null status when the refusal had none.
  if (statut == 404 || statut == 405 || statut == 501) {
    r["inconnu"] = statut != 404;
    return r;
  }
  r["erreur"] = texte_erreur(reponse.error());
  r["statut"] = statut ? Json(*statut) : Json(nullptr);
  return r;
}

std::optional<Json> clan_choisi(const Coeur& coeur) {
  const std::string choisi = lire_reglages(coeur).selectedClanId;
  // The clan is returned by value, so the caller holds no reference into the list once avec
  // returns.
  return coeur.clans.avec([&](const std::vector<Json>& liste) -> std::optional<Json> {
    for (const Json& c : liste)
      if (id_texte(c) == choisi) return c;
    if (!liste.empty()) return liste.front();
    return std::nullopt;
  });
}

std::optional<DemandeRetenue> demande_en_cours(const Coeur& coeur) {
  auto demande = coeur.demande_clan.copie();
  if (!demande || !demande->is_object()) return std::nullopt;
  const Json clan = demande->value("clan", Json(nullptr));
  // The nested clan's own id wins, then "clanId", then the request's "id". With {clan: {id: "c7"},
  // name: "Nord"} the result is "c7" and "Nord".
  auto id = texte_json(clan, "id").or_else([&] { return texte_json(*demande, "clanId"); }).or_else([&] {
    return texte_json(*demande, "id");
  });
  if (!id) return std::nullopt;
  auto nom = texte_json(clan, "name").or_else([&] { return texte_json(*demande, "clanName"); }).or_else([&] {
    return texte_json(*demande, "name");
  });
  // Only the id is required; a request without a name is still reported, with an empty one.
  return DemandeRetenue{*id, nom.value_or("")};
}

Reponse relire_clans(Serveur& serveur) {
  auto liste = charger_clans(serveur);
  if (!liste) return std::unexpected(reponse_erreur(liste.error()));
  return Json(*liste);
}

Reponse creer_clan(Serveur& serveur, const std::string& nom) {
  Json corps = {{"name", std::string(rogner(nom))}, {"lang", langue_clan()}};
  auto reponse = appel_authentifie(serveur, "POST", "clan", std::move(corps), seconds(10), REPONSE_OBJET);
  if (!reponse) {
    noter_erreur_serveur(serveur, reponse.error());
    return std::unexpected(reponse_erreur(reponse.error()));
  }
  retenir_clan(serveur, *reponse);
  return *reponse;
}

Reponse rejoindre_clan(Serveur& serveur, const std::string& code) {
  // Done before the call, so it takes effect whether the server accepts the code or not.
  effacer_clan_en_attente(serveur.coeur);
  auto reponse =
      appel_authentifie(serveur, "POST", "clan-join", Json{{"code", code}, {"request", true}}, seconds(10),
                        REPONSE_OBJET);
  if (!reponse) {
    noter_erreur_serveur(serveur, reponse.error());
    return std::unexpected(reponse_erreur(reponse.error()));
  }
  // Logged for both good outcomes, an immediate entry and a request left pending.
  serveur.gestes.ajouter(Geste::demande_envoyee());
  // Only the JSON boolean true counts as pending; a 1 or a "true" string is handled as a joined
  // clan.
  if (reponse->is_object() && reponse->value("pending", Json(nullptr)) == Json(true)) {
    serveur.coeur.demande_clan.remplacer(*reponse);
    return Json{{"attente", *reponse}};
  }
  retenir_clan(serveur, *reponse);
  return Json{{"clan", *reponse}};
}

Json invitation_en_attente(Serveur& serveur) {
  // The slot may be unset or may return no folder; both lead on to the server.
  if (serveur.liens.dossier_telechargements) {
    if (auto dossier = serveur.liens.dossier_telechargements()) {
      const double t = maintenant(horloge(serveur));
      // Seconds become the nanoseconds that file times use. A double is exact to a few hundred
      // nanoseconds here, which does not matter against a 48-hour limit.
      const auto maintenant_ns = InstantFichier(std::llround(t * 1e9));
      if (auto code = invitation_telechargee(*dossier, maintenant_ns)) return Json{{"code", *code}};
    }
  }
  auto reponse = appel_public(serveur, "GET", "invite-waiting", Json{{"sure", "1"}}, seconds(8), REPONSE_OBJET);
  if (!reponse) return nullptr;
  auto texte = texte_json(*reponse, "code");
  if (!texte) return nullptr;
  std::string code = code_de_lien(*texte);
  if (code.empty()) return nullptr;
  return Json{{"code", code}};
}

void brancher_clans(Serveur& serveur) {
  Serveur* s = &serveur;
  // The slot reports a failed load as nothing; the error's details stop here.
  serveur.liens.charger_clans = [s]() -> std::optional<std::vector<Json>> {
    auto liste = charger_clans(*s);
    if (!liste) return std::nullopt;
    return std::move(*liste);
  };
  serveur.liens.retenir_clan = [s](const Json& clan) { retenir_clan(*s, clan); };
  serveur.liens.resoudre_code_garde = [s] { (void)resoudre_code_garde(*s); };
}

// The handlers keep a reference to the server, which must outlive the dispatcher. An absent "nom"
// or "code" reaches the operation as an empty string.
void enregistrer_commandes_clans(Repartiteur& r, Serveur& s) {
  r.enregistrer("relire_clans", [&s](const Json&) { return relire_clans(s); });
  r.enregistrer("creer_clan", [&s](const Json& a) { return creer_clan(s, a.value("nom", std::string())); });
  r.enregistrer("rejoindre_clan", [&s](const Json& a) { return rejoindre_clan(s, a.value("code", std::string())); });
  // The explicit return type converts the plain Json result into the Reponse that the other
  // handlers return.
  r.enregistrer("invitation_en_attente", [&s](const Json&) -> Reponse { return invitation_en_attente(s); });
}

}  // namespace kavro
