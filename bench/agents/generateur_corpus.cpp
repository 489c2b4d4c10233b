/*
 * Writes synthetic Claude and Codex logs to disk and records, line by line, the token events that
 * a reader of those logs should find. generer takes one Generation through the Claude files, the
 * Codex files and then the edge cases; they share one random stream and one message counter, so an
 * added or removed draw shifts what follows it. Lines are built straight in an Ecrivain's buffer,
 * whose last bytes reach the disk when the writer is destroyed, so file times are set after that.
 * ajouter_lignes uses the same line builders on a listed file, with a seed of its own.
 */
#include "generateur_corpus.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace kavro::corpus {

namespace {

// splitmix64: the same stream on every platform.
class Hasard {
 public:
  explicit Hasard(uint64_t graine) : etat_(graine) {}
  uint64_t suivant() {
    uint64_t z = (etat_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // `bas` must not exceed `haut`, and the full 64-bit range is not allowed: haut - bas + 1 would
  // wrap to zero and be used as a divisor.
  uint64_t entre(uint64_t bas, uint64_t haut) { return bas + suivant() % (haut - bas + 1); }  // inclusive
  // Keeps the top 53 bits, which a double holds exactly, so the result is at least 0 and strictly
  // below 1. chance(0) is therefore never true and chance(1) always is.
  double reel() { return double(suivant() >> 11) / double(1ull << 53); }
  bool chance(double p) { return reel() < p; }
  // Log-uniform size between bas and haut.
  uint64_t taille(uint64_t bas, uint64_t haut) {
    // `bas` must be above zero for the logarithm. Half of the draws fall below the geometric mean:
    // for 300 to 204,800 bytes that is about 7,800, so small lines are common and large ones rare.
    return uint64_t(std::exp(std::log(double(bas)) + reel() * (std::log(double(haut)) - std::log(double(bas)))));
  }

 private:
  uint64_t etat_;
};

// JSON-safe filler text; it holds escaped quotes around "usage" (which a byte
// search for the quoted word must not match) and escaped line breaks.
const std::string& reserve_texte() {
  static const std::string reserve = [] {
    static const char* mots[] = {"the",    "function", "returns", "value",   "file",   "token", "error",
                                 "const",  "struct",   "while",   "\\n",     "\\\"usage\\\"", "cache",
                                 "input",  "output",   "build",   "test",    "résumé", "données", "{}",
                                 "result", "count",    "session", "message", "path",   "line",  "=>"};
    // A fixed seed of its own keeps this text independent of the corpus seed, and building it
    // takes no draw from the caller's stream.
    Hasard h(42);
    std::string r;
    r.reserve(4 << 20);
    while (r.size() < (4u << 20)) {
      r += mots[h.entre(0, std::size(mots) - 1)];
      r += ' ';
    }
    return r;
  }();
  return reserve;
}

// Appends exactly n bytes of whole words, starting at a random word in the first half of the
// reserve. A request larger than what is left of the reserve takes several passes, each from a new
// place.
void remplir(std::string& sortie, Hasard& h, uint64_t n) {
  const std::string& r = reserve_texte();
  while (n > 0) {
    // Whole words only: an escape or a multi-byte character is never cut.
    size_t debut = r.find(' ', h.entre(0, r.size() / 2)) + 1;
    // `fin` is the furthest byte allowed, and the cut goes back to the last space before it. With
    // n = 3 on the word "function", that space lies before `debut`, so no whole word fits and
    // three 'x' are added instead.
    size_t fin = std::min<size_t>(r.size(), debut + n);
    size_t coupe = r.rfind(' ', fin - 1);
    if (coupe == std::string::npos || coupe <= debut) {
      sortie.append(std::min<uint64_t>(n, 8), 'x');
      n -= std::min<uint64_t>(n, 8);
      continue;
    }
    sortie.append(r, debut, coupe + 1 - debut);
    n -= std::min<uint64_t>(n, coupe + 1 - debut);
  }
}

// Formats in UTC with three digits of milliseconds, always 24 characters for a four-digit year:
// 1765000000 and 7 give 2025-12-06T05:46:40.007Z.
std::string horodatage(int64_t t, int millis) {
  time_t s = t;
  struct tm u {};
  gmtime_r(&s, &u);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", u.tm_year + 1900, u.tm_mon + 1, u.tm_mday,
                     u.tm_hour, u.tm_min, u.tm_sec, millis);
}

// Takes two draws and fixes the version digit to 4 and the variant digit to 8, so the result has
// the shape of a random UUID while following the seed.
std::string uuid(Hasard& h) {
  uint64_t a = h.suivant(), b = h.suivant();
  return fmt::format("{:08x}-{:04x}-4{:03x}-8{:03x}-{:012x}", uint32_t(a >> 32), uint16_t(a >> 16), a & 0xfff,
                     (b >> 48) & 0xfff, b & 0xffffffffffffull);
}

// Buffers lines for one file, and closes it on destruction. Callers build the current line in
// tampon() and end it with ligne_finie(); the buffer may still hold earlier lines, so they must
// append and not assign.
class Ecrivain {
 public:
  explicit Ecrivain(const std::filesystem::path& chemin, bool ajout = false) {
    std::filesystem::create_directories(chemin.parent_path());
    f_ = std::fopen(chemin.c_str(), ajout ? "ab" : "wb");
    // When the constructor throws, the destructor does not run, so fclose never gets a null file.
    if (!f_) throw std::runtime_error("cannot write " + chemin.string());
  }
  ~Ecrivain() {
    // Also writes a line that was never ended; the unfinished-line case depends on this.
    vider();
    std::fclose(f_);
  }
  std::string& tampon() { return t_; }
  void ligne_finie(bool crlf = false) {
    t_ += crlf ? "\r\n" : "\n";
    // Flushing happens here, between lines, so a line under construction stays whole in the buffer
    // and can still be edited.
    if (t_.size() > (1u << 20)) vider();
  }
  // Counts the buffered bytes too, so the size loops do not wait for a flush. In append mode it
  // starts at zero: the target is then the size of the addition, not of the file.
  uint64_t ecrits() const { return ecrits_ + t_.size(); }

 private:
  void vider() {
    std::fwrite(t_.data(), 1, t_.size(), f_);
    ecrits_ += t_.size();
    t_.clear();
  }
  std::FILE* f_;
  std::string t_;
  uint64_t ecrits_ = 0;
};

void dater(const std::filesystem::path& chemin, int64_t instant) {
  struct timespec temps[2] = {{instant, 0}, {instant, 0}};
  utimensat(AT_FDCWD, chemin.c_str(), temps, 0);
}

// Holds references to the parameters and the corpus, so both must outlive it. `messages` runs
// across files, which keeps Claude ids distinct within one generation.
struct Generation {
  const Parametres& p;
  Corpus& corpus;
  Hasard h;
  uint64_t messages = 0;

  uint64_t taille(uint64_t bas, uint64_t haut) {
    // The scale applies after the draw, with a floor of 16 bytes: at a scale of 0.01, a draw of
    // 600 gives 6 and becomes 16.
    return std::max<uint64_t>(16, uint64_t(double(h.taille(bas, haut)) * p.echelle_lignes));
  }

  // Keeps one event per message id, with the largest count seen. Lines of 5000 then 5300 tokens
  // for the same id leave one event of 5300 at the first line's time; a later, smaller count
  // changes nothing.
  void attendre_claude(const std::string& id, int64_t instant, int64_t count) {
    auto [it, nouveau] = corpus.attendus.try_emplace("claude:" + id, Evenement{instant, Fournisseur::claude, count});
    if (!nouveau && it->second.count < count) {
      it->second.count = count;
      it->second.timestamp = std::min(it->second.timestamp, instant);
    }
  }

  // One assistant line; returns its count.
  int64_t ligne_assistant(std::string& l, const std::string& id, int64_t instant, uint64_t texte, int64_t sortie) {
    const int64_t entree = int64_t(h.entre(1, 50)), creation = int64_t(h.entre(0, 5000)),
                  lecture = int64_t(h.entre(0, 80000));
    l += R"({"parentUuid":")" + uuid(h) + R"(","isSidechain":false,"userType":"external","cwd":"/home/dev/projet",)";
    l += R"("sessionId":")" + uuid(h) + R"(","version":"1.0.98","gitBranch":"main","message":{"id":")" + id;
    l += R"(","type":"message","role":"assistant","model":"claude-sonnet","content":[{"type":"text","text":")";
    remplir(l, h, texte);
    l += fmt::format(R"("}}],"stop_reason":null,"usage":{{"input_tokens":{},"cache_creation_input_tokens":{},)"
                     R"("cache_read_input_tokens":{},"output_tokens":{},"service_tier":"standard"}}}},)",
                     entree, creation, lecture, sortie);
    l += R"("requestId":"req_)" + std::to_string(h.suivant() % 1000000) + R"(","type":"assistant","uuid":")" +
         uuid(h) + R"(","timestamp":")" + horodatage(instant, int(h.entre(0, 999))) + "\"}";
    // The expected count is the sum of the four usage fields just written; a field added to the
    // usage object has to be added here too if the counter sums it.
    return entree + creation + lecture + sortie;
  }

  void ligne_utilisateur(std::string& l, int64_t instant, uint64_t texte) {
    l += R"({"parentUuid":")" + uuid(h) + R"(","type":"user","message":{"role":"user","content":[{"tool_use_id":"toolu_)";
    l += std::to_string(h.suivant() % 100000000) + R"(","type":"tool_result","content":")";
    remplir(l, h, texte);
    l += R"("}]},"uuid":")" + uuid(h) + R"(","timestamp":")" + horodatage(instant, 0) + "\"}";
  }

  void ligne_autre(std::string& l, int64_t instant) {
    switch (h.entre(0, 2)) {
      case 0:
        l += R"({"type":"summary","summary":")";
        remplir(l, h, 80);
        l += R"(","leafUuid":")" + uuid(h) + "\"}";
        break;
      case 1:  // a "usage" key that is no usage record: parsed, then rejected
        l += R"({"type":"system","subtype":"tool","content":{"usage":{"input_tokens":5,"output_tokens":7}},)"
             R"("timestamp":")" + horodatage(instant, 0) + "\"}";
        break;
      default:
        l += R"({"type":"file-history-snapshot","messageId":")" + uuid(h) + R"(","snapshot":{"files":")";
        remplir(l, h, taille(200, 4000));
        l += "\"}}";
    }
  }

  // Claude lines until the file holds `cible` bytes; returns the last instant.
  int64_t lignes_claude(Ecrivain& e, uint64_t cible, int64_t instant, bool crlf, bool compter = true) {
    std::string id_precedent;
    int64_t sortie_precedente = 0;
    while (e.ecrits() < cible) {
      instant += int64_t(h.entre(2, 40));
      std::string& l = e.tampon();
      // One draw picks the kind of line: 45% assistant, 45% user, 10% other.
      const double tirage = h.reel();
      if (tirage < 0.45) {
        std::string id;
        int64_t sortie;
        // In 30% of cases the previous message goes on under the same id, with its output tokens
        // unchanged or raised by 1 to 300. The other usage fields are drawn again, so the total
        // may also drop.
        if (!id_precedent.empty() && h.chance(0.30)) {
          id = id_precedent;  // one line per content block, same message
          sortie = sortie_precedente + int64_t(h.entre(0, 1)) * int64_t(h.entre(1, 300));
        } else {
          // The seed fills the first 12 hex digits and the counter the last 8, so generations with
          // different seeds do not share ids.
          id = fmt::format("msg_{:012x}{:08x}", p.graine & 0xffffffffffffull, messages++);
          sortie = int64_t(h.entre(1, 2000));
        }
        int64_t count = ligne_assistant(l, id, instant, taille(600, 3800), sortie);
        if (compter) attendre_claude(id, instant, count);
        id_precedent = id;
        sortie_precedente = sortie;
      } else if (tirage < 0.90) {
        // Before scaling, 2% of the results are 1 to 5 MiB and the rest 300 bytes to 200 KiB. The
        // cap that follows is the room left, but at least 300: with 1,000 bytes to go, a 3 MiB
        // draw becomes 1,000.
        uint64_t texte = h.chance(0.02) ? taille(1u << 20, 5u << 20) : taille(300, 200u << 10);
        // A big tool result never takes the file far beyond its share.
        texte = std::min<uint64_t>(texte, std::max<uint64_t>(300, cible - std::min(cible, e.ecrits())));
        ligne_utilisateur(l, instant, texte);
      } else {
        ligne_autre(l, instant);
      }
      e.ligne_finie(crlf);
    }
    return instant;
  }

  void ligne_meta(std::string& l, const std::string& session, int64_t instant) {
    l += R"({"timestamp":")" + horodatage(instant, 0) + R"(","type":"session_meta","payload":{"id":")" + session;
    l += R"(","timestamp":")" + horodatage(instant, 0) +
         R"(","cwd":"/home/dev/projet","originator":"codex_cli_rs","cli_version":"0.36.0","instructions":")";
    remplir(l, h, taille(25000, 25000));
    l += "\"}}";
  }

  // Codex lines until the file holds `cible` bytes; returns the last instant.
  int64_t lignes_codex(Ecrivain& e, FichierGenere& f, uint64_t cible, int64_t instant) {
    while (e.ecrits() < cible) {
      instant += int64_t(h.entre(2, 40));
      std::string& l = e.tampon();
      const std::string temps = horodatage(instant, int(h.entre(0, 999)));
      if (h.chance(0.10)) {
        l += R"({"timestamp":")" + temps + R"(","type":"event_msg","payload":{"type":"token_count","info":)";
        if (h.chance(0.10)) {
          l += "null";  // rate limits only
        } else {
          // A repeated total must add no event. With a running total of 10,000, a repeat writes
          // 10,000 again with a last usage of 5,000, so a reader that trusts the last usage would
          // count too much. A normal step of 5,000 writes 15,000 and expects one event of 5,000.
          const bool repete = f.cumul > 0 && h.chance(0.05);
          const uint64_t dernier = repete ? 0 : h.entre(500, 60000);
          const uint64_t total = f.cumul + dernier;
          l += fmt::format(R"({{"total_token_usage":{{"input_tokens":{},"cached_input_tokens":0,"output_tokens":0,)"
                           R"("reasoning_output_tokens":0,"total_tokens":{}}},"last_token_usage":{{"input_tokens":{},)"
                           R"("cached_input_tokens":0,"output_tokens":0,"reasoning_output_tokens":0,"total_tokens":{}}},)"
                           R"("model_context_window":272000}})",
                           total, total, dernier, repete ? f.cumul - (f.cumul / 2) : dernier);
          // The key joins session, line time with milliseconds, and new total, so it must use the
          // same `temps` string as the line itself.
          if (!repete)
            corpus.attendus.emplace(fmt::format("codex:{}:{}:{}", f.session, temps, total),
                                    Evenement{instant, Fournisseur::codex, int64_t(dernier)});
          f.cumul = total;
        }
        l += R"(,"rate_limits":{"primary":{"used_percent":12.0,"window_minutes":300}}}})";
      } else {
        l += R"({"timestamp":")" + temps + R"(","type":"response_item","payload":{"type":"message","role":"assistant",)"
             R"("content":[{"type":"output_text","text":")";
        remplir(l, h, std::min<uint64_t>(taille(200, 50000), std::max<uint64_t>(200, cible - std::min(cible, e.ecrits()))));
        l += "\"}]}}";
      }
      e.ligne_finie();
    }
    return instant;
  }

  int64_t debut_aleatoire() { return p.maintenant - int64_t(h.entre(2 * 3600, 80 * 86400)); }

  void claude() {
    const auto projets = corpus.dossier_claude / "projects";
    // The max avoids a division by zero when no file is asked for.
    const uint64_t par_fichier = p.octets_claude / std::max<size_t>(1, p.fichiers_claude);
    for (size_t i = 0; i < p.fichiers_claude; ++i) {
      auto dossier = projets / fmt::format("-home-dev-projet-{}", i % std::max<size_t>(1, p.projets));
      auto session = uuid(h);
      auto chemin = h.chance(0.1) ? dossier / session / "subagents" / fmt::format("agent-{}.jsonl", i)
                                  : dossier / (session + ".jsonl");
      int64_t fin;
      {
        // The inner block closes the file before dater runs; a flush after it would set the
        // modification time back to the present.
        Ecrivain e(chemin);
        // A file aims at 0.2 to 1.8 times the average share, so the total stays near the requested
        // size. For 45 MiB in 96 files the share is 491,520 bytes and the targets run from 98,304
        // to about 884,736.
        fin = lignes_claude(e, uint64_t(double(par_fichier) * (0.2 + 1.6 * h.reel())), debut_aleatoire(), false);
      }
      // Lines move forward from a random start and may pass the present, so the file time is
      // capped at one minute before it.
      dater(chemin, std::min(fin, p.maintenant - 60));
      corpus.fichiers.push_back({chemin, Fournisseur::claude});
    }
  }

  void codex() {
    const uint64_t par_fichier = p.octets_codex / std::max<size_t>(1, p.fichiers_codex);
    for (size_t i = 0; i < p.fichiers_codex; ++i) {
      int64_t debut = debut_aleatoire();
      time_t s = debut;
      struct tm u {};
      gmtime_r(&s, &u);
      FichierGenere f{{}, Fournisseur::codex, uuid(h)};
      auto nom = fmt::format("rollout-{:04}-{:02}-{:02}T{:02}-{:02}-{:02}-{}.jsonl", u.tm_year + 1900, u.tm_mon + 1,
                             u.tm_mday, u.tm_hour, u.tm_min, u.tm_sec, f.session);
      f.chemin = h.chance(0.1) ? corpus.dossier_codex / "archived_sessions" / nom
                               : corpus.dossier_codex / "sessions" / fmt::format("{:04}", u.tm_year + 1900) /
                                     fmt::format("{:02}", u.tm_mon + 1) / fmt::format("{:02}", u.tm_mday) / nom;
      const bool sans_meta = i == 1;  // the file name then stands for the session
      // Replaced after the path has been built from the UUID: the expected keys then hold the
      // whole "rollout-..." stem instead of the id.
      if (sans_meta) f.session = f.chemin.stem().string();
      int64_t fin;
      {
        Ecrivain e(f.chemin);
        if (!sans_meta) {
          ligne_meta(e.tampon(), f.session, debut);
          e.ligne_finie();
        }
        fin = lignes_codex(e, f, uint64_t(double(par_fichier) * (0.2 + 1.6 * h.reel())), debut);
      }
      dater(f.chemin, std::min(fin, p.maintenant - 60));
      corpus.fichiers.push_back(std::move(f));
    }
  }

  // Small files that each test one reading rule. Those that should give nothing are written with
  // `compter` false, or have their returned count dropped, so that attendus stays exact.
  void pathologiques() {
    const auto dossier = corpus.dossier_claude / "projects" / "-home-dev-cas-limites";
    {  // CRLF endings: counted like any other line
      Ecrivain e(dossier / "crlf.jsonl");
      lignes_claude(e, uint64_t(40000 * p.echelle_lignes) + 8000, p.maintenant - 5 * 86400, true);
    }
    corpus.fichiers.push_back({dossier / "crlf.jsonl", Fournisseur::claude});
    {  // a last line without its line feed: not consumed yet
      Ecrivain e(dossier / "inacheve.jsonl");
      lignes_claude(e, 20000, p.maintenant - 4 * 86400, false);
      // No ligne_finie follows, so the line reaches the disk without a line feed, and its count is
      // left out of attendus.
      ligne_assistant(e.tampon(), "msg_inacheve", p.maintenant - 3600, 500, 10);
    }
    corpus.fichiers.push_back({dossier / "inacheve.jsonl", Fournisseur::claude, {}, 0, false});
    {  // invalid UTF-8: in a user line (no needle) and in an assistant line (rejected)
      Ecrivain e(dossier / "utf8.jsonl");
      std::string& l = e.tampon();
      ligne_utilisateur(l, p.maintenant - 7200, 100);
      l.insert(l.size() - 40, "\xff\xfe");
      e.ligne_finie();
      ligne_assistant(l, "msg_utf8_invalide", p.maintenant - 7100, 100, 10);
      // The user line before it holds no "text":" sequence, so the search lands in the assistant
      // line; the 8 skips that sequence and puts the bad bytes at the start of the message text.
      l.insert(l.find("\"text\":\"") + 8, "\xc3\x28");
      e.ligne_finie();
      attendre_claude("msg_apres_utf8", p.maintenant - 7000, ligne_assistant(l, "msg_apres_utf8", p.maintenant - 7000, 100, 10));
      e.ligne_finie();
    }
    corpus.fichiers.push_back({dossier / "utf8.jsonl", Fournisseur::claude});
    { Ecrivain e(dossier / "vide.jsonl"); }
    {  // older than the window: never opened
      Ecrivain e(dossier / "ancien.jsonl");
      lignes_claude(e, 20000, p.maintenant - 120 * 86400, false, false);
    }
    // Set once the writer is closed. Without an old file time, the file would look recent whatever
    // its lines say.
    dater(dossier / "ancien.jsonl", p.maintenant - 119 * 86400);
    {  // hidden folder and another extension: passed over
      Ecrivain e(dossier / ".cache" / "cache.jsonl");
      lignes_claude(e, 5000, p.maintenant - 3 * 86400, false, false);
      Ecrivain n(dossier / "notes.json");
      lignes_claude(n, 5000, p.maintenant - 3 * 86400, false, false);
    }
    if (p.ligne_geante) {  // 40 MiB on one line, then a normal line that counts
      Ecrivain e(dossier / "geante.jsonl");
      ligne_assistant(e.tampon(), "msg_geant", p.maintenant - 9000, 40u << 20, 10);
      e.ligne_finie();
      int64_t t = p.maintenant - 8000;
      attendre_claude("msg_apres_geant", t, ligne_assistant(e.tampon(), "msg_apres_geant", t, 300, 10));
      e.ligne_finie();
    }
  }
};

}  // namespace

Corpus generer(const std::filesystem::path& racine, const Parametres& p) {
  Corpus corpus;
  corpus.dossier_claude = racine / "claude";
  corpus.dossier_codex = racine / "codex";
  std::filesystem::create_directories(corpus.dossier_claude / "projects");
  std::filesystem::create_directories(corpus.dossier_codex / "sessions");
  std::filesystem::create_directories(corpus.dossier_codex / "archived_sessions");
  Generation g{p, corpus, Hasard(p.graine)};
  g.claude();
  g.codex();
  g.pathologiques();
  // The size is measured on disk after the writers have closed, and includes the files a counter
  // should pass over. Files already under `racine` would be counted too.
  for (const auto& entree : std::filesystem::recursive_directory_iterator(racine))
    if (entree.is_regular_file()) corpus.octets += entree.file_size();
  return corpus;
}

// The seed should differ from that of the corpus and of earlier appends, or Claude ids would
// repeat and merge with known messages. Lines start one hour before `instant`.
void ajouter_lignes(Corpus& corpus, size_t indice_fichier, uint64_t octets, int64_t instant, uint64_t graine) {
  Parametres p;
  p.graine = graine;
  p.maintenant = instant;
  Generation g{p, corpus, Hasard(graine)};
  // A reference, so the new Codex running total stays in the corpus for the next append. A bad
  // index throws here, before any file is opened.
  FichierGenere& f = corpus.fichiers.at(indice_fichier);
  Ecrivain e(f.chemin, true);
  if (f.fournisseur == Fournisseur::claude)
    g.lignes_claude(e, octets, instant - 3600, false);
  else
    g.lignes_codex(e, f, octets, instant - 3600);
}

}  // namespace kavro::corpus
