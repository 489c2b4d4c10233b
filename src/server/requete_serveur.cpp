/*
 * Builds one HTTP request from a RequeteServeur, sends it through the given client and sorts the
 * outcome into a value or an error. Whatever can be refused locally (address, clear HTTP to a
 * distant host, method, token, unwritable body) is refused before the client is called. After the
 * call, a status up to 299 goes to lire_reponse and a higher one to refus_de.
 */
#include "server/requete_serveur.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <map>

#include "server/adresse_serveur.h"
#include "state/json_borne.h"
#include "state/traduction.h"

namespace kavro {

namespace {

std::string encoder_formulaire(std::string_view texte) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string sortie;
  // Works byte by byte, so "é" in UTF-8 gives two escapes, %C3%A9, and "a b" gives a+b. The
  // unsigned type matters: a negative char would be out of range for isalnum and for the index
  // into hex.
  for (unsigned char c : texte) {
    if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
      sortie += static_cast<char>(c);
    } else if (c == ' ') {
      sortie += '+';
    } else {
      sortie += '%';
      sortie += hex[c >> 4];
      sortie += hex[c & 15];
    }
  }
  return sortie;
}

std::string texte_de_requete(const Json& valeur) {
  if (valeur.is_null()) return "";
  if (valeur.is_string()) return valeur.get<std::string>();
  // Numbers, booleans and nested values go as compact JSON; strings above go without quotes.
  return json_trie(valeur);
}

// Ascending keys at every depth: nlohmann's sorted json does that for us.
nlohmann::json trier(const Json& valeur) { return nlohmann::json(valeur); }

Refus refus_de(uint16_t statut, const std::optional<std::string>& retry_after, const std::string& corps) {
  Refus refus{.statut = statut};
  if (retry_after) refus.attendre = lire_attente(*retry_after);
  // An error body that does not parse, for example one cut at the size limit, still gives a Refus
  // with its status and wait, without message or reason.
  Json json = lire_json_borne(corps).value_or(Json());
  if (json.is_object()) {
    if (auto it = json.find("error"); it != json.end() && it->is_string()) refus.message = it->get<std::string>();
    // "reason" wins; "code" is read only when "reason" is missing or not a string.
    if (auto it = json.find("reason"); it != json.end() && it->is_string())
      refus.raison = it->get<std::string>();
    else if (auto it = json.find("code"); it != json.end() && it->is_string())
      refus.raison = it->get<std::string>();
  }
  return refus;
}

}  // namespace

std::string json_trie(const Json& valeur) {
  // dump throws on a string that is not valid UTF-8, which is why requete_serveur wraps its calls
  // in try blocks.
  return trier(valeur).dump();
}

std::string requete_formulaire(const Json& membres) {
  std::map<std::string, const Json*> tries;
  // The map sorts the keys and holds pointers into `membres`, which outlives it.
  for (auto it = membres.begin(); it != membres.end(); ++it) tries[it.key()] = &it.value();
  std::string sortie;
  for (auto& [cle, valeur] : tries) {
    if (!sortie.empty()) sortie += '&';
    sortie += encoder_formulaire(cle) + "=" + encoder_formulaire(texte_de_requete(*valeur));
  }
  return sortie;
}

// Example: " +120 " is trimmed, loses its plus sign and gives 120; "+-5" stops at the digit check
// and gives nothing.
std::optional<uint64_t> lire_attente(std::string_view valeur) {
  if (!std::ranges::all_of(valeur, [](unsigned char c) { return c == '\t' || (c >= 0x20 && c < 0x7f); }))
    return std::nullopt;
  while (!valeur.empty() && (valeur.front() == ' ' || valeur.front() == '\t')) valeur.remove_prefix(1);
  while (!valeur.empty() && (valeur.back() == ' ' || valeur.back() == '\t')) valeur.remove_suffix(1);
  if (!valeur.empty() && valeur.front() == '+') valeur.remove_prefix(1);
  // The test for empty is needed because all_of is true on an empty text.
  if (valeur.empty() || !std::ranges::all_of(valeur, [](unsigned char c) { return std::isdigit(c); }))
    return std::nullopt;
  uint64_t secondes = 0;
  auto [fin, erreur] = std::from_chars(valeur.data(), valeur.data() + valeur.size(), secondes);
  // A number too large for 64 bits makes from_chars fail, so it gives no wait at all.
  if (erreur != std::errc() || fin != valeur.data() + valeur.size()) return std::nullopt;
  return secondes;
}

ResultatServeur requete_serveur(const RequeteServeur& r) {
  auto url = url_serveur(r.base, r.chemin);
  if (!url) return std::unexpected(url.error());
  if (est_http_clair(*url) && !est_hote_local(hote_de(*url)))
    return std::unexpected(Autre{std::string(texte_http_refuse)});
  const bool get = r.methode == "GET";
  if (get && r.corps && r.corps->is_object() && !r.corps->empty()) {
    try {
      *url += (url->find('?') == std::string::npos ? "?" : "&") + requete_formulaire(*r.corps);
    } catch (const std::exception&) {
      return std::unexpected(Autre{traduire("the request could not be written")});
    }
  }
  if (!methode_valide(r.methode)) return std::unexpected(AdresseInvalide{});

  RequeteHttp http{.methode = r.methode, .url = *url, .delai = r.delai, .plafond = r.attendu.taille, .sonde = r.sonde};
  http.entetes = {{"Content-Type", "application/json"}, {"X-Kavro-Live", "2"}, {"X-Kavro-Names", "2"}};
  if (r.jeton) {
    // An absent token means a public call without the header; a present but empty one means there
    // is no session.
    if (r.jeton->empty()) return std::unexpected(SansSession{});
    // A line break in the token would split the header: refuse before sending anything.
    if (!valeur_entete_valide(*r.jeton)) return std::unexpected(Reseau{traduire("the session key cannot be sent")});
    http.entetes.emplace_back("Authorization", "Bearer " + *r.jeton);
  }
  if (!get && r.corps) {
    try {
      http.corps = json_trie(*r.corps);
    } catch (const std::exception&) {
      return std::unexpected(Autre{traduire("the request could not be written")});
    }
  }

  auto reponse = r.client.envoyer(http);
  if (!reponse) return std::unexpected(Reseau{reponse.error()});
  // lire_reponse receives a view into the body, so the result must be complete before the body is
  // released.
  ResultatServeur resultat = reponse->statut <= 299
                                 ? lire_reponse(reponse->corps, reponse->tronque, r.attendu.forme)
                                 : std::unexpected(refus_de(reponse->statut, reponse->retry_after, reponse->corps));
  // What reading it took is gone already; the body goes now.
  liberer_corps(*reponse);
  return resultat;
}

}  // namespace kavro
