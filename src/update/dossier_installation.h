#pragma once
// The program's own installation, per user: <root>/versions/<v>/bin/kavro for
// each kept version, and the link <root>/current naming the one to start.
// An update is unpacked beside the others, checked by running it, and takes
// over by one atomic rename of a new link over "current".
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"
#include "update/erreur_maj.h"

namespace kavro {

struct Installation {
  std::filesystem::path racine;
  std::string version_courante;  // the folder name of the running version
};

// The installation of a program file (links resolved) when it is
// <root>/versions/<v>/bin/kavro and <root>/current leads to <root>/versions/<v>;
// none for a build tree or a system package.
std::optional<Installation> installation_de(const std::filesystem::path& executable);

// What a copy of the program is, for an update: a per-user installation (the
// shape above), a build folder (a CMakeCache.txt above it), a copy the system
// manages (under /usr, /opt, /snap or /nix, or owned by another user), or
// anything else. Only the first updates itself.
enum class GenreInstallation { utilisateur, systeme, construction, autre };
GenreInstallation genre_installation(const std::filesystem::path& executable);
// "utilisateur", "systeme", "construction" or "autre".
std::string_view nom_genre_installation(GenreInstallation genre);

// <root>/current/bin/kavro: what desktop entries and the relaunch name.
std::filesystem::path programme_courant(const std::filesystem::path& racine);

// Runs `programme --version` with a time limit: it must end well and print
// `version` (blanks around it aside). The error says why, translated.
Resultat<void> verifier_version_programme(const std::filesystem::path& programme, std::string_view version,
                                          std::chrono::milliseconds delai);

// A fresh private folder <root>/versions/.<v>.partial-XXXXXX to unpack into.
ResultatMaj<std::filesystem::path> creer_dossier_partiel(const std::filesystem::path& racine, std::string_view version);

// Renames the checked folder to <root>/versions/<v>, replacing a leftover of an
// earlier attempt (never the running version's folder).
ResultatMaj<void> placer_version(const Installation& installation, const std::filesystem::path& partiel,
                              std::string_view version);

// Points <root>/current at versions/<v> through a new link renamed over it:
// a reader never finds it missing. Gives the previous target.
ResultatMaj<std::string> basculer_courant(const std::filesystem::path& racine, std::string_view version);
// Points <root>/current back at `cible` (a previous target).
ResultatMaj<void> restaurer_courant(const std::filesystem::path& racine, const std::string& cible);

// Removes every version but these two, and unfinished unpacked folders.
void elaguer_versions(const std::filesystem::path& racine, std::string_view gardee, std::string_view autre_gardee);

}  // namespace kavro
