/*
 * Runs an HTTP server on its own thread, logs the requests it gets and answers each from one of
 * three sources: a reply queued for that method and path, then a lasting reply for them, then a
 * small built-in contract. A scripted reply replaces the contract entirely, so nothing is stored
 * for that request. Tests set up accounts, clans and replies while server threads read them, so
 * this shared state sits behind one mutex. The constructor returns once the server is running; the
 * destructor stops it and joins its thread. A separate helper gives an address that refuses
 * connections.
 */
#pragma once
// A fake account server on 127.0.0.1 (any free port) for the tests of the server
// client. Without a scripted reply it speaks the contract with a small memory of
// accounts and days; a test can queue replies per method and path: a status,
// headers (Retry-After …), a body (broken JSON …), a delay, a dropped connection,
// or a huge body streamed as fast as it is read, its length said or not.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/types.h"

namespace kavro::test {

// An aggregate: json() and some tests fill it by position as {status, body}, so `statut` and
// `corps` must stay the first two fields, in this order.
struct ReponseFactice {
  int statut = 200;
  std::string corps;
  std::multimap<std::string, std::string> entetes;
  // Slept on the thread that handles the request, after the contract has done its work: a client
  // that gives up during the delay may still have changed the stored state.
  std::chrono::milliseconds delai{0};
  bool couper = false;  // the connection drops in the middle of the reply
  std::size_t flux = 0;  // > 0: this many blanks streamed instead of `corps`
  bool annoncer = true;  // the streamed length is said (Content-Length), else sent in chunks

  static ReponseFactice json(int statut, const Json& corps) { return {statut, corps.dump()}; }
  static ReponseFactice enorme(std::size_t octets, bool annoncer) {
    ReponseFactice r;
    r.flux = octets;
    r.annoncer = annoncer;
    return r;
  }
};

struct RequeteRecue {
  std::string methode;
  std::string chemin;  // without the leading "/"
  std::string corps;
  std::multimap<std::string, std::string> entetes;
  std::multimap<std::string, std::string> requete;  // query pairs
  std::string brute;  // the target as sent, query included

  // Invalid or empty text gives a discarded value instead of an exception. contrat calls this
  // whatever the method, so a GET without a body must get through.
  Json json() const { return Json::parse(corps, nullptr, false); }
  std::string entete(const std::string& nom) const {
    // Header names ignore case, so "authorization" is found under "Authorization". A missing
    // header and an empty one both give "".
    for (auto& [n, v] : entetes)
      if (strcasecmp(n.c_str(), nom.c_str()) == 0) return v;
    return "";
  }
};

class ServeurFactice {
 public:
  ServeurFactice() {
    auto tout = [this](const httplib::Request& req, httplib::Response& res) { traiter(req, res); };
    serveur_.Get(".*", tout);
    serveur_.Post(".*", tout);
    serveur_.Put(".*", tout);
    serveur_.Delete(".*", tout);
    // Binding comes before the thread starts, so port_ is set once and can be read without the
    // mutex. The wait that follows keeps a test from using, or destroying, a server that is not
    // yet running.
    port_ = serveur_.bind_to_any_port("127.0.0.1");
    fil_ = std::thread([this] { serveur_.listen_after_bind(); });
    while (!serveur_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ServeurFactice() {
    serveur_.stop();
    fil_.join();
  }

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }

  // One reply for the next request of this method and path.
  void repondre(const std::string& methode, const std::string& chemin, ReponseFactice r) {
    std::lock_guard g(verrou_);
    // Paths are given without the leading "/". Queued replies go out first in, first out, and
    // before the lasting one: with two queued and one lasting, the third request gets the lasting
    // reply.
    scripts_[{methode, chemin}].push_back(std::move(r));
  }
  // This reply for every request of this method and path.
  void toujours(const std::string& methode, const std::string& chemin, ReponseFactice r) {
    std::lock_guard g(verrou_);
    permanents_[{methode, chemin}] = std::move(r);
  }
  void retirer(const std::string& methode, const std::string& chemin) {
    std::lock_guard g(verrou_);
    permanents_.erase({methode, chemin});
  }
  // Runs before each reply (on the server thread).
  void avant_reponse(std::function<void(const RequeteRecue&)> f) {
    std::lock_guard g(verrou_);
    // traiter copies this function under the lock and calls it without the lock, so it may itself
    // call recues() or script later replies. An empty function turns it off.
    avant_ = std::move(f);
  }

  std::vector<RequeteRecue> recues() const {
    std::lock_guard g(verrou_);
    return recues_;
  }
  std::vector<RequeteRecue> recues(const std::string& chemin) const {
    std::vector<RequeteRecue> r;
    // No lock is taken here: recues() takes it, and std::mutex cannot be locked twice by one
    // thread. The path alone is compared, whatever the method or query.
    for (auto& q : recues())
      if (q.chemin == chemin) r.push_back(q);
    return r;
  }
  void oublier() {
    std::lock_guard g(verrou_);
    recues_.clear();
  }

  // Contract memory: the days stored per account code, day and device.
  std::map<std::string, std::map<std::string, std::map<std::string, Json>>> jours_stockes() const {
    std::lock_guard g(verrou_);
    return jours_;
  }
  void ajouter_compte(const std::string& email, const std::string& mdp, const std::string& code,
                      const std::string& jeton) {
    std::lock_guard g(verrou_);
    comptes_[email] = {mdp, code, jeton, "Ada"};
  }

  // Clans: every clan known by its code (an open one is joined at once, a
  // closed one leaves a pending request), the clans of each account, and per
  // clan id its chat, its current lock-in and its board.
  void ajouter_clan(const Json& clan, bool ouvert = true) {
    std::lock_guard g(verrou_);
    // clan-join turns the code it is sent into upper case before the lookup, so a clan meant to be
    // joined needs an upper-case code here. A clan with no code is filed under "".
    clans_[clan.value("code", "")] = {clan, ouvert};
  }
  void donner_clan(const std::string& code_compte, const Json& clan) {
    std::lock_guard g(verrou_);
    // Adds to this account's list only, which GET clans returns; clan-preview and clan-join search
    // clans_ and need ajouter_clan as well. A clan given twice is listed twice.
    clans_du_compte_[code_compte].push_back(clan);
  }
  void chat_du_clan(const std::string& id, const Json& messages) {
    std::lock_guard g(verrou_);
    chats_[id] = messages;
  }
  void lockin_du_clan(const std::string& id, const Json& lockin) {
    std::lock_guard g(verrou_);
    lockins_[id] = lockin;
  }
  void classement_du_clan(const std::string& id, const Json& lignes) {
    std::lock_guard g(verrou_);
    classements_[id] = lignes;
  }
  // The code that invite-waiting answers (a code or a link); none: 404.
  void invitation(std::optional<std::string> code) {
    std::lock_guard g(verrou_);
    invitation_ = std::move(code);
  }
  // false: clan-preview is not offered (501).
  void apercus_offerts(bool offerts) {
    std::lock_guard g(verrou_);
    apercus_ = offerts;
  }
  std::vector<int64_t> lockins_rejoints() const {
    std::lock_guard g(verrou_);
    return lockins_rejoints_;
  }

 private:
  struct Compte {
    std::string mdp, code, jeton, nom;
  };

  void traiter(const httplib::Request& req, httplib::Response& res) {
    RequeteRecue recue{req.method, req.path.substr(req.path.empty() ? 0 : 1), req.body};
    for (auto& [n, v] : req.headers) recue.entetes.emplace(n, v);
    for (auto& [n, v] : req.params) recue.requete.emplace(n, v);
    // The params above are already decoded; the target keeps the query's order and escaping, so a
    // test can compare exactly what was sent.
    recue.brute = req.target;
    std::optional<ReponseFactice> script;
    std::function<void(const RequeteRecue&)> avant;
    {
      // The lock covers only the log entry and the choice of reply. Callback, delay and contract
      // run after it is released: contrat locks the same mutex itself, and a slow reply must not
      // hold up other requests.
      std::lock_guard g(verrou_);
      recues_.push_back(recue);
      avant = avant_;
      auto cle = std::make_pair(recue.methode, recue.chemin);
      if (auto it = scripts_.find(cle); it != scripts_.end() && !it->second.empty()) {
        script = std::move(it->second.front());
        it->second.pop_front();
      } else if (auto p = permanents_.find(cle); p != permanents_.end()) {
        script = p->second;
      }
    }
    if (avant) avant(recue);
    ReponseFactice r = script ? *script : contrat(recue);
    if (r.delai.count() > 0) std::this_thread::sleep_for(r.delai);
    // Takes precedence over status, headers, body and streaming. 100 bytes are promised, 4 are
    // written, and returning false ends the transfer, so the client sees a body cut short.
    if (r.couper) {
      res.status = 200;
      res.set_content_provider(100, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
        sink.write("{\"a\"", 4);
        return false;
      });
      return;
    }
    res.status = r.statut;
    for (auto& [n, v] : r.entetes) res.set_header(n, v);
    if (r.flux > 0) {
      diffuser(res, r.flux, r.annoncer);
      return;
    }
    res.set_content(r.corps, "application/json");
  }

  // Blanks by 64 KiB until `total` or until the client stops reading.
  static void diffuser(httplib::Response& res, std::size_t total, bool annoncer) {
    // The providers run after traiter has returned, so they share ownership of the block by
    // copying the pointer.
    auto morceau = std::make_shared<std::string>(65536, ' ');
    auto ecrire = [morceau, total](size_t deja, httplib::DataSink& sink) {
      // Keeps total - deja from wrapping, as both are unsigned. For 70000 bytes the writes can be
      // 65536 and then 4464.
      if (deja >= total) return false;
      return sink.write(morceau->data(), std::min(morceau->size(), total - deja));
    };
    if (annoncer) {
      res.set_content_provider(total, "application/json",
                               [ecrire](size_t deja, size_t, httplib::DataSink& sink) { return ecrire(deja, sink); });
    } else {
      res.set_chunked_content_provider("application/json", [ecrire, total](size_t deja, httplib::DataSink& sink) {
        // Without a stated length, done() is what tells the client that the body is complete;
        // returning false here would count as a broken transfer.
        if (deja >= total) {
          sink.done();
          return true;
        }
        return ecrire(deja, sink);
      });
    }
  }

  // Needs verrou_ held by the caller. "Bearer jeton-1" loses its first 7 characters and the rest
  // is compared with the accounts' tokens; no match gives nullopt, which contrat turns into 401.
  std::optional<std::string> code_du_jeton(const RequeteRecue& q) {
    std::string a = q.entete("Authorization");
    if (!a.starts_with("Bearer ")) return std::nullopt;
    for (auto& [email, c] : comptes_)
      if (c.jeton == a.substr(7)) return c.code;
    return std::nullopt;
  }

  ReponseFactice contrat(const RequeteRecue& q) {
    // Held for the whole answer, including code_du_jeton and contrat_clans, which use the maps
    // without locking.
    std::lock_guard g(verrou_);
    auto non_trouve = ReponseFactice::json(404, {{"error", "not found"}});
    Json corps = q.json();
    if (q.methode == "POST" && q.chemin == "login") {
      auto it = comptes_.find(corps.value("email", ""));
      if (it == comptes_.end() || it->second.mdp != corps.value("password", ""))
        return ReponseFactice::json(401, {{"error", "Wrong e-mail or password"}, {"reason", "bad_credentials"}});
      auto& c = it->second;
      return ReponseFactice::json(200, {{"token", c.jeton}, {"code", c.code}, {"name", c.nom}, {"email", it->first}});
    }
    if (q.methode == "POST" && q.chemin == "register") {
      std::string email = corps.value("email", "");
      if (comptes_.contains(email)) return ReponseFactice::json(409, {{"error", "Account exists"}, {"reason", "exists"}});
      // Numbered from the accounts already known: the first gets C1 and jeton-1, and after one
      // ajouter_compte the next registration gets C2 and jeton-2.
      Compte c{corps.value("password", ""), "C" + std::to_string(comptes_.size() + 1),
               "jeton-" + std::to_string(comptes_.size() + 1), corps.value("name", "")};
      comptes_[email] = c;
      return ReponseFactice::json(200, {{"token", c.jeton}, {"code", c.code}, {"name", c.nom}, {"email", email}});
    }
    if (q.methode == "POST" && q.chemin == "logout") return ReponseFactice::json(200, Json::object());
    if (q.methode == "GET" && q.chemin == "clan-preview") {
      if (!apercus_) return ReponseFactice::json(501, {{"error", "Not implemented"}});
      auto it = clans_.find(parametre(q, "code"));
      if (it == clans_.end()) return non_trouve;
      const Json& c = it->second.clan;
      return ReponseFactice::json(200, {{"id", c.value("id", "")}, {"name", c.value("name", "")}, {"code", it->first}});
    }
    if (q.methode == "GET" && q.chemin == "invite-waiting") {
      if (!invitation_) return non_trouve;
      return ReponseFactice::json(200, {{"code", *invitation_}});
    }
    // The branches above answer without a session. From here a known token is required, so an
    // unknown path gives 401 to a signed-out client and 404 to a signed-in one.
    auto code = code_du_jeton(q);
    if (!code) return ReponseFactice::json(401, {{"error", "Unauthorized"}});
    if (q.methode == "POST" && q.chemin == "sync") {
      // Keyed by device, so a second sync of the same day and device replaces the first rather
      // than adding to it.
      jours_[*code][corps.value("date", "")][corps.value("deviceId", "")] = corps;
      return ReponseFactice::json(200, {{"stored", true}});
    }
    if (q.methode == "GET" && q.chemin == "day") {
      std::string date, exclu;
      if (auto it = q.requete.find("date"); it != q.requete.end()) date = it->second;
      if (auto it = q.requete.find("exclude"); it != q.requete.end()) exclu = it->second;
      int64_t secondes = 0;
      Json apps = Json::object();
      // Sums the day over its devices, leaving out the one named by `exclude`: with 600 s from A
      // and 300 s from B, exclude=A gives 300. A day never synced gives 0 and no apps, not 404.
      for (auto& [appareil, jour] : jours_[*code][date]) {
        if (appareil == exclu) continue;
        secondes += jour.value("seconds", int64_t{0});
        // Held in a named variable because items() refers to it during the loop; a temporary would
        // be gone.
        const Json apps_du_jour = jour.value("apps", Json::object());
        for (auto& [nom, s] : apps_du_jour.items()) apps[nom] = apps.value(nom, int64_t{0}) + s.get<int64_t>();
      }
      return ReponseFactice::json(200, {{"date", date}, {"seconds", secondes}, {"apps", apps}});
    }
    if (q.chemin == "token-usage" || q.chemin == "api/gestures" || q.chemin == "me" || q.chemin == "password")
      return ReponseFactice::json(200, Json::object());
    if (auto r = contrat_clans(q, corps, *code)) return *r;
    if (q.chemin == "api/game/me") return ReponseFactice::json(200, {{"points", 120}, {"level", 3}});
    return non_trouve;
  }

  static std::string parametre(const RequeteRecue& q, const std::string& nom) {
    auto it = q.requete.find(nom);
    return it == q.requete.end() ? std::string() : it->second;
  }
  static Json ou_vide(const std::map<std::string, Json>& carte, const std::string& id, Json defaut) {
    auto it = carte.find(id);
    return it == carte.end() ? defaut : it->second;
  }

  // The clan endpoints with the session (verrou_ held).
  std::optional<ReponseFactice> contrat_clans(const RequeteRecue& q, const Json& corps, const std::string& compte) {
    const std::string id = parametre(q, "id");
    if (q.methode == "GET" && q.chemin == "clans") {
      Json liste = Json::array();
      for (auto& c : clans_du_compte_[compte]) liste.push_back(c);
      return ReponseFactice::json(200, liste);
    }
    if (q.methode == "POST" && q.chemin == "clan") {
      const std::string nom = corps.value("name", "");
      if (nom.empty()) return ReponseFactice::json(400, {{"error", "Name required"}, {"reason", "name"}});
      const std::string n = std::to_string(clans_.size() + 1);
      Json clan = {{"id", "clan-" + n}, {"name", nom}, {"code", "CODE" + n}, {"lang", corps.value("lang", "")},
                   {"decides", true}};
      clans_[clan["code"]] = {clan, true};
      clans_du_compte_[compte].push_back(clan);
      return ReponseFactice::json(200, clan);
    }
    if (q.methode == "POST" && q.chemin == "clan-join") {
      std::string code_clan = corps.value("code", "");
      for (char& c : code_clan) c = char(std::toupper(static_cast<unsigned char>(c)));
      auto it = clans_.find(code_clan);
      if (it == clans_.end())
        return ReponseFactice::json(404, {{"error", "Unknown clan code"}, {"reason", "unknown_code"}});
      const Json& clan = it->second.clan;
      // For a closed clan the request is only acknowledged: the account's list does not change, so
      // GET clans does not show it.
      if (!it->second.ouvert)
        return ReponseFactice::json(200, {{"pending", true}, {"clan", {{"id", clan["id"]}, {"name", clan["name"]}}}});
      clans_du_compte_[compte].push_back(clan);
      return ReponseFactice::json(200, clan);
    }
    if (q.methode == "GET" && q.chemin == "clan-chat") return ReponseFactice::json(200, ou_vide(chats_, id, Json::array()));
    if (q.methode == "GET" && q.chemin == "api/lockin")
      return ReponseFactice::json(200, {{"lockin", ou_vide(lockins_, id, nullptr)}});
    if (q.methode == "POST" && q.chemin == "api/lockin-join") {
      // The reply is ok even when the id is missing or not an integer; lockins_rejoints() is what
      // shows a recorded join.
      if (corps.contains("lockin") && corps["lockin"].is_number_integer()) lockins_rejoints_.push_back(corps["lockin"]);
      return ReponseFactice::json(200, {{"ok", true}});
    }
    if (q.methode == "GET" && q.chemin == "clan-board")
      return ReponseFactice::json(200, ou_vide(classements_, id, Json::array()));
    return std::nullopt;
  }

  httplib::Server serveur_;
  int port_ = 0;
  std::thread fil_;
  // Guards the fields declared after it; mutable so that the const getters can lock it.
  mutable std::mutex verrou_;
  std::map<std::pair<std::string, std::string>, std::deque<ReponseFactice>> scripts_;
  std::map<std::pair<std::string, std::string>, ReponseFactice> permanents_;
  std::function<void(const RequeteRecue&)> avant_;
  std::vector<RequeteRecue> recues_;
  std::map<std::string, Compte> comptes_;
  std::map<std::string, std::map<std::string, std::map<std::string, Json>>> jours_;
  struct ClanConnu {
    Json clan;
    bool ouvert = true;
  };
  std::map<std::string, ClanConnu> clans_;
  std::map<std::string, std::vector<Json>> clans_du_compte_;
  std::map<std::string, Json> chats_, lockins_, classements_;
  std::optional<std::string> invitation_;
  bool apercus_ = true;
  std::vector<int64_t> lockins_rejoints_;
};

// A loopback address where nothing listens: connections are refused at once.
inline std::string adresse_fermee() {
  int prise = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed port asks the system for a free one; getsockname then reads back which one it gave.
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t taille = sizeof adresse;
  ::bind(prise, reinterpret_cast<sockaddr*>(&adresse), taille);
  ::getsockname(prise, reinterpret_cast<sockaddr*>(&adresse), &taille);
  ::close(prise);  // nothing listens on that port now
  return "http://127.0.0.1:" + std::to_string(ntohs(adresse.sin_port));
}

}  // namespace kavro::test
