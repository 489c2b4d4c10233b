/*
 * Builds the account state shown to the page, from settings, local day records, server replies and
 * the send history. Signed out, it answers from the settings alone. Signed in, it asks for the
 * player's points in parallel while it reads the clans and the day's board, then joins the two. A
 * failed server read does not fail the whole state: its fields keep null or fall back to local
 * values.
 */
#include "server/etat_compte.h"

#include <fmt/format.h>

#include <limits>

#include "engine/messagerie.h"
#include "server/appels.h"
#include "server/en_parallele.h"
#include "server/envois.h"
#include "server/renvoi.h"
#include "state/jours.h"
#include "state/traduction.h"

namespace kavro {

namespace {

// Gives nothing for a missing key, a non-integer such as 3.5, or a non-object. An unsigned value
// above the int64_t maximum is refused too, since converting it would turn it negative.
std::optional<int64_t> entier_signe(const Json& objet, const char* cle) {
  if (!objet.is_object()) return std::nullopt;
  auto it = objet.find(cle);
  if (it == objet.end() || !it->is_number_integer()) return std::nullopt;
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return std::nullopt;
  return it->get<int64_t>();
}

Json ou_null(const std::optional<std::string>& t) { return t ? Json(*t) : Json(nullptr); }
Json ou_null(const std::optional<int64_t>& n) { return n ? Json(*n) : Json(nullptr); }

messagerie::Comptes comptes(const TableSecondes& table) { return {table.begin(), table.end()}; }

// Hands the local day, its apps and sites, and what the server reported for the account to
// secondes_comptees, which settles the total. When the server state has no "apps", an absent value
// goes to carte_entiers instead.
int64_t secondes_du_jour(Serveur& serveur, const std::string& cle) {
  Journee jour = lire_journee(serveur.coeur, cle);
  auto apps_ailleurs = carte_entiers(serveur.coeur.compte_serveur.copie().and_then(
      [](const Json& j) -> std::optional<Json> { return j.is_object() && j.contains("apps") ? std::optional<Json>(j["apps"]) : std::nullopt; }));
  return messagerie::secondes_comptees(cle, jour.seconds, comptes(jour.apps), comptes(jour.sites),
                                       secondes_du_serveur(serveur), comptes(apps_ailleurs));
}

// Looks at the 21 days before this one, then adds today if it holds anything: four past days and a
// non-empty today give 5.
size_t jours_en_attente(Serveur& serveur, const std::string& cle, const std::string& debut) {
  auto jours = journees_a_envoyer(serveur, jours_precedents(cle, 21), lire_envoyes(serveur), debut);
  return jours.size() + (a_quelque_chose(journee_aujourdhui(serveur)) ? 1 : 0);
}

}  // namespace

// English endings follow the last digit, except when the tens digit is 1: 21 gives "21st", but 11
// and 112 give "11th" and "112th". French has a special form for 1 only.
std::string texte_rang(int64_t rang, bool francais) {
  if (francais) return rang == 1 ? "1er" : fmt::format("{}e", rang);
  int64_t unites = rang % 10, dizaines = (rang / 10) % 10;
  const char* suffixe = "th";
  if (dizaines != 1) {
    if (unites == 1) suffixe = "st";
    else if (unites == 2) suffixe = "nd";
    else if (unites == 3) suffixe = "rd";
  }
  return fmt::format("{}{}", rang, suffixe);
}

// Seconds are cut off, not rounded, and hours do not wrap at a day: 3725 gives "1h02" and 90000
// gives "25h00". A negative input reads as "0h00".
std::string texte_duree(int64_t secondes) {
  secondes = std::max<int64_t>(secondes, 0);
  return fmt::format("{}h{:02}", secondes / 3600, (secondes % 3600) / 60);
}

// Both ends of the range are today, so the board covers one day. The entries keep the server's
// order, which the caller relies on when no rank is given.
std::expected<std::vector<Json>, ErreurServeur> classement_du_jour(Serveur& serveur, const std::string& id) {
  const std::string cle = aujourdhui(serveur);
  auto r = appel_authentifie(serveur, "GET", "clan-board",
                             Json{{"id", id}, {"from", cle}, {"to", cle}, {"sort", "hours"}}, seconds(10),
                             REPONSE_CLASSEMENT);
  if (!r) return std::unexpected(r.error());
  return std::vector<Json>(r->begin(), r->end());
}

// Every key is set to a default first, so the early signed-out return has the same shape as the
// full answer.
Json construire_etat_compte(Serveur& serveur) {
  const Reglages reglages = lire_reglages(serveur.coeur);
  const bool fr = langue_interface() == "fr";
  Json etat = Json::object();
  etat["connecte"] = false;
  etat["serveur"] = reglages.serverUrl;
  etat["nom"] = reglages.name;
  etat["code"] = reglages.code;
  etat["deviceId"] = reglages.deviceId;
  for (auto cle : {"clan", "clanId", "codeClan", "rang"}) etat[cle] = nullptr;
  etat["membresDuJour"] = 0;
  etat["secondes"] = 0;
  etat["points"] = nullptr;
  etat["niveau"] = nullptr;
  etat["clanEnAttente"] = nullptr;
  etat["clansLus"] = false;
  etat["codeGarde"] = reglages.pendingClanCode.empty() ? Json(nullptr) : Json(reglages.pendingClanCode);
  etat["dernierEnvoiOk"] = nullptr;
  etat["erreur"] = nullptr;
  etat["raisonHorsLigne"] = "unknown";
  etat["horsLigneDepuis"] = nullptr;
  etat["essayeA"] = nullptr;
  etat["dernierOkA"] = nullptr;
  etat["horsLigneLong"] = false;
  etat["joursEnAttente"] = 0;
  etat["ligne"] = "";
  if (!est_connecte(serveur.coeur)) {
    etat["ligne"] = fr ? "pas connecté" : "not signed in";
    return etat;
  }
  etat["connecte"] = true;

  const std::string cle = aujourdhui(serveur);
  // The points and level do not wait on the clans and their board: both go at once.
  EnParallele<ResultatServeur> moi(serveur.executeur, [&serveur, cle] {
    // Runs beside the clan reads below and is joined at moi.attendre(). The day key is captured by
    // copy, so both requests speak of the same day even if midnight passes.
    return appel_authentifie(serveur, "GET", "api/game/me", Json{{"today", cle}}, seconds(10), REPONSE_OBJET);
  });
  std::vector<Json> clans;
  bool clans_lus = true;
  if (auto charges = serveur.liens.charger_clans ? serveur.liens.charger_clans() : std::nullopt) {
    clans = std::move(*charges);
  } else {
    // With no fresh list, the last one kept is shown, along with the kept flag saying whether the
    // clans were read.
    clans = serveur.coeur.clans.copie();
    clans_lus = serveur.coeur.clans_lus.load();
  }
  etat["clansLus"] = clans_lus;
  // Points into clans, so that vector must not be changed while this pointer is in use.
  const Json* montre = nullptr;
  for (auto& c : clans)
    if (texte_json(c, "id") == reglages.selectedClanId) {
      montre = &c;
      break;
    }
  // When the selected clan is not in the list, the first one is shown.
  if (!montre && !clans.empty()) montre = &clans.front();

  int64_t secondes = secondes_du_jour(serveur, cle);
  std::optional<int64_t> rang;
  std::optional<std::string> nom_clan, clan_en_attente;
  if (montre) {
    nom_clan = texte_json(*montre, "name");
    etat["clan"] = ou_null(nom_clan);
    etat["clanId"] = ou_null(texte_json(*montre, "id"));
    etat["codeClan"] = ou_null(texte_json(*montre, "code"));
    if (auto tableau = classement_du_jour(serveur, texte_json(*montre, "id").value_or(""))) {
      etat["membresDuJour"] = tableau->size();
      int64_t position = 0;
      for (auto& entree : *tableau) {
        ++position;
        if (!entree.is_object() || entree.value("isMe", Json(nullptr)) != Json(true)) continue;
        // The hours rank comes first, then the general rank, then the place in the list counted
        // from 1: a third entry with neither gives 3.
        rang = entier_signe(entree, "hoursRank").or_else([&] { return entier_signe(entree, "rank"); }).value_or(position);
        // The larger figure wins, so a board that lags behind does not lower the local count.
        if (auto s = entier_signe(entree, "seconds")) secondes = std::max(secondes, *s);
        break;
      }
    }
  } else if (auto demande = serveur.coeur.demande_clan.copie()) {
    if (demande->is_object() && demande->contains("clan") && texte_json((*demande)["clan"], "name"))
      clan_en_attente = texte_json((*demande)["clan"], "name");
    else
      clan_en_attente = texte_json(*demande, "name");
    etat["clanEnAttente"] = ou_null(clan_en_attente);
  }
  etat["rang"] = ou_null(rang);
  etat["secondes"] = secondes;

  // Waits for the parallel request. If it failed, points and niveau keep their null.
  if (const auto& joueur = moi.attendre()) {
    etat["points"] = ou_null(entier_signe(*joueur, "points"));
    etat["niveau"] = ou_null(entier_signe(*joueur, "level"));
  }
  auto statut = statut_envoi(serveur);
  etat["dernierEnvoiOk"] = statut ? Json(*statut) : Json(nullptr);
  etat["erreur"] = ou_null(serveur.coeur.derniere_erreur.copie());

  const int64_t maintenant = maintenant_secondes(serveur);
  avec_suivi(serveur, [&](SuiviEnvois& s) {
    etat["raisonHorsLigne"] = std::string(texte_raison(s.raison));
    etat["horsLigneDepuis"] = ou_null(s.depuis);
    etat["essayeA"] = ou_null(s.essaye_a);
    etat["dernierOkA"] = ou_null(s.dernier_ok);
    // Time offline is measured from the last success, or from the start of the outage if there was
    // none. With a reference of 1000, the flag turns true at 87400, exactly 86400 seconds or one
    // day later, provided the last send failed.
    auto reference = s.dernier_ok ? s.dernier_ok : s.depuis;
    etat["horsLigneLong"] = s.envoi_ok == EnvoiOk::non && reference && maintenant - *reference >= 86400;
  });
  // An unknown status is an empty optional and does not equal false, so days are counted only
  // after a known failure.
  if (statut == false) etat["joursEnAttente"] = jours_en_attente(serveur, cle, reglages.tokensSinceDay);

  // The parts make a line such as "signed in, clan Nord, 2nd, 3h05". "no clan" appears only if the
  // clans were really read; otherwise that part is left out.
  std::vector<std::string> parties{fr ? "connecté" : "signed in"};
  if (nom_clan)
    parties.push_back("clan " + *nom_clan);
  else if (clan_en_attente)
    parties.push_back("clan " + *clan_en_attente + (fr ? " (en attente du chef)" : " (waiting for the leader)"));
  else if (clans_lus)
    parties.push_back(fr ? "sans clan" : "no clan");
  if (rang) parties.push_back(texte_rang(*rang, fr));
  parties.push_back(texte_duree(secondes));
  etat["ligne"] = fmt::format("{}", fmt::join(parties, ", "));
  return etat;
}

}  // namespace kavro
