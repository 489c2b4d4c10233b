/*
 * Saves the token memory as compact JSON text and rebuilds it from that text, without holding a
 * whole JSON tree in either direction. Writing appends the cursors and then the events to one
 * string. Reading drives LectureMemoire, a state machine fed by parser events: lieu_ says which
 * level is open, cle_ which member is being read, and a known member of the wrong kind returns
 * false, which ends the parse. memoire_depuis_texte hands out either a complete memory or an empty
 * one. Unknown members are skipped, while known names and types must match between writer and
 * reader.
 */
#include "agents/memoire_tokens.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/types.h"
#include "state/json_borne.h"

namespace kavro {

// champ_evenement compares with these same words when reading, so changing one here alone would
// make saved events unreadable, and with them the whole memory.
std::string_view nom_fournisseur(Fournisseur f) { return f == Fournisseur::claude ? "claude" : "codex"; }

namespace {

Json curseur_en_json(const Curseur& c) {
  Json j = Json::object();
  j["offset"] = c.offset;
  j["size"] = c.size;
  j["modified"] = c.modified;
  j["inode"] = c.inode;
  j["session"] = c.session;
  // Both optional fields are written as null when empty, and champ_curseur takes null back as
  // empty. A checkpoint becomes an array of numbers from 0 to 255.
  j["cumulative"] = c.cumulative ? Json(*c.cumulative) : Json(nullptr);
  j["checkpoint"] = c.checkpoint ? Json(*c.checkpoint) : Json(nullptr);
  return j;
}


// Reads the memory file as a stream of JSON events, building the memory as it
// goes: a big memory never exists twice in RAM. Any defect stops the reading.
class LectureMemoire : public nlohmann::json_sax<nlohmann::json> {
 public:
  Memoire memoire;
  // Valid JSON alone is not enough: {} parses without error but has none of the three required
  // members.
  bool complete() const { return version_vue_ && curseurs_vus_ && evenements_vus_; }

  bool null() override { return valeur(Valeur{Sorte::nul}); }
  bool boolean(bool) override { return valeur(Valeur{Sorte::autre}); }
  bool number_integer(number_integer_t v) override {
    // Non-negative integers get one sorte whichever callback delivers them, so later tests for
    // non_signe need no second case. The double is filled in for integers too, since champ_curseur
    // reads modified from it.
    return valeur(v >= 0 ? Valeur{Sorte::non_signe, uint64_t(v), v, double(v)} : Valeur{Sorte::signe, 0, v, double(v)});
  }
  bool number_unsigned(number_unsigned_t v) override {
    // A value above INT64_MAX has no signed form; the last field records that and champ_evenement
    // refuses it, while the unsigned cursor fields take the full range.
    return valeur(Valeur{Sorte::non_signe, v, v <= uint64_t(INT64_MAX) ? int64_t(v) : 0, double(v),
                         v <= uint64_t(INT64_MAX)});
  }
  bool number_float(number_float_t v, const string_t&) override { return valeur(Valeur{Sorte::flottant, 0, 0, v}); }
  bool string(string_t& v) override {
    Valeur x{Sorte::texte};
    x.texte = std::move(v);
    return valeur(std::move(x));
  }
  bool binary(binary_t&) override { return false; }

  bool start_object(std::size_t) override {
    // Inside a skipped member only the nesting depth is tracked. For "x":{"a":[1]} ignorer_ goes
    // 1, 2, 1, 0, and reading then resumes in the same lieu_.
    if (ignorer_ > 0) return ++ignorer_, true;
    if (lieu_ == Lieu::repere || lieu_ == Lieu::fini) return false;
    switch (lieu_) {
      case Lieu::dehors: lieu_ = Lieu::racine; return true;
      case Lieu::racine:
        // A second "cursors" or "events" fails the test on its flag and meets the refusal below,
        // so two sections are never merged.
        if (cle_ == "cursors" && !curseurs_vus_) return curseurs_vus_ = true, lieu_ = Lieu::curseurs, true;
        if (cle_ == "events" && !evenements_vus_) return evenements_vus_ = true, lieu_ = Lieu::evenements, true;
        if (cle_ == "cursors" || cle_ == "events" || cle_ == "version") return false;
        return ignorer_ = 1, true;
      // The scratch cursor and its field bits start clean for each entry; otherwise leftovers of
      // the previous entry could make up for missing fields.
      case Lieu::curseurs: curseur_ = {}; champs_ = 0; lieu_ = Lieu::curseur; return true;
      case Lieu::evenements: evenement_ = {}; champs_ = 0; lieu_ = Lieu::evenement; return true;
      // Here lieu_ is curseur or evenement: no known field may hold an object, and an unknown one
      // is skipped.
      default:
        if (lieu_ == Lieu::curseur && cle_ != "checkpoint" && cle_ != "cumulative" && est_champ_curseur(cle_)) return false;
        if (lieu_ == Lieu::evenement && est_champ_evenement(cle_)) return false;
        if (lieu_ == Lieu::curseur && (cle_ == "checkpoint" || cle_ == "cumulative")) return false;
        return ignorer_ = 1, true;
    }
  }
  bool key(string_t& k) override {
    if (ignorer_ == 0) cle_ = k;
    // nom_ keeps the file path or event key until end_object, because cle_ is overwritten by the
    // field names inside the entry.
    if (ignorer_ == 0 && (lieu_ == Lieu::curseurs || lieu_ == Lieu::evenements)) nom_ = k;
    return true;
  }
  bool end_object() override {
    if (ignorer_ > 0) return --ignorer_, true;
    switch (lieu_) {
      case Lieu::curseur:
        // Each required field sets one bit in champs_: 1 + 2 + 4 + 8 + 16 = 31 = 0x1f. An entry
        // without session ends at 0x0f and stops the reading. cumulative and checkpoint set no bit
        // and may be missing.
        if ((champs_ & 0x1f) != 0x1f) return false;  // offset, size, modified, inode, session
        // With a repeated path the later entry wins.
        memoire.cursors.insert_or_assign(nom_, std::move(curseur_));
        lieu_ = Lieu::curseurs;
        return true;
      case Lieu::evenement:
        if ((champs_ & 0x7) != 0x7) return false;  // timestamp, provider, count
        memoire.events.insert_or_assign(nom_, evenement_);
        lieu_ = Lieu::evenements;
        return true;
      case Lieu::curseurs:
      case Lieu::evenements: lieu_ = Lieu::racine; return true;
      case Lieu::racine: lieu_ = Lieu::fini; return true;
      default: return false;
    }
  }
  bool start_array(std::size_t) override {
    if (ignorer_ > 0) return ++ignorer_, true;
    if (lieu_ == Lieu::repere || lieu_ == Lieu::fini) return false;
    if (lieu_ == Lieu::curseur && cle_ == "checkpoint") {
      // Starts a fresh empty vector, so [] gives a checkpoint that is present but empty, unlike
      // null.
      curseur_.checkpoint.emplace();
      lieu_ = Lieu::repere;
      return true;
    }
    if (lieu_ == Lieu::dehors || lieu_ == Lieu::curseurs || lieu_ == Lieu::evenements) return false;
    if (lieu_ == Lieu::racine && (cle_ == "cursors" || cle_ == "events" || cle_ == "version")) return false;
    if (lieu_ == Lieu::curseur && est_champ_curseur(cle_)) return false;
    if (lieu_ == Lieu::evenement && est_champ_evenement(cle_)) return false;
    return ignorer_ = 1, true;
  }
  bool end_array() override {
    if (ignorer_ > 0) return --ignorer_, true;
    if (lieu_ != Lieu::repere) return false;
    lieu_ = Lieu::curseur;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  enum class Sorte { nul, signe, non_signe, flottant, texte, autre };
  struct Valeur {
    Sorte sorte;
    uint64_t non_signe = 0;
    int64_t signe = 0;
    double flottant = 0;
    bool tient_en_signe = true;
    std::string texte;
  };
  enum class Lieu { dehors, racine, curseurs, curseur, repere, evenements, evenement, fini };

  static bool est_champ_curseur(const std::string& c) {
    return c == "offset" || c == "size" || c == "modified" || c == "inode" || c == "session" || c == "cumulative" ||
           c == "checkpoint";
  }
  static bool est_champ_evenement(const std::string& c) {
    return c == "timestamp" || c == "provider" || c == "count";
  }

  // The scalar callbacks all end here: lieu_ decides what the value may be, and false stops the
  // parser. Scalars under unknown root names are accepted and dropped.
  bool valeur(Valeur v) {
    if (ignorer_ > 0) return true;
    switch (lieu_) {
      case Lieu::dehors: return false;
      case Lieu::racine:
        if (cle_ == "version") {
          // Only the integer 1 is accepted, and only once; memoire.version needs no assignment, as
          // 1 is its default.
          if (v.sorte != Sorte::non_signe || v.non_signe != 1 || version_vue_) return false;
          return version_vue_ = true, true;
        }
        return cle_ != "cursors" && cle_ != "events";
      case Lieu::curseurs:
      case Lieu::evenements: return false;  // every member is an object
      case Lieu::repere:
        // An element must be an integer from 0 to 255; 256, -1 or 1.0 ends the reading.
        if (v.sorte != Sorte::non_signe || v.non_signe > 255) return false;
        curseur_.checkpoint->push_back(uint8_t(v.non_signe));
        return true;
      case Lieu::curseur: return champ_curseur(v);
      case Lieu::evenement: return champ_evenement(v);
      default: return false;
    }
  }

  bool champ_curseur(Valeur& v) {
    // The comma expressions below store the value and set the field's bit only when the type test
    // on their left holds; a wrong type returns false and ends the whole parse.
    const bool non_signe = v.sorte == Sorte::non_signe;
    if (cle_ == "offset") return non_signe && (curseur_.offset = v.non_signe, champs_ |= 1, true);
    if (cle_ == "size") return non_signe && (curseur_.size = v.non_signe, champs_ |= 2, true);
    if (cle_ == "modified") {
      if (v.sorte != Sorte::non_signe && v.sorte != Sorte::signe && v.sorte != Sorte::flottant) return false;
      curseur_.modified = v.flottant;
      return champs_ |= 4, true;
    }
    if (cle_ == "inode") return non_signe && (curseur_.inode = v.non_signe, champs_ |= 8, true);
    if (cle_ == "session") return v.sorte == Sorte::texte && (curseur_.session = std::move(v.texte), champs_ |= 16, true);
    if (cle_ == "cumulative") {
      if (v.sorte == Sorte::nul) return curseur_.cumulative.reset(), true;
      return non_signe && (curseur_.cumulative = v.non_signe, true);
    }
    if (cle_ == "checkpoint") return v.sorte == Sorte::nul && (curseur_.checkpoint.reset(), true);
    return true;  // another member: ignored
  }

  bool champ_evenement(Valeur& v) {
    // Negative values are accepted, but not an unsigned one above INT64_MAX, whose signe was set
    // to 0.
    const bool entier = (v.sorte == Sorte::signe || v.sorte == Sorte::non_signe) && v.tient_en_signe;
    if (cle_ == "timestamp") return entier && (evenement_.timestamp = v.signe, champs_ |= 1, true);
    if (cle_ == "count") return entier && (evenement_.count = v.signe, champs_ |= 4, true);
    if (cle_ == "provider") {
      if (v.sorte != Sorte::texte) return false;
      if (v.texte == "claude") evenement_.provider = Fournisseur::claude;
      else if (v.texte == "codex") evenement_.provider = Fournisseur::codex;
      else return false;
      return champs_ |= 2, true;
    }
    return true;
  }

  Lieu lieu_ = Lieu::dehors;
  int ignorer_ = 0;  // depth inside a member that is not read
  std::string cle_, nom_;
  Curseur curseur_;
  Evenement evenement_;
  unsigned champs_ = 0;
  bool version_vue_ = false, curseurs_vus_ = false, evenements_vus_ = false;
};

// A key in quotes: plain printable ASCII as it is, anything else escaped by the
// JSON library (invalid UTF-8 replaced).
void ajouter_cle(std::string& texte, const std::string& cle) {
  // Bytes of 0x80 and up fail this test whether char is signed or not: as negative values they are
  // below 0x20, as positive ones they are above 0x7f.
  const bool simple = std::all_of(cle.begin(), cle.end(), [](char c) {
    return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
  });
  if (simple) {
    texte += '"';
    texte += cle;
    texte += '"';
  } else {
    texte += Json(cle).dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

// One object's compact text, its key escaped by the JSON library.
void ajouter_membre(std::string& texte, bool& premier, const std::string& cle, const Json& valeur) {
  if (!premier) texte += ',';
  premier = false;
  ajouter_cle(texte, cle);
  texte += ':';
  texte += valeur.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string texte_memoire(const Memoire& memoire) {
  // Written member by member: the whole memory is never held as a JSON tree.
  std::string texte = R"({"version":)" + std::to_string(memoire.version) + R"(,"cursors":{)";
  // An estimate that spares repeated growth, not a limit: 1000 events and 10 cursors reserve
  // 150000 + 6000 + 64 = 156064 bytes.
  texte.reserve(memoire.events.size() * 150 + memoire.cursors.size() * 600 + 64);
  bool premier = true;
  for (const auto& [chemin, c] : memoire.cursors) ajouter_membre(texte, premier, chemin, curseur_en_json(c));
  texte += R"(},"events":{)";
  // A new object begins, so its first member takes no comma.
  premier = true;
  for (const auto& [cle, e] : memoire.events) {
    // Events hold only integers and a fixed word: the key alone needs escaping.
    if (!premier) texte += ',';
    premier = false;
    ajouter_cle(texte, cle);
    // Doubled braces are literal in fmt: a claude event with timestamp 5 and count 7 gives
    // :{"timestamp":5,"provider":"claude","count":7} after its key.
    fmt::format_to(std::back_inserter(texte), R"(:{{"timestamp":{},"provider":"{}","count":{}}})", e.timestamp,
                   nom_fournisseur(e.provider), e.count);
  }
  texte += "}}";
  return texte;
}

Memoire memoire_depuis_texte(std::string_view texte) {
  LectureMemoire lecture;
  // On either failure the entries gathered so far are dropped with lecture.
  if (!parcourir_json_borne(texte, lecture) || !lecture.complete()) return {};
  return std::move(lecture.memoire);
}

Memoire charger_memoire(const std::filesystem::path& chemin) {
  std::ifstream fichier(chemin, std::ios::binary | std::ios::ate);
  if (!fichier) return {};
  // The file was opened at its end, so the position is its size; the read needs the seek back to
  // 0.
  const auto taille = fichier.tellg();
  if (taille < 0) return {};
  std::string texte(size_t(taille), '\0');
  fichier.seekg(0);
  // Fewer bytes than measured, for instance because the file was shortened meanwhile, make the
  // read fail, so a partial text is not parsed.
  if (!fichier.read(texte.data(), std::streamsize(texte.size()))) return {};
  return memoire_depuis_texte(texte);
}

}  // namespace kavro
