// Site icons over real libcurl and TLS: an https server on loopback with a
// certificate made for the test, reached under the sites' own names.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "server/serveur_factice.h"
#include "server/tls_factice.h"
#include "windows/icones_sites.h"

namespace kavro::test {
namespace {

namespace fs = std::filesystem;

// 8 bytes of signature and 92 of filler, 100 in all: enough for the type check and above the
// smallest size accepted for an icon.
const std::string png = "\x89PNG\r\n\x1a\n" + std::string(92, 'p');

// One TLS server plays all the sites, and its handlers tell them apart by the Host header. The
// test certificate covers the four names listed with the server.
class IconesReseau : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modele = (fs::temp_directory_path() / "kavro-icones-tls-XXXXXX").string();
    racine = ::mkdtemp(modele.data());
    auto& h = tls.http();
    h.Get("/", [](const httplib::Request& req, httplib::Response& res) {
      if (req.get_header_value("Host") == "exemple.test") {
        res.set_header("Set-Cookie", "suivi=1; Domain=exemple.test; Path=/");
        res.set_redirect("https://www.exemple.test/accueil/", 301);
      } else if (req.get_header_value("Host") == "www.exemple.test") {
        res.status = 404;
      }
    });
    h.Get("/accueil/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"(<html><head><link rel="icon" href="img/favicon.png"></head></html>)", "text/html");
    });
    // The wrong content type is deliberate: the icon must be recognised by its bytes.
    h.Get("/accueil/img/favicon.png",
          [](const httplib::Request&, httplib::Response& res) { res.set_content(png, "text/html"); });
    h.Get("/favicon.ico", [this](const httplib::Request& req, httplib::Response& res) {
      if (req.get_header_value("Host") == "nul.test") res.set_redirect(clair.base() + "/clair.ico", 302);
      else res.status = 404;
    });
    // 5 MB of unknown length.
    h.Get("/gros.png", [](const httplib::Request&, httplib::Response& res) {
      // The count lives in the lambda itself, so each response starts again from zero. Chunked
      // sending gives no length in advance, and the client finds out how big the body is only by
      // reading it.
      res.set_chunked_content_provider("image/png", [envoye = size_t(0)](size_t, httplib::DataSink& sink) mutable {
        static const std::string bloc = "\x89PNG\r\n\x1a\n" + std::string(64 * 1024 - 8, 'g');
        if (envoye >= 5'000'000) {
          sink.done();
          return true;
        }
        envoye += bloc.size();
        // The result of write is passed on, so sending ends once the client has closed the
        // connection.
        return sink.write(bloc.data(), bloc.size());
      });
    });
    // Runs before every route, on the server's threads, hence the lock. Unhandled lets the request
    // go on to its normal handler.
    h.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
      std::lock_guard g(verrou);
      if (req.has_header("Cookie") || req.has_header("Authorization")) entetes_de_session = true;
      return httplib::Server::HandlerResponse::Unhandled;
    });
    // Started after all the handlers are in place, so no request can meet a missing route.
    tls.demarrer();
  }
  void TearDown() override { fs::remove_all(racine); }

  ContexteIcones contexte() { return {racine / "icones", acces_icones_curl(tls.aiguillage()), nullptr}; }

  fs::path racine;
  ServeurTlsFactice tls{{"exemple.test", "www.exemple.test", "nul.test", "gros.test"}};
  ServeurFactice clair;  // plain http on loopback: the target of a refused redirect
  std::mutex verrou;
  bool entetes_de_session = false;
};

TEST_F(IconesReseau, UneRedirectionPuisUnLienRelatifLuSurLAdresseFinale) {
  auto adresse = icone_de_site(contexte(), "exemple.test");
  ASSERT_TRUE(adresse);
  EXPECT_EQ(*adresse, *url_de_donnees(png));  // the type comes from the bytes, not from "text/html"
  EXPECT_EQ(tls.demandes(), (std::vector<std::string>{"exemple.test/", "www.exemple.test/accueil/",
                                                      "www.exemple.test/accueil/img/favicon.png"}));
  std::lock_guard g(verrou);
  EXPECT_FALSE(entetes_de_session) << "no cookie and no session header";
}

TEST_F(IconesReseau, UneRedirectionVersHttpEstRefusee) {
  ClientHttp client("", tls.aiguillage());
  // Not followed: the redirect itself is the answer.
  auto r = client.envoyer(RequeteHttp{.methode = "GET", .url = "https://nul.test/favicon.ico"});
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->statut, 302);
  EXPECT_EQ(r->adresse_finale, "https://nul.test/favicon.ico");
  EXPECT_FALSE(icone_de_site(contexte(), "nul.test"));
  // The plain server saw nothing, so the refusal came before any connection to it. The failed
  // search then leaves its marker.
  EXPECT_TRUE(clair.recues().empty());
  EXPECT_TRUE(fs::exists(racine / "icones" / "nul.test.aucune"));
}

TEST_F(IconesReseau, UnCorpsDeCinqMegaOctetsEstCoupeAuPlafond) {
  ClientHttp client("", tls.aiguillage());
  // Reaching the cap is not an error: the status and the address are kept, the body has exactly
  // the allowed size, and tronque tells that more was coming.
  auto r = client.envoyer(RequeteHttp{.methode = "GET", .url = "https://gros.test/gros.png", .plafond = 1'500'000});
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(r->tronque);
  EXPECT_EQ(r->corps.size(), 1'500'000u);
  EXPECT_EQ(r->statut, 200);
  EXPECT_EQ(r->adresse_finale, "https://gros.test/gros.png");
  // Without a cap the whole body comes.
  auto entier = client.envoyer(RequeteHttp{.methode = "GET", .url = "https://gros.test/gros.png"});
  ASSERT_TRUE(entier);
  EXPECT_FALSE(entier->tronque);
  // At least, not exactly: the server sends whole blocks of 65,536 bytes, and the 77th takes it
  // past five million, to 5,046,272.
  EXPECT_GE(entier->corps.size(), 5'000'000u);
}

}  // namespace
}  // namespace kavro::test
