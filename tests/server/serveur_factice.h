#pragma once
// A fake account server on 127.0.0.1 (any free port) for the tests of the server
// client. Without a scripted reply it speaks the contract with a small memory of
// accounts and days; a test can queue replies per method and path: a status,
// headers (Retry-After …), a body (broken JSON …), a delay, or a dropped connection.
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

struct ReponseFactice {
  int statut = 200;
  std::string corps;
  std::multimap<std::string, std::string> entetes;
  std::chrono::milliseconds delai{0};
  bool couper = false;  // the connection drops in the middle of the reply

  static ReponseFactice json(int statut, const Json& corps) { return {statut, corps.dump()}; }
};

struct RequeteRecue {
  std::string methode;
  std::string chemin;  // without the leading "/"
  std::string corps;
  std::multimap<std::string, std::string> entetes;
  std::multimap<std::string, std::string> requete;  // query pairs
  std::string brute;  // the target as sent, query included

  Json json() const { return Json::parse(corps, nullptr, false); }
  std::string entete(const std::string& nom) const {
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
    avant_ = std::move(f);
  }

  std::vector<RequeteRecue> recues() const {
    std::lock_guard g(verrou_);
    return recues_;
  }
  std::vector<RequeteRecue> recues(const std::string& chemin) const {
    std::vector<RequeteRecue> r;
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

 private:
  struct Compte {
    std::string mdp, code, jeton, nom;
  };

  void traiter(const httplib::Request& req, httplib::Response& res) {
    RequeteRecue recue{req.method, req.path.substr(req.path.empty() ? 0 : 1), req.body};
    for (auto& [n, v] : req.headers) recue.entetes.emplace(n, v);
    for (auto& [n, v] : req.params) recue.requete.emplace(n, v);
    recue.brute = req.target;
    std::optional<ReponseFactice> script;
    std::function<void(const RequeteRecue&)> avant;
    {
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
    res.set_content(r.corps, "application/json");
  }

  std::optional<std::string> code_du_jeton(const RequeteRecue& q) {
    std::string a = q.entete("Authorization");
    if (!a.starts_with("Bearer ")) return std::nullopt;
    for (auto& [email, c] : comptes_)
      if (c.jeton == a.substr(7)) return c.code;
    return std::nullopt;
  }

  ReponseFactice contrat(const RequeteRecue& q) {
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
      Compte c{corps.value("password", ""), "C" + std::to_string(comptes_.size() + 1),
               "jeton-" + std::to_string(comptes_.size() + 1), corps.value("name", "")};
      comptes_[email] = c;
      return ReponseFactice::json(200, {{"token", c.jeton}, {"code", c.code}, {"name", c.nom}, {"email", email}});
    }
    if (q.methode == "POST" && q.chemin == "logout") return ReponseFactice::json(200, Json::object());
    auto code = code_du_jeton(q);
    if (!code) return ReponseFactice::json(401, {{"error", "Unauthorized"}});
    if (q.methode == "POST" && q.chemin == "sync") {
      jours_[*code][corps.value("date", "")][corps.value("deviceId", "")] = corps;
      return ReponseFactice::json(200, {{"stored", true}});
    }
    if (q.methode == "GET" && q.chemin == "day") {
      std::string date, exclu;
      if (auto it = q.requete.find("date"); it != q.requete.end()) date = it->second;
      if (auto it = q.requete.find("exclude"); it != q.requete.end()) exclu = it->second;
      int64_t secondes = 0;
      Json apps = Json::object();
      for (auto& [appareil, jour] : jours_[*code][date]) {
        if (appareil == exclu) continue;
        secondes += jour.value("seconds", int64_t{0});
        const Json apps_du_jour = jour.value("apps", Json::object());
        for (auto& [nom, s] : apps_du_jour.items()) apps[nom] = apps.value(nom, int64_t{0}) + s.get<int64_t>();
      }
      return ReponseFactice::json(200, {{"date", date}, {"seconds", secondes}, {"apps", apps}});
    }
    if (q.chemin == "token-usage" || q.chemin == "api/gestures" || q.chemin == "me" || q.chemin == "password")
      return ReponseFactice::json(200, Json::object());
    if (q.chemin == "clans" || q.chemin == "clan-board") return ReponseFactice::json(200, Json::array());
    if (q.chemin == "api/game/me") return ReponseFactice::json(200, {{"points", 120}, {"level", 3}});
    return non_trouve;
  }

  httplib::Server serveur_;
  int port_ = 0;
  std::thread fil_;
  mutable std::mutex verrou_;
  std::map<std::pair<std::string, std::string>, std::deque<ReponseFactice>> scripts_;
  std::map<std::pair<std::string, std::string>, ReponseFactice> permanents_;
  std::function<void(const RequeteRecue&)> avant_;
  std::vector<RequeteRecue> recues_;
  std::map<std::string, Compte> comptes_;
  std::map<std::string, std::map<std::string, std::map<std::string, Json>>> jours_;
};

// A loopback address where nothing listens: connections are refused at once.
inline std::string adresse_fermee() {
  int prise = ::socket(AF_INET, SOCK_STREAM, 0);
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
