#include "update/archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <memory>

#include <fmt/format.h>

namespace kavro {
namespace fs = std::filesystem;
namespace {

std::string texte_refus(std::string_view nom, std::string_view raison) {
  return fmt::format("the update archive was refused: {} ({})", nom, raison);
}

std::string texte_archive(archive* a) {
  const char* texte = archive_error_string(a);
  return fmt::format("the update archive could not be unpacked: {}", texte ? texte : "unknown error");
}

struct Lecture {
  void operator()(archive* a) const { archive_read_free(a); }
};
struct Ecriture {
  void operator()(archive* a) const { archive_write_free(a); }
};

// Copies the data of the current entry, counting it against the limit.
Resultat<void> copier_donnees(archive* lecture, archive* ecriture, uint64_t& total, uint64_t taille_max) {
  for (;;) {
    const void* bloc = nullptr;
    size_t taille = 0;
    la_int64_t position = 0;
    int r = archive_read_data_block(lecture, &bloc, &taille, &position);
    if (r == ARCHIVE_EOF) return {};
    if (r < ARCHIVE_WARN) return std::unexpected(texte_archive(lecture));
    total += taille;
    if (total > taille_max)
      return std::unexpected(fmt::format("the update archive unpacks to more than {} MiB", taille_max >> 20));
    if (archive_write_data_block(ecriture, bloc, taille, position) < ARCHIVE_WARN)
      return std::unexpected(texte_archive(ecriture));
  }
}

}  // namespace

std::optional<std::vector<std::string>> parties_entree(std::string_view nom) {
  if (nom.starts_with('/')) return std::nullopt;
  std::vector<std::string> parties;
  while (!nom.empty()) {
    auto barre = nom.find('/');
    std::string_view partie = nom.substr(0, barre);
    nom = barre == std::string_view::npos ? std::string_view() : nom.substr(barre + 1);
    if (partie.empty() || partie == ".") continue;
    if (partie == "..") return std::nullopt;
    parties.emplace_back(partie);
  }
  return parties;
}

bool lien_interieur(size_t profondeur, std::string_view cible) {
  if (cible.empty() || cible.starts_with('/')) return false;
  int64_t niveau = static_cast<int64_t>(profondeur);
  while (!cible.empty()) {
    auto barre = cible.find('/');
    std::string_view partie = cible.substr(0, barre);
    cible = barre == std::string_view::npos ? std::string_view() : cible.substr(barre + 1);
    if (partie.empty() || partie == ".") continue;
    niveau += partie == ".." ? -1 : 1;
    if (niveau < 0) return false;
  }
  return true;
}

Resultat<void> deplier_archive(const fs::path& chemin, const fs::path& cible, const LimitesDepliage& limites) {
  // A link anywhere above the folder would make the library refuse every entry.
  std::error_code ec;
  const fs::path dossier = fs::canonical(cible, ec);
  if (ec) return std::unexpected(fmt::format("{}: {}", cible.string(), ec.message()));

  std::unique_ptr<archive, Lecture> lecture(archive_read_new());
  std::unique_ptr<archive, Ecriture> ecriture(archive_write_disk_new());
  if (!lecture || !ecriture) return std::unexpected(std::string("out of memory"));
  archive_read_support_filter_gzip(lecture.get());
  archive_read_support_format_tar(lecture.get());
  archive_write_disk_set_options(ecriture.get(), ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                     ARCHIVE_EXTRACT_SECURE_SYMLINKS);
  if (archive_read_open_filename(lecture.get(), chemin.c_str(), 64 * 1024) != ARCHIVE_OK)
    return std::unexpected(texte_archive(lecture.get()));

  uint64_t entrees = 0, total = 0;
  for (;;) {
    archive_entry* entree = nullptr;
    int r = archive_read_next_header(lecture.get(), &entree);
    if (r == ARCHIVE_EOF) break;
    if (r < ARCHIVE_WARN) return std::unexpected(texte_archive(lecture.get()));
    if (++entrees > limites.entrees_max)
      return std::unexpected(fmt::format("the update archive holds more than {} entries", limites.entrees_max));

    const char* brut = archive_entry_pathname(entree);
    const std::string nom = brut ? brut : "";
    auto parties = parties_entree(nom);
    if (nom.empty() || !parties) return std::unexpected(texte_refus(nom, "a name outside the folder"));
    if (archive_entry_hardlink(entree)) return std::unexpected(texte_refus(nom, "a hard link"));
    const auto genre = archive_entry_filetype(entree);
    if (genre != AE_IFREG && genre != AE_IFDIR && genre != AE_IFLNK)
      return std::unexpected(texte_refus(nom, "neither a file, a folder nor a link"));
    if (archive_entry_mode(entree) & (S_ISUID | S_ISGID)) return std::unexpected(texte_refus(nom, "a set-id bit"));
    if (parties->empty()) {
      if (genre == AE_IFDIR) continue;  // "./": the top folder, which exists
      return std::unexpected(texte_refus(nom, "a name outside the folder"));
    }
    if (genre == AE_IFLNK) {
      const char* vers = archive_entry_symlink(entree);
      if (!vers || !lien_interieur(parties->size() - 1, vers))
        return std::unexpected(texte_refus(nom, "a link leading outside"));
    }

    fs::path destination = dossier;
    for (const auto& p : *parties) destination /= p;
    archive_entry_set_pathname(entree, destination.c_str());
    // Nobody else may change what the program will run.
    auto droits = archive_entry_perm(entree) & 0755;
    if (genre == AE_IFDIR) droits |= 0700;
    archive_entry_set_perm(entree, droits);

    if (archive_write_header(ecriture.get(), entree) < ARCHIVE_WARN) return std::unexpected(texte_archive(ecriture.get()));
    if (genre == AE_IFREG)
      if (auto copie = copier_donnees(lecture.get(), ecriture.get(), total, limites.taille_max); !copie) return copie;
    if (archive_write_finish_entry(ecriture.get()) < ARCHIVE_WARN) return std::unexpected(texte_archive(ecriture.get()));
  }
  if (archive_write_close(ecriture.get()) < ARCHIVE_WARN) return std::unexpected(texte_archive(ecriture.get()));
  return {};
}

}  // namespace kavro
