/*
 * Builds, normalises and checks server addresses with libcurl's URL parser instead of cutting the
 * text by hand. Each function that needs a parsed address fills a fresh handle and reads its parts
 * through partie, which turns a missing part into an empty optional. url_serveur joins and checks
 * a request address, verifier_adresse_base applies stricter rules to a base, and the origin
 * functions reduce a URL to a comparable form. The one shared state is the host pair behind
 * hotes_serveur.
 */
#include "server/adresse_serveur.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

#include "state/texte.h"
#include "state/traduction.h"

namespace kavro {

namespace {

struct LibererUrl {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using Url = std::unique_ptr<CURLU, LibererUrl>;

// The result is a view into the caller's text, so that text must outlive it; a text of slashes
// alone becomes empty.
std::string_view sans_barres_finales(std::string_view t) {
  while (!t.empty() && t.back() == '/') t.remove_suffix(1);
  return t;
}

// libcurl reports an absent part as an error code, which becomes nullopt here. The string it hands
// out belongs to the caller, so it is copied and then released with curl_free.
std::optional<std::string> partie(CURLU* u, CURLUPart p) {
  char* valeur = nullptr;
  if (curl_url_get(u, p, &valeur, 0) != CURLUE_OK || !valeur) return std::nullopt;
  std::string texte(valeur);
  curl_free(valeur);
  return texte;
}

Url analyser(const std::string& texte) {
  Url u(curl_url());
  if (!u) return nullptr;
  // With no flags, a text without a scheme, or with one libcurl does not speak, fails here;
  // analyser_url can relax the second case.
  if (curl_url_set(u.get(), CURLUPART_URL, texte.c_str(), 0) != CURLUE_OK) return nullptr;
  return u;
}

std::string minuscules(std::string t) {
  std::ranges::transform(t, t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return t;
}

}  // namespace

HotesServeur& hotes_serveur() {
  static HotesServeur hotes;
  return hotes;
}

std::expected<std::string, ErreurServeur> url_serveur(std::string_view base, std::string_view chemin) {
  base = sans_barres_finales(sans_blancs(base));
  while (!chemin.empty() && chemin.front() == '/') chemin.remove_prefix(1);
  // Exactly one slash joins the two, since both sides were stripped: "base/" and "/me" give
  // "base/me".
  std::string texte = std::string(base) + "/" + std::string(chemin);
  auto u = analyser(texte);
  if (!u) return std::unexpected(AdresseInvalide{});
  auto schema = partie(u.get(), CURLUPART_SCHEME);
  auto hote = partie(u.get(), CURLUPART_HOST);
  if (!schema || (*schema != "http" && *schema != "https") || !hote || hote->empty())
    return std::unexpected(AdresseInvalide{});
  auto url = partie(u.get(), CURLUPART_URL);
  if (!url) return std::unexpected(AdresseInvalide{});
  return *url;
}

std::string normaliser_serveur(std::string_view texte) {
  std::string resultat(sans_barres_finales(sans_blancs(texte)));
  // The match is exact, after trimming: an address that differs in case or carries a path is
  // returned as typed. An empty text stays empty.
  if (!resultat.empty() && resultat == hotes_serveur().hote_serveur) return hotes_serveur().hote_web;
  return resultat;
}

bool est_hote_local(std::string_view hote) {
  std::string h = minuscules(std::string(hote));
  // libcurl returns an IPv6 host in its brackets, so "[::1]" must lose them before the comparison.
  if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  if (h == "localhost" || h == "::1") return true;
  return h.starts_with("127.") && std::ranges::all_of(h, [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; });
}

std::string hote_de(std::string_view url) {
  auto u = analyser(std::string(url));
  if (!u) return {};
  return partie(u.get(), CURLUPART_HOST).value_or("");
}

bool est_http_clair(std::string_view url) {
  auto u = analyser(std::string(url));
  if (!u) return false;
  return partie(u.get(), CURLUPART_SCHEME).value_or("") == "http";
}

std::expected<void, ErreurServeur> verifier_adresse_base(std::string_view adresse) {
  auto u = analyser(std::string(adresse));
  if (!u) return std::unexpected(AdresseInvalide{});
  auto schema = partie(u.get(), CURLUPART_SCHEME);
  auto hote = partie(u.get(), CURLUPART_HOST);
  if (!schema || (*schema != "http" && *schema != "https") || !hote || hote->empty())
    return std::unexpected(AdresseInvalide{});
  // Even one of these parts refuses the base: url_serveur appends the path as plain text, so a
  // query or fragment in the base would swallow it.
  if (partie(u.get(), CURLUPART_USER) || partie(u.get(), CURLUPART_PASSWORD) ||
      partie(u.get(), CURLUPART_QUERY) || partie(u.get(), CURLUPART_FRAGMENT))
    return std::unexpected(AdresseInvalide{});
  // The scheme is tested last, so this explanatory text is given just for an address that is
  // otherwise acceptable.
  if (*schema == "http" && !est_hote_local(*hote))
    return std::unexpected(Autre{std::string(texte_http_refuse)});
  return {};
}

namespace {
// The address, and that it is not one (libcurl's texts name its internals).
std::string adresse_invalide(const std::string& texte) {
  return traduire_avec_valeurs("%@: %@", {texte, traduire("the address is not valid")});
}
}  // namespace

Resultat<PartiesUrl> analyser_url(std::string_view url, bool tout_schema) {
  Url u(curl_url());
  if (!u) return std::unexpected(traduire("there is not enough memory"));
  const std::string texte(url);
  const unsigned int drapeaux = tout_schema ? CURLU_NON_SUPPORT_SCHEME : 0;
  if (auto code = curl_url_set(u.get(), CURLUPART_URL, texte.c_str(), drapeaux); code != CURLUE_OK)
    return std::unexpected(adresse_invalide(texte));
  PartiesUrl p;
  p.schema = minuscules(partie(u.get(), CURLUPART_SCHEME).value_or(""));
  p.hote = minuscules(partie(u.get(), CURLUPART_HOST).value_or(""));
  // Without a default-port flag, the port is empty unless the URL writes one; origine_url fills it
  // in.
  p.port = partie(u.get(), CURLUPART_PORT);
  p.utilisateur = partie(u.get(), CURLUPART_USER);
  p.mot_de_passe = partie(u.get(), CURLUPART_PASSWORD);
  p.chemin = partie(u.get(), CURLUPART_PATH).value_or("");
  p.texte = partie(u.get(), CURLUPART_URL).value_or(texte);
  return p;
}

Resultat<std::string> ajouter_paire_requete(std::string_view url, std::string_view paire) {
  Url u(curl_url());
  if (!u) return std::unexpected(traduire("there is not enough memory"));
  const std::string texte(url), p(paire);
  if (auto code = curl_url_set(u.get(), CURLUPART_URL, texte.c_str(), 0); code != CURLUE_OK)
    return std::unexpected(adresse_invalide(texte));
  // The pair is not percent-encoded here, so the caller passes it already encoded.
  if (auto code = curl_url_set(u.get(), CURLUPART_QUERY, p.c_str(), CURLU_APPENDQUERY); code != CURLUE_OK)
    return std::unexpected(adresse_invalide(texte));
  auto resultat = partie(u.get(), CURLUPART_URL);
  if (!resultat) return std::unexpected(adresse_invalide(texte));
  return *resultat;
}

std::optional<OrigineUrl> origine_url(std::string_view url) {
  auto p = analyser_url(url);
  if (!p || (p->schema != "http" && p->schema != "https") || p->hote.empty()) return std::nullopt;
  // An https URL without a port gets "443" and so equals the same address with :443 written out;
  // for http the port is "80".
  return OrigineUrl{p->schema, p->hote, p->port.value_or(p->schema == "https" ? "443" : "80")};
}

std::string origine_de(std::string_view url) {
  auto o = origine_url(url);
  return o ? o->schema + "://" + o->hote + ":" + o->port : std::string(url);
}

}  // namespace kavro

