/*
 * Writes files so that a reader finds either the old content or the new one, never a part, and
 * reads them back under a size limit. A write goes to a randomly named sibling, is flushed, then
 * renamed over the target; a failure removes the sibling and leaves the target as it was. Errors
 * come back as codes, with a category of their own for files that exist but cannot be accepted,
 * which est_abime recognises.
 */
#include "state/ecriture.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>

#include "platform/fatal.h"

namespace kavro {
namespace fs = std::filesystem;

namespace {

std::error_code erreur_systeme(int code) { return {code, std::generic_category()}; }

// Values start at 1 because an error_code holding 0 counts as no error.
enum class FichierAbime { pas_regulier = 1, trop_grand = 2 };

class CategorieAbime : public std::error_category {
 public:
  const char* name() const noexcept override { return "fichier"; }
  std::string message(int code) const override {
    return code == static_cast<int>(FichierAbime::trop_grand) ? "file too large" : "not a regular file";
  }
};

// Categories compare by address, so est_abime works only if every code refers to this one
// instance.
const CategorieAbime& categorie_abime() {
  static const CategorieAbime categorie;
  return categorie;
}

std::error_code erreur_abime(FichierAbime genre) { return {static_cast<int>(genre), categorie_abime()}; }

std::array<unsigned char, 16> octets_uuid_v4() {
  std::array<unsigned char, 16> octets{};
  size_t lus = 0;
  while (lus < octets.size()) {
    ssize_t n = ::getrandom(octets.data() + lus, octets.size() - lus, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      fatal("the system random source failed");
    }
    lus += static_cast<size_t>(n);
  }
  // Marks version 4 in the high half of byte 6 and the variant in the top two bits of byte 8: 0xFF
  // becomes 0x4F and 0xBF.
  octets[6] = static_cast<unsigned char>((octets[6] & 0x0F) | 0x40);
  octets[8] = static_cast<unsigned char>((octets[8] & 0x3F) | 0x80);
  return octets;
}

std::string hex(const unsigned char* octets, size_t n) {
  static constexpr char chiffres[] = "0123456789abcdef";
  std::string texte;
  texte.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    texte += chiffres[octets[i] >> 4];
    texte += chiffres[octets[i] & 0x0F];
  }
  return texte;
}

std::error_code ecrire_tout(int fd, std::string_view octets) {
  size_t ecrits = 0;
  while (ecrits < octets.size()) {
    ssize_t n = ::write(fd, octets.data() + ecrits, octets.size() - ecrits);
    if (n < 0) {
      if (errno == EINTR) continue;
      return erreur_systeme(errno);
    }
    // Without this, a write that makes no progress would loop forever.
    if (n == 0) return erreur_systeme(EIO);
    ecrits += static_cast<size_t>(n);
  }
  return {};
}

// Makes the rename durable. Some file systems refuse fsync on a folder: not an error.
void synchroniser_dossier(const fs::path& dossier) {
  int fd = ::open(dossier.empty() ? "." : dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string hex_aleatoire_32() {
  auto octets = octets_uuid_v4();
  return hex(octets.data(), octets.size());
}

std::string uuid_v4_aleatoire() {
  std::string h = hex_aleatoire_32();
  return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" +
         h.substr(20);
}

fs::path chemin_temporaire(const fs::path& cible, std::string_view hex32) {
  // Same folder as the target, as rename cannot cross file systems; the extension is replaced, so
  // reglages.json gives reglages.tmp- and the 32 digits.
  fs::path temporaire = cible;
  temporaire.replace_extension("tmp-" + std::string(hex32));
  return temporaire;
}

std::error_code ecrire_atomiquement(const fs::path& cible, std::string_view octets) {
  std::error_code erreur;
  fs::path parent = cible.parent_path();
  if (!parent.empty()) {
    fs::create_directories(parent, erreur);
    if (erreur) return erreur;
  }
  fs::path temporaire = chemin_temporaire(cible, hex_aleatoire_32());
  int fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return erreur_systeme(errno);
  erreur = ecrire_tout(fd, octets);
  // Flushed before the rename, or a crash could leave the new name on incomplete data.
  if (!erreur && ::fsync(fd) != 0) erreur = erreur_systeme(errno);
  // Closed even after a failure, keeping the first error.
  if (::close(fd) != 0 && !erreur) erreur = erreur_systeme(errno);
  if (!erreur && ::rename(temporaire.c_str(), cible.c_str()) != 0) erreur = erreur_systeme(errno);
  if (erreur) {
    ::unlink(temporaire.c_str());
    return erreur;
  }
  synchroniser_dossier(parent);
  return {};
}

std::expected<fs::path, std::error_code> creer_fichier_libre(const fs::path& dossier, std::string_view nom) {
  std::error_code erreur;
  fs::create_directories(dossier, erreur);
  if (erreur) return std::unexpected(erreur);
  const auto point = nom.rfind('.');
  // The last dot splits the name, except a leading one: a.tar.gz is tried as a.tar.gz, then
  // a.tar-2.gz, while .env gives .env-2.
  const bool avec_extension = point != std::string_view::npos && point > 0;
  const std::string_view base = avec_extension ? nom.substr(0, point) : nom;
  const std::string_view extension = avec_extension ? nom.substr(point) : std::string_view();
  for (int n = 1; n <= 9999; ++n) {
    std::string essai(base);
    if (n > 1) essai += "-" + std::to_string(n);
    essai += extension;
    const fs::path fichier = dossier / essai;
    // O_EXCL makes the test and the creation one step, so two callers cannot get the same name;
    // the empty file left behind reserves it.
    int fd = ::open(fichier.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0) {
      ::close(fd);
      return fichier;
    }
    if (errno != EEXIST) return std::unexpected(erreur_systeme(errno));
  }
  return std::unexpected(erreur_systeme(EEXIST));
}

std::expected<std::string, std::error_code> lire_fichier_entier(const fs::path& chemin, std::size_t plafond) {
  // O_NONBLOCK keeps the open from hanging on a FIFO with no writer; the regular-file check then
  // rejects it.
  int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::unexpected(erreur_systeme(errno));
  std::error_code erreur;
  std::string contenu;
  struct stat attributs {};
  if (::fstat(fd, &attributs) != 0) erreur = erreur_systeme(errno);
  else if (!S_ISREG(attributs.st_mode)) erreur = erreur_abime(FichierAbime::pas_regulier);
  else if (static_cast<uint64_t>(attributs.st_size) > plafond) erreur = erreur_abime(FichierAbime::trop_grand);
  std::array<char, 65536> tampon;
  while (!erreur) {
    ssize_t n = ::read(fd, tampon.data(), tampon.size());
    if (n < 0) {
      // An interrupted read leaves erreur empty and is retried; another error ends the loop
      // through its condition.
      if (errno != EINTR) erreur = erreur_systeme(errno);
      continue;
    }
    if (n == 0) break;
    // A file that grows while it is read is held to the same limit.
    if (static_cast<size_t>(n) > plafond - contenu.size()) erreur = erreur_abime(FichierAbime::trop_grand);
    else contenu.append(tampon.data(), static_cast<size_t>(n));
  }
  ::close(fd);
  if (erreur) return std::unexpected(erreur);
  return contenu;
}

bool est_abime(const std::error_code& erreur) { return erreur.category() == categorie_abime(); }

// A parent that is a file rather than a folder also means that the target does not exist.
bool est_introuvable(const std::error_code& erreur) {
  return erreur == std::errc::no_such_file_or_directory || erreur == std::errc::not_a_directory;
}

}  // namespace kavro
