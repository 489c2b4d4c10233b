#include "update/telechargement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <fmt/format.h>

#include "server/adresse_serveur.h"
#include "state/ecriture.h"
#include "state/empreinte.h"
#include "state/texte.h"
#include "state/traduction.h"
#include "update/verification_maj.h"

namespace kavro {
namespace fs = std::filesystem;
namespace {

bool meme_origine(const PartiesUrl& base, const PartiesUrl& url) {
  return base.schema == url.schema && base.hote == url.hote && base.port == url.port && !url.utilisateur &&
         !url.mot_de_passe;
}

class FichierEcrit {
 public:
  explicit FichierEcrit(int fd) : fd_(fd) {}
  ~FichierEcrit() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ecrire(std::string_view octets) {
    while (!octets.empty()) {
      ssize_t n = ::write(fd_, octets.data(), octets.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      octets.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }
  int fermer() {
    int r = ::fsync(fd_) == 0 ? 0 : errno;
    if (::close(fd_) != 0 && r == 0) r = errno;
    fd_ = -1;
    return r;
  }

 private:
  int fd_;
};

}  // namespace

std::string texte_telechargement_non_verifie() {
  return traduire("The download could not be verified; your app has been kept.");
}

Resultat<std::string> url_telechargement(std::string_view base, const std::optional<std::string>& url_manifeste,
                                         std::string_view sha256) {
  std::string_view b = sans_blancs(base);
  while (b.ends_with('/')) b.remove_suffix(1);
  std::string choisie = std::string(b) + "/" + std::string(nom_archive_maj);
  const std::string offerte(sans_blancs(url_manifeste.value_or("")));
  if (!offerte.empty()) {
    auto p_base = analyser_url(sans_blancs(base));
    auto p_offerte = analyser_url(offerte);
    if (p_base && p_offerte && meme_origine(*p_base, *p_offerte)) choisie = p_offerte->texte;
  }
  return ajouter_paire_requete(choisie, "release=" + std::string(sha256));
}

Resultat<ArchiveTelechargee> telecharger_archive(ClientHttp& client, const std::string& url, const fs::path& racine,
                                                 std::string_view sha256, uint64_t taille_max,
                                                 std::chrono::milliseconds delai) {
  ArchiveTelechargee archive;
  archive.dossier = racine / ("kavro-update-" + uuid_v4_aleatoire());
  archive.fichier = archive.dossier / std::string(nom_archive_maj);
  if (::mkdir(archive.dossier.c_str(), 0700) != 0)
    return std::unexpected(fmt::format("{}: {}", archive.dossier.string(), std::strerror(errno)));
  auto echec = [&](std::string texte) -> Resultat<ArchiveTelechargee> {
    std::error_code ignore;
    fs::remove_all(archive.dossier, ignore);
    return std::unexpected(std::move(texte));
  };

  int fd = ::open(archive.fichier.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return echec(fmt::format("{}: {}", archive.fichier.string(), std::strerror(errno)));
  FichierEcrit fichier(fd);
  Sha256 empreinte;
  uint64_t recus = 0;
  std::optional<std::string> arret;  // why the transfer was stopped
  auto reponse = client.recevoir(RequeteHttp{.methode = "GET", .url = url, .delai = delai}, [&](std::string_view morceau) {
    recus += morceau.size();
    if (recus > taille_max) {
      arret = fmt::format("the update archive is larger than {} MiB", taille_max >> 20);
      return false;
    }
    if (!fichier.ecrire(morceau)) {
      arret = fmt::format("{}: {}", archive.fichier.string(), std::strerror(errno));
      return false;
    }
    empreinte.ajouter(morceau);
    return true;
  });
  if (arret) return echec(*arret);
  if (!reponse) return echec(reponse.error());
  if (*reponse < 200 || *reponse > 299) return echec(texte_serveur_maj_indisponible());
  if (int erreur = fichier.fermer(); erreur != 0)
    return echec(fmt::format("{}: {}", archive.fichier.string(), std::strerror(erreur)));
  archive.sha256 = empreinte.hex();
  if (archive.sha256 != sha256) return echec(texte_telechargement_non_verifie());
  return archive;
}

bool archive_intacte(const ArchiveTelechargee& archive) {
  int fd = ::open(archive.fichier.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  Sha256 empreinte;
  char tampon[64 * 1024];
  bool lu = true;
  for (;;) {
    ssize_t n = ::read(fd, tampon, sizeof tampon);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) lu = false;
    if (n <= 0) break;
    empreinte.ajouter(std::string_view(tampon, static_cast<size_t>(n)));
  }
  ::close(fd);
  return lu && empreinte.hex() == archive.sha256;
}

}  // namespace kavro
