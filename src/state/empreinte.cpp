/*
 * Turns a day record into one fixed text and hashes that text with SHA-256. Two writers share the
 * string escaper and the indentation: a generic one that sorts the keys of any JSON tree, and a
 * direct one that walks a Journee and names its members in already sorted order. Both must agree
 * byte for byte, since a single different space or key order gives another fingerprint. The direct
 * writer fills a per-thread buffer, which is then either copied out as the file's text or hashed
 * without the agent members. The hashing helpers at the end treat any OpenSSL failure as fatal, so
 * callers have no error to handle.
 */
#include "state/empreinte.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include <fmt/format.h>

#include "platform/fatal.h"
#include "state/texte.h"

namespace kavro {

// Two spaces per level, so depth 3 gives six spaces; a negative depth counts as 0.
std::string retrait(int profondeur) { return std::string(static_cast<size_t>(std::max(profondeur, 0)) * 2, ' '); }

// Appends the quoted, escaped form to texte without clearing what is already there. Characters
// that need no escape are copied in whole runs: for a/b the loop appends the run "a", then the
// escaped slash, and the append after the loop adds "b".
void ecrire_chaine_canonique(std::string_view chaine, std::string& texte) {
  // Names from the desktop are cleaned where they enter; a stray ill-formed byte
  // here would still make the whole day file unreadable, so it is replaced.
  if (!est_utf8_valide(chaine)) {
    std::string propre = utf8_nettoye(chaine);
    // The second call takes the normal path as soon as the cleaned copy is valid UTF-8.
    ecrire_chaine_canonique(propre, texte);
    return;
  }
  static constexpr char chiffres[] = "0123456789abcdef";
  texte += '"';
  size_t debut = 0;  // start of the run of characters copied as they are
  for (size_t i = 0; i < chaine.size(); ++i) {
    const auto c = static_cast<unsigned char>(chaine[i]);
    // Bytes from 0x80 up pass unchanged, so accented letters stay as raw UTF-8. The cast to
    // unsigned char matters here: as negative chars those bytes would compare below 0x20 and be
    // escaped one by one.
    if (c >= 0x20 && c != '"' && c != '/' && c != '\\') continue;
    texte.append(chaine.data() + debut, i - debut);
    // The next run starts after the escaped character, which the switch writes itself.
    debut = i + 1;
    switch (c) {
      case '\b': texte += "\\b"; break;
      case '\t': texte += "\\t"; break;
      case '\n': texte += "\\n"; break;
      case '\f': texte += "\\f"; break;
      case '\r': texte += "\\r"; break;
      case '"': texte += "\\\""; break;
      case '/': texte += "\\/"; break;
      case '\\': texte += "\\\\"; break;
      default:
        texte += "\\u00";
        texte += chiffres[c >> 4];
        texte += chiffres[c & 0x0F];
    }
  }
  // The last run has no escaped character after it to flush it; without this append, a string with
  // nothing to escape would come out empty.
  texte.append(chaine.data() + debut, chaine.size() - debut);
  texte += '"';
}

namespace {

// Needs a depth of 0 or more, because the cast would turn a negative one into a huge length; only
// retrait clamps.
void ajouter_retrait(int profondeur, std::string& texte) { texte.append(static_cast<size_t>(profondeur) * 2, ' '); }

// Recursive writer for both JSON types of the public overloads. The caller has already indented
// the current line, so profondeur only affects the lines that follow an opening bracket.
template <typename J>
void ecrire(const J& valeur, int profondeur, std::string& texte) {
  switch (valeur.type()) {
    case nlohmann::json::value_t::null: texte += "null"; return;
    case nlohmann::json::value_t::boolean: texte += valeur.template get<bool>() ? "true" : "false"; return;
    // Signed and unsigned integers are read with their own type, so values above the int64_t
    // maximum keep all their digits.
    case nlohmann::json::value_t::number_integer:
      fmt::format_to(std::back_inserter(texte), "{}", valeur.template get<int64_t>());
      return;
    case nlohmann::json::value_t::number_unsigned:
      fmt::format_to(std::back_inserter(texte), "{}", valeur.template get<uint64_t>());
      return;
    case nlohmann::json::value_t::number_float: texte += valeur.dump(); return;
    case nlohmann::json::value_t::string: ecrire_chaine_canonique(valeur.template get_ref<const std::string&>(), texte); return;
    case nlohmann::json::value_t::array: {
      texte += "[\n";
      if (valeur.empty()) {
        // An empty container still takes three lines, the middle one blank. Conteneur gives the
        // same result, its constructor and fermer each adding one line break.
        texte += '\n';
      } else {
        // Counts down to know the last element, which takes no comma.
        size_t reste = valeur.size();
        for (const auto& element : valeur) {
          ajouter_retrait(profondeur + 1, texte);
          ecrire(element, profondeur + 1, texte);
          if (--reste > 0) texte += ',';
          texte += '\n';
        }
      }
      ajouter_retrait(profondeur, texte);
      texte += ']';
      return;
    }
    case nlohmann::json::value_t::object: {
      texte += "{\n";
      if (valeur.empty()) {
        texte += '\n';
      } else {
        // Byte order of UTF-8 keys is code-point order.
        std::vector<std::pair<const std::string*, const J*>> membres;
        // Pointers into the tree are sorted instead of copies of the members; they stay valid
        // because valeur is not modified here.
        membres.reserve(valeur.size());
        for (auto it = valeur.begin(); it != valeur.end(); ++it) membres.emplace_back(&it.key(), &it.value());
        std::sort(membres.begin(), membres.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
        for (size_t i = 0; i < membres.size(); ++i) {
          ajouter_retrait(profondeur + 1, texte);
          ecrire_chaine_canonique(*membres[i].first, texte);
          texte += " : ";
          ecrire(*membres[i].second, profondeur + 1, texte);
          if (i + 1 < membres.size()) texte += ',';
          texte += '\n';
        }
      }
      ajouter_retrait(profondeur, texte);
      texte += '}';
      return;
    }
    default: fatal("a value of a day record has a type the canonical text does not know");
  }
}

}  // namespace

// Appends to texte, so the caller clears it first if a fresh text is wanted.
void ecrire_json_canonique(const Json& valeur, int profondeur, std::string& texte) { ecrire(valeur, profondeur, texte); }

void ecrire_json_canonique(const nlohmann::json& valeur, int profondeur, std::string& texte) {
  ecrire(valeur, profondeur, texte);
}

namespace {

// The canonical text written straight from the record, without building a JSON
// tree: members come in the sorted order the generic writer would give them.
class Conteneur {
 public:
  // Opens the bracket at the current position and keeps a reference to texte, which must outlive
  // the object. Each element() or cle() call must be followed by exactly one value, and fermer()
  // must end the container, as no destructor does it.
  Conteneur(std::string& texte, int profondeur, char ouverture, char fermeture)
      : texte_(texte), profondeur_(profondeur), fermeture_(fermeture) {
    texte_ += ouverture;
    texte_ += '\n';
  }
  // Starts the next element of an array.
  void element() {
    // The separator is written before each element but the first, so members can be skipped
    // without knowing in advance which one comes last.
    if (nombre_++ > 0) texte_ += ",\n";
    ajouter_retrait(profondeur_ + 1, texte_);
  }
  // Starts a member whose key needs no escape.
  void cle(std::string_view cle_simple) {
    element();
    texte_ += '"';
    texte_ += cle_simple;
    texte_ += "\" : ";
  }
  // For keys that come from data, such as application or site names, which may hold quotes or
  // slashes.
  void cle_echappee(std::string_view cle) {
    element();
    ecrire_chaine_canonique(cle, texte_);
    texte_ += " : ";
  }
  void fermer() {
    texte_ += '\n';
    ajouter_retrait(profondeur_, texte_);
    texte_ += fermeture_;
  }
  // The depth to pass to a nested container, so that its closing bracket lines up with the member
  // that holds it.
  int interieur() const { return profondeur_ + 1; }

 private:
  std::string& texte_;
  int profondeur_;
  char fermeture_;
  int nombre_ = 0;
};

void entier(int64_t valeur, std::string& texte) {
  // The longest int64_t, -9223372036854775808, takes 20 characters. to_chars writes no terminating
  // zero, hence the append by range.
  char tampon[24];
  auto fin = std::to_chars(tampon, tampon + sizeof tampon, valeur).ptr;
  texte.append(tampon, fin);
}

void table(const TableSecondes& t, int profondeur, std::string& texte) {
  Conteneur objet(texte, profondeur, '{', '}');
  for (const auto& [nom, secondes] : t) {  // std::map: byte order of the names
    objet.cle_echappee(nom);
    entier(secondes, texte);
  }
  objet.fermer();
}

// Keys are written by hand in byte order here and in the record writers below, "end" before
// "start", whatever the field order of the struct.
void intervalle(const Intervalle& i, int profondeur, std::string& texte) {
  Conteneur objet(texte, profondeur, '{', '}');
  objet.cle("end");
  entier(i.end, texte);
  objet.cle("start");
  entier(i.start, texte);
  objet.fermer();
}

template <typename T, typename F>
void liste(const std::vector<T>& elements, int profondeur, std::string& texte, F&& ecrire_element) {
  Conteneur tableau(texte, profondeur, '[', ']');
  for (const auto& e : elements) {
    tableau.element();
    ecrire_element(e, tableau.interieur(), texte);
  }
  tableau.fermer();
}

void intervalles(const std::vector<Intervalle>& l, int profondeur, std::string& texte) {
  liste(l, profondeur, texte, intervalle);
}

// A prefix sorts first, so "end" precedes "endReason". An intervals list that is present but empty
// is still written, which gives a different text from an absent one.
void session(const Session& s, int profondeur, std::string& texte) {
  Conteneur objet(texte, profondeur, '{', '}');
  objet.cle("end");
  entier(s.end, texte);
  objet.cle("endReason");
  ecrire_chaine_canonique(s.endReason, texte);
  if (s.intervals) {
    objet.cle("intervals");
    intervalles(*s.intervals, objet.interieur(), texte);
  }
  objet.cle("seconds");
  entier(s.seconds, texte);
  objet.cle("start");
  entier(s.start, texte);
  objet.fermer();
}

void signes(const SignesDeVie& s, int profondeur, std::string& texte) {
  Conteneur objet(texte, profondeur, '{', '}');
  objet.cle("appSwitches");
  entier(s.appSwitches, texte);
  objet.cle("clicks");
  entier(s.clicks, texte);
  objet.cle("keys");
  entier(s.keys, texte);
  objet.cle("softwareInputs");
  entier(s.softwareInputs, texte);
  objet.fermer();
}

void plage(const PlagePerdue& p, int profondeur, std::string& texte) {
  Conteneur objet(texte, profondeur, '{', '}');
  objet.cle("end");
  entier(p.end, texte);
  if (p.place) {
    objet.cle("place");
    ecrire_chaine_canonique(*p.place, texte);
  }
  objet.cle("start");
  entier(p.start, texte);
  objet.fermer();
}

// "reason" comes before "removed" because they first differ at the third letter, a before m.
void ecran_rouge(const EcranRougeDuJour& e, int profondeur, std::string& texte) {
  Conteneur objet(texte, profondeur, '{', '}');
  if (e.delay) {
    objet.cle("delay");
    entier(*e.delay, texte);
  }
  if (e.end) {
    objet.cle("end");
    entier(*e.end, texte);
  }
  objet.cle("reason");
  ecrire_chaine_canonique(e.reason, texte);
  objet.cle("removed");
  entier(e.removed, texte);
  objet.cle("start");
  entier(e.start, texte);
  objet.fermer();
}

void devant(const Devant& d, int profondeur, std::string& texte) {
  Conteneur objet(texte, profondeur, '{', '}');
  objet.cle("end");
  entier(d.end, texte);
  if (d.lost) {
    objet.cle("lost");
    texte += *d.lost ? "true" : "false";
  }
  objet.cle("name");
  ecrire_chaine_canonique(d.name, texte);
  objet.cle("start");
  entier(d.start, texte);
  objet.fermer();
}

// A new member has to be inserted at its sorted place. Left out when absent, an optional one does
// not change the text, and so the fingerprint, of days that lack it.
void journee_canonique(const Journee& j, bool avec_agents, std::string& texte) {
  Conteneur objet(texte, 0, '{', '}');
  const int p = objet.interieur();
  // The flag drops both agent members together; a change in them alone therefore leaves the
  // fingerprint as it was.
  if (avec_agents && j.agentSeconds) {
    objet.cle("agentSeconds");
    entier(*j.agentSeconds, texte);
  }
  if (avec_agents && j.agentSpans) {
    objet.cle("agentSpans");
    intervalles(*j.agentSpans, p, texte);
  }
  objet.cle("apps");
  table(j.apps, p, texte);
  if (j.calls) {
    objet.cle("calls");
    intervalles(*j.calls, p, texte);
  }
  objet.cle("date");
  ecrire_chaine_canonique(j.date, texte);
  if (j.front) {
    objet.cle("front");
    liste(*j.front, p, texte, devant);
  }
  objet.cle("idleEvents");
  entier(j.idleEvents, texte);
  if (j.idleEventsKeyboard) {
    objet.cle("idleEventsKeyboard");
    entier(*j.idleEventsKeyboard, texte);
  }
  if (j.lifeSigns) {
    objet.cle("lifeSigns");
    signes(*j.lifeSigns, p, texte);
  }
  if (j.lostSpans) {
    objet.cle("lostSpans");
    liste(*j.lostSpans, p, texte, plage);
  }
  if (j.pauses) {
    objet.cle("pauses");
    intervalles(*j.pauses, p, texte);
  }
  if (j.redScreens) {
    objet.cle("redScreens");
    liste(*j.redScreens, p, texte, ecran_rouge);
  }
  objet.cle("seconds");
  entier(j.seconds, texte);
  objet.cle("sessions");
  liste(j.sessions, p, texte, session);
  objet.cle("sites");
  table(j.sites, p, texte);
  objet.cle("tasks");
  table(j.tasks, p, texte);
  objet.cle("wasted");
  entier(j.wasted, texte);
  objet.cle("wastedSites");
  table(j.wastedSites, p, texte);
  objet.fermer();
}

}  // namespace

// One buffer per thread keeps its capacity between days, so a heavy day's text is
// not regrown (and recopied) from scratch at every save.
std::string& tampon_du_fil() {
  // The reference is good until the next call on the same thread, which clears the same string.
  // clear() empties the text but in practice keeps the allocated memory.
  thread_local std::string tampon;
  tampon.clear();
  return tampon;
}

// Returns a copy, so the caller's text survives the next use of the buffer.
std::string texte_canonique(const Journee& journee) {
  std::string& texte = tampon_du_fil();
  journee_canonique(journee, true, texte);
  return texte;
}

// Hashes the buffer in place; only the short hexadecimal result is allocated for the caller.
std::string empreinte_journee(const Journee& journee) {
  std::string& texte = tampon_du_fil();
  journee_canonique(journee, false, texte);
  return sha256_hex(texte);
}

std::string sha256_hex(std::string_view octets) {
  // The array has room for the longest digest OpenSSL knows. longueur receives the real size, 32
  // bytes for SHA-256, and only those are converted, giving 64 digits.
  std::array<unsigned char, EVP_MAX_MD_SIZE> condensat{};
  unsigned int longueur = 0;
  if (EVP_Digest(octets.data(), octets.size(), condensat.data(), &longueur, EVP_sha256(), nullptr) != 1)
    fatal("SHA-256 failed");
  return en_hexadecimal(std::string_view(reinterpret_cast<const char*>(condensat.data()), longueur));
}

// The object owns the OpenSSL context. It is ready for ajouter at once, since a failed allocation
// or initialisation ends in fatal.
Sha256::Sha256() : contexte_(EVP_MD_CTX_new()) {
  if (!contexte_ || EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(contexte_), EVP_sha256(), nullptr) != 1)
    fatal("SHA-256 failed");
}

Sha256::~Sha256() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(contexte_)); }

// Where the pieces are cut does not matter: "ab" then "c" gives the digest of "abc".
void Sha256::ajouter(std::string_view octets) {
  if (EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(contexte_), octets.data(), octets.size()) != 1)
    fatal("SHA-256 failed");
}

// Finalising closes the context: no ajouter may follow, because nothing here initialises it again.
std::string Sha256::hex() {
  std::array<unsigned char, EVP_MAX_MD_SIZE> condensat{};
  unsigned int longueur = 0;
  if (EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(contexte_), condensat.data(), &longueur) != 1)
    fatal("SHA-256 failed");
  return en_hexadecimal(std::string_view(reinterpret_cast<const char*>(condensat.data()), longueur));
}

}  // namespace kavro
