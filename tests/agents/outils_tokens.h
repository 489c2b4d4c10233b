/*
 * Lets a test build agent files on a real disk and compare the resulting events in readable form.
 * A DossierTemporaire gives the root, ecrire creates the files below it, and dater then fixes
 * their times; that order matters, because a write moves the last-write time. DossierTemporaire
 * and Fuseau undo their effect on the file system or the process when they go out of scope. The
 * ligne_ functions paste their arguments into JSON without escaping, so a quote or backslash in an
 * argument gives a broken line.
 */
#pragma once
// Helpers shared by the token counter's tests: a temporary folder, file writes,
// a time zone switch and ready-made log lines.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include <map>
#include <ostream>
#include <unordered_map>

#include "agents/memoire_tokens.h"

namespace kavro {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// Evenement and not in kavro::essais.
inline void PrintTo(const Evenement& e, std::ostream* os) {
  *os << "{" << e.timestamp << ", " << nom_fournisseur(e.provider) << ", " << e.count << "}";
}
}  // namespace kavro

namespace kavro::essais {

// The keys whose events differ between two memories, with both sides.
inline std::string differences(const std::unordered_map<std::string, Evenement>& obtenus,
                               const std::unordered_map<std::string, Evenement>& attendus) {
  // A sorted map gives the report a stable order, which the unordered inputs do not have.
  std::map<std::string, std::string> lignes;
  auto texte = [](const Evenement* e) {
    return e ? fmt::format("{{{}, {}, {}}}", e->timestamp, nom_fournisseur(e->provider), e->count) : "-";
  };
  // This pass covers missing and unequal keys from obtenus; the next adds keys found in attendus
  // alone. Equal memories therefore give an empty string.
  for (const auto& [cle, e] : obtenus) {
    auto it = attendus.find(cle);
    if (it == attendus.end() || !(it->second == e)) lignes[cle] = texte(&e) + " / " + texte(it == attendus.end() ? nullptr : &it->second);
  }
  for (const auto& [cle, e] : attendus)
    if (!obtenus.contains(cle)) lignes[cle] = "- / " + texte(&e);
  std::string r;
  for (const auto& [cle, l] : lignes) r += cle + ": " + l + "\n";
  return r;
}

class DossierTemporaire {
 public:
  DossierTemporaire() {
    // mkdtemp replaces the X characters in place, so it needs a writable buffer.
    std::string modele = (std::filesystem::temp_directory_path() / "kavro-agents-XXXXXX").string();
    chemin_ = mkdtemp(modele.data());
  }
  ~DossierTemporaire() {
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code e;
    std::filesystem::remove_all(chemin_, e);
  }
  const std::filesystem::path& chemin() const { return chemin_; }

 private:
  std::filesystem::path chemin_;
};

inline void ecrire(const std::filesystem::path& chemin, const std::string& texte, bool ajout = false) {
  std::filesystem::create_directories(chemin.parent_path());
  std::ofstream f(chemin, std::ios::binary | (ajout ? std::ios::app : std::ios::trunc));
  f << texte;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string lire(const std::filesystem::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Sets the access and last-write times to the same instant.
inline void dater(const std::filesystem::path& chemin, int64_t secondes, long nanos = 0) {
  struct timespec t[2] = {{secondes, nanos}, {secondes, nanos}};
  utimensat(AT_FDCWD, chemin.c_str(), t, 0);
}

// Sets TZ for the life of the object.
class Fuseau {
 public:
  explicit Fuseau(const char* zone) {
    // The old value is copied before setenv, which may invalidate the pointer from getenv.
    if (const char* ancien = std::getenv("TZ")) ancien_ = ancien;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~Fuseau() {
    // An unset TZ and an empty one are different states, hence the optional.
    if (ancien_) setenv("TZ", ancien_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> ancien_;
};

inline std::string ligne_claude(const std::string& id, const std::string& temps, int entree, int sortie,
                                int creation = 0, int lecture = 0, const std::string& type = "assistant") {
  return fmt::format(
      R"({{"type":"{}","timestamp":"{}","message":{{"id":"{}","role":"assistant","usage":{{"input_tokens":{},)"
      R"("output_tokens":{},"cache_creation_input_tokens":{},"cache_read_input_tokens":{}}}}}}})",
      type, temps, id, entree, sortie, creation, lecture);
}

inline std::string ligne_codex(const std::string& temps, std::optional<long long> total,
                               std::optional<long long> dernier) {
  // An absent count leaves its member out; with neither, info is an empty object.
  std::string info = "{";
  if (total) info += fmt::format(R"("total_token_usage":{{"input_tokens":1,"total_tokens":{}}})", *total);
  if (total && dernier) info += ",";
  if (dernier) info += fmt::format(R"("last_token_usage":{{"input_tokens":1,"total_tokens":{}}})", *dernier);
  info += "}";
  return fmt::format(R"({{"timestamp":"{}","type":"event_msg","payload":{{"type":"token_count","info":{}}}}})",
                     temps, info);
}

inline std::string ligne_meta(const std::string& temps, const std::string& session) {
  return fmt::format(R"({{"timestamp":"{}","type":"session_meta","payload":{{"id":"{}","cwd":"/x"}}}})", temps,
                     session);
}

}  // namespace kavro::essais
