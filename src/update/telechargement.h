#pragma once
// The update archive brought to disk, in a private folder of the installation
// root that this process holds (a lock inside tells the start-up clean-up that
// it is in use). What has arrived stays there beside what it must become (the
// SHA-256 the manifest signed, the server's validator, the whole length), so
// that the next try asks only for the rest with an HTTP Range request, in this
// run or the next one, for as long as that release is offered. A transfer ends
// when nothing has come for a while, never because it is long.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"
#include "update/erreur_maj.h"

namespace kavro {

inline constexpr std::string_view nom_archive_maj = "Kavro-Linux-x86_64.tar.gz";
inline constexpr std::string_view prefixe_dossier_maj = "kavro-update-";

// <root>/kavro-update-<uuid>, mode 0700, with its lock held while the object lives.
class DossierTelechargement {
 public:
  static ResultatMaj<DossierTelechargement> creer(const std::filesystem::path& racine);
  // A folder left by a process that ended, its lock taken; none when a running
  // process holds it or it has no lock.
  static std::optional<DossierTelechargement> prendre(const std::filesystem::path& chemin);
  DossierTelechargement(DossierTelechargement&& autre) noexcept;
  DossierTelechargement& operator=(DossierTelechargement&& autre) noexcept;
  ~DossierTelechargement();

  const std::filesystem::path& chemin() const { return chemin_; }
  // The archive once complete and verified.
  std::filesystem::path archive() const;
  // Bytes of the archive received so far and kept for the next try.
  uint64_t octets_gardes() const;
  // The SHA-256 that what it holds must have; none when it holds nothing known.
  std::optional<std::string> sha256_attendu() const;
  // Removes the folder and what it holds.
  void jeter();

 private:
  DossierTelechargement(std::filesystem::path chemin, int verrou) : chemin_(std::move(chemin)), verrou_(verrou) {}
  std::filesystem::path chemin_;
  int verrou_ = -1;
};

struct LimitesTelechargement {
  uint64_t taille_max = uint64_t{512} << 20;
  std::chrono::milliseconds silence{30'000};  // no byte for this long ends the transfer
  std::chrono::milliseconds duree_max{7'200'000};  // one try's bound, far above a slow link's need
  uint64_t reserve = 0;  // bytes left free on the disk for the user's data, whatever the archive needs
};

// Bytes the archive holds so far, and its whole length when the server said it.
using SuiviTelechargement = std::function<void(uint64_t recus, std::optional<uint64_t> total)>;

// The download URL: `base` trimmed, without trailing "/", + "/" + the archive's
// name; or the manifest's `url` when it is an absolute URL of the same scheme,
// host and port as `base` without user or password. The query pair
// "release" = `sha256` is appended. The error is the URL parser's text.
Resultat<std::string> url_telechargement(std::string_view base, const std::optional<std::string>& url_manifeste,
                                         std::string_view sha256);

// Brings the archive of `url` whole into `dossier` and checks its SHA-256.
// A part left by an earlier try for the same SHA-256 is completed with a
// Range request (If-Range with the validator the server gave); the transfer
// starts over from the first byte when the server refuses ranges, answers
// with another file, or the whole does not hash to `sha256`. A stopped
// transfer keeps what arrived, for a slow link; but not on a disk without
// room: the archive is not written when what the server says it holds does
// not fit beside the reserve, the transfer stops when the room left falls to
// the reserve, and a write the disk refuses for want of room (full, or the
// user's quota) removes the part at once. `agent` is the User-Agent.
ResultatMaj<std::filesystem::path> telecharger_archive(const DossierTelechargement& dossier, const std::string& url,
                                                       std::string_view sha256, const std::string& agent,
                                                       const LimitesTelechargement& limites,
                                                       const SuiviTelechargement& suivi = {});

// The download kept between tries, one release's (its SHA-256) at most.
// Takes it for `sha256`; a kept download of another release is removed.
std::optional<DossierTelechargement> reprendre_telechargement(const std::filesystem::path& racine,
                                                              std::string_view sha256);
// Keeps `dossier` for the next try (replacing, and removing, another one).
void garder_telechargement(std::string sha256, DossierTelechargement dossier);
// A check has said which release is offered now (none: no newer one, or one
// refused): a kept download of any other release is removed.
void retenir_telechargement_offert(std::optional<std::string_view> sha256);
// Removes the kept download.
void oublier_archive_gardee();

// At start: removes the download folders of `racine` that no running process
// holds, or that were last used more than a day before `maintenant`; except
// the last used one that holds part or all of a release's archive, which is
// taken over as the kept download (until a check says that release is no
// longer offered).
void nettoyer_telechargements(const std::filesystem::path& racine, std::chrono::system_clock::time_point maintenant);

}  // namespace kavro
