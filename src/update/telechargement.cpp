/*
 * Downloads an update archive into a locked folder of its own, resuming an interrupted part when
 * it can. telecharger_archive reuses a whole archive or runs une_requete, whose curl callbacks
 * feed a Transfert that writes, hashes and limits the bytes; the part gets its final name only
 * once its SHA-256 matches. `attendu.json` beside the part says which digest it is meant for, and
 * is written before the first byte. Between tries the folder is kept in a process-wide Garde, and
 * nettoyer_telechargements adopts the best one left by an ended process and removes the others.
 */
#include "update/telechargement.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <mutex>

#include <fmt/format.h>

#include "server/adresse_serveur.h"
#include "server/client_http.h"
#include "server/entetes_curl.h"
#include "server/redirections.h"
#include "state/ecriture.h"
#include "state/empreinte.h"
#include "state/json_borne.h"
#include "state/texte.h"
#include "state/traduction.h"
#include "update/place_disque.h"

namespace kavro {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view nom_verrou = "verrou";
constexpr std::string_view nom_attendu = "attendu.json";

fs::path partiel_de(const fs::path& dossier) { return dossier / (std::string(nom_archive_maj) + ".partiel"); }


// A URL that carries a user name or password is refused even when scheme, host and port agree.
bool meme_origine(const PartiesUrl& base, const PartiesUrl& url) {
  return base.schema == url.schema && base.hote == url.hote && base.port == url.port && !url.utilisateur &&
         !url.mot_de_passe;
}

// What the bytes of the part must become, and what the server said of them.
struct Attendu {
  std::string sha256;
  std::string validateur;  // a strong ETag, else Last-Modified; empty: none given
  std::optional<uint64_t> total;
};

// Lower case only: digests are compared as plain strings with what Sha256::hex gives, so one rule
// for case must hold throughout.
bool sha256_valide(std::string_view t) {
  return t.size() == 64 && std::all_of(t.begin(), t.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Only the digest is required, since a part without it cannot be tied to any archive. A missing
// validator or total, or a total that is negative or fractional, is left out and the part can
// still be resumed with less checking.
std::optional<Attendu> lire_attendu(const fs::path& dossier) {
  auto texte = lire_fichier_entier(dossier / std::string(nom_attendu), TAILLE_FICHIER_MAX);
  if (!texte) return std::nullopt;
  auto j = lire_json_borne(*texte);
  if (!j || !j->is_object()) return std::nullopt;
  auto sha256 = j->find("sha256");
  if (sha256 == j->end() || !sha256->is_string() || !sha256_valide(sha256->get_ref<const std::string&>()))
    return std::nullopt;
  Attendu a{sha256->get<std::string>(), {}, std::nullopt};
  if (auto v = j->find("validateur"); v != j->end() && v->is_string()) a.validateur = v->get<std::string>();
  if (auto t = j->find("total"); t != j->end() && t->is_number_unsigned()) a.total = t->get<uint64_t>();
  return a;
}

std::error_code ecrire_attendu(const fs::path& dossier, const Attendu& a) {
  nlohmann::json j = {{"sha256", a.sha256}, {"validateur", a.validateur}};
  if (a.total) j["total"] = *a.total;
  // The validator is the server's text: bytes that are not UTF-8 are replaced, never thrown on.
  return ecrire_atomiquement(dossier / std::string(nom_attendu),
                             j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Errors are ignored, a missing file included. The part goes first, so an interruption between the
// two leaves a description without bytes, which une_requete does not use for resuming.
void oublier_partiel(const fs::path& dossier) {
  std::error_code ignore;
  fs::remove(partiel_de(dossier), ignore);
  fs::remove(dossier / std::string(nom_attendu), ignore);
}

// Owns one descriptor and closes it at the end of the scope; -1 means none. Closing also gives up
// a flock taken through it, which verrou_libre relies on. It cannot be copied, as two owners would
// close the same number twice.
class Descripteur {
 public:
  explicit Descripteur(int fd = -1) : fd_(fd) {}
  ~Descripteur() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descripteur(const Descripteur&) = delete;
  Descripteur& operator=(const Descripteur&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// write() may take fewer bytes than asked, so the rest is offered again. On false, errno holds the
// reason and the caller must read it before any other system call.
bool ecrire_tout(int fd, std::string_view octets) {
  while (!octets.empty()) {
    ssize_t n = ::write(fd, octets.data(), octets.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {  // nothing written, and no error of the system's to tell
      errno = EIO;
      return false;
    }
    octets.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Hashes the first bytes of the part; false when it cannot be read.
bool hacher_fichier(int fd, Sha256& empreinte) {
  char tampon[64 * 1024];
  off_t position = 0;
  for (;;) {
    // pread works from its own position and leaves the descriptor's offset alone. A read of 0
    // bytes is the end of the file, so an empty file succeeds with nothing added.
    ssize_t n = ::pread(fd, tampon, sizeof tampon, position);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    empreinte.ajouter(std::string_view(tampon, static_cast<size_t>(n)));
    position += n;
  }
}

std::optional<std::string> entete(CURL* c, const char* nom) {
  curl_header* h = nullptr;
  // Index 0 is the first header of that name, and request -1 is the last response, so after a
  // redirect the values come from the server that sent the file.
  if (curl_easy_header(c, nom, 0, CURLH_HEADER, -1, &h) != CURLHE_OK || !h || !h->value) return std::nullopt;
  return std::string(sans_blancs(h->value));
}

// The whole text must be digits: `12a`, `+5`, an empty text and a value too large for 64 bits all
// give nullopt.
std::optional<uint64_t> nombre(std::string_view t) {
  uint64_t n = 0;
  auto [fin, erreur] = std::from_chars(t.data(), t.data() + t.size(), n);
  if (erreur != std::errc() || fin != t.data() + t.size() || t.empty()) return std::nullopt;
  return n;
}

// "bytes <first>-<last>/<total or *>": the first byte and the total.
std::optional<std::pair<uint64_t, std::optional<uint64_t>>> lire_content_range(std::string_view v) {
  if (!v.starts_with("bytes ")) return std::nullopt;
  v.remove_prefix(6);
  auto tiret = v.find('-'), barre = v.find('/');
  if (tiret == std::string_view::npos || barre == std::string_view::npos || barre < tiret) return std::nullopt;
  auto premier = nombre(v.substr(0, tiret));
  if (!premier) return std::nullopt;
  std::string_view total = v.substr(barre + 1);
  if (total == "*") return std::make_pair(*premier, std::optional<uint64_t>{});
  auto t = nombre(total);
  if (!t) return std::nullopt;
  return std::make_pair(*premier, std::optional<uint64_t>{*t});
}

// Why a callback stopped the transfer. curl itself only reports a generic write or abort error, so
// the callbacks leave the cause here and une_requete reads it before curl's code.
enum class Arret { aucun, silence, trop_grand, ecriture, place, autre_plage };

// The room left is looked at again after this many bytes written.
constexpr uint64_t pas_controle_place = uint64_t{1} << 20;

// A write refused because the disk has no room for it, or the user no more quota.
bool faute_de_place(int erreur) { return erreur == ENOSPC || erreur == EDQUOT; }

// One request: the part (`deja` bytes already hashed into `empreinte`) is
// completed, or replaced when the server sends the whole file.
struct Transfert {
  CURL* c;
  int fd;
  const fs::path& dossier;
  std::string_view sha256;
  const LimitesTelechargement& limites;
  const SuiviTelechargement& suivi;
  // A reference to the caller's pointer: entamer may put a new hash in its place, and une_requete
  // must compare that one at the end.
  std::unique_ptr<Sha256>& empreinte;
  // Bytes of the part that came from earlier tries; with `recus` it gives the file's length so
  // far. It falls to 0 when the server sends the whole file.
  uint64_t deja;

  bool entame = false;  // the first byte of a 2xx body has come
  long statut = 0;
  uint64_t recus = 0;
  std::optional<uint64_t> total;
  Arret arret = Arret::aucun;
  std::string detail;
  std::optional<ErreurMaj> ecriture;  // the write that failed, or the room that lacks
  int erreur_ecriture_systeme = 0;
  uint64_t controle_place = 0;  // bytes received when the room left was last looked at
  // Starts at construction, so the time spent connecting counts as silence too.
  std::chrono::steady_clock::time_point dernier_octet = std::chrono::steady_clock::now();
  curl_off_t dernier_compte = 0;

  // The first bytes of the body: 206 continues the part, any other 2xx
  // replaces it. False stops the transfer.
  bool entamer() {
    entame = true;
    Attendu attendu{std::string(sha256), {}, std::nullopt};
    // A weak ETag (`W/`) does not promise identical bytes and HTTP does not allow it in If-Range,
    // so Last-Modified is taken instead.
    if (auto etag = entete(c, "ETag"); etag && !etag->starts_with("W/")) attendu.validateur = *etag;
    else if (auto modifie = entete(c, "Last-Modified")) attendu.validateur = *modifie;
    if (statut == 206) {
      auto plage = lire_content_range(entete(c, "Content-Range").value_or(""));
      // A range that starts elsewhere would leave a gap or an overlap. With 1000 bytes on disk
      // only `bytes 1000-…` is accepted; anything else makes the caller start over.
      if (!plage || plage->first != deja) {
        arret = Arret::autre_plage;
        return false;
      }
      total = plage->second;
    } else {
      // The file is open with O_APPEND, so after the truncation the next write lands at byte 0.
      // The count and the hash must be reset with it, or the final digest would still cover the
      // dropped bytes.
      if (deja > 0 && ::ftruncate(fd, 0) != 0) return echec_ecriture(errno);
      deja = 0;
      empreinte = std::make_unique<Sha256>();
      // curl gives -1 when the server names no length; the total then stays unknown and the size
      // limit is enforced chunk by chunk.
      curl_off_t longueur = -1;
      if (curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &longueur) == CURLE_OK && longueur >= 0)
        total = static_cast<uint64_t>(longueur);
    }
    // Saved for a later try, which uses it to tell a whole part from an incomplete one without
    // asking the server.
    attendu.total = total;
    if (total && *total > limites.taille_max) return trop_grand();
    // Nothing is written when the whole would not fit beside the user's data.
    if (!place_suffisante(total ? *total - std::min(*total, deja) : 0)) return false;
    // Written before the first byte of the body, so that bytes on disk always have the digest they
    // are meant for beside them. Without it a later try would drop the part.
    if (auto e = ecrire_attendu(dossier, attendu)) {
      ecriture = erreur_ecriture((dossier / std::string(nom_attendu)).string(), e);
      erreur_ecriture_systeme = e.value();
      arret = Arret::ecriture;
      return false;
    }
    return true;
  }

  // False, the transfer stopped, when `reste` bytes still to write and the
  // reserve do not fit in the room left.
  bool place_suffisante(uint64_t reste) {
    auto manque = manque_de_place(dossier, reste, limites.reserve);
    if (!manque) return true;
    arret = Arret::place;
    ecriture = std::move(*manque);
    return false;
  }

  bool trop_grand() {
    arret = Arret::trop_grand;
    // The shift by 20 turns bytes into MiB: 209715200 becomes 200.
    detail = traduire_avec("the update archive is larger than %@ MiB", std::to_string(limites.taille_max >> 20));
    return false;
  }
  bool echec_ecriture(int erreur) {
    arret = Arret::ecriture;
    erreur_ecriture_systeme = erreur;
    ecriture = erreur_ecriture(partiel_de(dossier).string(), erreur);
    return false;
  }

  // Takes one chunk of a body, and false makes curl abort. The order matters: limits and room are
  // checked before the write, and the hash and the count advance only after it, so both describe
  // bytes that were really written.
  bool recevoir(std::string_view morceau) {
    if (statut < 200 || statut > 299) return true;  // an error page is not the file
    if (!entame && !entamer()) return false;
    if (deja + recus + morceau.size() > limites.taille_max) return trop_grand();
    // Something else may fill the disk meanwhile, or the server may not have said the length.
    if (recus - controle_place >= pas_controle_place) {
      controle_place = recus;
      // With a total of 50 MiB and 20 MiB written, room is asked for the 30 MiB left. With no
      // known total, or one already reached, 0 is passed and only the reserve must fit.
      const uint64_t ecrits = deja + recus;
      if (!place_suffisante(total && *total > ecrits ? *total - ecrits : 0)) return false;
    }
    if (!ecrire_tout(fd, morceau)) return echec_ecriture(errno);
    empreinte->ajouter(morceau);
    recus += morceau.size();
    if (suivi) suivi(deja + recus, total);
    return true;
  }

  // The status is read again for each chunk, since one handle may go through several responses.
  // Returning fewer bytes than offered is how a curl write callback stops the transfer.
  static size_t sur_donnees(char* donnees, size_t taille, size_t n, void* moi) {
    auto* t = static_cast<Transfert*>(moi);
    curl_easy_getinfo(t->c, CURLINFO_RESPONSE_CODE, &t->statut);
    return t->recevoir(std::string_view(donnees, taille * n)) ? taille * n : 0;
  }

  // curl also calls this while nothing arrives, which is what lets a stalled connection be
  // noticed. The count is compared for any difference, not for growth, because it can start again
  // from 0 on a new response. A non-zero return aborts.
  static int sur_progres(void* moi, curl_off_t, curl_off_t recu, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfert*>(moi);
    const auto maintenant = std::chrono::steady_clock::now();
    if (recu != t->dernier_compte) {
      t->dernier_compte = recu;
      t->dernier_octet = maintenant;
      return 0;
    }
    if (maintenant - t->dernier_octet < t->limites.silence) return 0;
    t->arret = Arret::silence;
    return 1;
  }
};

struct Curl {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

enum class Suite { finie, recommencer };

// One GET of the archive into the part. `recommencer`: the part is to be
// dropped and the file asked for again from its first byte.
ResultatMaj<Suite> une_requete(const DossierTelechargement& dossier, const std::string& url, std::string_view sha256,
                               const std::string& agent, const LimitesTelechargement& limites,
                               const SuiviTelechargement& suivi) {
  const fs::path partiel = partiel_de(dossier.chemin());
  // O_NOFOLLOW refuses a symbolic link in the part's place, and mode 0600 keeps the file to its
  // user. O_APPEND makes each write continue the part wherever the earlier try ended.
  Descripteur fd(::open(partiel.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (fd.get() < 0) return std::unexpected(erreur_ecriture(partiel.string(), errno));
  struct stat etat {};
  if (::fstat(fd.get(), &etat) != 0) return std::unexpected(erreur_ecriture(partiel.string(), errno));

  auto empreinte = std::make_unique<Sha256>();
  uint64_t deja = static_cast<uint64_t>(etat.st_size);
  auto attendu = lire_attendu(dossier.chemin());
  // The bytes on disk are hashed again, because the hash's running state is not kept between
  // tries. This also prepares `empreinte` to go on with the bytes still to come.
  if (deja > 0) {
    // A part of another file, or one that cannot be completed, is dropped.
    if (!attendu || attendu->sha256 != sha256 || deja > limites.taille_max ||
        (attendu->total && deja > *attendu->total) || !hacher_fichier(fd.get(), *empreinte))
      return Suite::recommencer;
    // Whole already (the try ended before it was put in place).
    if (attendu->total && deja == *attendu->total) return empreinte->hex() == sha256 ? Suite::finie : Suite::recommencer;
  }

  std::unique_ptr<CURL, Curl> poignee(curl_easy_init());
  if (!poignee) return std::unexpected(erreur_maj(texte_maj::injoignable, traduire("there is not enough memory")));
  CURL* c = poignee.get();
  ListeEntetes entetes;
  // With 1000 bytes on disk the request says `bytes=1000-`. If-Range makes the server send the
  // whole file as a 200 when it has changed since, which entamer handles by replacing the part.
  // Without a usable validator the final SHA-256 is what reveals a mixed file.
  if (deja > 0) {
    if (!entetes.ajouter(fmt::format("Range: bytes={}-", deja)) ||
        (!attendu->validateur.empty() && valeur_entete_valide(attendu->validateur) &&
         !entetes.ajouter("If-Range: " + attendu->validateur)))
      return std::unexpected(erreur_maj(texte_maj::injoignable, traduire("there is not enough memory")));
  }
  Transfert t{c, fd.get(), dossier.chemin(), sha256, limites, suivi, empreinte, deja};

  // Keeps curl from using signals for its timeouts, which is unsuitable in a program with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  if (!agent.empty()) curl_easy_setopt(c, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, entetes.liste);
  // Bounds the duration of a transfer even when bytes keep trickling in, a case the silence check
  // does not catch.
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limites.duree_max.count()));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Transfert::sur_donnees);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Transfert::sur_progres);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  // curl calls the progress function only when this is 0; without it the silence limit would have
  // no effect.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);

  // Plain http stays on this computer, redirects included (a redirect's own body is not the file).
  const CURLcode code = executer_avec_redirections(c, url, false, [](const std::string&, bool) { return true; });
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &t.statut);
  // The callbacks' own reason comes before curl's code, which is also an error after an abort and
  // would hide it. The part is kept after a silence or a network error, so that a later try can
  // resume it.
  switch (t.arret) {
    case Arret::silence:
      return std::unexpected(erreur_maj(
          texte_maj::silence, traduire_avec("%@ bytes of the archive received", std::to_string(t.deja + t.recus))));
    case Arret::trop_grand: return std::unexpected(erreur_maj(texte_maj::contenu_refuse, t.detail));
    case Arret::place:
      // The user's data comes first: what arrived is given back to the disk.
      oublier_partiel(dossier.chemin());
      return std::unexpected(*t.ecriture);
    case Arret::ecriture:
      if (faute_de_place(t.erreur_ecriture_systeme)) oublier_partiel(dossier.chemin());
      return std::unexpected(*t.ecriture);
    case Arret::autre_plage: return Suite::recommencer;
    case Arret::aucun: break;
  }
  if (code == CURLE_TOO_MANY_REDIRECTS) return std::unexpected(erreur_maj(texte_maj::redirections, raison_curl(code)));
  if (code != CURLE_OK) return std::unexpected(erreur_maj(texte_maj::injoignable, raison_curl(code)));
  if (t.statut == 416) return Suite::recommencer;  // the part is not a beginning of this file
  if (t.statut < 200 || t.statut > 299)
    return std::unexpected(erreur_maj(texte_maj::indisponible, fmt::format("HTTP {}", t.statut)));
  // The bytes are flushed before success is reported, as the caller then renames the part to its
  // final name. Some file systems report a lack of room only at this point.
  if (::fsync(fd.get()) != 0) {
    // errno is saved first, because removing the files may change it.
    const int erreur = errno;
    if (faute_de_place(erreur)) oublier_partiel(dossier.chemin());
    return std::unexpected(erreur_ecriture(partiel.string(), erreur));
  }
  if (empreinte->hex() != sha256) {
    // Wrong bytes must not stay: a later try would resume or hash them again and fail in the same
    // way.
    oublier_partiel(dossier.chemin());
    return std::unexpected(erreur_maj(texte_maj::non_verifie, traduire("the archive's SHA-256 differs from the manifest's")));
  }
  return Suite::finie;
}

// Tries the lock and gives it up at once when `fd` closes, so the answer holds only for that
// moment. flock belongs to the open file, so a folder held by this same process also counts as
// taken. A lock file that cannot be opened counts as free.
bool verrou_libre(const fs::path& dossier) {
  Descripteur fd(::open((dossier / std::string(nom_verrou)).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
  if (fd.get() < 0) return true;
  return ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0;
}

// The last time the folder or anything directly in it changed.
fs::file_time_type dernier_usage(const fs::path& dossier) {
  std::error_code ec;
  auto dernier = fs::last_write_time(dossier, ec);
  for (const auto& entree : fs::directory_iterator(dossier, ec)) {
    std::error_code e;
    auto t = fs::last_write_time(entree.path(), e);
    if (!e && t > dernier) dernier = t;
  }
  return dernier;
}

// Bytes of the archive, whole or in part, that a download folder holds.
uint64_t octets_dans(const fs::path& dossier) {
  std::error_code ec;
  for (const fs::path& f : {dossier / std::string(nom_archive_maj), partiel_de(dossier)}) {
    auto taille = fs::file_size(f, ec);
    if (!ec && taille > 0) return taille;
  }
  return 0;
}

// The download folder kept between tries, in this process.
struct Garde {
  std::string sha256;
  DossierTelechargement dossier;
};
std::mutex verrou_garde;
std::optional<Garde>& garde_globale() {
  static std::optional<Garde> garde;
  return garde;
}

}  // namespace

ResultatMaj<DossierTelechargement> DossierTelechargement::creer(const fs::path& racine) {
  fs::path chemin = racine / (std::string(prefixe_dossier_maj) + uuid_v4_aleatoire());
  if (::mkdir(chemin.c_str(), 0700) != 0)
    return std::unexpected(erreur_ecriture(chemin.string(), errno));
  // O_EXCL demands a new lock file. The lock lasts as long as this descriptor, and the system
  // gives it up if the process dies, which is how an abandoned folder is recognised.
  int verrou = ::open((chemin / std::string(nom_verrou)).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (verrou < 0 || ::flock(verrou, LOCK_EX | LOCK_NB) != 0) {
    // Saved before close and remove_all, which may overwrite errno.
    const int erreur = errno;
    if (verrou >= 0) ::close(verrou);
    std::error_code ignore;
    fs::remove_all(chemin, ignore);
    return std::unexpected(erreur_ecriture(chemin.string(), erreur));
  }
  return DossierTelechargement(std::move(chemin), verrou);
}

// Takes over an existing folder. The lock file is not created when absent, and a lock held
// elsewhere gives nullopt at once instead of waiting.
std::optional<DossierTelechargement> DossierTelechargement::prendre(const fs::path& chemin) {
  const int verrou = ::open((chemin / std::string(nom_verrou)).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (verrou < 0) return std::nullopt;
  if (::flock(verrou, LOCK_EX | LOCK_NB) != 0) {
    ::close(verrou);
    return std::nullopt;
  }
  return DossierTelechargement(chemin, verrou);
}

// The source is left with -1, so only one object closes the descriptor and gives up the lock.
DossierTelechargement::DossierTelechargement(DossierTelechargement&& autre) noexcept
    : chemin_(std::move(autre.chemin_)), verrou_(std::exchange(autre.verrou_, -1)) {}

DossierTelechargement& DossierTelechargement::operator=(DossierTelechargement&& autre) noexcept {
  if (this != &autre) {
    if (verrou_ >= 0) ::close(verrou_);
    chemin_ = std::move(autre.chemin_);
    verrou_ = std::exchange(autre.verrou_, -1);
  }
  return *this;
}

// Gives up the lock but leaves the files, so that a later run can resume them; deleting is the
// work of jeter.
DossierTelechargement::~DossierTelechargement() {
  if (verrou_ >= 0) ::close(verrou_);
}

fs::path DossierTelechargement::archive() const { return chemin_ / std::string(nom_archive_maj); }

uint64_t DossierTelechargement::octets_gardes() const { return octets_dans(chemin_); }

std::optional<std::string> DossierTelechargement::sha256_attendu() const {
  auto attendu = lire_attendu(chemin_);
  if (!attendu) return std::nullopt;
  return attendu->sha256;
}

// The files go while the lock is still held, and the descriptor is closed afterwards. A second
// call finds no lock to close and does no harm.
void DossierTelechargement::jeter() {
  if (chemin_.empty()) return;
  std::error_code ignore;
  fs::remove_all(chemin_, ignore);
  if (verrou_ >= 0) ::close(verrou_);
  verrou_ = -1;
}

// The manifest's URL is used only when it has the base's origin; otherwise the archive's standard
// name under the base is. The digest goes into the query, so two releases never share the same
// URL.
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

ResultatMaj<fs::path> telecharger_archive(const DossierTelechargement& dossier, const std::string& url,
                                          std::string_view sha256, const std::string& agent,
                                          const LimitesTelechargement& limites, const SuiviTelechargement& suivi) {
  static std::once_flag curl_pret;
  // curl's global setup must come before its other calls and is not thread-safe in every build,
  // hence a single run for the process.
  std::call_once(curl_pret, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  const fs::path archive = dossier.archive();
  {
    // Complete from an earlier try: hashed again, since it waited on disk.
    Descripteur fd(::open(archive.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() >= 0) {
      Sha256 empreinte;
      if (hacher_fichier(fd.get(), empreinte) && empreinte.hex() == sha256) return archive;
      std::error_code ignore;
      fs::remove(archive, ignore);
    }
  }
  // At most one start from the first byte within a try.
  for (int requete = 0; requete < 2; ++requete) {
    auto suite = une_requete(dossier, url, sha256, agent, limites, suivi);
    if (!suite) return std::unexpected(suite.error());
    if (*suite == Suite::recommencer) {
      oublier_partiel(dossier.chemin());
      continue;
    }
    // What it was checked against stays beside it: a later run knows what the folder holds.
    if (::rename(partiel_de(dossier.chemin()).c_str(), archive.c_str()) != 0)
      return std::unexpected(erreur_ecriture(archive.string(), errno));
    return archive;
  }
  return std::unexpected(erreur_maj(texte_maj::indisponible, traduire("the server answered with another file twice")));
}

// Hands the kept folder to the caller, who then owns it and its lock. A folder for another digest
// or another root is deleted, as is one that no longer exists as a directory; in each case nothing
// stays kept.
std::optional<DossierTelechargement> reprendre_telechargement(const fs::path& racine, std::string_view sha256) {
  std::optional<Garde> garde;
  {
    // The mutex covers only the swap; the checks and the removal of files run without it.
    std::lock_guard verrou(verrou_garde);
    garde.swap(garde_globale());
  }
  if (!garde) return std::nullopt;
  std::error_code ec;
  if (garde->sha256 == sha256 && garde->dossier.chemin().parent_path() == racine &&
      fs::is_directory(garde->dossier.chemin(), ec))
    return std::move(garde->dossier);
  garde->dossier.jeter();
  return std::nullopt;
}

// Only one folder is kept: the one held before is deleted with its files, not merely released.
void garder_telechargement(std::string sha256, DossierTelechargement dossier) {
  std::lock_guard verrou(verrou_garde);
  if (garde_globale()) garde_globale()->dossier.jeter();
  garde_globale() = Garde{std::move(sha256), std::move(dossier)};
}

void retenir_telechargement_offert(std::optional<std::string_view> sha256) {
  std::lock_guard verrou(verrou_garde);
  // With the kept digest offered again nothing changes. Another digest, or nullopt, deletes the
  // folder.
  if (!garde_globale() || (sha256 && garde_globale()->sha256 == *sha256)) return;
  garde_globale()->dossier.jeter();
  garde_globale().reset();
}

void oublier_archive_gardee() { retenir_telechargement_offert(std::nullopt); }

void nettoyer_telechargements(const fs::path& racine, std::chrono::system_clock::time_point maintenant) {
  std::error_code ec;
  const auto limite = std::chrono::file_clock::from_sys(maintenant) - std::chrono::hours(24);
  // Left by a process that ended, with part or all of an archive: the last used is kept.
  std::optional<std::pair<fs::file_time_type, fs::path>> a_reprendre;
  // Gathered first and removed after the loop, because the standard does not say whether an
  // iterator sees changes made to its directory meanwhile.
  std::vector<fs::path> a_retirer;
  for (const auto& entree : fs::directory_iterator(racine, ec)) {
    if (!entree.path().filename().string().starts_with(prefixe_dossier_maj)) continue;
    std::error_code e;
    // symlink_status does not follow links, so a link that bears the prefix is passed over and its
    // target is never touched.
    if (!fs::is_directory(fs::symlink_status(entree.path(), e))) continue;
    const bool libre = verrou_libre(entree.path());
    const auto usage = dernier_usage(entree.path());
    // To be worth resuming, a folder must be free, have its lock file, name its digest and hold at
    // least one byte.
    if (libre && fs::exists(entree.path() / std::string(nom_verrou), e) && lire_attendu(entree.path()) &&
        octets_dans(entree.path()) > 0) {
      // Of two candidates last used at 10:00 and 11:00, the 11:00 one stays whichever comes first.
      // On a tie the one already found wins.
      if (a_reprendre && a_reprendre->first >= usage) {
        a_retirer.push_back(entree.path());
        continue;
      }
      if (a_reprendre) a_retirer.push_back(a_reprendre->second);
      a_reprendre = std::make_pair(usage, entree.path());
      continue;
    }
    // A free folder with nothing to resume goes at once, whatever its age; one whose lock is taken
    // goes only after 24 hours without a change.
    if (libre || usage < limite) a_retirer.push_back(entree.path());
  }
  for (const auto& dossier : a_retirer) fs::remove_all(dossier, ec);
  if (!a_reprendre) return;
  // The lock is tried again here, since another process may have taken the folder since the scan.
  // In that case it is left where it is.
  auto dossier = DossierTelechargement::prendre(a_reprendre->second);
  auto sha256 = dossier ? dossier->sha256_attendu() : std::nullopt;
  if (dossier && sha256) garder_telechargement(std::move(*sha256), std::move(*dossier));
}

}  // namespace kavro
