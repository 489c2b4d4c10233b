#pragma once
// What the server-client tests share: a private data folder, a shared state on a
// fake clock, a hand-run executor, a fake secret store and the fake server
// standing for both hosts of the service.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/fake/coffre_factice.h"
#include "platform/fake/executeur_factice.h"
#include "platform/fake/horloge_factice.h"
#include "server/adresse_serveur.h"
#include "server/serveur.h"
#include "serveur_factice.h"
#include "state/coeur.h"
#include "state/jours.h"
#include "state/reglages.h"

namespace kavro::test {

// 2025-03-07 09:00:00 UTC; the tests run in UTC.
inline constexpr double instant_test = 1741338000.0;
inline constexpr const char* jour_test = "2025-03-07";

class DossierTemporaire {
 public:
  DossierTemporaire() {
    std::string modele = (std::filesystem::temp_directory_path() / "kavro-serveur-XXXXXX").string();
    chemin_ = ::mkdtemp(modele.data());
  }
  ~DossierTemporaire() {
    std::error_code e;
    std::filesystem::remove_all(chemin_, e);
  }
  const std::filesystem::path& chemin() const { return chemin_; }

 private:
  std::filesystem::path chemin_;
};

inline std::string lire_texte(const std::filesystem::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void ecrire_texte(const std::filesystem::path& chemin, const std::string& texte) {
  std::filesystem::create_directories(chemin.parent_path());
  std::ofstream(chemin, std::ios::binary) << texte;
}

// A file's inode: a file replaced by an atomic write has a new one.
inline ino_t inode_de(const std::filesystem::path& chemin) {
  struct stat s {};
  ::stat(chemin.c_str(), &s);
  return s.st_ino;
}

// A day with something counted.
inline Journee journee_comptee(const std::string& cle, int64_t secondes) {
  Journee j = journee_vide(cle);
  j.seconds = secondes;
  j.apps["Editor"] = secondes;
  return j;
}

class BancServeur : public ::testing::Test {
 protected:
  BancServeur() {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    hotes_serveur() = HotesServeur{web.base(), direct.base()};
    Reglages r;
    r.serverUrl = web.base();
    r.deviceId = "appareil-1";
    horloge = std::make_shared<HorlogeFactice>(instant_test);
    coeur = std::make_unique<Coeur>(dossier.chemin(), r, "", horloge);
    serveur = std::make_unique<Serveur>(*coeur, executeur, &coffre);
    serveur->coeur.hors_ligne.remplacer(std::make_shared<SuiviEnvois>(
        SuiviEnvois{.chemin = dossier.chemin() / "hors_ligne.json"}));
  }
  ~BancServeur() override { hotes_serveur() = HotesServeur{}; }

  // Signed in without going through the server.
  void connecter(const std::string& jeton = "jeton-a", const std::string& code = "A1") {
    web.ajouter_compte("a@x.org", "mdp", code, jeton);
    direct.ajouter_compte("a@x.org", "mdp", code, jeton);  // the same service
    coeur->jeton.remplacer(jeton);
    (void)modifier_reglages(*coeur, [&](Reglages& r) { r.code = code; });
  }
  void enregistrer(const Journee& j) { (void)enregistrer_journee(*coeur, j); }
  // reglages.json is replaced by each write: its inode tells a rewrite.
  ino_t inode_reglages() { return inode_de(dossier.chemin() / "reglages.json"); }
  std::filesystem::path compte() { return dossier_compte_courant(*coeur); }

  ServeurFactice web, direct;
  DossierTemporaire dossier;
  std::shared_ptr<HorlogeFactice> horloge;
  ExecuteurFactice executeur;
  CoffreFactice coffre;
  std::unique_ptr<Coeur> coeur;
  std::unique_ptr<Serveur> serveur;
};

}  // namespace kavro::test
