#pragma once
// Desktop entry files (freedesktop.org): the autostart entry that starts the
// program at sign-in, and the user entry that handles kavro:// links.
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/association_liens.h"
#include "platform/demarrage_auto.h"

namespace kavro {

// The Exec value running `executable` with `arguments`, quoted and escaped
// as desktop entries require. An error for a path that cannot be written there.
Resultat<std::string> ligne_exec(std::string_view executable, std::span<const std::string> arguments);

// Writes `contenu` to `fichier` through a temporary file and a rename,
// creating the folders.
Resultat<void> ecrire_entree(const std::filesystem::path& fichier, std::string_view contenu);

// True when the file exists and its [Desktop Entry] group does not say Hidden=true.
bool entree_active(const std::filesystem::path& fichier);

// The path of the running executable; <root>/current/bin/kavro for a program
// installed per user under <root>/versions/<v>/bin/kavro.
using CheminExecutable = std::function<Resultat<std::string>()>;
Resultat<std::string> executable_courant();

// Start at sign-in as an XDG autostart entry `fichier`
// (normally ~/.config/autostart/kavro.desktop).
class DemarrageAutoXdg : public DemarrageAuto {
 public:
  DemarrageAutoXdg(std::filesystem::path fichier, CheminExecutable executable);
  bool actif() override;
  Resultat<void> activer() override;
  Resultat<void> desactiver() override;

 private:
  std::filesystem::path fichier_;
  CheminExecutable executable_;
};

// The text of the user entry that opens `schema`:// links with the program.
Resultat<std::string> contenu_entree_schema(std::string_view executable, std::string_view schema);

}  // namespace kavro
