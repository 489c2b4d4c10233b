/*
 * Counts the tokens that Claude and Codex report in their logs and keeps day and quarter-hour
 * totals current. A background loop scans the log folders; for each changed file, lire_fichier
 * works on a copy of the stored cursor, LectureJournal streams the bytes past its offset, and
 * traiter_ligne turns matching lines into events keyed so that repeats merge. The copy replaces
 * the stored cursor only after the read has succeeded. Totals are derived from the events held in
 * Memoire and cached in EtatTokens, and the results leave that state through TotauxTokens.
 */
#include "agents/compteur_tokens.h"

#include <fcntl.h>
#include <simdjson.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/fils.h"
#include "platform/horloge.h"
#include "platform/types.h"
#include "state/ecriture.h"
#include "state/texte.h"

namespace kavro {

namespace {

constexpr std::string_view aiguille_claude = "\"usage\"";
constexpr std::string_view aiguille_codex = "\"token_count\"";
constexpr std::string_view aiguille_session = "\"session_meta\"";
// A needle cut by a chunk border leaves at most all but one of its bytes behind, so carrying 14 -
// 1 = 13 bytes, from the longest needle, is enough to find it whole in the next chunk. A longer
// needle added to the search must raise this value.
constexpr size_t report_aiguille = aiguille_session.size() - 1;

// A needle and the index of one of its rarer bytes: candidates are positions where
// both its first byte and that byte match, sixteen positions at a time.
struct Aiguille {
  std::string_view texte;
  // Must stay below texte.size(), because the loop bound in trouver_aiguille relies on it for the
  // load at p + rare.
  size_t rare;
};

const char* trouver_aiguille(const char* p, const char* fin, const Aiguille& a) {
  const size_t n = a.texte.size();
#if defined(__SSE2__)
  const __m128i premier = _mm_set1_epi8(a.texte[0]);
  const __m128i second = _mm_set1_epi8(a.texte[a.rare]);
  // With 16 + n bytes left, both 16-byte loads and a memcmp at the last candidate, p + 15, stay
  // before fin. For the 14-byte session needle the loop needs 30 bytes.
  while (fin - p >= std::ptrdiff_t(16 + n)) {
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + a.rare));
    unsigned masque = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(b0, premier), _mm_cmpeq_epi8(b1, second))));
    while (masque) {
      // The lowest set bit is the earliest candidate, so the match returned is the leftmost one.
      const int i = __builtin_ctz(masque);
      if (std::memcmp(p + i, a.texte.data(), n) == 0) return p + i;
      masque &= masque - 1;
    }
    p += 16;
  }
#endif
  // Searches the tail too short for the loop, or the whole range without SSE2; null when nothing
  // matches.
  return static_cast<const char*>(memmem(p, size_t(fin - p), a.texte.data(), n));
}

// ---- events

void garder_evenement(Memoire& memoire, std::string cle, int64_t instant, Fournisseur fournisseur, int64_t count,
                      int64_t limite, bool& change) {
  // Events before the window or without tokens are not stored. `change` is raised in this function
  // but never cleared.
  if (instant < limite || count <= 0) return;
  auto [it, nouveau] = memoire.events.try_emplace(std::move(cle), Evenement{instant, fournisseur, count});
  if (nouveau) {
    change = true;
    return;
  }
  Evenement& present = it->second;
  // A repeated key keeps the largest count and the earliest time instead of adding up: 100 then
  // 250 tokens under one key end as 250, and a later 180 changes nothing.
  if (present.count >= count) return;
  present.count = count;
  present.provider = fournisseur;
  present.timestamp = std::min(present.timestamp, instant);
  change = true;
}

// Codex logs a running total, so the event is the growth since the previous record: a total of
// 1000 after 700 gives 300. With no earlier total, or one above the new total, the record's own
// last usage is taken, else the whole total.
bool traiter_codex(const LigneLue& l, int64_t instant, Curseur& curseur, int64_t limite, Memoire& memoire) {
  if (l.type != "event_msg" || l.type_payload != "token_count" || !l.info_objet) return false;
  int64_t count;
  uint64_t troisieme = 0;
  if (l.total) {
    const int64_t total = nombre_de_tokens(*l.total);
    if (curseur.cumulative && uint64_t(total) >= *curseur.cumulative)
      count = total - int64_t(*curseur.cumulative);
    else
      count = l.dernier ? nombre_de_tokens(*l.dernier) : total;
    // Stored even when garder_evenement then drops the event as too old or empty, because the next
    // difference must start from this total.
    curseur.cumulative = uint64_t(total);
    troisieme = uint64_t(total);
  } else {
    count = l.dernier ? nombre_de_tokens(*l.dernier) : 0;
  }
  std::string cle;
  cle.reserve(32 + curseur.session.size() + l.horodatage->size());
  // The total is part of the key so that records of one session with the same timestamp stay
  // separate when their totals differ. horodatage is dereferenced unchecked: traiter_ligne has
  // already made sure it is present.
  cle.append("codex:").append(curseur.session).append(":").append(*l.horodatage).append(":");
  cle.append(std::to_string(troisieme));
  bool change = false;
  garder_evenement(memoire, std::move(cle), instant, Fournisseur::codex, count, limite, change);
  return change;
}

// The message id alone makes the key, so several lines logged for one message, even in different
// files, merge into one event.
bool traiter_claude(const LigneLue& l, int64_t instant, int64_t limite, Memoire& memoire) {
  if (!l.id_message || !l.usage_objet || l.type != "assistant") return false;
  std::string cle = "claude:";
  cle.append(*l.id_message);
  bool change = false;
  garder_evenement(memoire, std::move(cle), instant, Fournisseur::claude, somme_usage(l), limite, change);
  return change;
}

// ---- text of paths (cursor keys are valid UTF-8)

const std::string& texte_chemin(const std::string& octets, std::string& remplace) {
  // The result refers to either `octets` or `remplace`, so both must outlive it. Only the cursor
  // key is cleaned; lire_fichier still opens the file by its raw path.
  if (simdjson::validate_utf8(octets.data(), octets.size())) return octets;
  remplace = utf8_nettoye(octets);
  return remplace;
}


// ---- reading one file

struct Descripteur {
  int fd = -1;
  // Closes on every early return of lire_fichier. The struct must not be copied, or two
  // destructors would close the same descriptor.
  ~Descripteur() {
    if (fd >= 0) close(fd);
  }
};

// Reads exactly up to `n` bytes at `position`; the count read, or nothing on error.
std::optional<size_t> lire_a(int fd, char* destination, size_t n, uint64_t position) {
  size_t lu = 0;
  while (lu < n) {
    ssize_t r = pread(fd, destination + lu, n - lu, off_t(position + lu));
    if (r < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    // End of file: the count stays below n, and callers compare it with what they asked for.
    if (r == 0) break;
    lu += size_t(r);
  }
  return lu;
}

// Streams a file from the cursor's offset, handing every complete line that holds
// a needle to the parser. Memory stays at one chunk, plus one line at most when a
// line holding a needle spans chunks.
class LectureJournal {
 public:
  LectureJournal(int fd, Fournisseur fournisseur, Curseur& curseur, int64_t limite, Memoire& memoire,
                 LecteurLignes& lecteur, std::vector<char>& tampon, BilanTour& bilan, bool& change)
      : fd_(fd), fournisseur_(fournisseur), curseur_(curseur), limite_(limite), memoire_(memoire),
        lecteur_(lecteur), tampon_(tampon), bilan_(bilan), change_(change) {
    aiguilles_[0] = fournisseur == Fournisseur::claude ? Aiguille{aiguille_claude, 4} : Aiguille{aiguille_codex, 6};
    // Codex logs need a second needle, since session_meta lines carry the id used in the event
    // keys.
    nombre_aiguilles_ = fournisseur == Fournisseur::codex ? 2 : 1;
    aiguilles_[1] = Aiguille{aiguille_session, 8};
  }

  // True at end of file, false on a read error. A last line still without its line feed is not
  // parsed: the cursor's offset stays at its start, so the next scan reads it again in full.
  bool lire() {
    uint64_t position = curseur_.offset;
    debut_ligne_ = curseur_.offset;
    size_t report = 0;
    for (;;) {
      ssize_t n = pread(fd_, tampon_.data() + report, taille_morceau_journal, off_t(position));
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (n == 0) return true;
      bilan_.octets_lus += uint64_t(n);
      const size_t fin = report + size_t(n);
      // The carried bytes come just before `position` in the file: for a second chunk after a full
      // first one, position is 262144 and report is 13, so base_ is 262131.
      base_ = position - report;
      if (!parcourir_morceau(report, fin)) return false;
      position += uint64_t(n);
      // An over-long line: its bytes are dropped and the offset moves past them.
      if (sauter_ || position - debut_ligne_ > longueur_ligne_max) {
        sauter_ = true;
        aiguille_ = false;
        debut_ligne_ = position;
        curseur_.offset = position;
      }
      report = std::min(report_aiguille, fin);
      // The two ranges overlap when the data is short, such as 20 bytes with 13 carried, hence
      // memmove.
      std::memmove(tampon_.data(), tampon_.data() + fin - report, report);
    }
  }

 private:
  // The first needle starting at or after `depuis` that ends after `report`.
  size_t prochaine_aiguille(size_t depuis, size_t report, size_t fin) {
    // trouvee_ remembers each needle's last hit, so a hit still ahead of `depuis` is not searched
    // for again when the other needle came first.
    size_t meilleure = std::string_view::npos;
    for (int i = 0; i < nombre_aiguilles_; ++i) {
      if (trouvee_[i] == std::string_view::npos || trouvee_[i] < depuis ||
          trouvee_[i] + aiguilles_[i].texte.size() <= report) {
        size_t d = depuis;
        trouvee_[i] = std::string_view::npos;
        while (d < fin) {
          const char* m = trouver_aiguille(tampon_.data() + d, tampon_.data() + fin, aiguilles_[i]);
          if (!m) break;
          size_t indice = size_t(m - tampon_.data());
          // A needle lying wholly in the carried bytes was already seen in the previous chunk.
          // With 13 bytes carried, the 7-byte Claude needle at index 2 ends at 9 and is passed
          // over; at index 10 it ends at 17 and counts.
          if (indice + aiguilles_[i].texte.size() > report) {
            trouvee_[i] = indice;
            break;
          }
          d = indice + 1;
        }
      }
      meilleure = std::min(meilleure, trouvee_[i]);
    }
    return meilleure;
  }

  bool parcourir_morceau(size_t report, size_t fin) {
    // Remembered hits are buffer indices and mean nothing once the chunk has changed.
    trouvee_[0] = trouvee_[1] = std::string_view::npos;
    const char* donnees = tampon_.data();
    size_t p = report;
    size_t recherche = 0;  // needles may straddle the carried bytes
    while (p < fin) {
      // Two states alternate: in a line known to hold a needle, look for its line feed; otherwise
      // look for the next needle. aiguille_ outlives the call, so a line that does not end in this
      // chunk is finished in a later one.
      if (aiguille_) {
        auto* nl = static_cast<const char*>(std::memchr(donnees + p, '\n', fin - p));
        if (!nl) return true;
        const size_t indice = size_t(nl - donnees);
        // Must run before fin_de_ligne, which overwrites debut_ligne_, the start that traiter
        // needs.
        if (!sauter_ && !traiter(base_ + indice, donnees)) return false;
        fin_de_ligne(base_ + indice + 1);
        p = recherche = indice + 1;
      } else {
        const size_t m = prochaine_aiguille(recherche, report, fin);
        // A needle straddling the chunks starts before p. It then belongs to the line still open
        // at p, since no needle contains a line feed.
        const size_t limite = m == std::string_view::npos ? fin : std::max(m, p);
        if (limite > p) {
          // No needle lies before `limite`, so only the last line feed there matters: all the
          // lines up to it are passed in one step.
          auto* nl = static_cast<const char*>(memrchr(donnees + p, '\n', limite - p));
          if (nl) fin_de_ligne(base_ + size_t(nl - donnees) + 1);
        }
        if (m == std::string_view::npos) return true;
        aiguille_ = true;
        p = recherche = std::max(m, p);
      }
    }
    return true;
  }

  void fin_de_ligne(uint64_t suivante) {
    debut_ligne_ = suivante;
    curseur_.offset = suivante;
    aiguille_ = false;
    sauter_ = false;
  }

  // The line [debut_ligne_, fin_ligne) holds a needle.
  bool traiter(uint64_t fin_ligne, const char* donnees) {
    const size_t longueur = size_t(fin_ligne - debut_ligne_);
    if (longueur > longueur_ligne_max) return true;  // too long to be kept
    ++bilan_.lignes_analysees;
    if (debut_ligne_ >= base_) {
      std::string_view ligne(donnees + (debut_ligne_ - base_), longueur);
      // tour_tokens sizes the buffer with SIMDJSON_PADDING bytes beyond the largest chunk, which
      // allows the final `true`: the parser may read past the end of the line.
      change_ |= traiter_ligne(ligne, fournisseur_, curseur_, limite_, memoire_, lecteur_, true);
      return true;
    }
    // The line began in an earlier chunk: read it whole from the file.
    std::vector<char> longue(longueur + simdjson::SIMDJSON_PADDING);
    auto lu = lire_a(fd_, longue.data(), longueur, debut_ligne_);
    // A short read means the file has shrunk since the chunk was read. Failing here keeps
    // lire_fichier from storing the advanced cursor.
    if (!lu || *lu != longueur) return false;
    change_ |= traiter_ligne(std::string_view(longue.data(), longueur), fournisseur_, curseur_, limite_, memoire_,
                             lecteur_, true);
    return true;
  }

  int fd_;
  Fournisseur fournisseur_;
  Curseur& curseur_;
  int64_t limite_;
  Memoire& memoire_;
  LecteurLignes& lecteur_;
  std::vector<char>& tampon_;
  BilanTour& bilan_;
  bool& change_;
  Aiguille aiguilles_[2];
  int nombre_aiguilles_ = 1;
  size_t trouvee_[2] = {std::string_view::npos, std::string_view::npos};
  uint64_t base_ = 0;         // file offset of tampon_[0]
  uint64_t debut_ligne_ = 0;  // file offset where the current line begins
  bool aiguille_ = false;     // the current line holds a needle
  bool sauter_ = false;       // the current line is over-long: skipped up to its end
};

// Path order, component by component: the separator sorts before any other byte.
bool avant_par_chemin(const FichierJournal& a, const FichierJournal& b) {
  // In plain byte order '-' (45) precedes '/' (47), which would put "a-b" before "a/b"; with '/'
  // ranked -1, the contents of "a" come first. The unsigned cast keeps bytes above 127 from
  // turning negative.
  auto rang = [](char c) { return c == '/' ? -1 : int(static_cast<unsigned char>(c)); };
  return std::lexicographical_compare(a.chemin.begin(), a.chemin.end(), b.chemin.begin(), b.chemin.end(),
                                      [&](char x, char y) { return rang(x) < rang(y); });
}

void trier_par_chemin(std::vector<FichierJournal>& fichiers) {
  std::sort(fichiers.begin(), fichiers.end(), avant_par_chemin);
}

// Sends the next read back to the start of the file. The running total goes too, as it belongs to
// a later point of the log.
void reinitialiser(Curseur& c, bool vider_session) {
  c.offset = c.size = c.inode = 0;
  c.modified = 0;
  c.cumulative.reset();
  c.checkpoint.reset();
  if (vider_session) c.session.clear();
}

// References to what one scan shares between files, owned by tour_tokens or its EtatTokens and
// valid only during that scan.
struct ContexteTour {
  Memoire& memoire;
  LecteurLignes& lecteur;
  std::vector<char>& tampon;
  BilanTour& bilan;
  int64_t limite;
  bool& change;
};

// Reads what is new in one file. On any failure the stored cursor stays as it was.
void lire_fichier(const FichierJournal& fichier, Fournisseur fournisseur, ContexteTour& ctx) {
  std::string remplace;
  const std::string& cle = texte_chemin(fichier.chemin, remplace);
  auto existant = ctx.memoire.cursors.find(cle);
  if (existant != ctx.memoire.cursors.end() && existant->second.size == fichier.taille &&
      existant->second.modified == fichier.modifie && existant->second.inode == fichier.inode)
    return;  // unchanged: not even opened

  Descripteur d;
  // The file may have been replaced since it was listed: O_NONBLOCK keeps open from waiting on a
  // FIFO, which the S_ISREG test then refuses, and O_NOFOLLOW refuses a link.
  d.fd = open(fichier.chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (d.fd < 0) return;
  struct stat attributs {};
  if (fstat(d.fd, &attributs) != 0 || !S_ISREG(attributs.st_mode)) return;
  const uint64_t taille = uint64_t(attributs.st_size);
  const double modifie = double(attributs.st_mtim.tv_sec) + double(attributs.st_mtim.tv_nsec) / 1e9;
  const uint64_t inode = uint64_t(attributs.st_ino);

  Curseur travail = existant != ctx.memoire.cursors.end() ? existant->second : Curseur{};
  if (travail.size == taille && travail.modified == modifie && travail.inode == inode) return;
  // A shorter file, another inode, or another time at the same size means different content, so
  // reading restarts. Growth alone does not; the checkpoint below tests that case.
  if (taille < travail.size || inode != travail.inode || (taille == travail.size && modifie != travail.modified))
    reinitialiser(travail, true);
  // Until a session_meta line supplies an id, the file name without its extension stands for the
  // session in Codex keys.
  if (travail.session.empty()) travail.session = std::filesystem::path(fichier.chemin).stem().string();

  if (travail.offset != 0 && travail.checkpoint) {
    const auto& repere = *travail.checkpoint;
    std::vector<char> lu(repere.size());
    std::optional<size_t> n;
    // The checkpoint holds the bytes just before the offset: with offset 5000 and 128 bytes, those
    // from 4872 to 4999 are compared. A mismatch restarts the file but keeps the session, whose
    // fallback name was set above and would not be set again.
    if (travail.offset >= repere.size()) n = lire_a(d.fd, lu.data(), lu.size(), travail.offset - repere.size());
    if (!n && travail.offset >= repere.size()) return;  // read error
    if (!n || *n != repere.size() || std::memcmp(lu.data(), repere.data(), repere.size()) != 0)
      reinitialiser(travail, false);
  }
#ifdef POSIX_FADV_SEQUENTIAL
  posix_fadvise(d.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
  ++ctx.bilan.fichiers_lus;
  LectureJournal lecture(d.fd, fournisseur, travail, ctx.limite, ctx.memoire, ctx.lecteur, ctx.tampon, ctx.bilan,
                         ctx.change);
  if (!lecture.lire()) return;

  // This size was taken before reading, so bytes appended meanwhile make the next listing differ
  // and the file is read on from the offset.
  travail.size = taille;
  travail.modified = modifie;
  travail.inode = inode;
  if (travail.offset != 0) {
    // Near the start of a file the checkpoint is shorter: offset 50 gives 50 bytes read from 0.
    const size_t n = size_t(std::min<uint64_t>(travail.offset, longueur_repere));
    std::vector<uint8_t> repere(n);
    auto lu = lire_a(d.fd, reinterpret_cast<char*>(repere.data()), n, travail.offset - n);
    if (!lu) return;
    repere.resize(*lu);
    travail.checkpoint = std::move(repere);
  }
  if (existant == ctx.memoire.cursors.end()) {
    ctx.memoire.cursors.emplace(cle, std::move(travail));
    ctx.change = true;
  } else if (!(existant->second == travail)) {
    existant->second = std::move(travail);
    ctx.change = true;
  }
}

// Local dates and quarter-hours of the window's events.
struct Calendrier {
  explicit Calendrier(int64_t maintenant)
      : fuseau(limite_fenetre(maintenant) - 2 * 86400, maintenant + 86400) {}
  FuseauLocal fuseau;
  std::unordered_map<int64_t, int64_t> minuits;  // day number -> local midnight
  // Computes each day's midnight once, as many events can share a day.
  int64_t minuit(int64_t jour) {
    auto [it, nouveau] = minuits.try_emplace(jour, 0);
    if (nouveau) it->second = minuit_local(date_de_jours(jour));
    return it->second;
  }
};

void ajouter(PaireTokens& paire, const Evenement& e) {
  (e.provider == Fournisseur::claude ? paire.first : paire.second) += uint64_t(e.count);
}

}  // namespace

int64_t limite_fenetre(int64_t maintenant) {
  DateCivile aujourdhui = date_locale_tokens(maintenant);
  // Counts back in calendar days, not in multiples of 86400 seconds, because a day with a clock
  // change lasts longer or shorter.
  return minuit_local(date_de_jours(jours_depuis_epoque(aujourdhui) - (jours_fenetre - 1)));
}

bool traiter_ligne(std::string_view ligne, Fournisseur fournisseur, Curseur& curseur, int64_t limite,
                   Memoire& memoire, LecteurLignes& lecteur, bool rembourre) {
  if (ligne.empty()) return false;
  if (fournisseur == Fournisseur::claude) {
    // A plain text search spares the JSON parser lines that cannot matter. LectureJournal has
    // searched already, but this function is also callable on its own.
    if (ligne.find(aiguille_claude) == std::string_view::npos) return false;
  } else if (ligne.find(aiguille_codex) == std::string_view::npos &&
             !(ligne.size() > aiguille_codex.size() && ligne.find(aiguille_session) != std::string_view::npos)) {
    return false;
  }
  auto lue = lecteur.lire(ligne, rembourre);
  if (!lue) return false;
  if (fournisseur == Fournisseur::codex && lue->type == "session_meta") {
    if (lue->id_payload) curseur.session = std::string(*lue->id_payload);
    // False although the cursor may have changed: the result speaks of events only, and
    // lire_fichier notices a changed cursor by comparing it.
    return false;
  }
  // YYYY-MM-DDThh:mm:ss already takes 19 characters, so anything shorter is no full timestamp.
  if (!lue->horodatage || lue->horodatage->size() < 19) return false;
  auto instant = lire_rfc3339(*lue->horodatage);
  if (!instant) return false;
  return fournisseur == Fournisseur::codex ? traiter_codex(*lue, *instant, curseur, limite, memoire)
                                           : traiter_claude(*lue, *instant, limite, memoire);
}

TotauxJours tour_tokens(EtatTokens& etat, double maintenant) {
  // Converting an out-of-range double to an integer is undefined, so large values are capped
  // first. Negative values and NaN fail the `> 0` test and become 0.
  const int64_t secondes = maintenant >= 9.2e18 ? INT64_MAX : maintenant > 0 ? int64_t(maintenant) : 0;
  const int64_t limite = limite_fenetre(secondes);
  etat.bilan = {};
  bool change = false;
  LecteurLignes lecteur(etat.analyseur);
  etat.tampon.resize(report_aiguille + taille_morceau_journal + simdjson::SIMDJSON_PADDING);
  ContexteTour ctx{etat.memoire, lecteur, etat.tampon, etat.bilan, limite, change};

  for (const Racine& racine : etat.racines) {
    struct stat attributs {};
    if (stat(racine.dossier.c_str(), &attributs) != 0) continue;
    std::vector<FichierJournal> fichiers;
    parcourir_journaux(racine.dossier, limite, fichiers);
    trier_par_chemin(fichiers);
    etat.bilan.fichiers += fichiers.size();
    for (const auto& fichier : fichiers) lire_fichier(fichier, racine.fournisseur, ctx);
  }

  // `|=` runs the erase even when `change` is already true; a short-circuiting `||` would leave
  // old events in place.
  change |= std::erase_if(etat.memoire.events, [limite](const auto& e) { return e.second.timestamp < limite; }) > 0;

  if (change || etat.memoire_a_ecrire) {
    auto debut = std::chrono::steady_clock::now();
    std::error_code erreur;
    if (etat.ecrire) erreur = etat.ecrire(etat.chemin_memoire, texte_memoire(etat.memoire));
    // A failed write is tried again at the next scan.
    etat.memoire_a_ecrire = static_cast<bool>(erreur);
    etat.bilan.memoire_ecrite = !erreur;
    etat.bilan.secondes_ecriture = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  }
  if (change) etat.totaux.valides = false;
  // After a change the cache has just been marked stale, so this recomputes; otherwise it may
  // reuse the totals of an earlier scan.
  return totaux_a_jour(etat, secondes).jours;
}

const TotauxCalcules& totaux_a_jour(EtatTokens& etat, int64_t maintenant) {
  TotauxCalcules& t = etat.totaux;
  const int64_t limite = limite_fenetre(maintenant);
  const int64_t decalages[2] = {FuseauLocal(maintenant, maintenant).decalage(maintenant),
                                FuseauLocal(limite, limite).decalage(limite)};
  // Comparing the offsets at both ends of the window catches a changed time zone even when the
  // cutoff is the same.
  if (t.valides && t.limite == limite && maintenant < t.prochain_du && t.decalages[0] == decalages[0] &&
      t.decalages[1] == decalages[1])
    return t;
  t.jours = totaux_jours(etat.memoire, maintenant);
  t.quarts = totaux_quarts(etat.memoire, maintenant);
  t.prochain_du = INT64_MAX;
  // An event dated ahead is left out of the totals until its time comes: one at 1000, seen at 900,
  // sets prochain_du to 1000, and a call at 1000 recomputes and includes it.
  for (const auto& [cle, e] : etat.memoire.events)
    if (e.timestamp > maintenant) t.prochain_du = std::min(t.prochain_du, e.timestamp);
  t.limite = limite;
  t.decalages[0] = decalages[0];
  t.decalages[1] = decalages[1];
  t.valides = true;
  return t;
}

TotauxJours totaux_jours(const Memoire& memoire, int64_t maintenant) {
  Calendrier calendrier(maintenant);
  std::map<int64_t, PaireTokens> par_jour;
  for (const auto& [cle, e] : memoire.events) {
    if (e.timestamp > maintenant) continue;
    ajouter(par_jour[calendrier.fuseau.jour(e.timestamp)], e);
  }
  TotauxJours jours;
  for (const auto& [jour, paire] : par_jour) jours.emplace_hint(jours.end(), cle_date(date_de_jours(jour)), paire);
  return jours;
}

TotauxQuarts totaux_quarts(const Memoire& memoire, int64_t maintenant) {
  Calendrier calendrier(maintenant);
  std::map<int64_t, std::map<int, PaireTokens>> par_jour;
  for (const auto& [cle, e] : memoire.events) {
    if (e.timestamp > maintenant) continue;
    const int64_t jour = calendrier.fuseau.jour(e.timestamp);
    const int64_t ecart = e.timestamp - calendrier.minuit(jour);
    // Quarters are counted in elapsed time since local midnight: 7800 seconds gives 8. A 25-hour
    // day would reach 99, so its last hour is folded into quarter 95.
    const int quart = int(std::clamp<int64_t>(ecart / 900, 0, 95));
    ajouter(par_jour[jour][quart], e);
  }
  TotauxQuarts quarts;
  for (auto& [jour, q] : par_jour) quarts.emplace_hint(quarts.end(), cle_date(date_de_jours(jour)), std::move(q));
  return quarts;
}

void tour_et_publication(EtatTokens& etat, const Horloge& horloge, TotauxTokens& totaux) {
  TotauxJours jours = tour_tokens(etat, horloge.maintenant());
  // The clock is read again because a scan can take long; the quarters are as of its end, the days
  // as of its start. Taking `quarts` copies it, so moving it below leaves the cache intact.
  const double apres = horloge.maintenant();
  TotauxQuarts quarts = totaux_a_jour(etat, apres > 0 ? int64_t(apres) : 0).quarts;
  totaux.remplacer_quarts(std::move(quarts));
  totaux.remplacer_jours(std::move(jours));
}

void boucle_tokens(std::filesystem::path dossier_donnees, const Horloge& horloge, TotauxTokens& totaux,
                   EcritureFichier ecrire, std::function<void(std::chrono::seconds)> attendre) {
  const std::filesystem::path maison = dossier_maison();
  EtatTokens etat;
  etat.chemin_memoire = dossier_donnees / std::string(nom_fichier_memoire);
  etat.racines = racines_agents(maison, dossiers_wsl());
  etat.memoire = charger_memoire(etat.chemin_memoire);
  etat.ecrire = std::move(ecrire);
  for (;;) {
    tour_et_publication(etat, horloge, totaux);
    attendre(pause_entre_tours);
    // Recomputed before each new scan, so changed roots take effect without a restart; `maison` is
    // read only once.
    etat.racines = racines_agents(maison, dossiers_wsl());
  }
}

bool demarrer_compteur_tokens(Fils& fils, std::filesystem::path dossier_donnees, const Horloge& horloge,
                              TotauxTokens& totaux) {
  // The lambda owns the folder path, since the parameter is gone once this function returns while
  // the thread runs on.
  return fils.demarrer("kavro-tokens", pile_par_defaut, [dossier = std::move(dossier_donnees), &horloge, &totaux] {
    boucle_tokens(dossier, horloge, totaux, ecrire_atomiquement,
                  [](std::chrono::seconds s) { std::this_thread::sleep_for(s); });
  });
}

}  // namespace kavro
