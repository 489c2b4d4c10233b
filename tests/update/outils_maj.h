#pragma once
// What the updater's tests share: Ed25519 key pairs made at test time, update
// archives made with libarchive, an installation root in a temporary folder,
// and a bench with the fake server, a shared state and an updater context.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/banc.h"
#include "state/empreinte.h"
#include "state/texte.h"
#include "update/contexte_maj.h"
#include "update/etat_maj.h"
#include "update/installation_maj.h"
#include "update/relance.h"
#include "update/signature.h"
#include "update/telechargement.h"

namespace kavro::test {

// An Ed25519 key pair made for one test.
class CleEssai {
 public:
  CleEssai() : cle_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free) {}
  std::string publique() const {
    unsigned char octets[32];
    size_t taille = sizeof octets;
    EVP_PKEY_get_raw_public_key(cle_.get(), octets, &taille);
    return encoder_base64(std::string_view(reinterpret_cast<char*>(octets), taille));
  }
  // The signature of `message`, in base64.
  std::string signer(std::string_view message) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, cle_.get());
    unsigned char signature[64];
    size_t taille = sizeof signature;
    EVP_DigestSign(ctx.get(), signature, &taille, reinterpret_cast<const unsigned char*>(message.data()),
                   message.size());
    return encoder_base64(std::string_view(reinterpret_cast<char*>(signature), taille));
  }
  std::string signer_maj(std::string_view version, std::string_view sha256) const {
    return signer(message_signe(version, sha256));
  }

 private:
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> cle_;
};

struct EntreeArchive {
  std::string nom;
  enum Genre { fichier, dossier, lien } genre = fichier;
  std::string contenu;  // a file's bytes, or a link's target
  unsigned mode = 0755;
};

// A .tar.gz of these entries, made in memory.
inline std::string archive_tar_gz(const std::vector<EntreeArchive>& entrees) {
  std::string octets;
  archive* a = archive_write_new();
  archive_write_add_filter_gzip(a);
  archive_write_set_format_pax_restricted(a);
  archive_write_open(
      a, &octets, nullptr,
      [](archive*, void* cible, const void* donnees, size_t n) -> la_ssize_t {
        static_cast<std::string*>(cible)->append(static_cast<const char*>(donnees), n);
        return static_cast<la_ssize_t>(n);
      },
      nullptr);
  for (const auto& e : entrees) {
    archive_entry* entree = archive_entry_new();
    archive_entry_set_pathname(entree, e.nom.c_str());
    archive_entry_set_perm(entree, e.mode);
    if (e.genre == EntreeArchive::dossier) {
      archive_entry_set_filetype(entree, AE_IFDIR);
    } else if (e.genre == EntreeArchive::lien) {
      archive_entry_set_filetype(entree, AE_IFLNK);
      archive_entry_set_symlink(entree, e.contenu.c_str());
    } else {
      archive_entry_set_filetype(entree, AE_IFREG);
      archive_entry_set_size(entree, static_cast<la_int64_t>(e.contenu.size()));
    }
    archive_write_header(a, entree);
    if (e.genre == EntreeArchive::fichier) archive_write_data(a, e.contenu.data(), e.contenu.size());
    archive_entry_free(entree);
  }
  archive_write_close(a);
  archive_write_free(a);
  return octets;
}

// Incompressible bytes, always the same: a part of them is a real part.
inline std::string octets_aleatoires(size_t n) {
  std::string s(n, '\0');
  uint64_t x = 0x9e3779b97f4a7c15ULL;
  for (auto& c : s) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    c = static_cast<char>(x);
  }
  return s;
}

// A program that answers `--version` with `version`.
inline std::string programme_version(const std::string& version) {
  return "#!/bin/sh\nif [ \"$1\" = --version ]; then echo " + version + "; exit 0; fi\nexit 0\n";
}

// The entries of a sound update of `version`.
inline std::vector<EntreeArchive> entrees_version(const std::string& version) {
  return {{"./", EntreeArchive::dossier},
          {"./bin/", EntreeArchive::dossier},
          {"./bin/kavro", EntreeArchive::fichier, programme_version(version)},
          {"./share/notes.txt", EntreeArchive::fichier, "notes", 0644},
          {"./lib", EntreeArchive::lien, "share"}};
}

// The test's fake server speaks for the update host too; the context runs the
// updater against it, on the bench's shared state, clock and executor, with
// an installation root holding 1.23.1 as "current".
class BancMaj : public BancServeur {
 protected:
  BancMaj() {
    reinitialiser_etat_maj();
    oublier_relance();
    oublier_archive_gardee();
    racine = dossier.chemin() / "installation";
    installer_version_locale("1.23.1");
    std::filesystem::create_directory_symlink("versions/1.23.1", racine / "current");

    contexte.coeur = std::shared_ptr<Coeur>(coeur.get(), [](Coeur*) {});
    contexte.serveur = std::shared_ptr<Serveur>(serveur.get(), [](Serveur*) {});
    contexte.horloge = horloge.get();
    contexte.executeur = &executeur;
    contexte.cles = {cle.publique()};
    contexte.executable = std::filesystem::canonical(racine / "versions/1.23.1/bin/kavro");
    contexte.situation = [this] {
      std::lock_guard garde(verrou);
      return situation;
    };
    contexte.passation = [] { return std::optional<Json>(Json{{"jour", jour_test}, {"secondes", 42}}); };
    contexte.sauver_journee = [this] { ++journees_sauvees; };
    contexte.demander_sortie = [this](int code) { sorties.push_back(code); };
    contexte.attendre = [this](std::chrono::milliseconds d) { horloge->avancer(double(d.count()) / 1000.0); };
    contexte.ecrire_erreur = [this](const std::string& ligne) {
      std::lock_guard garde(verrou);
      erreurs += ligne;
    };
  }
  ~BancMaj() override {
    reinitialiser_etat_maj();
    oublier_relance();
    oublier_archive_gardee();
  }

  void installer_version_locale(const std::string& version) {
    auto bin = racine / "versions" / version / "bin";
    std::filesystem::create_directories(bin);
    ecrire_texte(bin / "kavro", programme_version(version));
    std::filesystem::permissions(bin / "kavro", std::filesystem::perms(0755));
  }

  // Offers `version` on the fake server: the manifest (signed by `signataire`,
  // the bench's key by default) and the archive of these entries.
  Manifeste publier(const std::string& version, const std::vector<EntreeArchive>& entrees,
                    const CleEssai* signataire = nullptr) {
    archive = archive_tar_gz(entrees);
    sha256 = sha256_hex(archive);
    Manifeste m{.version = version, .notes = "- Faster sync", .notesFr = "Synchro plus rapide", .sha256 = sha256};
    m.signature = (signataire ? *signataire : cle).signer_maj(version, sha256);
    servir(m);
    web.toujours("GET", std::string(nom_archive_maj), ReponseFactice{200, archive});
    return m;
  }
  // Offers `octets` as the archive of `m`, signed again: the hash and the signature hold.
  void republier(Manifeste& m, std::string octets) {
    archive = std::move(octets);
    sha256 = sha256_hex(archive);
    m.sha256 = sha256;
    m.signature = cle.signer_maj(m.version, sha256);
    servir(m);
    web.toujours("GET", std::string(nom_archive_maj), ReponseFactice{200, archive});
  }
  void servir(const Manifeste& m) { web.toujours("GET", "version-linux", ReponseFactice::json(200, manifeste_en_json(m))); }

  std::string cible_courante() const { return std::filesystem::read_symlink(racine / "current").string(); }
  // Every name directly in the root and in versions/.
  std::vector<std::string> contenu_racine() const {
    std::vector<std::string> r;
    for (auto& e : std::filesystem::directory_iterator(racine)) r.push_back(e.path().filename().string());
    for (auto& e : std::filesystem::directory_iterator(racine / "versions"))
      r.push_back("versions/" + e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
  }
  nlohmann::json ecrans() const { return lire_reglages(*coeur).ecrans; }

  CleEssai cle;
  std::filesystem::path racine;
  ContexteMaj contexte;
  std::string archive, sha256;
  std::mutex verrou;
  SituationCompteur situation;
  std::atomic<int> journees_sauvees{0};
  std::vector<int> sorties;
  std::string erreurs;
};

}  // namespace kavro::test
