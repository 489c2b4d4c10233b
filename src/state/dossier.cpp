#include "state/dossier.h"
#include "state/texte.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kavro {
namespace fs = std::filesystem;

namespace {

std::optional<std::string> variable(const char* nom) {
  const char* valeur = std::getenv(nom);
  if (valeur == nullptr || *valeur == '\0') return std::nullopt;
  return std::string(valeur);
}

// A folder of our own in a shared place: made 0700, and refused when it is a link or
// belongs to someone else.
std::optional<fs::path> dossier_prive_partage(const fs::path& parent) {
  fs::path dossier = parent / ("kavro-" + std::to_string(::getuid()));
  ::mkdir(dossier.c_str(), 0700);
  struct stat etat {};
  if (::lstat(dossier.c_str(), &etat) != 0) return std::nullopt;
  if (!S_ISDIR(etat.st_mode) || etat.st_uid != ::getuid()) return std::nullopt;
  ::chmod(dossier.c_str(), 0700);
  return dossier;
}

}  // namespace

std::optional<fs::path> base_donnees_locale() {
  if (auto xdg = variable("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) return fs::path(*xdg);
  if (auto maison = variable("HOME"); maison && fs::path(*maison).is_absolute())
    return fs::path(*maison) / ".local" / "share";
  return std::nullopt;
}

fs::path dossier_donnees(const std::optional<fs::path>& base) {
  if (auto force = variable("KAVRO_DATA_DIRECTORY"); force && est_utf8_valide(*force)) return fs::path(*force);
  if (base) return *base / "Kavro";
  if (auto execution = variable("XDG_RUNTIME_DIR"); execution && fs::path(*execution).is_absolute())
    return fs::path(*execution) / "Kavro";
  std::error_code ignore;
  fs::path temporaire = fs::temp_directory_path(ignore);
  if (temporaire.empty()) temporaire = "/tmp";
  if (auto prive = dossier_prive_partage(temporaire)) return *prive / "Kavro";
  // Nowhere private: the working folder is still the user's choice, never /tmp itself.
  return fs::path("Kavro");
}

std::error_code creer_dossier_donnees(const fs::path& dossier) {
  std::error_code erreur;
  bool cree = fs::create_directories(dossier, erreur);
  if (erreur) return erreur;
  if (cree) fs::permissions(dossier, fs::perms::owner_all, fs::perm_options::replace, erreur);
  return erreur;
}

std::error_code verifier_dossier_donnees(const fs::path& dossier) {
  if (auto erreur = creer_dossier_donnees(dossier)) return erreur;
  // Opened as the single-instance lock opens it, nothing locked nor written.
  const int fd = ::open((dossier / "kavro.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return {errno, std::generic_category()};
  ::close(fd);
  return {};
}

fs::path chemin_reglages(const fs::path& dossier) { return dossier / "reglages.json"; }

}  // namespace kavro
