/*
 * Recognises the per-user installation and carries out the disk steps of an update. A new version
 * goes through creer_dossier_partiel, verifier_version_programme, placer_version and
 * basculer_courant, in that order: "current" keeps naming the old version until the last step.
 * Partial folders, version folders and temporary links are all made under the root, next to where
 * they end up, so that a rename is enough to put them in place. The target basculer_courant
 * returns is what restaurer_courant needs to go back.
 */
#include "update/dossier_installation.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "state/ecriture.h"
#include "state/texte.h"
#include "state/traduction.h"

extern char** environ;

namespace kavro {
namespace fs = std::filesystem;
namespace {


void synchroniser_dossier(const fs::path& dossier) {
  // Flushes the folder entry so that a rename survives a power cut. This is best effort: a failure
  // is not reported.
  int fd = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Waits for the child until the deadline; kills it when the time is up.
// Gives its wait status, or none when it had to be killed.
std::optional<int> attendre_enfant(pid_t pid, int sortie, std::string& lu, std::chrono::milliseconds delai) {
  // One deadline covers both phases, reading until the output closes and then waiting for the
  // exit. Closing its output early gains the child no extra time.
  const auto fin = std::chrono::steady_clock::now() + delai;
  bool ouverte = true;
  while (ouverte) {
    auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now());
    if (reste.count() <= 0) break;
    pollfd p{sortie, POLLIN, 0};
    int r = ::poll(&p, 1, static_cast<int>(reste.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    // Output beyond the limit is still read but dropped, so a talkative child does not block on a
    // full pipe. The size is checked before appending, so lu can reach 4095 + 512 = 4607 bytes.
    char tampon[512];
    ssize_t n = ::read(sortie, tampon, sizeof tampon);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ouverte = false;
    else if (lu.size() < 4096) lu.append(tampon, static_cast<size_t>(n));
  }
  int statut = 0;
  // The output closed: the program is ending; give it what is left of the time.
  while (std::chrono::steady_clock::now() < fin) {
    pid_t r = ::waitpid(pid, &statut, WNOHANG);
    if (r == pid) return statut;
    // With an error such as ECHILD there is no status left to collect, so it gives up without
    // sending a signal to that pid.
    if (r < 0 && errno != EINTR) return std::nullopt;
    ::usleep(10'000);
  }
  ::kill(pid, SIGKILL);
  // Collects the killed child, which would otherwise stay as a zombie.
  while (::waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
  }
  return std::nullopt;
}

ResultatMaj<void> remplacer_lien(const fs::path& racine, const std::string& cible) {
  const fs::path lien = racine / "current";
  // symlink cannot replace an existing name, so the link is made under a random one and renamed
  // over "current".
  const fs::path nouveau = racine / (".current-" + hex_aleatoire_32());
  if (::symlink(cible.c_str(), nouveau.c_str()) != 0) return std::unexpected(erreur_ecriture(nouveau.string(), errno));
  if (::rename(nouveau.c_str(), lien.c_str()) != 0) {
    // Saved first, since unlink may overwrite errno.
    int erreur = errno;
    ::unlink(nouveau.c_str());
    return std::unexpected(erreur_ecriture(lien.string(), erreur));
  }
  synchroniser_dossier(racine);
  return {};
}

}  // namespace

// Checks the shape of the path first, then the disk. Both sides are made canonical, so a link
// higher up in the root does not matter. A program whose version "current" no longer names gets
// none, even from a well-formed folder.
std::optional<Installation> installation_de(const fs::path& executable) {
  if (executable.filename() != "kavro") return std::nullopt;
  const fs::path bin = executable.parent_path();
  if (bin.filename() != "bin") return std::nullopt;
  const fs::path dossier_version = bin.parent_path();
  const fs::path versions = dossier_version.parent_path();
  if (versions.filename() != "versions" || dossier_version.filename().empty()) return std::nullopt;
  const fs::path racine = versions.parent_path();
  std::error_code ec;
  if (!fs::is_symlink(racine / "current", ec)) return std::nullopt;
  auto courant = fs::canonical(racine / "current", ec);
  if (ec) return std::nullopt;
  auto moi = fs::canonical(dossier_version, ec);
  if (ec || courant != moi) return std::nullopt;
  return Installation{racine, dossier_version.filename().string()};
}

GenreInstallation genre_installation(const fs::path& executable) {
  if (executable.empty()) return GenreInstallation::autre;
  if (installation_de(executable)) return GenreInstallation::utilisateur;
  std::error_code ec;
  fs::path dossier = executable.parent_path();
  // Looks in the program's folder and up to three above it: for /a/b/c/d/e/kavro, that is e, d, c
  // and b. The root is its own parent, hence the break.
  for (int niveau = 0; niveau < 4 && !dossier.empty(); ++niveau, dossier = dossier.parent_path()) {
    if (fs::exists(dossier / "CMakeCache.txt", ec)) return GenreInstallation::construction;
    if (dossier == dossier.root_path()) break;
  }
  // A package's files: in the system's folders, or owned by someone else.
  const std::string chemin = executable.string();
  for (std::string_view systeme : {"/usr/", "/opt/", "/snap/", "/nix/"})
    if (chemin.starts_with(systeme)) return GenreInstallation::systeme;
  struct stat etat {};
  if (::stat(executable.c_str(), &etat) == 0 && etat.st_uid != ::geteuid()) return GenreInstallation::systeme;
  return GenreInstallation::autre;
}

std::string_view nom_genre_installation(GenreInstallation genre) {
  switch (genre) {
    case GenreInstallation::utilisateur: return "utilisateur";
    case GenreInstallation::systeme: return "systeme";
    case GenreInstallation::construction: return "construction";
    case GenreInstallation::autre: break;
  }
  return "autre";
}

fs::path programme_courant(const fs::path& racine) { return racine / "current" / "bin" / "kavro"; }

Resultat<void> verifier_version_programme(const fs::path& programme, std::string_view version,
                                          std::chrono::milliseconds delai) {
  if (::access(programme.c_str(), X_OK) != 0) return std::unexpected(erreur_sur(programme.string(), errno));
  int tube[2];
  // Both ends are close-on-exec; the dup2 below gives the child a copy that stays open as its
  // standard output. The parent closes its write end after the spawn, or the read would never see
  // the end of the output.
  if (::pipe2(tube, O_CLOEXEC) != 0) return std::unexpected(erreur_sur("pipe", errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string chemin = programme.string();
  std::string option = "--version";
  char* arguments[] = {chemin.data(), option.data(), nullptr};
  pid_t pid = 0;
  // posix_spawn returns its error code instead of setting errno.
  int erreur = ::posix_spawn(&pid, chemin.c_str(), &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(tube[1]);
  if (erreur != 0) {
    ::close(tube[0]);
    return std::unexpected(erreur_sur(chemin, erreur));
  }
  std::string lu;
  auto statut = attendre_enfant(pid, tube[0], lu, delai);
  ::close(tube[0]);
  if (!statut)
    return std::unexpected(traduire_avec("the new version did not answer --version within %@ s",
                                         std::to_string(delai.count() / 1000)));
  if (!WIFEXITED(*statut) || WEXITSTATUS(*statut) != 0) return std::unexpected(traduire("the new version failed to start"));
  // "1.4.0" followed by a line feed matches 1.4.0, but "kavro 1.4.0" does not. The {:?} format
  // quotes and escapes what the program printed before it goes into the message.
  if (sans_blancs(lu) != version)
    return std::unexpected(traduire_avec_valeurs("the new version says it is %@, not %@",
                                                 {fmt::format("{:?}", std::string(sans_blancs(lu))), version}));
  return {};
}

ResultatMaj<fs::path> creer_dossier_partiel(const fs::path& racine, std::string_view version) {
  std::error_code ec;
  fs::create_directories(racine / "versions", ec);
  if (ec) return std::unexpected(erreur_ecriture((racine / "versions").string(), ec));
  // mkdtemp replaces the six X in place, so modele then holds the real path. The folder is created
  // with mode 0700.
  std::string modele = (racine / "versions" / fmt::format(".{}.partial-XXXXXX", version)).string();
  if (!::mkdtemp(modele.data())) return std::unexpected(erreur_ecriture(modele, errno));
  return fs::path(modele);
}

ResultatMaj<void> placer_version(const Installation& installation, const fs::path& partiel, std::string_view version) {
  const fs::path dossier = installation.racine / "versions" / std::string(version);
  if (version == installation.version_courante)
    return std::unexpected(erreur_maj(texte_maj::ecriture, traduire_avec("%@ is the running version", version)));
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link at this name is found too.
  if (fs::exists(fs::symlink_status(dossier, ec))) {
    // Left by an attempt that never took over: moved aside, then removed.
    const fs::path ecart = installation.racine / "versions" / fmt::format(".{}.old-{}", version, hex_aleatoire_32());
    // A folder cannot be renamed over a non-empty one, so the leftover must leave the name first.
    // If removing it then fails, elaguer_versions clears it later.
    if (::rename(dossier.c_str(), ecart.c_str()) != 0) return std::unexpected(erreur_ecriture(dossier.string(), errno));
    fs::remove_all(ecart, ec);
  }
  // Opens up the 0700 mode mkdtemp gave, before the folder takes its final name.
  if (::chmod(partiel.c_str(), 0755) != 0) return std::unexpected(erreur_ecriture(partiel.string(), errno));
  if (::rename(partiel.c_str(), dossier.c_str()) != 0) return std::unexpected(erreur_ecriture(dossier.string(), errno));
  synchroniser_dossier(installation.racine / "versions");
  return {};
}

ResultatMaj<std::string> basculer_courant(const fs::path& racine, std::string_view version) {
  std::error_code ec;
  // Read before the switch and kept as written, not resolved, so that it can be put back
  // unchanged.
  const fs::path avant = fs::read_symlink(racine / "current", ec);
  if (ec) return std::unexpected(erreur_ecriture((racine / "current").string(), ec));
  if (auto r = remplacer_lien(racine, "versions/" + std::string(version)); !r) return std::unexpected(r.error());
  return avant.string();
}

ResultatMaj<void> restaurer_courant(const fs::path& racine, const std::string& cible) {
  return remplacer_lien(racine, cible);
}

void elaguer_versions(const fs::path& racine, std::string_view gardee, std::string_view autre_gardee) {
  std::error_code ec;
  for (const auto& entree : fs::directory_iterator(racine / "versions", ec)) {
    const std::string nom = entree.path().filename().string();
    // Both arguments are folder names such as "1.4.0". A link target such as "versions/1.4.0"
    // would match nothing, and that version would be removed.
    if (nom == gardee || nom == autre_gardee) continue;
    // A separate code for each removal: one folder that resists does not stop the others.
    std::error_code ignore;
    fs::remove_all(entree.path(), ignore);
  }
}

}  // namespace kavro
