/*
 * Runs the updater's start-up step on a temporary installation holding three version folders and a
 * "current" link. A test may first write a switch mark with ecrire_bascule, then demarrer points
 * the link at a version, wires the fakes into a context and prepares the installation. The outcome
 * is read from the update state, the settings, the captured error text and the folders left on
 * disk. The update state and the retained trial are global, so the fixture clears them around each
 * test.
 */
#include "app/liaison_maj.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/fake/coquille_factice.h"
#include "platform/fake/executeur_factice.h"
#include "platform/fake/horloge_factice.h"
#include "state/coeur.h"
#include "state/outils.h"
#include "update/bascule.h"
#include "update/etat_maj.h"

namespace kavro::test {
namespace {

namespace fs = std::filesystem;

// A per-user installation in a temporary folder, and the updater as setup wires it.
class InstallationAuDemarrage : public ::testing::Test {
 protected:
  InstallationAuDemarrage() {
    // mkdtemp replaces the final X characters in place, so it needs a writable string and not a
    // literal.
    std::string modele = (fs::temp_directory_path() / "kavro-liaison-maj-XXXXXX").string();
    dossier = ::mkdtemp(modele.data());
    racine = dossier / "installation";
    for (const char* v : {"1.22.0", "1.23.1", "1.24.0"}) {
      fs::create_directories(racine / "versions" / v / "bin");
      // Each version gets a small executable script, so its program path exists and canonical()
      // can resolve it in demarrer.
      std::ofstream(racine / "versions" / v / "bin/kavro") << "#!/bin/sh\nexit 0\n";
      fs::permissions(racine / "versions" / v / "bin/kavro", fs::perms(0755));
    }
    coeur = std::make_shared<Coeur>(dossier / "donnees", Reglages{}, "", horloge);
    reinitialiser_etat_maj();
  }
  ~InstallationAuDemarrage() override {
    reinitialiser_etat_maj();
    // A test that stops before its trial is confirmed would otherwise leave it retained for the
    // next one.
    retenir_essai(std::nullopt);
    std::error_code ec;
    fs::remove_all(dossier, ec);
  }

  // Starts as the program of `version`, "current" leading to it.
  void demarrer(const std::string& version) {
    // The target is relative to racine, as in a real layout where "current" sits beside
    // "versions". Creating the link throws if it already exists, so a test calls demarrer at most
    // once.
    fs::create_directory_symlink("versions/" + version, racine / "current");
    entrees = EntreesMaj{coeur, nullptr, &coquille, &executeur, horloge.get(), nullptr, {},
                         fs::canonical(racine / "versions" / version / "bin/kavro")};
    contexte = contexte_maj(entrees);
    // Replaced before the preparation runs, because that is when the failure line is written.
    contexte->ecrire_erreur = [this](const std::string& ligne) { erreurs += ligne; };
    preparer_installation_maj(entrees, contexte);
  }
  std::vector<std::string> noms(const fs::path& d) const {
    std::vector<std::string> r;
    for (auto& e : fs::directory_iterator(d)) r.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before they are compared
    // with a list.
    std::sort(r.begin(), r.end());
    return r;
  }

  fs::path dossier, racine;
  std::shared_ptr<HorlogeFactice> horloge = std::make_shared<HorlogeFactice>();
  std::shared_ptr<Coeur> coeur;
  CoquilleFactice coquille;
  ExecuteurFactice executeur;
  EntreesMaj entrees;
  std::shared_ptr<ContexteMaj> contexte;
  std::string erreurs;
};

TEST_F(InstallationAuDemarrage, LaVersionPrecedenteDitLeRetourEtLeNote) {
  fs::create_directories(racine / "kavro-update-0b1d4c1e/x");  // a download nobody holds
  // A true result would be an error, so ASSERT_FALSE here means the mark was written.
  ASSERT_FALSE(ecrire_bascule(racine, Bascule{"1.24.0", "versions/1.23.1", EtatBascule::refusee}));
  essai::LangueChoisie anglais("en");  // the whole line in English, not half of it
  demarrer("1.23.1");

  EtatMaj e = copier_etat_maj();
  EXPECT_EQ(e.installation, "utilisateur");
  EXPECT_EQ(e.retour, "1.24.0");
  EXPECT_EQ(erreurs,
            "kavro: automatic update failed: The update could not start; Kavro went back to 1.23.1. (1.24.0)\n");
  EXPECT_EQ(lire_reglages(*coeur).ecrans["majEssais"], "1.24.0|3");
  EXPECT_EQ(noms(racine), (std::vector<std::string>{"current", "versions"})) << "the download folder and the mark go";
  // The refused 1.24.0 is removed while the older 1.22.0 stays: this start is a return to 1.23.1,
  // not the confirmation that prunes old versions.
  EXPECT_EQ(noms(racine / "versions"), (std::vector<std::string>{"1.22.0", "1.23.1"}));
}

TEST_F(InstallationAuDemarrage, LaNouvelleVersionSeConfirmeApres30sDeBoucle) {
  ASSERT_FALSE(ecrire_bascule(racine, Bascule{"1.24.0", "versions/1.23.1", EtatBascule::arret}));
  demarrer("1.24.0");
  EXPECT_EQ(lire_bascule(racine)->etat, EtatBascule::essai) << "on trial again after an orderly quit";
  ASSERT_TRUE(essai_retenu());
  executeur.avancer(std::chrono::milliseconds(0));  // the watcher is started off the main loop

  // 29 s and then 1 s bracket the 30 s limit: the mark and all three versions are still there just
  // before it, and the mark and 1.22.0 are gone once it is reached.
  coquille.avancer(std::chrono::seconds(29));
  EXPECT_TRUE(fs::exists(racine / "bascule.json"));
  EXPECT_EQ(noms(racine / "versions"), (std::vector<std::string>{"1.22.0", "1.23.1", "1.24.0"}));
  coquille.avancer(std::chrono::seconds(1));
  EXPECT_FALSE(fs::exists(racine / "bascule.json"));
  EXPECT_EQ(noms(racine / "versions"), (std::vector<std::string>{"1.23.1", "1.24.0"})) << "one previous version kept";
  EXPECT_FALSE(essai_retenu());
  EXPECT_TRUE(erreurs.empty());
}

TEST_F(InstallationAuDemarrage, LaFenetrePrincipaleSuitLEtat) {
  demarrer("1.23.1");
  // Events sent during the start are dropped, so the two counted below come from the two changes
  // that follow.
  coquille.oublier_emissions();
  modifier_etat_maj([](EtatMaj& e) { e.verificationEnCours = true; });
  modifier_etat_maj([](EtatMaj& e) {
    e.verificationEnCours = false;
    e.erreur = "no answer";
  });
  auto emissions = coquille.emissions();
  ASSERT_EQ(emissions.size(), 2u);
  for (const auto& emission : emissions) {
    EXPECT_EQ(emission.cible, "principale");
    EXPECT_EQ(emission.nom, "etat-maj");
  }
  EXPECT_EQ(emissions[0].charge["verificationEnCours"], true);
  // The event carries the whole serialised state, not just the changed fields, so a page can
  // replace what it holds.
  EXPECT_EQ(emissions[1].charge, serialiser_etat_maj(copier_etat_maj()));
}

TEST_F(InstallationAuDemarrage, HorsDUneInstallationRienNEstTouche) {
  fs::create_directories(racine / "kavro-update-0b1d4c1e/x");
  ASSERT_FALSE(ecrire_bascule(racine, Bascule{"1.24.0", "versions/1.23.1", EtatBascule::refusee}));
  fs::create_directory_symlink("versions/1.23.1", racine / "current");
  // The program path lies outside racine, while the folder holds the same leftovers as in the
  // refused-version test. Any cleaning done without checking where the program runs from would
  // change the listing below.
  entrees = EntreesMaj{coeur, nullptr, &coquille, &executeur, horloge.get(), nullptr, {}, "/usr/bin/kavro"};
  contexte = contexte_maj(entrees);
  preparer_installation_maj(entrees, contexte);
  EXPECT_EQ(copier_etat_maj().installation, "systeme");
  EXPECT_FALSE(copier_etat_maj().retour);
  EXPECT_EQ(noms(racine), (std::vector<std::string>{"bascule.json", "current", "kavro-update-0b1d4c1e", "versions"}));
}

}  // namespace
}  // namespace kavro::test
