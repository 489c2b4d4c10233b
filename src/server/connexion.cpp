/*
 * Signs the user in, by password, by registration or with a reply the page already holds, and
 * moves the local state to that account. The three ways meet in recevoir_session, which checks the
 * reply, keeps the token, switches the day folder and writes the settings. Only after it succeeds
 * does apres_connexion start the background sends and clan reads. Failures leave through the same
 * error type, turned into JSON for the page.
 */
#include "server/connexion.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "server/adresse_serveur.h"
#include "server/appels.h"
#include "server/deconnexion.h"
#include "server/envois.h"
#include "server/renvoi.h"
#include "state/empreinte.h"
#include "state/temps.h"
#include "state/traduction.h"

namespace kavro {

namespace {

bool texte_non_vide(const Json& objet, const char* cle) {
  auto it = objet.find(cle);
  return it != objet.end() && it->is_string() && !it->get<std::string>().empty();
}

bool jeton_de_session(const Json& objet) {
  auto it = objet.find("token");
  return it != objet.end() && it->is_string() && jeton_valide(it->get_ref<const std::string&>());
}

// Accepts ten date characters followed by ".json", 15 in all, with dashes at positions 4 and 7:
// "2024-03-09.json" passes, "notes.json" does not. Only the shape is tested, so "2024-99-99.json"
// passes too.
bool est_nom_de_jour(const std::string& nom) {
  if (nom.size() != 15 || !nom.ends_with(".json")) return false;
  for (size_t i = 0; i < 10; ++i) {
    bool tiret = i == 4 || i == 7;
    if (tiret ? nom[i] != '-' : !std::isdigit(static_cast<unsigned char>(nom[i]))) return false;
  }
  return true;
}

// Copies guest days into the account folder without replacing a day the account already has. The
// guest files stay where they are. A folder that cannot be opened, such as one that was never
// created, ends the copy quietly, and a file that fails to copy is passed over.
void copier_jours_invite(const std::filesystem::path& invite, const std::filesystem::path& compte) {
  std::error_code e;
  std::filesystem::create_directories(compte, e);
  std::filesystem::directory_iterator it(invite, e);
  if (e) return;
  for (; it != std::filesystem::directory_iterator(); it.increment(e)) {
    if (e) return;
    const std::string nom = it->path().filename().string();
    if (!est_nom_de_jour(nom) || std::filesystem::exists(compte / nom, e)) continue;
    std::filesystem::copy_file(it->path(), compte / nom, e);
  }
}

// Days are carried over only when leaving "guest"; going from one account to another copies
// nothing. The copy comes before dossier_compte changes, because that field still names the source
// folder.
void changer_de_compte(Serveur& serveur, const std::string& nouveau) {
  serveur.coeur.jours.avec([&](RangementJours& r) {
    if (r.dossier_compte == "guest")
      copier_jours_invite(r.base / "accounts" / r.dossier_compte, r.base / "accounts" / nouveau);
    r.dossier_compte = nouveau;
  });
  changer_dossier_jours(serveur.coeur, nouveau);
}

// The token goes to the secret store. Where there is none, or it refuses, the session
// lives in memory for this run only, said once on standard error; a token the store
// still keeps for an earlier session is removed, so that the next start does not
// come back signed in to it.
void garder_jeton(Serveur& serveur, const std::string& jeton) {
  Coffre* coffre = serveur.coffre;
  if (coffre && coffre->disponible()) {
    if (coffre->ecrire(NOM_SECRET_SESSION, jeton)) return;
    (void)coffre->effacer(NOM_SECRET_SESSION);
  }
  // exchange gives back the former value, so only the first caller gets past this line to print
  // the message, even with several threads.
  if (serveur.session_en_memoire_dite.exchange(true)) return;
  std::fprintf(stderr, "%s\n", traduire(ligne_session_en_memoire).c_str());
  std::fflush(stderr);
}

}  // namespace

// Accepts the visible ASCII characters 0x21 to 0x7e, so spaces, tabs, line breaks and non-ASCII
// bytes are refused. The empty case needs its own test because all_of is true for an empty range.
bool jeton_valide(std::string_view jeton) {
  return !jeton.empty() && std::ranges::all_of(jeton, [](unsigned char c) { return c > 0x20 && c < 0x7f; });
}

// The web host is replaced by the server host before hashing, so both spellings of the address
// lead to the same folder. The line break keeps the two parts distinct: "ab" with "c" and "a" with
// "bc" would otherwise hash the same text.
std::string nom_dossier_compte(const std::string& serveur, const std::string& code) {
  std::string s = normaliser_serveur(serveur);
  if (s == hotes_serveur().hote_web) s = hotes_serveur().hote_serveur;
  return sha256_hex(s + "\n" + code);
}

// Everything the session cannot do without, a valid token and a non-empty code, is checked before
// the first change, so a refused reply leaves the current session as it was.
std::expected<void, ErreurServeur> recevoir_session(Serveur& serveur, const Json& reponse) {
  if (!reponse.is_object() || !jeton_de_session(reponse) || !texte_non_vide(reponse, "code"))
    return std::unexpected(Autre{std::string(texte_session_invalide)});
  const std::string jeton = reponse["token"].get<std::string>();
  const std::string code = reponse["code"].get<std::string>();
  garder_jeton(serveur, jeton);

  serveur.coeur.generation.fetch_add(1);
  serveur.coeur.compte_change.store(true);
  vider_etat_compte(serveur);
  // Called while the day folder is still the former account's; the switch comes further down.
  if (serveur.liens.terminer_session_manuelle) serveur.liens.terminer_session_manuelle();
  serveur.coeur.jeton.remplacer(jeton);
  // Uses the code from the reply, since the one in the settings belongs to the former account
  // until the change below.
  const std::string dossier = nom_dossier_compte(lire_reglages(serveur.coeur).serverUrl, code);
  changer_de_compte(serveur, dossier);
  if (serveur.liens.nouvelle_journee_compte) serveur.liens.nouvelle_journee_compte();
  (void)modifier_reglages(serveur.coeur, [&](Reglages& r) {
    r.code = code;
    r.name = texte_json(reponse, "name").value_or("");
    r.email = texte_json(reponse, "email").value_or("");
    // shareApps keeps its present value when the reply lacks it or gives something other than a
    // boolean, unlike name and email, which are emptied.
    if (auto it = reponse.find("shareApps"); it != reponse.end() && it->is_boolean()) r.shareApps = it->get<bool>();
    r.dossierCompte = dossier;
  });
  return {};
}

// The task holds the Serveur by reference, so the Serveur must live until the task ends. The
// result of the clan read is dropped here, and links that are not set are skipped.
void apres_connexion(Serveur& serveur) {
  effacer_erreur_serveur(serveur);
  // The sign-in answers as soon as the session is kept: the sends and the clan
  // reads that follow it go on by themselves.
  serveur.executeur.lancer_reseau([&serveur] {
    renvoyer_journees(serveur);
    if (serveur.liens.charger_clans) (void)serveur.liens.charger_clans();
    if (serveur.liens.resoudre_code_garde) serveur.liens.resoudre_code_garde();
  });
}

// Carries the same keys as the success reply, so the page can read each one without testing for
// it. Only a Refus can fill raison, statut and attendre; for a network failure they stay null.
Json reponse_connexion_echec(const ErreurServeur& erreur) {
  Json r = Json::object();
  r["ok"] = false;
  r["erreur"] = texte_erreur(erreur);
  r["raison"] = nullptr;
  r["statut"] = nullptr;
  r["attendre"] = nullptr;
  if (auto* refus = std::get_if<Refus>(&erreur)) {
    if (refus->raison) r["raison"] = *refus->raison;
    r["statut"] = refus->statut;
    if (refus->attendre) r["attendre"] = *refus->attendre;
  }
  r["clan"] = nullptr;
  r["clan_en_attente"] = nullptr;
  return r;
}

Json reponse_connexion_succes(const Json& clan, const Json& clan_en_attente) {
  Json r = Json::object();
  r["ok"] = true;
  r["erreur"] = nullptr;
  r["raison"] = nullptr;
  r["statut"] = nullptr;
  r["attendre"] = nullptr;
  r["clan"] = clan;
  r["clan_en_attente"] = clan_en_attente;
  return r;
}

Json connexion(Serveur& serveur, const std::string& email, const std::string& mot_de_passe) {
  Json corps = {{"email", email}, {"password", mot_de_passe}, {"lang", langue_interface()}};
  auto reponse = appel_public(serveur, "POST", "login", std::move(corps), seconds(15), REPONSE_OBJET);
  if (!reponse) {
    noter_erreur_serveur(serveur, reponse.error());
    return reponse_connexion_echec(reponse.error());
  }
  if (auto recue = recevoir_session(serveur, *reponse); !recue) return reponse_connexion_echec(recue.error());
  apres_connexion(serveur);
  return reponse_connexion_succes();
}

// Turns the page's clan choice into members of the registration body. For instance, "rejoindre"
// with code "K7" gives clanCode "K7" and joinRequest "true", the latter as text rather than a
// boolean. An unknown choice gives an empty object, and the registration then goes out without a
// clan.
Json membres_porte(const Json& porte) {
  Json membres = Json::object();
  if (!porte.is_object()) return membres;
  auto champ = [&](const char* cle) { return porte.value(cle, std::string()); };
  const std::string genre = champ("porte");
  if (genre == "rejoindre") {
    membres["clanCode"] = champ("code");
    membres["joinRequest"] = "true";
  } else if (genre == "creer") {
    membres["clanName"] = champ("nom");
    membres["clanLang"] = champ("langue");
  } else if (genre == "ouvert") {
    membres["openClanId"] = champ("id");
  } else if (genre == "maison") {
    membres["openHouse"] = "true";
    membres["clanLang"] = champ("langue");
  }
  return membres;
}

Json inscription(Serveur& serveur, const Json& args) {
  Json corps = {{"name", args.value("nom", std::string())},
                {"email", args.value("email", std::string())},
                {"password", args.value("motDePasse", std::string())}};
  if (auto it = args.find("porte"); it != args.end() && !it->is_null()) corps.update(membres_porte(*it));
  if (args.value("conditions", false)) corps["termsAccepted"] = true;
  // Either boolean is sent as it is; when the page gave none, the member is left out, whereas
  // termsAccepted is sent only when true.
  if (auto it = args.find("visible"); it != args.end() && it->is_boolean()) corps["globalVisible"] = it->get<bool>();
  corps["lang"] = langue_interface();

  auto reponse = appel_public(serveur, "POST", "register", std::move(corps), seconds(15), REPONSE_OBJET);
  if (!reponse) {
    noter_erreur_serveur(serveur, reponse.error());
    return reponse_connexion_echec(reponse.error());
  }
  if (auto recue = recevoir_session(serveur, *reponse); !recue) {
    noter_erreur_serveur(serveur, recue.error());
    return reponse_connexion_echec(recue.error());
  }
  // The registration day goes to tokensSinceDay, which the account state later passes as the start
  // day when it counts the days waiting to be sent.
  const std::string cle = aujourdhui(serveur);
  (void)modifier_reglages(serveur.coeur, [&](Reglages& r) { r.tokensSinceDay = cle; });
  Json clan = reponse->value("clan", Json(nullptr));
  Json attente = reponse->value("pendingClan", Json(nullptr));
  // The default of value covers only a missing key, so a member of another type is brought to null
  // here.
  if (!clan.is_object()) clan = nullptr;
  if (!attente.is_object()) attente = nullptr;
  if (clan.is_object() && serveur.liens.retenir_clan) serveur.liens.retenir_clan(clan);
  // A reply without a pending clan also clears a request left from an earlier account.
  serveur.coeur.demande_clan.remplacer(attente.is_object() ? std::optional<Json>(attente) : std::nullopt);
  apres_connexion(serveur);
  return reponse_connexion_succes(clan, attente);
}

// A failure here is returned as the command's error, while connexion and inscription answer
// normally with ok set to false.
Reponse session_recue(Serveur& serveur, const Json& reponse) {
  if (auto recue = recevoir_session(serveur, reponse); !recue) return std::unexpected(reponse_erreur(recue.error()));
  apres_connexion(serveur);
  return Json(nullptr);
}

}  // namespace kavro
