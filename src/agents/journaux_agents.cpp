/*
 * Works out which folders may hold agent logs and lists the log files below them. racines_agents
 * builds the roots from environment variables or defaults under the home folder;
 * parcourir_journaux opens one root and parcourir_fd descends from it through directory
 * descriptors. Unreadable folders are passed over without an error, so a caller cannot tell them
 * from empty ones.
 */
#include "agents/journaux_agents.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace kavro {

namespace {

const char* variable_non_vide(const char* nom) {
  const char* valeur = std::getenv(nom);
  return valeur && *valeur ? valeur : nullptr;
}

bool finit_par_jsonl(std::string_view nom) {
  constexpr std::string_view extension = ".jsonl";
  // The strict comparison refuses a name that is nothing but the extension.
  return nom.size() > extension.size() && nom.substr(nom.size() - extension.size()) == extension;
}

// Walks one open directory; takes ownership of `fd`.
void parcourir_fd(int fd, const std::string& chemin, int64_t depuis, std::vector<FichierJournal>& liste) {
  // On success the stream owns `fd` and closedir releases it; on failure it must be closed by
  // hand. Each level of recursion holds one descriptor open.
  DIR* dossier = fdopendir(fd);
  if (!dossier) {
    close(fd);
    return;
  }
  while (dirent* entree = readdir(dossier)) {
    std::string_view nom = entree->d_name;
    if (nom.empty() || nom[0] == '.') continue;  // also "." and ".."
    // The entry's type, when the folder gives it, saves a call for what is passed over.
    if (entree->d_type == DT_LNK || (entree->d_type == DT_REG && !finit_par_jsonl(nom))) continue;
    std::string sous_chemin = chemin;
    // Avoids a doubled slash, and keeps names relative when the root path is empty.
    if (!sous_chemin.empty() && sous_chemin.back() != '/') sous_chemin += '/';
    sous_chemin += nom;
    struct stat attributs {};
    if (entree->d_type == DT_DIR) {
      attributs.st_mode = S_IFDIR;  // O_NOFOLLOW below still refuses a link
    } else if (fstatat(dirfd(dossier), entree->d_name, &attributs, AT_SYMLINK_NOFOLLOW) != 0) {
      continue;
    }
    if (S_ISDIR(attributs.st_mode)) {
      // Opened relative to the parent's descriptor, so renaming a folder higher up during the walk
      // does not divert it.
      int sous_fd = openat(dirfd(dossier), entree->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sous_fd >= 0) parcourir_fd(sous_fd, sous_chemin, depuis, liste);
    } else if (S_ISREG(attributs.st_mode) && finit_par_jsonl(nom) && attributs.st_mtim.tv_sec >= depuis) {
      // Only regular files: opening a FIFO would stall the counter forever.
      liste.push_back({std::move(sous_chemin), uint64_t(attributs.st_size),
                       double(attributs.st_mtim.tv_sec) + double(attributs.st_mtim.tv_nsec) / 1e9,
                       uint64_t(attributs.st_ino)});
    }
  }
  closedir(dossier);
}

}  // namespace

// Unlike the two folder overrides, a variable set to an empty string counts here: an empty
// USERPROFILE gives an empty path and HOME is not consulted.
std::filesystem::path dossier_maison() {
  if (const char* profil = std::getenv("USERPROFILE")) return profil;
  if (const char* home = std::getenv("HOME")) return home;
  return {};
}

std::vector<std::filesystem::path> dossiers_wsl() { return {}; }

void ajouter_sous_dossiers(std::vector<Racine>& racines, const std::filesystem::path& dossier_claude,
                           const std::filesystem::path& dossier_codex) {
  racines.push_back({dossier_codex / "sessions", Fournisseur::codex});
  racines.push_back({dossier_codex / "archived_sessions", Fournisseur::codex});
  racines.push_back({dossier_claude / "projects", Fournisseur::claude});
}

std::filesystem::path dossier_claude(const std::filesystem::path& maison) {
  const char* claude = variable_non_vide("CLAUDE_CONFIG_DIR");
  return claude ? std::filesystem::path(claude) : maison / ".claude";
}

std::filesystem::path dossier_codex(const std::filesystem::path& maison) {
  const char* codex = variable_non_vide("CODEX_HOME");
  return codex ? std::filesystem::path(codex) : maison / ".codex";
}

std::vector<Racine> racines_agents(const std::filesystem::path& maison,
                                   const std::vector<std::filesystem::path>& homes_wsl) {
  std::vector<Racine> racines;
  // The environment overrides apply to this home only; the homes in `homes_wsl` get the default
  // folder names.
  ajouter_sous_dossiers(racines, dossier_claude(maison), dossier_codex(maison));
  for (const auto& home : homes_wsl) ajouter_sous_dossiers(racines, home / ".claude", home / ".codex");
  return racines;
}

void parcourir_journaux(const std::filesystem::path& dossier, int64_t depuis, std::vector<FichierJournal>& liste) {
  std::string chemin = dossier.string();
  // Without O_NOFOLLOW, the root itself may be a symbolic link, while links found below it are
  // skipped. An empty path opens the working folder.
  int fd = open(chemin.empty() ? "." : chemin.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  parcourir_fd(fd, chemin, depuis, liste);
}

}  // namespace kavro
