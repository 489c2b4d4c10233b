/*
 * Runs HTTP requests through libcurl on a pool of reusable handles. envoyer asks the reachability
 * record whether the origin may be tried, lets transferer collect the reply in memory, records the
 * outcome and tells the listener when reachability changed. recevoir streams a GET body to a
 * callback and takes no part in that record. Both borrow a handle, apply the shared options and
 * hand it to the redirect runner, whose callback chooses the headers for the current origin.
 * verrou_ guards the idle handles and the listener, and is not held during a transfer.
 */
#include "server/client_http.h"

#include <curl/curl.h>

#include <strings.h>

#include <algorithm>

#include "platform/fatal.h"
#include "server/adresse_serveur.h"
#include "server/entetes_curl.h"
#include "server/redirections.h"
#include "state/memoire.h"
#include "state/traduction.h"

namespace kavro {

namespace {

// libcurl's global setup must come before any handle is created; call_once lets several clients be
// built at once from different threads.
void preparer_curl() {
  static std::once_flag une_fois;
  std::call_once(une_fois, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) fatal("client http");
  });
}

// The body as it arrives; past the cap the transfer is stopped (a short count
// ends it with CURLE_WRITE_ERROR), whatever length the server announced.
struct Reception {
  // Refers to the reply's own string, which must stay in place until the transfer ends.
  std::string& corps;
  std::size_t plafond;
  bool tronque = false;
};

size_t ecrire_corps(char* donnees, size_t taille, size_t n, void* cible) {
  auto& r = *static_cast<Reception*>(cible);
  const size_t recu = taille * n;
  // Compares with the room left rather than adding sizes, so a huge cap cannot overflow. The body
  // never exceeds the cap, so the subtraction cannot wrap. With a cap of 10 and 8 bytes held, a
  // piece of 5 adds 2 and stops, while a piece of 2 fits and is not truncation.
  if (recu > r.plafond - r.corps.size()) {
    r.corps.append(donnees, r.plafond - r.corps.size());
    r.tronque = true;
    return 0;
  }
  r.corps.append(donnees, recu);
  return recu;
}

std::optional<std::string> lire_retry_after(CURL* poignee) {
  curl_header* entete = nullptr;
  // Index 0 takes the first such header, and -1 looks in the last response of a redirect chain.
  if (curl_easy_header(poignee, "Retry-After", 0, CURLH_HEADER, -1, &entete) != CURLHE_OK || !entete)
    return std::nullopt;
  // Copied because curl owns the entry and may drop it at the next transfer; the text is not
  // parsed here.
  return std::string(entete->value ? entete->value : "");
}

// The request's headers as curl lines: all of them for its own origin, and
// without the session header for another origin that a redirect leads to.
struct EntetesRequete {
  ListeEntetes ici, ailleurs;
  bool remplir(const RequeteHttp& requete) {
    for (auto& [nom, valeur] : requete.entetes) {
      const std::string ligne = nom + ": " + valeur;
      if (!ici.ajouter(ligne)) return false;
      // Header names ignore case, so "authorization" is held back from the other origin as well.
      if (strcasecmp(nom.c_str(), "Authorization") != 0 && !ailleurs.ajouter(ligne)) return false;
    }
    return true;
  }
};

// The options every request shares. False when memory ran out.
bool configurer(CURL* c, const RequeteHttp& requete, const std::string& agent, const AiguillageHttp& aiguillage,
                EntetesRequete& entetes, ListeEntetes& routes) {
  if (!entetes.remplir(requete)) return false;
  // Keeps curl from using signals for its timeouts, which would be unsafe in a program with
  // several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  if (!agent.empty()) curl_easy_setopt(c, CURLOPT_USERAGENT, agent.c_str());
  // curl keeps only the pointer to this list and to the routes, so both must live in the caller
  // until the transfer is over. Strings such as the user agent are copied.
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, entetes.ici.liste);
  for (const auto& route : aiguillage.connecter_a)
    if (!routes.ajouter(route)) return false;
  if (routes.liste) curl_easy_setopt(c, CURLOPT_CONNECT_TO, routes.liste);
  if (!aiguillage.autorites.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, aiguillage.autorites.c_str());
  // Covers the whole transfer, body included, not just the connection; curl reads 0 as no limit.
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(requete.delai.count()));
  return true;
}

struct Flux {
  CURL* poignee;
  // Borrowed from the caller of recevoir, and valid for the length of that call.
  const std::function<bool(std::string_view)>* morceau;
};

size_t recevoir_morceau(char* donnees, size_t taille, size_t n, void* cible) {
  auto* f = static_cast<Flux*>(cible);
  long statut = 0;
  curl_easy_getinfo(f->poignee, CURLINFO_RESPONSE_CODE, &statut);
  // Claiming the bytes as consumed lets the transfer finish normally, so recevoir can still return
  // the status, 404 for example.
  if (statut < 200 || statut > 299) return taille * n;  // an error page is not the file
  // A callback that returns false makes the count 0, which curl turns into a write error and
  // recevoir into an error result.
  return (*f->morceau)(std::string_view(donnees, taille * n)) ? taille * n : 0;
}

// A transfer that got no status line at all and failed for want of a server
// says the origin does not answer; any status says it does.
IssueRequete issue_de(CURLcode code, long statut) {
  // The status is tested before the code: a timeout after a 200 line counts as answered, while the
  // same timeout with status 0 counts as no answer.
  if (statut > 0) return IssueRequete::repondu;
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: return IssueRequete::sans_reponse;
    // A failed certificate check ends here, for instance: it proves neither an answer nor a silent
    // server.
    default: return IssueRequete::autre;
  }
}

}  // namespace

std::string raison_curl(int code) {
  switch (static_cast<CURLcode>(code)) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return traduire("the server's name was not found");
    case CURLE_COULDNT_CONNECT: return traduire("the server could not be reached");
    case CURLE_OPERATION_TIMEDOUT: return traduire("the server did not answer in time");
    case CURLE_TOO_MANY_REDIRECTS: return traduire("the server sent too many redirects");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS: return traduire("the secure connection to the server failed");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return traduire("the connection was cut");
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING: return traduire("the server's reply is damaged");
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL: return traduire("the address is not valid");
    case CURLE_OUT_OF_MEMORY: return traduire("there is not enough memory");
    // Reached when the callback of recevoir refuses a piece; transferer handles a stop at the size
    // cap before asking for a reason.
    case CURLE_WRITE_ERROR:
    case CURLE_ABORTED_BY_CALLBACK: return traduire("the transfer was stopped");
    case CURLE_FILESIZE_EXCEEDED: return traduire("the reply is too large");
    // Codes without a sentence of their own keep their number, as in "curl 43", so the cause can
    // still be looked up.
    default: return traduire_avec("the connection failed (%@)", "curl " + std::to_string(code));
  }
}


bool valeur_entete_valide(std::string_view valeur) {
  // The unsigned type lets UTF-8 bytes from 0x80 up pass; as signed values they would be negative
  // and fail. Carriage return and line feed are refused, since they would start another header
  // line. An empty value is accepted.
  return std::ranges::all_of(valeur, [](unsigned char c) { return c == '\t' || (c >= 0x20 && c != 0x7f); });
}

bool methode_valide(std::string_view methode) {
  // Needed because all_of accepts empty text.
  if (methode.empty()) return false;
  static constexpr std::string_view signes = "!#$%&'*+-.^_`|~";
  return std::ranges::all_of(methode, [](unsigned char c) {
    return std::isalnum(c) || signes.find(static_cast<char>(c)) != std::string_view::npos;
  });
}

ClientHttp::ClientHttp(std::string agent, AiguillageHttp aiguillage)
    : agent_(std::move(agent)), aiguillage_(std::move(aiguillage)) {
  preparer_curl();
}

ClientHttp::~ClientHttp() {
  // Frees only idle handles. One still lent out holds a pointer to this client for its return, so
  // the client must outlive its requests.
  for (void* p : poignees_libres_) curl_easy_cleanup(static_cast<CURL*>(p));
}

std::unique_ptr<void, ClientHttp::Rendre> ClientHttp::prendre_poignee() {
  {
    std::lock_guard garde(verrou_);
    // Takes the handle returned last, which is the likeliest to have a connection still open.
    if (!poignees_libres_.empty()) {
      void* p = poignees_libres_.back();
      poignees_libres_.pop_back();
      return {p, Rendre{this}};
    }
  }
  // Created outside the lock. Once given back it stays in the pool, so the pool grows to the
  // largest number of simultaneous transfers.
  CURL* p = curl_easy_init();
  if (!p) fatal("client http");
  return {p, Rendre{this}};
}

void ClientHttp::rendre_poignee(void* poignee) {
  // Also clears the callbacks and list pointers of the finished request, which no longer exist by
  // the next use. It comes before the push, while no other thread can take the handle.
  curl_easy_reset(static_cast<CURL*>(poignee));  // keeps live connections
  std::lock_guard garde(verrou_);
  poignees_libres_.push_back(poignee);
}

Resultat<uint16_t> ClientHttp::recevoir(const RequeteHttp& requete,
                                        const std::function<bool(std::string_view)>& morceau) {
  auto poignee = prendre_poignee();
  CURL* c = static_cast<CURL*>(poignee.get());
  EntetesRequete entetes;
  ListeEntetes routes;
  if (!configurer(c, requete, agent_, aiguillage_, entetes, routes))
    return std::unexpected(traduire("there is not enough memory"));
  Flux flux{c, &morceau};
  // Always a GET: the request's method, body and size cap are not read on this path.
  curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, recevoir_morceau);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &flux);
  CURLcode code = executer_avec_redirections(c, requete.url, false, [&](const std::string&, bool ailleurs) {
    // Choosing the list again for the current origin keeps the session header from following a
    // redirect elsewhere.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, (ailleurs ? entetes.ailleurs : entetes.ici).liste);
    return true;
  });
  // Pieces may already have reached the callback when an error is returned, so its output can be
  // partial.
  if (code != CURLE_OK) return std::unexpected(raison_curl(code));
  long statut = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &statut);
  // A refusal such as 404 is a value here, not an error, and the callback has received none of its
  // body.
  return static_cast<uint16_t>(std::clamp(statut, 0L, 65535L));
}

void ClientHttp::suivre_joignabilite(std::function<void(const std::string&, bool)> suivi) {
  std::lock_guard garde(verrou_);
  // An empty function turns the notifications off, since envoyer tests it before calling.
  suivi_ = std::move(suivi);
}

bool ClientHttp::joignable(const std::string& url) const { return joignabilite_.joignable(origine_de(url)); }

Resultat<ReponseHttp> ClientHttp::envoyer(const RequeteHttp& requete) {
  const std::string origine = origine_de(requete.url);
  const PassageRequete passage = joignabilite_.admettre(origine, std::chrono::steady_clock::now(), requete.sonde);
  // An origin not admitted costs no network traffic; the error supplied by the record is returned
  // at once.
  if (!passage.envoyer) return std::unexpected(passage.erreur);
  // Stays at this value when transferer gives up before any transfer, so a lack of memory is not
  // taken for a silent server.
  IssueRequete issue = IssueRequete::autre;
  auto resultat = transferer(requete, issue);
  const ChangementJoignable changement = joignabilite_.noter(origine, passage, issue, resultat ? std::string() : resultat.error(),
                                              std::chrono::steady_clock::now());
  if (changement != ChangementJoignable::aucune) {
    std::function<void(const std::string&, bool)> suivi;
    {
      std::lock_guard garde(verrou_);
      // Copied under the lock and called after its release, so the listener may use this client
      // again without deadlock.
      suivi = suivi_;
    }
    if (suivi) suivi(origine, changement == ChangementJoignable::revenu);
  }
  return resultat;
}

Resultat<ReponseHttp> ClientHttp::transferer(const RequeteHttp& requete, IssueRequete& issue) {
  auto poignee = prendre_poignee();
  CURL* c = static_cast<CURL*>(poignee.get());

  ReponseHttp reponse;
  EntetesRequete entetes;
  ListeEntetes routes;
  if (!configurer(c, requete, agent_, aiguillage_, entetes, routes))
    return std::unexpected(traduire("there is not enough memory"));
  // Without a requested cap, the limit is the largest size a string can have.
  Reception reception{reponse.corps, requete.plafond.value_or(std::string().max_size())};
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, ecrire_corps);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &reception);

  if (requete.methode == "GET" && !requete.corps) {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  } else if (requete.methode == "HEAD") {
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else {
    // The conditional yields a temporary copy that lives only to the end of this block, hence the
    // copying option used for the body.
    const std::string& corps = requete.corps ? *requete.corps : std::string();
    // Must be set before the body: curl then copies exactly this many bytes, where it would
    // otherwise stop at the first zero byte.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(corps.size()));
    curl_easy_setopt(c, CURLOPT_COPYPOSTFIELDS, corps.c_str());
    // The body options imply POST; for PUT or DELETE, or a GET with a body, only the verb is
    // replaced.
    if (requete.methode != "POST") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, requete.methode.c_str());
  }

  // A body goes only where it was sent: a request with one never changes origin.
  const bool avec_corps = !(requete.methode == "GET" && !requete.corps) && requete.methode != "HEAD";
  CURLcode code = executer_avec_redirections(c, requete.url, avec_corps, [&](const std::string&, bool ailleurs) {
    // Drops what an earlier hop wrote, so the result holds only the last reply and the cap applies
    // to that reply alone.
    reponse.corps.clear();
    reception.tronque = false;
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, (ailleurs ? entetes.ailleurs : entetes.ici).liste);
    return true;
  });
  reponse.tronque = reception.tronque;
  long statut = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &statut);
  // Set before the error return below, so envoyer learns the outcome of failed transfers too.
  issue = issue_de(code, statut);
  // A stop caused by the cap is still a success: the caller gets the first bytes and `tronque`.
  // Any other write error is a failure.
  if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && reception.tronque))
    return std::unexpected(raison_curl(code));
  reponse.statut = static_cast<uint16_t>(std::clamp(statut, 0L, 65535L));
  reponse.retry_after = lire_retry_after(c);
  char* finale = nullptr;
  // The address belongs to the handle, so it is copied before the handle goes back to the pool.
  if (curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &finale) == CURLE_OK && finale) reponse.adresse_finale = finale;
  return reponse;
}

void liberer_corps(ReponseHttp& reponse) {
  // Read before the swap, and as capacity rather than length, because that is the memory actually
  // released.
  const std::size_t lus = reponse.corps.capacity();
  // Swapping with an empty string frees the buffer, where clear() would keep it allocated.
  std::string().swap(reponse.corps);
  rendre_memoire_apres(lus);
}

// Each call builds a separate client with its own handles and reachability record; code that
// should share them must share the pointer.
std::shared_ptr<ClientHttp> client_http() { return std::make_shared<ClientHttp>(agent_utilisateur()); }

}  // namespace kavro
