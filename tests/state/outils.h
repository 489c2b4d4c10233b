#pragma once
// Helpers of the storage tests: a private temporary folder and whole-file access.
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "state/traduction.h"

namespace kavro::essai {

class DossierTemporaire {
 public:
  DossierTemporaire() {
    std::string modele = (std::filesystem::temp_directory_path() / "kavro-state-XXXXXX").string();
    chemin_ = ::mkdtemp(modele.data());
  }
  ~DossierTemporaire() {
    std::error_code ignore;
    std::filesystem::remove_all(chemin_, ignore);
  }
  const std::filesystem::path& chemin() const { return chemin_; }
  std::filesystem::path operator/(const std::string& nom) const { return chemin_ / nom; }

 private:
  std::filesystem::path chemin_;
};

inline void ecrire_fichier(const std::filesystem::path& chemin, const std::string& contenu) {
  std::filesystem::create_directories(chemin.parent_path());
  std::ofstream f(chemin, std::ios::binary);
  f << contenu;
}

inline std::string lire_fichier(const std::filesystem::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Names in a folder, sorted.
inline std::vector<std::string> noms_dans(const std::filesystem::path& dossier) {
  std::vector<std::string> noms;
  for (const auto& e : std::filesystem::directory_iterator(dossier)) noms.push_back(e.path().filename().string());
  std::sort(noms.begin(), noms.end());
  return noms;
}

// Sets TZ for the life of the object.
class FuseauHoraire {
 public:
  explicit FuseauHoraire(const char* tz) {
    if (const char* ancien = ::getenv("TZ")) ancien_ = ancien;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~FuseauHoraire() {
    if (ancien_.empty()) ::unsetenv("TZ");
    else ::setenv("TZ", ancien_.c_str(), 1);
    ::tzset();
  }

 private:
  std::string ancien_;
};

// Sets or unsets an environment variable for the life of the object.
class Variable {
 public:
  Variable(const char* nom, const char* valeur) : nom_(nom) {
    if (const char* ancien = ::getenv(nom)) ancien_ = std::string(ancien);
    if (valeur) ::setenv(nom, valeur, 1);
    else ::unsetenv(nom);
  }
  ~Variable() {
    if (ancien_) ::setenv(nom_.c_str(), ancien_->c_str(), 1);
    else ::unsetenv(nom_.c_str());
  }

 private:
  std::string nom_;
  std::optional<std::string> ancien_;
};

// The language the user chose, for one test; the system's again afterwards.
class LangueChoisie {
 public:
  explicit LangueChoisie(std::string_view langue) { choisir_langue_utilisateur(langue); }
  ~LangueChoisie() { choisir_langue_utilisateur(""); }
  LangueChoisie(const LangueChoisie&) = delete;
  LangueChoisie& operator=(const LangueChoisie&) = delete;
};

// Data files that are no regular file of a fit size: a FIFO, a link to an endless
// device, a file one byte above `taille_max`. Readers set each aside without waiting.
struct FichierQuiNEnEstPas {
  const char* nom;
  std::function<void(const std::filesystem::path&)> creer;
};

inline std::vector<FichierQuiNEnEstPas> fichiers_qui_n_en_sont_pas(std::size_t taille_max) {
  return {
      {"fifo", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"link to /dev/zero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
      {"one byte too large",
       [taille_max](const std::filesystem::path& p) { ecrire_fichier(p, std::string(taille_max + 1, ' ')); }},
  };
}

}  // namespace kavro::essai
