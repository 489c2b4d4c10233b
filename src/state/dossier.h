#pragma once
// Where Kavro keeps its files.
#include <filesystem>
#include <optional>
#include <system_error>

namespace kavro {

// The user's local application-data folder: $XDG_DATA_HOME when it is an absolute
// path, else $HOME/.local/share; nothing when neither can be found.
std::optional<std::filesystem::path> base_donnees_locale();

// The data folder: KAVRO_DATA_DIRECTORY when set, valid UTF-8 and not empty (taken
// as it is), else base / "Kavro". Without a base, a private per-user folder:
// $XDG_RUNTIME_DIR/Kavro, else <temporary folder>/kavro-<uid>/Kavro.
// The environment is read on every call.
std::filesystem::path dossier_donnees(const std::optional<std::filesystem::path>& base);

// Creates the data folder (and its parents) private to the user (mode 0700).
std::error_code creer_dossier_donnees(const std::filesystem::path& dossier);

// The data folder can hold Kavro: it is created when missing and its lock file
// (kavro.lock) can be opened for writing. The error of the step that failed.
std::error_code verifier_dossier_donnees(const std::filesystem::path& dossier);

// Fixed names inside the data folder.
std::filesystem::path chemin_reglages(const std::filesystem::path& dossier);  // reglages.json

}  // namespace kavro
