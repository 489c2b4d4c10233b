/*
 * Turns the settings record into JSON text and back, and keeps its file usable when it is missing
 * or damaged. A load takes the bytes through the UTF-8 check and lire_brut, hands each member to
 * lire_membre, then completes deviceId, serverUrl and dossierCompte, and saves only if one of
 * these changed. A save goes through texte_reglages and a size check to an atomic write. The key
 * tables and texte_reglages must agree, since a key that is written but not read falls back to its
 * default at the next load.
 */
#include "state/reglages.h"

#include <algorithm>
#include <cctype>

#include "state/ecriture.h"
#include "state/json_brut.h"
#include "state/temps.h"
#include "state/texte.h"

namespace kavro {
namespace fs = std::filesystem;

namespace {

bool est_blanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Only the ends of the view move, so the result points into the caller's characters and must not
// outlive them.
std::string_view rogner(std::string_view texte, auto&& a_enlever) {
  while (!texte.empty() && a_enlever(texte.front())) texte.remove_prefix(1);
  while (!texte.empty() && a_enlever(texte.back())) texte.remove_suffix(1);
  return texte;
}

// Brut -> nlohmann::json, the last of a repeated key winning at every level.
nlohmann::json en_json(const Brut& b) {
  switch (b.genre) {
    case Brut::Genre::nul: return nullptr;
    case Brut::Genre::booleen: return b.booleen;
    case Brut::Genre::entier: return b.entier;
    case Brut::Genre::entier_positif: return b.entier_positif;
    case Brut::Genre::flottant: return b.flottant;
    case Brut::Genre::chaine: return b.chaine;
    case Brut::Genre::tableau: {
      nlohmann::json tableau = nlohmann::json::array();
      for (const auto& e : b.elements) tableau.push_back(en_json(e));
      return tableau;
    }
    case Brut::Genre::objet: {
      nlohmann::json objet = nlohmann::json::object();
      for (const auto& [cle, valeur] : b.membres) objet[cle] = en_json(valeur);
      return objet;
    }
  }
  return nullptr;
}

// Ties a JSON key to a pointer to member, so one loop can set whichever field matches: for
// "email", r.*c.champ is r.email.
struct ChampTexte {
  std::string_view cle;
  std::string Reglages::*champ;
};
struct ChampBooleen {
  std::string_view cle;
  bool Reglages::*champ;
};

// A new text field needs an entry here and a line in texte_reglages. Without the entry its key
// counts as unknown and the stored value is skipped on reading.
constexpr ChampTexte CHAMPS_TEXTE[] = {
    {"serverUrl", &Reglages::serverUrl},           {"deviceId", &Reglages::deviceId},
    {"code", &Reglages::code},                     {"name", &Reglages::name},
    {"email", &Reglages::email},                   {"pendingClanCode", &Reglages::pendingClanCode},
    {"tokensSinceDay", &Reglages::tokensSinceDay}, {"dossierCompte", &Reglages::dossierCompte},
    {"selectedClanId", &Reglages::selectedClanId}, {"distractingSites", &Reglages::distractingSites},
    {"currentTask", &Reglages::currentTask},       {"currentTaskDay", &Reglages::currentTaskDay},
};
constexpr ChampBooleen CHAMPS_BOOLEENS[] = {
    {"shareApps", &Reglages::shareApps},         {"autoStart", &Reglages::autoStart},
    {"countKeyboard", &Reglages::countKeyboard}, {"soundEnabled", &Reglages::soundEnabled},
    {"redScreenSilent", &Reglages::redScreenSilent}, {"meetingDetection", &Reglages::meetingDetection},
};

// One known key: sets the field; false when the value has another type.
bool lire_membre(Reglages& r, std::string_view cle, const Brut& valeur, bool& connu) {
  connu = true;
  for (const auto& c : CHAMPS_TEXTE) {
    if (c.cle != cle) continue;
    if (!valeur.est_chaine()) return false;
    r.*c.champ = valeur.chaine;
    return true;
  }
  for (const auto& c : CHAMPS_BOOLEENS) {
    if (c.cle != cle) continue;
    if (!valeur.est_booleen()) return false;
    r.*c.champ = valeur.booleen;
    return true;
  }
  if (cle == "ecrans") {
    if (!valeur.est_objet()) return false;
    // Only the outer type is checked. Values inside the map may have any type, which is why its
    // readers below test the type themselves.
    r.ecrans = en_json(valeur);
    return true;
  }
  // An unknown key is no error: a file with extra keys still loads, but those keys are gone from
  // the next text written.
  connu = false;
  return true;
}

// Renames within the same folder: at second 120, reglages.json becomes reglages.json.abime-120.
// The error_code overload reports a failure instead of throwing, and mis_de_cote then serves
// charger_reglages as its permission to write.
void mettre_de_cote(const fs::path& chemin, const Horloge& horloge, bool& mis_de_cote) {
  fs::path abime = chemin;
  abime += ".abime-" + std::to_string(maintenant_secondes(horloge));
  std::error_code erreur;
  fs::rename(chemin, abime, erreur);
  mis_de_cote = !erreur;
}

}  // namespace

std::string normaliser_adresse_reglages(std::string_view adresse) {
  // Blanks go before slashes, because a slash followed by a blank is not yet at the end: " /a/b/ "
  // gives "a/b". The comparison below comes last, so the direct address is also recognised with
  // blanks or slashes around it. Text made only of blanks, or only of slashes, gives an empty
  // string.
  std::string_view sans_blanc = rogner(adresse, est_blanc);
  std::string_view sans_barre = rogner(sans_blanc, [](char c) { return c == '/'; });
  if (sans_barre == ADRESSE_SERVEUR_DIRECTE) return std::string(ADRESSE_SERVEUR_DEFAUT);
  return std::string(sans_barre);
}

std::string texte_reglages(const Reglages& r) {
  Json objet = Json::object();
  objet["serverUrl"] = r.serverUrl;
  objet["deviceId"] = r.deviceId;
  objet["code"] = r.code;
  objet["name"] = r.name;
  objet["email"] = r.email;
  objet["shareApps"] = r.shareApps;
  objet["pendingClanCode"] = r.pendingClanCode;
  objet["tokensSinceDay"] = r.tokensSinceDay;
  objet["dossierCompte"] = r.dossierCompte;
  objet["selectedClanId"] = r.selectedClanId;
  objet["autoStart"] = r.autoStart;
  objet["countKeyboard"] = r.countKeyboard;
  objet["soundEnabled"] = r.soundEnabled;
  objet["redScreenSilent"] = r.redScreenSilent;
  objet["meetingDetection"] = r.meetingDetection;
  objet["distractingSites"] = r.distractingSites;
  objet["currentTask"] = r.currentTask;
  objet["currentTaskDay"] = r.currentTaskDay;
  // nlohmann::json keeps its keys sorted by bytes at every level; the ordered copy
  // keeps that order.
  objet["ecrans"] = r.ecrans.is_object() ? Json(r.ecrans) : Json::object();
  // The replace handler writes U+FFFD for bytes that are not valid UTF-8. The default handler
  // would throw on them, and reglages_depuis_texte refuses a text that contains them.
  return objet.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<Reglages> reglages_depuis_texte(std::string_view texte) {
  if (!est_utf8_valide(texte)) return std::nullopt;
  auto valeur = lire_brut(texte);
  if (!valeur || !valeur->est_objet()) return std::nullopt;
  // Starts from the defaults, so a known key absent from the text keeps its default value.
  Reglages r;
  std::vector<std::string_view> vus;
  for (const auto& [cle, membre] : valeur->membres) {
    bool connu = false;
    if (!lire_membre(r, cle, membre, connu)) return std::nullopt;
    if (!connu) continue;
    // Only known keys are recorded, so a repeated unknown key is tolerated while two "code"
    // members refuse the whole text. The views stay valid because valeur outlives vus.
    if (std::find(vus.begin(), vus.end(), cle) != vus.end()) return std::nullopt;
    vus.push_back(cle);
  }
  return r;
}

Reglages charger_reglages(const fs::path& chemin, const Horloge& horloge, const SourceUuid& nouvel_uuid) {
  Reglages r;
  // Stays true when the file is missing or well read. Only a failed rename clears it, so defaults
  // never overwrite a file that could not be read or moved.
  bool ecrire_permis = true;
  auto contenu = lire_fichier_entier(chemin, TAILLE_REGLAGES_MAX);
  if (contenu || !est_introuvable(contenu.error())) {
    std::optional<Reglages> lu;
    if (contenu) lu = reglages_depuis_texte(*contenu);
    if (lu) {
      r = std::move(*lu);
    } else {
      // Kept aside so that one bad read never silently signs the user out for good.
      mettre_de_cote(chemin, horloge, ecrire_permis);
    }
  }
  bool ecrire = false;
  // A default record has no deviceId, so a first start or a damaged file always comes through here
  // and asks for a write.
  if (r.deviceId.empty()) {
    r.deviceId = nouvel_uuid ? nouvel_uuid() : uuid_v4_aleatoire();
    ecrire = true;
  }
  std::string normalisee = normaliser_adresse_reglages(r.serverUrl);
  // The empty case needs its own test: an empty serverUrl equals its normalised form and would
  // otherwise stay empty.
  if (normalisee != r.serverUrl || normalisee.empty()) {
    r.serverUrl = normalisee.empty() ? std::string(ADRESSE_SERVEUR_DEFAUT) : normalisee;
    ecrire = true;
  }
  if (r.dossierCompte.empty()) {
    r.dossierCompte = DOSSIER_INVITE;
    ecrire = true;
  }
  // The returned error is dropped, so the caller gets a complete record even when the write fails.
  if (ecrire && ecrire_permis) enregistrer_reglages(r, chemin);
  return r;
}

std::error_code enregistrer_reglages(const Reglages& reglages, const fs::path& chemin) {
  const std::string texte = texte_reglages(reglages);
  // Its reader would set a larger file aside, and with it the session.
  if (texte.size() > TAILLE_REGLAGES_MAX) return std::make_error_code(std::errc::file_too_large);
  return ecrire_atomiquement(chemin, texte);
}

std::vector<std::string> liste_sites_distrayants(std::string_view texte) {
  std::vector<std::string> sites;
  size_t debut = 0;
  // i goes one past the last character, so the end of the text closes the last piece as a
  // separator would. "A.com, b.org" yields "A.com", an empty piece that is dropped, and "b.org";
  // the first is then lower-cased.
  for (size_t i = 0; i <= texte.size(); ++i) {
    if (i < texte.size() && texte[i] != ',' && texte[i] != ' ' && texte[i] != '\n') continue;
    // Tabs and carriage returns do not split the text, but are trimmed here, as with lines ending
    // in CR LF.
    std::string_view morceau = rogner(texte.substr(debut, i - debut), est_blanc);
    if (!morceau.empty()) {
      std::string site(morceau);
      std::transform(site.begin(), site.end(), site.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      sites.push_back(std::move(site));
    }
    debut = i + 1;
  }
  return sites;
}

bool preference_desactivee(const nlohmann::json& ecrans, std::string_view cle) {
  if (!ecrans.is_object()) return false;
  auto it = ecrans.find(cle);
  // A preference counts as on until a real false is stored: a missing key, 0 or the text "false"
  // all give false here.
  return it != ecrans.end() && it->is_boolean() && !it->get<bool>();
}

bool mode_chrono_icone(const nlohmann::json& ecrans) {
  if (!ecrans.is_object()) return false;
  auto it = ecrans.find("modeChrono");
  // is_string must come before get_ref, which throws on a value of another type.
  return it != ecrans.end() && it->is_string() && it->get_ref<const std::string&>() == "icone";
}

}  // namespace kavro
