#include "server/redirections.h"

#include <optional>

#include "server/adresse_serveur.h"

namespace kavro {

namespace {

bool local_en_clair(const OrigineUrl& o) { return o.schema == "http" && est_hote_local(o.hote); }

// What libcurl itself would send after this status: a POST becomes a GET
// after 301 and 302, anything but HEAD after 303; 307 and 308 keep it all.
void methode_apres(CURL* c, long statut) {
  char* methode = nullptr;
  curl_easy_getinfo(c, CURLINFO_EFFECTIVE_METHOD, &methode);
  const std::string_view m = methode ? methode : "";
  if ((statut == 303 && m != "HEAD") || ((statut == 301 || statut == 302) && m == "POST")) {
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  }
}

bool est_redirection(long statut) {
  return statut == 301 || statut == 302 || statut == 303 || statut == 307 || statut == 308;
}

// Same scheme, host and port (a default port written out or not).
bool meme_origine(std::string_view a, std::string_view b) {
  auto oa = origine_url(a), ob = origine_url(b);
  return oa && ob && *oa == *ob;
}

// The protocols a request to `url` may use: http too only for plain http on loopback.
const char* protocoles_permis(std::string_view url) {
  auto o = origine_url(url);
  return o && local_en_clair(*o) ? "http,https" : "https";
}

}  // namespace

bool redirection_permise(std::string_view depuis, std::string_view vers, bool avec_corps) {
  auto de = origine_url(depuis), a = origine_url(vers);
  if (!de || !a) return false;
  if (a->schema == "http" && !(local_en_clair(*de) && local_en_clair(*a))) return false;
  return !avec_corps || *de == *a;
}

CURLcode executer_avec_redirections(CURL* c, const std::string& url, bool avec_corps,
                                    const std::function<bool(const std::string&, bool)>& preparer) {
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  std::string ici = url;
  for (int saut = 0;; ++saut) {
    curl_easy_setopt(c, CURLOPT_URL, ici.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocoles_permis(ici));
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) return code;
    long statut = 0;
    char* suivante = nullptr;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &statut);
    curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &suivante);
    if (!est_redirection(statut) || !suivante || !redirection_permise(ici, suivante, avec_corps)) return CURLE_OK;
    if (saut + 1 > SAUTS_MAX) return CURLE_TOO_MANY_REDIRECTS;
    std::string vers = suivante;
    if (!preparer(vers, !meme_origine(url, vers))) return CURLE_OUT_OF_MEMORY;
    methode_apres(c, statut);
    ici = std::move(vers);
  }
}

}  // namespace kavro
