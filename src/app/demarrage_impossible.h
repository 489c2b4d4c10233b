#pragma once
// What the user is told when Kavro cannot start because its data folder cannot be
// written (a read-only file system, no permission, a full disk): in the language
// of the settings the folder holds, else the system's.
#include <filesystem>
#include <string>
#include <system_error>

namespace kavro {

struct MessageDemarrage {
  std::string titre;  // for the window
  std::string texte;  // for the window, after the title
  std::string bouton;  // the window's button that closes it
  std::string ligne;  // for standard error, no line break
};

// Reads the settings only (the folder is not written) to choose the language.
MessageDemarrage message_dossier_non_inscriptible(const std::filesystem::path& dossier, const std::error_code& erreur);

}  // namespace kavro
