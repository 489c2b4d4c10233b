#pragma once
// An https server on 127.0.0.1 (any free port) for tests that need real TLS:
// a certificate authority and a server certificate for the given host names are
// made when the server starts, and the client reaches those names on the
// loopback port through its test routing (CURLOPT_CONNECT_TO and CURLOPT_CAINFO).
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/client_http.h"

namespace kavro::test {

// A CA and a leaf certificate for `noms` (DNS names), written as PEM files.
class CertificatsFactices {
 public:
  explicit CertificatsFactices(const std::vector<std::string>& noms) {
    std::string modele = (std::filesystem::temp_directory_path() / "kavro-tls-XXXXXX").string();
    if (!::mkdtemp(modele.data())) throw std::runtime_error("mkdtemp");
    dossier_ = modele;
    EVP_PKEY* cle_ac = EVP_EC_gen("P-256");
    EVP_PKEY* cle = EVP_EC_gen("P-256");
    X509* ac = certificat(cle_ac, nullptr, cle_ac, "Kavro test CA", {}, true);
    X509* feuille = certificat(cle, ac, cle_ac, noms.empty() ? "localhost" : noms.front(), noms, false);
    ecrire(autorite(), [&](FILE* f) { PEM_write_X509(f, ac); });
    ecrire(certificat_serveur(), [&](FILE* f) { PEM_write_X509(f, feuille); });
    ecrire(cle_serveur(), [&](FILE* f) { PEM_write_PrivateKey(f, cle, nullptr, nullptr, 0, nullptr, nullptr); });
    X509_free(feuille);
    X509_free(ac);
    EVP_PKEY_free(cle);
    EVP_PKEY_free(cle_ac);
  }
  ~CertificatsFactices() {
    std::error_code e;
    std::filesystem::remove_all(dossier_, e);
  }
  std::string autorite() const { return (dossier_ / "ac.pem").string(); }
  std::string certificat_serveur() const { return (dossier_ / "serveur.pem").string(); }
  std::string cle_serveur() const { return (dossier_ / "cle.pem").string(); }

 private:
  static X509* certificat(EVP_PKEY* cle, X509* emetteur, EVP_PKEY* cle_emetteur, const std::string& nom,
                          const std::vector<std::string>& noms, bool est_ac) {
    static long serie = 1;
    X509* x = X509_new();
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), ++serie);
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 86400);
    X509_set_pubkey(x, cle);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(x), "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(nom.c_str()), -1, -1, 0);
    X509_set_issuer_name(x, emetteur ? X509_get_subject_name(emetteur) : X509_get_subject_name(x));
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, emetteur ? emetteur : x, x, nullptr, nullptr, 0);
    auto ajouter = [&](int nid, const std::string& valeur) {
      if (X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valeur.c_str())) {
        X509_add_ext(x, e, -1);
        X509_EXTENSION_free(e);
      }
    };
    ajouter(NID_basic_constraints, est_ac ? "critical,CA:TRUE" : "CA:FALSE");
    if (est_ac) ajouter(NID_key_usage, "critical,keyCertSign,cRLSign");
    if (!noms.empty()) {
      std::string san;
      for (const auto& n : noms) san += (san.empty() ? "DNS:" : ",DNS:") + n;
      ajouter(NID_subject_alt_name, san);
    }
    X509_sign(x, cle_emetteur, EVP_sha256());
    return x;
  }
  template <typename F>
  static void ecrire(const std::string& chemin, F&& f) {
    FILE* fichier = std::fopen(chemin.c_str(), "w");
    if (!fichier) throw std::runtime_error("cannot write " + chemin);
    f(fichier);
    std::fclose(fichier);
  }
  std::filesystem::path dossier_;
};

// cpp-httplib's SSLServer serving the handlers a test installs, for `noms`.
class ServeurTlsFactice {
 public:
  explicit ServeurTlsFactice(std::vector<std::string> noms)
      : noms_(std::move(noms)),
        certificats_(noms_),
        serveur_(certificats_.certificat_serveur().c_str(), certificats_.cle_serveur().c_str()) {
    serveur_.set_tcp_nodelay(true);  // replies as soon as written, as a real server does
    serveur_.set_logger([this](const httplib::Request& req, const httplib::Response&) {
      std::lock_guard g(verrou_);
      demandes_.push_back(req.get_header_value("Host") + req.path);
    });
  }
  ~ServeurTlsFactice() {
    serveur_.stop();
    if (fil_.joinable()) fil_.join();
  }
  httplib::SSLServer& http() { return serveur_; }

  // Starts listening once the handlers are installed.
  void demarrer() {
    port_ = serveur_.bind_to_any_port("127.0.0.1");
    fil_ = std::thread([this] { serveur_.listen_after_bind(); });
    while (!serveur_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  int port() const { return port_; }

  // Every name of the certificate reached on this server, with its authority trusted.
  AiguillageHttp aiguillage() const {
    AiguillageHttp a;
    for (const auto& n : noms_) a.connecter_a.push_back(n + ":443:127.0.0.1:" + std::to_string(port_));
    a.autorites = certificats_.autorite();
    return a;
  }

  // "host[:port]/path" of every request answered, in order.
  std::vector<std::string> demandes() const {
    std::lock_guard g(verrou_);
    return demandes_;
  }

 private:
  std::vector<std::string> noms_;
  CertificatsFactices certificats_;
  httplib::SSLServer serveur_;
  std::thread fil_;
  int port_ = 0;
  mutable std::mutex verrou_;
  std::vector<std::string> demandes_;
};

}  // namespace kavro::test
