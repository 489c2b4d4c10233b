/*
 * Decides the interface language and turns keys, including those for system errors, into text in
 * that language. langue_ui puts the user's choice, an atomic that can change at any time, before
 * the system's language, which is settled once on first need. traduire asks for the language at
 * each call, so a new choice shows in the next text. A key found nowhere is returned as it is,
 * which keeps the error sentences readable without a table.
 */
#include "state/traduction.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "state/ecriture.h"
#include "state/json_borne.h"

namespace kavro {

namespace {

std::mutex verrou_preferees;
// No value means the environment decides. An empty list is a choice of its own and leads to
// English.
std::optional<std::vector<std::string>> preferees_fixees;

// 0: no choice (the system's language), 1: English, 2: French.
std::atomic<int> choix_utilisateur{0};

// Returns references to static strings, so a reference obtained from langue_ui keeps its text
// after the choice changes.
const std::string& texte_langue(bool fr) {
  static const std::string anglais = "en", francais = "fr";
  return fr ? francais : anglais;
}

const std::string& langue_systeme() {
  // The initialiser runs once, even when several threads arrive together; a list set after that is
  // ignored. An explicit user choice bypasses this function, so the reading may happen late or not
  // at all.
  static const std::string& langue = []() -> const std::string& {
    std::lock_guard verrou(verrou_preferees);
    return texte_langue(choisir_langue(preferees_fixees ? *preferees_fixees : langues_preferees_systeme()) == "fr");
  }();
  return langue;
}

std::string en_minuscules(std::string_view texte) {
  std::string resultat(texte);
  for (char& c : resultat)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return resultat;
}

}  // namespace

std::string choisir_langue(const std::vector<std::string>& preferees) {
  if (preferees.empty()) return "en";
  std::string premiere = en_minuscules(preferees.front());
  // Only the first entry and its prefix count: "fr_CA.UTF-8" gives "fr", while the list "de", "fr"
  // gives "en".
  return premiere.size() >= 2 && premiere.starts_with("fr") ? "fr" : "en";
}

std::vector<std::string> langues_preferees_systeme() {
  if (const char* langage = std::getenv("LANGUAGE"); langage != nullptr && *langage != '\0') {
    std::string_view liste(langage);
    std::string_view premiere = liste.substr(0, liste.find(':'));
    // A LANGUAGE that begins with ":" has an empty first entry; the locale variables below then
    // decide.
    if (!premiere.empty()) return {std::string(premiere)};
  }
  // The order is the usual precedence of locale variables: LC_ALL overrides LC_MESSAGES, which
  // overrides LANG.
  for (const char* nom : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* valeur = std::getenv(nom); valeur != nullptr && *valeur != '\0') return {valeur};
  }
  return {};
}

void fixer_langues_preferees(std::vector<std::string> preferees) {
  std::lock_guard verrou(verrou_preferees);
  preferees_fixees = std::move(preferees);
}

void choisir_langue_utilisateur(std::string_view langue) {
  choix_utilisateur.store(langue == "en" ? 1 : langue == "fr" ? 2 : 0);
}

// Looks at "langue" alone and not through reglages_depuis_texte, so a wrong type in another
// setting does not hide the language. Each early return leaves the current choice as it was, and
// the file is not moved or rewritten here.
void choisir_langue_depuis_reglages(const std::filesystem::path& fichier_reglages) {
  auto texte = lire_fichier_entier(fichier_reglages, TAILLE_FICHIER_MAX);
  if (!texte) return;
  auto reglages = lire_json_borne(*texte);
  if (!reglages || !reglages->is_object()) return;
  auto ecrans = reglages->find("ecrans");
  if (ecrans == reglages->end() || !ecrans->is_object()) return;
  auto langue = ecrans->find("langue");
  if (langue != ecrans->end() && langue->is_string()) choisir_langue_utilisateur(langue->get_ref<const std::string&>());
}

const std::string& langue_ui() {
  switch (choix_utilisateur.load()) {
    case 1: return texte_langue(false);
    case 2: return texte_langue(true);
    default: return langue_systeme();
  }
}

bool est_francais() { return langue_ui() == "fr"; }

const nlohmann::json& table_traductions() {
  static const nlohmann::json table = [] {
    // With exceptions turned off, a malformed text gives a discarded value, for which is_object()
    // is false. The table is then empty and lookups return their keys.
    auto lue = nlohmann::json::parse(texte_table_traductions(), nullptr, false);
    return lue.is_object() ? lue : nlohmann::json::object();
  }();
  return table;
}

std::string traduire_dans(const nlohmann::json& table, std::string_view langue, std::string_view cle) {
  // Null stands for a missing section, a missing key and a value of another type alike, so the
  // search moves on in all three cases.
  auto texte_de = [&](std::string_view section) -> const std::string* {
    auto s = table.find(section);
    if (s == table.end() || !s->is_object()) return nullptr;
    auto v = s->find(cle);
    if (v == s->end() || !v->is_string()) return nullptr;
    return &v->get_ref<const std::string&>();
  };
  if (!table.is_object()) return std::string(cle);
  if (const auto* texte = texte_de(langue)) return *texte;
  if (const auto* texte = texte_de("en")) return *texte;
  return std::string(cle);
}

std::string traduire(std::string_view cle) { return traduire_dans(table_traductions(), langue_ui(), cle); }

std::string traduire_avec(std::string_view cle, std::string_view valeur) {
  std::string texte = traduire(cle);
  // Replaces the first "%@" only; a translation without one is returned unchanged.
  if (auto place = texte.find("%@"); place != std::string::npos) texte.replace(place, 2, valeur);
  return texte;
}

std::string traduire_avec_valeurs(std::string_view cle, std::initializer_list<std::string_view> valeurs) {
  std::string texte = traduire(cle);
  std::size_t depuis = 0;
  for (std::string_view valeur : valeurs) {
    const auto place = texte.find("%@", depuis);
    // Values left over are dropped; with too few values, the remaining "%@" stay in the text.
    if (place == std::string::npos) break;
    texte.replace(place, 2, valeur);
    // The search resumes after the inserted value, so a "%@" inside a value is not filled. "%@:
    // %@" with "a%@" and "b" becomes "a%@: %@", continues from 3 and ends as "a%@: b".
    depuis = place + valeur.size();
  }
  return texte;
}

namespace {

// The errors a file or a folder gives most often, as the table names them.
std::optional<std::string_view> cle_errno(int erreur) {
  // Each sentence is a table key and must match it exactly, or the user sees the English text in
  // either language. The views point to literals, so they stay valid after the return.
  switch (erreur) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "the disk is full";
    case EROFS: return "the file system is read-only";
    case EACCES:
    case EPERM: return "Kavro may not write there";
    case ENOENT: return "no such file or folder";
    case ENOTDIR: return "a part of the path is not a folder";
    case EISDIR: return "it is a folder";
    case EEXIST: return "it exists already";
    case ENOTEMPTY: return "the folder is not empty";
    case ELOOP: return "too many links in a row";
    case ENAMETOOLONG: return "the name is too long";
    case EIO: return "the disk could not be read or written";
    case EMFILE:
    case ENFILE: return "too many files are open";
    case ENOMEM: return "there is not enough memory";
    case ETXTBSY:
    case EBUSY: return "it is in use";
    case ENOEXEC: return "it is not a program";
    case EXDEV: return "it is on another disk";
    default: return std::nullopt;
  }
}

}  // namespace

std::string traduire_errno(int erreur) {
  if (auto cle = cle_errno(erreur)) return traduire(*cle);
  // Gives the symbol, such as EPIPE, or null for a number it does not know; the number itself is
  // then shown.
  const char* symbole = ::strerrorname_np(erreur);
  return traduire_avec("a system error (%@)", symbole ? std::string(symbole) : std::to_string(erreur));
}

std::string traduire_erreur(const std::error_code& erreur) {
  // Values in these two categories are errno numbers here. Another category has its own numbering,
  // which cle_errno would misread, so its own message is used.
  if (erreur.category() == std::generic_category() || erreur.category() == std::system_category())
    return traduire_errno(erreur.value());
  return erreur.message();
}

std::string erreur_sur(std::string_view quoi, const std::error_code& erreur) {
  // The pattern is itself a key, so a language can set its own spacing around the colon. The
  // temporary string behind the second view lives until the call has returned.
  return traduire_avec_valeurs("%@: %@", {quoi, traduire_erreur(erreur)});
}

std::string erreur_sur(std::string_view quoi, int erreur) {
  return traduire_avec_valeurs("%@: %@", {quoi, traduire_errno(erreur)});
}

}  // namespace kavro
