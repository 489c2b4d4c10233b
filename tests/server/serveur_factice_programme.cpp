// The fake account server as a program, for end-to-end runs of the real binary.
// It listens on 127.0.0.1 (any free port) and is scripted through a second
// port, its control port, with small JSON posts:
//   POST /compte {email, mdp, code, jeton}        an account that can sign in
//   POST /clan {clan, ouvert}                     a clan known by its code
//   POST /donner_clan {compte, clan}              the account (code) is a member
//   POST /chat|/lockin|/classement {id, valeur}   a clan's chat, lock-in or board
//   POST /invitation {code}                       what invite-waiting answers
//   POST /repondre|/toujours {methode, chemin, statut, corps}
//   GET  /recues                                  every request received so far
//   GET  /lockins_rejoints                        the lock-ins joined
// Its first line on standard output is {"base": "...", "controle": "..."}; it
// stops when its standard input closes.
#include <iostream>
#include <string>

#include "server/serveur_factice.h"

using kavro::Json;
using kavro::test::ReponseFactice;
using kavro::test::ServeurFactice;

namespace {

void repondre_json(httplib::Response& res, const Json& valeur) { res.set_content(valeur.dump(), "application/json"); }

ReponseFactice reponse_de(const Json& corps) {
  return ReponseFactice::json(corps.value("statut", 200), corps.value("corps", Json::object()));
}

void brancher_controle(httplib::Server& controle, ServeurFactice& faux) {
  auto poster = [&controle](const std::string& chemin, std::function<void(const Json&)> action) {
    controle.Post(chemin, [action](const httplib::Request& req, httplib::Response& res) {
      Json corps = Json::parse(req.body, nullptr, false);
      if (!corps.is_object()) {
        res.status = 400;
        return;
      }
      action(corps);
      repondre_json(res, Json::object());
    });
  };
  poster("/compte", [&](const Json& c) {
    faux.ajouter_compte(c.value("email", ""), c.value("mdp", ""), c.value("code", ""), c.value("jeton", ""));
  });
  poster("/clan", [&](const Json& c) { faux.ajouter_clan(c.value("clan", Json::object()), c.value("ouvert", true)); });
  poster("/donner_clan", [&](const Json& c) { faux.donner_clan(c.value("compte", ""), c.value("clan", Json::object())); });
  poster("/chat", [&](const Json& c) { faux.chat_du_clan(c.value("id", ""), c.value("valeur", Json::array())); });
  poster("/lockin", [&](const Json& c) { faux.lockin_du_clan(c.value("id", ""), c.value("valeur", Json(nullptr))); });
  poster("/classement", [&](const Json& c) { faux.classement_du_clan(c.value("id", ""), c.value("valeur", Json::array())); });
  poster("/invitation", [&](const Json& c) {
    const Json code = c.value("code", Json(nullptr));
    faux.invitation(code.is_string() ? std::optional(code.get<std::string>()) : std::nullopt);
  });
  poster("/repondre", [&](const Json& c) { faux.repondre(c.value("methode", ""), c.value("chemin", ""), reponse_de(c)); });
  poster("/toujours", [&](const Json& c) { faux.toujours(c.value("methode", ""), c.value("chemin", ""), reponse_de(c)); });
  controle.Get("/recues", [&faux](const httplib::Request&, httplib::Response& res) {
    Json liste = Json::array();
    for (const auto& q : faux.recues())
      liste.push_back({{"methode", q.methode}, {"chemin", q.chemin}, {"brute", q.brute}, {"corps", q.corps},
                       {"autorisation", q.entete("Authorization")}});
    repondre_json(res, liste);
  });
  controle.Get("/lockins_rejoints", [&faux](const httplib::Request&, httplib::Response& res) {
    repondre_json(res, Json(faux.lockins_rejoints()));
  });
}

}  // namespace

int main() {
  ServeurFactice faux;
  httplib::Server controle;
  brancher_controle(controle, faux);
  const int port = controle.bind_to_any_port("127.0.0.1");
  std::thread fil([&] { controle.listen_after_bind(); });
  while (!controle.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::cout << Json{{"base", faux.base()}, {"controle", "http://127.0.0.1:" + std::to_string(port)}}.dump() << std::endl;
  std::string ligne;
  while (std::getline(std::cin, ligne)) {
  }
  controle.stop();
  fil.join();
  return 0;
}
