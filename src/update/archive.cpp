#include "update/archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <cerrno>
#include <deque>
#include <memory>

#include <fmt/format.h>

#include "state/traduction.h"

namespace kavro {
namespace fs = std::filesystem;
namespace {

constexpr int liens_suivis_max = 40;  // as the system: a longer chain is a loop

ErreurDepliage refus(std::string_view nom, std::string_view raison) {
  return {CauseDepliage::contenu,
          traduire_avec_valeurs("the update archive was refused: %@ (%@)", {nom, traduire(raison)})};
}

// What this computer could not do, rather than what the archive holds.
bool erreur_du_disque(int erreur) {
  switch (erreur) {
    case ENOSPC:
    case EDQUOT:
    case EIO:
    case EROFS:
    case EACCES:
    case EPERM:
    case EFBIG:
    case EMFILE:
    case ENFILE:
    case ENOMEM: return true;
    default: return false;
  }
}

// The library's failure: a damaged archive or an entry it refused, unless the
// system said the disk failed.
ErreurDepliage erreur_archive(archive* a) {
  const char* texte = archive_error_string(a);
  return {erreur_du_disque(archive_errno(a)) ? CauseDepliage::disque : CauseDepliage::contenu,
          fmt::format("the update archive could not be unpacked: {}", texte ? texte : "unknown error")};
}

// Puts the parts of `chemin` in front of what is left to read.
void lire_avant(std::deque<std::string_view>& a_lire, std::string_view chemin) {
  std::vector<std::string_view> parties;
  for (;;) {
    const auto barre = chemin.find('/');
    parties.push_back(chemin.substr(0, barre));
    if (barre == std::string_view::npos) break;
    chemin.remove_prefix(barre + 1);
  }
  a_lire.insert(a_lire.begin(), parties.begin(), parties.end());
}

std::string joindre(std::span<const std::string_view> parties) {
  std::string nom;
  for (auto p : parties) {
    if (!nom.empty()) nom += '/';
    nom += p;
  }
  return nom;
}

struct Lecture {
  void operator()(archive* a) const { archive_read_free(a); }
};
struct Ecriture {
  void operator()(archive* a) const { archive_write_free(a); }
};

// Copies the data of the current entry, counting it against the limit.
std::expected<void, ErreurDepliage> copier_donnees(archive* lecture, archive* ecriture, uint64_t& total, uint64_t taille_max) {
  for (;;) {
    const void* bloc = nullptr;
    size_t taille = 0;
    la_int64_t position = 0;
    int r = archive_read_data_block(lecture, &bloc, &taille, &position);
    if (r == ARCHIVE_EOF) return {};
    if (r < ARCHIVE_WARN) return std::unexpected(erreur_archive(lecture));
    total += taille;
    if (total > taille_max)
      return std::unexpected(ErreurDepliage{
          CauseDepliage::contenu, fmt::format("the update archive unpacks to more than {} MiB", taille_max >> 20)});
    if (archive_write_data_block(ecriture, bloc, taille, position) < ARCHIVE_WARN)
      return std::unexpected(erreur_archive(ecriture));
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

bool lien_interieur(std::span<const std::string> parties, std::string_view cible, const LiensPlaces& liens) {
  if (parties.empty()) return false;
  // Where the resolution stands: real folders below the top, never a link.
  std::vector<std::string_view> lieu(parties.begin(), parties.end() - 1);
  std::deque<std::string_view> a_lire;
  auto suivre = [&](std::string_view vers) {
    if (vers.empty() || vers.starts_with('/')) return false;
    lire_avant(a_lire, vers);
    return true;
  };
  if (!suivre(cible)) return false;
  int suivis = 0;
  while (!a_lire.empty()) {
    const std::string_view partie = a_lire.front();
    a_lire.pop_front();
    if (partie.empty() || partie == ".") continue;
    if (partie == "..") {
      if (lieu.empty()) return false;
      lieu.pop_back();
      continue;
    }
    lieu.push_back(partie);
    const auto lien = liens.find(joindre(lieu));
    if (lien == liens.end()) continue;
    // The link's target is read from the folder that holds it.
    lieu.pop_back();
    if (++suivis > liens_suivis_max || !suivre(lien->second)) return false;
  }
  return true;
}

std::expected<void, ErreurDepliage> deplier_archive(const fs::path& chemin, const fs::path& cible,
                                                    const LimitesDepliage& limites) {
  // A link anywhere above the folder would make the library refuse every entry.
  std::error_code ec;
  const fs::path dossier = fs::canonical(cible, ec);
  if (ec)
    return std::unexpected(ErreurDepliage{erreur_du_disque(ec.value()) ? CauseDepliage::disque : CauseDepliage::contenu,
                                          fmt::format("{}: {}", cible.string(), ec.message())});

  std::unique_ptr<archive, Lecture> lecture(archive_read_new());
  std::unique_ptr<archive, Ecriture> ecriture(archive_write_disk_new());
  if (!lecture || !ecriture) return std::unexpected(ErreurDepliage{CauseDepliage::disque, "out of memory"});
  archive_read_support_filter_gzip(lecture.get());
  archive_read_support_format_tar(lecture.get());
  archive_write_disk_set_options(ecriture.get(), ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                     ARCHIVE_EXTRACT_SECURE_SYMLINKS);
  if (archive_read_open_filename(lecture.get(), chemin.c_str(), 64 * 1024) != ARCHIVE_OK)
    return std::unexpected(erreur_archive(lecture.get()));

  LiensPlaces liens;
  uint64_t entrees = 0, total = 0;
  for (;;) {
    archive_entry* entree = nullptr;
    int r = archive_read_next_header(lecture.get(), &entree);
    if (r == ARCHIVE_EOF) break;
    if (r < ARCHIVE_WARN) return std::unexpected(erreur_archive(lecture.get()));
    if (++entrees > limites.entrees_max)
      return std::unexpected(ErreurDepliage{
          CauseDepliage::contenu, fmt::format("the update archive holds more than {} entries", limites.entrees_max)});

    const char* brut = archive_entry_pathname(entree);
    const std::string nom = brut ? brut : "";
    auto parties = parties_entree(nom);
    if (nom.empty() || !parties) return std::unexpected(refus(nom, "a name outside the folder"));
    if (archive_entry_hardlink(entree)) return std::unexpected(refus(nom, "a hard link"));
    const auto genre = archive_entry_filetype(entree);
    if (genre != AE_IFREG && genre != AE_IFDIR && genre != AE_IFLNK)
      return std::unexpected(refus(nom, "neither a file, a folder nor a link"));
    if (archive_entry_mode(entree) & (S_ISUID | S_ISGID)) return std::unexpected(refus(nom, "a set-id bit"));
    if (parties->empty()) {
      if (genre == AE_IFDIR) continue;  // "./": the top folder, which exists
      return std::unexpected(refus(nom, "a name outside the folder"));
    }
    // Nothing is written through a link: the folders of a name are real folders.
    std::string place;
    for (size_t i = 0; i < parties->size(); ++i) {
      if (i > 0) place += '/';
      place += (*parties)[i];
      if (i + 1 < parties->size() && liens.contains(place)) return std::unexpected(refus(nom, "a name through a link"));
    }
    liens.erase(place);  // an entry replaces a link of the same name
    if (genre == AE_IFLNK) {
      const char* vers = archive_entry_symlink(entree);
      if (!vers || !lien_interieur(*parties, vers, liens)) return std::unexpected(refus(nom, "a link leading outside"));
      liens.emplace(place, vers);
    }

    fs::path destination = dossier;
    for (const auto& p : *parties) destination /= p;
    archive_entry_set_pathname(entree, destination.c_str());
    // Nobody else may change what the program will run.
    auto droits = archive_entry_perm(entree) & 0755;
    if (genre == AE_IFDIR) droits |= 0700;
    archive_entry_set_perm(entree, droits);

    if (archive_write_header(ecriture.get(), entree) < ARCHIVE_WARN)
      return std::unexpected(erreur_archive(ecriture.get()));
    if (genre == AE_IFREG)
      if (auto copie = copier_donnees(lecture.get(), ecriture.get(), total, limites.taille_max); !copie) return copie;
    if (archive_write_finish_entry(ecriture.get()) < ARCHIVE_WARN)
      return std::unexpected(erreur_archive(ecriture.get()));
  }
  if (archive_write_close(ecriture.get()) < ARCHIVE_WARN) return std::unexpected(erreur_archive(ecriture.get()));
  // A link may lead through links that came after it: each is followed again through them all.
  for (const auto& [place, vers] : liens)
    if (!lien_interieur(*parties_entree(place), vers, liens)) return std::unexpected(refus(place, "a link leading outside"));
  return {};
}

}  // namespace kavro
