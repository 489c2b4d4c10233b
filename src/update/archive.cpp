#include "update/archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <memory>

#include "state/traduction.h"

namespace kavro {
namespace fs = std::filesystem;
namespace {

// As the system counts when it opens a name: every link followed, the first
// one too. A longer chain cannot be opened ("Too many levels of symbolic links").
constexpr int liens_suivis_max = 40;

ErreurDepliage refus(std::string_view nom, std::string_view raison) {
  return {CauseDepliage::contenu,
          traduire_avec_valeurs("the update archive was refused: %@ (%@)", {nom, traduire(raison)})};
}

std::string_view raison_lien(IssueLien issue) {
  return issue == IssueLien::boucle ? "a loop of links, or more than 40 in a row" : "a link leading outside";
}

// Only ARCHIVE_OK is a success: the library says a write the disk refused with a
// warning, and then gives the file its full length anyway.
bool reussi(la_ssize_t resultat) { return resultat == ARCHIVE_OK; }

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
// system said the disk failed. The entry's name, when there is one, and the
// reason in the user's words (the library's own texts are English).
ErreurDepliage erreur_archive(archive* a, std::string_view nom = {}) {
  const int erreur = archive_errno(a);
  const bool disque = erreur_du_disque(erreur);
  std::string raison = disque ? traduire_errno(erreur) : traduire("the archive is damaged");
  if (!nom.empty()) raison = traduire_avec_valeurs("%@: %@", {nom, raison});
  return {disque ? CauseDepliage::disque : CauseDepliage::abimee,
          traduire_avec("the update archive could not be unpacked: %@", raison)};
}

ErreurDepliage archive_abimee(std::string_view raison) {
  return {CauseDepliage::abimee,
          traduire_avec("the update archive could not be unpacked: %@",
                        traduire_avec_valeurs("%@: %@", {traduire("the archive is damaged"), traduire(raison)}))};
}

// A file open for reading, closed with the object.
class Fichier {
 public:
  explicit Fichier(const fs::path& chemin) : fd_(::open(chemin.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~Fichier() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fichier(const Fichier&) = delete;
  Fichier& operator=(const Fichier&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

struct Inflation {
  z_stream z{};
  bool pret = false;
  ~Inflation() {
    if (pret) inflateEnd(&z);
  }
};

// The whole gzip stream: every member inflated to its end, where zlib checks
// its CRC-32 and length; another member may follow, or zero bytes to the end
// (an archive written in blocks is padded so), nothing else.
std::expected<void, ErreurDepliage> verifier_gzip(const fs::path& chemin) {
  Fichier fichier(chemin);
  if (fichier.fd() < 0)
    return std::unexpected(ErreurDepliage{CauseDepliage::disque, erreur_sur(chemin.string(), errno)});
  Inflation inflation;
  if (inflateInit2(&inflation.z, 16 + MAX_WBITS) != Z_OK)
    return std::unexpected(ErreurDepliage{CauseDepliage::disque, traduire("there is not enough memory")});
  inflation.pret = true;
  std::vector<unsigned char> entree(64 * 1024), sortie(256 * 1024);
  bool membre_fini = false, vide = true, bourrage = false;
  for (;;) {
    const ssize_t n = ::read(fichier.fd(), entree.data(), entree.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::unexpected(ErreurDepliage{CauseDepliage::disque, erreur_sur(chemin.string(), errno)});
    if (n == 0) break;
    vide = false;
    inflation.z.next_in = entree.data();
    inflation.z.avail_in = static_cast<uInt>(n);
    while (inflation.z.avail_in > 0) {
      if (membre_fini) {
        // After a member: another one, or the padding.
        bourrage = bourrage || *inflation.z.next_in == 0;
        if (bourrage) {
          if (!std::all_of(inflation.z.next_in, inflation.z.next_in + inflation.z.avail_in,
                           [](unsigned char o) { return o == 0; }))
            return std::unexpected(archive_abimee("its compressed data do not check"));
          break;
        }
        inflateReset(&inflation.z);
        membre_fini = false;
      }
      inflation.z.next_out = sortie.data();
      inflation.z.avail_out = static_cast<uInt>(sortie.size());
      const int r = inflate(&inflation.z, Z_NO_FLUSH);
      if (r == Z_STREAM_END) membre_fini = true;
      else if (r == Z_MEM_ERROR)
        return std::unexpected(ErreurDepliage{CauseDepliage::disque, traduire("there is not enough memory")});
      else if (r != Z_OK) return std::unexpected(archive_abimee("its compressed data do not check"));
    }
  }
  if (vide || !membre_fini) return std::unexpected(archive_abimee("its compressed data end too soon"));
  return {};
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

template <typename Partie>
std::string joindre(std::span<const Partie> parties) {
  std::string nom;
  for (const auto& p : parties) {
    if (!nom.empty()) nom += '/';
    nom += p;
  }
  return nom;
}

// The archive's names are UTF-8 (pax headers) and are written as such, the
// bytes they are on the disk: the library reads them in the thread's locale,
// and in an ASCII-only one warns on every name beyond ASCII.
class LocaleUtf8 {
 public:
  LocaleUtf8() : utf8_(::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)), avant_(utf8_ ? ::uselocale(utf8_) : nullptr) {}
  ~LocaleUtf8() {
    if (!utf8_) return;
    ::uselocale(avant_);
    ::freelocale(utf8_);
  }
  LocaleUtf8(const LocaleUtf8&) = delete;
  LocaleUtf8& operator=(const LocaleUtf8&) = delete;

 private:
  locale_t utf8_;
  locale_t avant_;
};

struct Lecture {
  void operator()(archive* a) const { archive_read_free(a); }
};
struct Ecriture {
  void operator()(archive* a) const { archive_write_free(a); }
};

// Copies the data of the current entry, counting it against the limit.
std::expected<void, ErreurDepliage> copier_donnees(archive* lecture, archive* ecriture, std::string_view nom,
                                                   uint64_t& total, uint64_t taille_max) {
  for (;;) {
    const void* bloc = nullptr;
    size_t taille = 0;
    la_int64_t position = 0;
    const int r = archive_read_data_block(lecture, &bloc, &taille, &position);
    if (r == ARCHIVE_EOF) return {};
    if (!reussi(r)) return std::unexpected(erreur_archive(lecture, nom));
    total += taille;
    if (total > taille_max)
      return std::unexpected(ErreurDepliage{
          CauseDepliage::contenu,
          traduire_avec("the update archive unpacks to more than %@ MiB", std::to_string(taille_max >> 20))});
    if (!reussi(archive_write_data_block(ecriture, bloc, taille, position)))
      return std::unexpected(erreur_archive(ecriture, nom));
  }
}

// What the library wrote on the disk before the version may take over: it closes
// its files without a look, and a file system may fail a write only then.
std::expected<void, ErreurDepliage> synchroniser_disque(const fs::path& dossier) {
  const int fd = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int erreur = fd < 0 ? errno : (::syncfs(fd) != 0 ? errno : 0);
  if (fd >= 0) ::close(fd);
  if (erreur == 0) return {};
  return std::unexpected(
      ErreurDepliage{CauseDepliage::disque, erreur_sur(dossier.string(), erreur)});
}

// The room a file of `taille` bytes takes on a disk, its entry counted.
constexpr uint64_t bloc_disque = 4096;
uint64_t place_entree(uint64_t taille) { return bloc_disque + (taille + bloc_disque - 1) / bloc_disque * bloc_disque; }

}  // namespace

std::expected<ApercuArchive, ErreurDepliage> examiner_archive(const fs::path& chemin, const LimitesDepliage& limites) {
  if (auto gzip = verifier_gzip(chemin); !gzip) return std::unexpected(gzip.error());
  const LocaleUtf8 noms_en_utf8;
  std::unique_ptr<archive, Lecture> lecture(archive_read_new());
  if (!lecture) return std::unexpected(ErreurDepliage{CauseDepliage::disque, traduire("there is not enough memory")});
  if (!reussi(archive_read_support_filter_gzip(lecture.get())) ||
      !reussi(archive_read_support_format_tar(lecture.get())) ||
      !reussi(archive_read_open_filename(lecture.get(), chemin.c_str(), 64 * 1024)))
    return std::unexpected(erreur_archive(lecture.get()));
  ApercuArchive apercu;
  uint64_t donnees = 0;
  for (;;) {
    archive_entry* entree = nullptr;
    const int r = archive_read_next_header(lecture.get(), &entree);
    if (r == ARCHIVE_EOF) return apercu;
    if (!reussi(r)) return std::unexpected(erreur_archive(lecture.get()));
    if (++apercu.entrees > limites.entrees_max)
      return std::unexpected(ErreurDepliage{
          CauseDepliage::contenu,
          traduire_avec("the update archive holds more than %@ entries", std::to_string(limites.entrees_max))});
    const la_int64_t taille = archive_entry_filetype(entree) == AE_IFREG ? archive_entry_size(entree) : 0;
    donnees += static_cast<uint64_t>(std::max<la_int64_t>(taille, 0));
    if (donnees > limites.taille_max)
      return std::unexpected(ErreurDepliage{
          CauseDepliage::contenu,
          traduire_avec("the update archive unpacks to more than %@ MiB", std::to_string(limites.taille_max >> 20))});
    apercu.octets += place_entree(static_cast<uint64_t>(std::max<la_int64_t>(taille, 0)));
    if (!reussi(archive_read_data_skip(lecture.get()))) return std::unexpected(erreur_archive(lecture.get()));
  }
}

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

IssueLien suivre_lien(std::span<const std::string> parties, std::string_view cible, const LiensPlaces& liens) {
  if (parties.empty()) return IssueLien::dehors;
  // Where the resolution stands: real folders below the top, never a link.
  std::vector<std::string_view> lieu(parties.begin(), parties.end() - 1);
  std::deque<std::string_view> a_lire;
  auto suivre = [&](std::string_view vers) {
    if (vers.empty() || vers.starts_with('/')) return false;
    lire_avant(a_lire, vers);
    return true;
  };
  if (!suivre(cible)) return IssueLien::dehors;
  int suivis = 1;  // the link itself
  while (!a_lire.empty()) {
    const std::string_view partie = a_lire.front();
    a_lire.pop_front();
    if (partie.empty() || partie == ".") continue;
    if (partie == "..") {
      if (lieu.empty()) return IssueLien::dehors;
      lieu.pop_back();
      continue;
    }
    lieu.push_back(partie);
    const auto lien = liens.find(joindre(std::span<const std::string_view>(lieu)));
    if (lien == liens.end()) continue;
    // The link's target is read from the folder that holds it.
    lieu.pop_back();
    if (++suivis > liens_suivis_max) return IssueLien::boucle;
    if (!suivre(lien->second)) return IssueLien::dehors;
  }
  return IssueLien::dedans;
}

std::expected<void, ErreurDepliage> deplier_archive(const fs::path& chemin, const fs::path& cible,
                                                    const LimitesDepliage& limites) {
  // A link anywhere above the folder would make the library refuse every entry.
  std::error_code ec;
  const fs::path dossier = fs::canonical(cible, ec);
  if (ec)
    return std::unexpected(ErreurDepliage{erreur_du_disque(ec.value()) ? CauseDepliage::disque : CauseDepliage::contenu,
                                          erreur_sur(cible.string(), ec)});

  const LocaleUtf8 noms_en_utf8;
  std::unique_ptr<archive, Lecture> lecture(archive_read_new());
  std::unique_ptr<archive, Ecriture> ecriture(archive_write_disk_new());
  if (!lecture || !ecriture) return std::unexpected(ErreurDepliage{CauseDepliage::disque, traduire("there is not enough memory")});
  if (!reussi(archive_read_support_filter_gzip(lecture.get())) ||
      !reussi(archive_read_support_format_tar(lecture.get())))
    return std::unexpected(erreur_archive(lecture.get()));
  if (!reussi(archive_write_disk_set_options(ecriture.get(), ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                                 ARCHIVE_EXTRACT_SECURE_SYMLINKS)))
    return std::unexpected(erreur_archive(ecriture.get()));
  if (!reussi(archive_read_open_filename(lecture.get(), chemin.c_str(), 64 * 1024)))
    return std::unexpected(erreur_archive(lecture.get()));

  LiensPlaces liens;
  uint64_t entrees = 0, total = 0;
  for (;;) {
    archive_entry* entree = nullptr;
    const int r = archive_read_next_header(lecture.get(), &entree);
    if (r == ARCHIVE_EOF) break;
    if (!reussi(r)) return std::unexpected(erreur_archive(lecture.get()));
    if (++entrees > limites.entrees_max)
      return std::unexpected(ErreurDepliage{
          CauseDepliage::contenu,
          traduire_avec("the update archive holds more than %@ entries", std::to_string(limites.entrees_max))});

    const char* brut = archive_entry_pathname(entree);
    const std::string nom_brut = brut ? brut : "";
    auto parties = parties_entree(nom_brut);
    if (nom_brut.empty() || !parties) return std::unexpected(refus(nom_brut, "a name outside the folder"));
    // Refusals name an entry by its parts ("esc", never "./esc"), as the links placed are named.
    const std::string nom = parties->empty() ? nom_brut : joindre(std::span<const std::string>(*parties));
    if (archive_entry_hardlink(entree)) return std::unexpected(refus(nom, "a hard link"));
    const auto genre = archive_entry_filetype(entree);
    if (genre != AE_IFREG && genre != AE_IFDIR && genre != AE_IFLNK)
      return std::unexpected(refus(nom, "neither a file, a folder nor a link"));
    if (archive_entry_mode(entree) & (S_ISUID | S_ISGID)) return std::unexpected(refus(nom, "a set-id bit"));
    if (parties->empty()) {
      if (genre == AE_IFDIR) continue;  // "./": the top folder, which exists
      return std::unexpected(refus(nom_brut, "a name outside the folder"));
    }
    // Nothing is written through a link: the folders of a name are real folders.
    std::string place;
    for (size_t i = 0; i + 1 < parties->size(); ++i) {
      if (i > 0) place += '/';
      place += (*parties)[i];
      if (liens.contains(place)) return std::unexpected(refus(nom, "a name through a link"));
    }
    liens.erase(nom);  // an entry replaces a link of the same name
    if (genre == AE_IFLNK) {
      const char* vers = archive_entry_symlink(entree);
      const IssueLien issue = vers ? suivre_lien(*parties, vers, liens) : IssueLien::dehors;
      if (issue != IssueLien::dedans) return std::unexpected(refus(nom, raison_lien(issue)));
      liens.emplace(nom, vers);
    }

    fs::path destination = dossier;
    for (const auto& p : *parties) destination /= p;
    archive_entry_set_pathname(entree, destination.c_str());
    // Nobody else may change what the program will run.
    auto droits = archive_entry_perm(entree) & 0755;
    if (genre == AE_IFDIR) droits |= 0700;
    archive_entry_set_perm(entree, droits);

    if (!reussi(archive_write_header(ecriture.get(), entree)))
      return std::unexpected(erreur_archive(ecriture.get(), nom));
    if (genre == AE_IFREG)
      if (auto copie = copier_donnees(lecture.get(), ecriture.get(), nom, total, limites.taille_max); !copie)
        return copie;
    if (!reussi(archive_write_finish_entry(ecriture.get())))
      return std::unexpected(erreur_archive(ecriture.get(), nom));
  }
  if (!reussi(archive_write_close(ecriture.get()))) return std::unexpected(erreur_archive(ecriture.get()));
  // A link may lead through links that came after it: each is followed again through them all.
  for (const auto& [place, vers] : liens)
    if (auto issue = suivre_lien(*parties_entree(place), vers, liens); issue != IssueLien::dedans)
      return std::unexpected(refus(place, raison_lien(issue)));
  return synchroniser_disque(dossier);
}

}  // namespace kavro
