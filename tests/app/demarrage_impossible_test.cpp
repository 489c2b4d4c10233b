// The message of a data folder Kavro cannot write: in the language the settings of
// that folder chose, else the system's, with the cause said in that language too.
#include "app/demarrage_impossible.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "state/dossier.h"
#include "state/traduction.h"

namespace kavro {
namespace {
namespace fs = std::filesystem;

class DemarrageImpossible : public ::testing::Test {
 protected:
  DemarrageImpossible() {
    std::string modele = (fs::temp_directory_path() / "kavro-demarrage-XXXXXX").string();
    dossier = ::mkdtemp(modele.data());
  }
  ~DemarrageImpossible() override {
    choisir_langue_utilisateur("");
    fs::remove_all(dossier);
  }
  void reglages(const std::string& texte) { std::ofstream(chemin_reglages(dossier)) << texte; }

  fs::path dossier;
};

TEST_F(DemarrageImpossible, DansLaLangueChoisieAvecSaCause) {
  struct Cas {
    const char* reglages;  // nullptr: no settings file
    std::errc erreur;
    std::string ligne;     // {} stands for the folder
    std::string bouton;    // the window's own label, never GTK's (which follows the system)
  };
  const std::vector<Cas> cas = {
      {nullptr, std::errc::read_only_file_system,
       "kavro: Kavro cannot start. Kavro cannot write in its data folder {}: the file system is read-only.", "Close"},
      {R"({"ecrans":{"langue":"fr"}})", std::errc::read_only_file_system,
       "kavro: Kavro ne peut pas démarrer. Kavro ne peut pas écrire dans son dossier de données {} : le système de "
       "fichiers est en lecture seule.", "Fermer"},
      {R"({"ecrans":{"langue":"fr"}})", std::errc::permission_denied,
       "kavro: Kavro ne peut pas démarrer. Kavro ne peut pas écrire dans son dossier de données {} : Kavro n'a pas le "
       "droit d'y écrire.", "Fermer"},
      {R"({"ecrans":{"langue":"en"}})", std::errc::no_space_on_device,
       "kavro: Kavro cannot start. Kavro cannot write in its data folder {}: the disk is full.", "Close"},
      // Settings that cannot be read leave the system's language.
      {R"({"ecrans":{"langue":"fr"})", std::errc::read_only_file_system,
       "kavro: Kavro cannot start. Kavro cannot write in its data folder {}: the file system is read-only.", "Close"},
  };
  fixer_langues_preferees({"en-US"});  // the system speaks English
  for (const auto& c : cas) {
    SCOPED_TRACE(c.reglages ? c.reglages : "(none)");
    choisir_langue_utilisateur("");
    fs::remove(chemin_reglages(dossier));
    if (c.reglages) reglages(c.reglages);
    const MessageDemarrage m = message_dossier_non_inscriptible(dossier, std::make_error_code(c.erreur));
    std::string attendue = c.ligne;
    attendue.replace(attendue.find("{}"), 2, dossier.string());
    EXPECT_EQ(m.ligne, attendue);
    EXPECT_EQ(m.ligne, "kavro: " + m.titre + ". " + m.texte);
    EXPECT_EQ(m.bouton, c.bouton);
  }
}

// What stops the start: a lock file that cannot be opened for writing.
TEST_F(DemarrageImpossible, LeDossierEstVerifieJusquASonVerrou) {
  EXPECT_FALSE(verifier_dossier_donnees(dossier / "neuf"));
  EXPECT_TRUE(fs::is_directory(dossier / "neuf"));
  fs::create_directories(dossier / "verrou/kavro.lock");
  EXPECT_EQ(verifier_dossier_donnees(dossier / "verrou"), std::errc::is_a_directory);
  std::ofstream(dossier / "fichier") << "x";
  EXPECT_TRUE(verifier_dossier_donnees(dossier / "fichier" / "dessous"));
}

}  // namespace
}  // namespace kavro
