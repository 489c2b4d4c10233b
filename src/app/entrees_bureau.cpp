/*
 * Writes, reads and removes the desktop entry files that tie the program to the user's session.
 * Both kinds of entry get their command from ligne_exec, which fails rather than write a path it
 * cannot express. The autostart state is not cached: the file itself is the state, so actif reads
 * it again at each call. Turning the start on replaces the whole file, and turning it off deletes
 * it.
 */
#include "app/entrees_bureau.h"

#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "update/dossier_installation.h"
#include "state/traduction.h"

namespace kavro {
namespace fs = std::filesystem;

namespace {

// One argument of an Exec line: quoted, with the quoting escapes, then the
// string-value escape of backslashes, and "%" doubled (field codes).
Resultat<std::string> argument_exec(std::string_view argument) {
  std::string r = "\"";
  for (char c : argument) {
    // A line break in the path would end the Exec line and start another key, so control
    // characters are refused, not escaped.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      return std::unexpected(std::string("the program path holds a control character"));
    switch (c) {
      case '"': r += "\\\""; break;
      case '`': r += "\\`"; break;
      case '$': r += "\\$"; break;
      // Four backslashes are written for one: reading the string value halves them to two, and
      // reading the quoted argument halves them again.
      case '\\': r += "\\\\\\\\"; break;
      // A path such as /opt/a%u/kavro is written with a%%u, or the launcher would put a link in
      // place of %u.
      case '%': r += "%%"; break;
      default: r += c;
    }
  }
  return r + "\"";
}

std::string texte_erreur(const std::error_code& ec) { return traduire_erreur(ec); }

}  // namespace

Resultat<std::string> ligne_exec(std::string_view executable, std::span<const std::string> arguments) {
  auto r = argument_exec(executable);
  if (!r) return r;
  std::string ligne = *r;
  // Only the program path is quoted. Arguments are added as they are, which keeps %u working as a
  // field code, so callers must pass text already valid in an Exec line.
  for (const auto& a : arguments) ligne += " " + a;
  return ligne;
}

Resultat<void> ecrire_entree(const fs::path& fichier, std::string_view contenu) {
  std::error_code ec;
  fs::create_directories(fichier.parent_path(), ec);
  if (ec) return std::unexpected(texte_erreur(ec));
  fs::path temporaire = fichier;
  // The temporary file sits in the same folder as the target, because a rename cannot cross file
  // systems. The process id keeps two running programs from sharing one.
  temporaire += fmt::format(".{}.tmp", ::getpid());
  {
    std::ofstream sortie(temporaire, std::ios::binary | std::ios::trunc);
    if (!sortie) return std::unexpected(texte_erreur(std::error_code(errno, std::generic_category())));
    sortie.write(contenu.data(), std::streamsize(contenu.size()));
    sortie.flush();
    if (!sortie) {
      auto erreur = texte_erreur(std::error_code(errno, std::generic_category()));
      fs::remove(temporaire, ec);
      return std::unexpected(erreur);
    }
  }
  // The stream is closed by the end of the block above, so the rename puts a complete file in
  // place. A reader sees the old entry or the new one, not half of one.
  fs::rename(temporaire, fichier, ec);
  if (ec) {
    std::error_code ignore;
    fs::remove(temporaire, ignore);
    return std::unexpected(texte_erreur(ec));
  }
  return {};
}

bool entree_active(const fs::path& fichier) {
  std::ifstream entree(fichier);
  if (!entree) return false;
  bool dans_groupe = false;
  for (std::string ligne; std::getline(entree, ligne);) {
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    if (ligne.starts_with('[')) {
      // Keys in other groups, such as desktop actions, must not count, so each group header
      // switches the flag on or off.
      dans_groupe = ligne == "[Desktop Entry]";
      continue;
    }
    if (!dans_groupe) continue;
    auto egal = ligne.find('=');
    if (egal == std::string::npos) continue;
    auto cle = std::string_view(ligne).substr(0, egal);
    auto valeur = std::string_view(ligne).substr(egal + 1);
    while (cle.ends_with(' ')) cle.remove_suffix(1);
    while (valeur.starts_with(' ')) valeur.remove_prefix(1);
    // Hidden=true means the entry is to be treated as deleted, although the file exists.
    if (cle == "Hidden" && valeur == "true") return false;
  }
  return true;
}

Resultat<std::string> executable_courant() {
  std::error_code ec;
  auto chemin = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::unexpected(texte_erreur(ec));
  // An installation that updates itself is started through "current", so that
  // the entries follow each new version.
  if (auto installation = installation_de(chemin)) return programme_courant(installation->racine).string();
  return chemin.string();
}

DemarrageAutoXdg::DemarrageAutoXdg(fs::path fichier, CheminExecutable executable)
    : fichier_(std::move(fichier)), executable_(std::move(executable)) {}

bool DemarrageAutoXdg::actif() { return entree_active(fichier_); }

Resultat<void> DemarrageAutoXdg::activer() {
  // The path is asked for at each activation, so turning the start on again also refreshes an
  // entry that names an old location.
  auto executable = executable_();
  if (!executable) return std::unexpected(executable.error());
  const std::string arguments[] = {"--au-demarrage"};
  auto exec = ligne_exec(*executable, arguments);
  if (!exec) return std::unexpected(exec.error());
  return ecrire_entree(fichier_, fmt::format("[Desktop Entry]\n"
                                             "Type=Application\n"
                                             "Name=Kavro\n"
                                             "Exec={}\n"
                                             "Terminal=false\n"
                                             "X-GNOME-Autostart-enabled=true\n",
                                             *exec));
}

Resultat<void> DemarrageAutoXdg::desactiver() {
  std::error_code ec;
  // Removing a file that does not exist sets no error, so turning off twice succeeds.
  fs::remove(fichier_, ec);
  if (ec) return std::unexpected(texte_erreur(ec));
  return {};
}

Resultat<std::string> contenu_entree_schema(std::string_view executable, std::string_view schema) {
  // The launcher replaces %u with the link that was opened, which reaches the program as its one
  // argument.
  const std::string arguments[] = {"%u"};
  auto exec = ligne_exec(executable, arguments);
  if (!exec) return exec;
  return fmt::format("[Desktop Entry]\n"
                     "Type=Application\n"
                     "Name=Kavro\n"
                     "Exec={}\n"
                     "Terminal=false\n"
                     "NoDisplay=true\n"
                     "MimeType=x-scheme-handler/{};\n",
                     *exec, schema);
}

}  // namespace kavro
