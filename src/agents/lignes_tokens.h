#pragma once
// One log line of an agent: the members the token counter needs, read by a JSON
// parser, and the rules that turn them into one token event.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace kavro {

inline constexpr int64_t plus_grand_nombre_de_tokens = 1'000'000'000'000;

// A JSON member as read: absent, not a number, or a number of one of three kinds.
struct NombreJson {
  enum class Sorte { absent, autre, signe, non_signe, flottant } sorte = Sorte::absent;
  int64_t signe = 0;
  uint64_t non_signe = 0;
  double flottant = 0;
};

// 0 for a missing value, a non-number, a number that is not finite, negative or
// above 1e12; a fraction is cut toward zero.
int64_t nombre_de_tokens(const NombreJson& valeur);
int64_t nombre_de_tokens(const std::optional<Json>& valeur);

// What a line holds for the counter. Strings are views into the parser's buffers:
// valid until the next line is read.
struct LigneLue {
  std::optional<std::string_view> type;
  std::optional<std::string_view> horodatage;
  // Codex: members of "payload" (an object, else nothing is read there).
  std::optional<std::string_view> type_payload;
  std::optional<std::string_view> id_payload;
  bool info_objet = false;
  std::optional<NombreJson> total;    // info.total_token_usage.total_tokens, when that key exists
  std::optional<NombreJson> dernier;  // info.last_token_usage.total_tokens, likewise
  // Claude Code: "message" with an "id" string and a "usage" object.
  std::optional<std::string_view> id_message;
  NombreJson usage[4];  // input, output, cache creation, cache read
  bool usage_objet = false;
};

// Sum of the four token numbers of a Claude Code usage object.
int64_t somme_usage(const LigneLue& ligne);

enum class Analyseur { simdjson, nlohmann };

// Reads lines as JSON objects. Lines that are not one JSON object (blanks and a
// carriage return around it allowed), or not UTF-8, give nothing.
class LecteurLignes {
 public:
  explicit LecteurLignes(Analyseur analyseur = Analyseur::simdjson);
  ~LecteurLignes();
  LecteurLignes(const LecteurLignes&) = delete;
  LecteurLignes& operator=(const LecteurLignes&) = delete;

  // `rembourre`: at least 64 readable bytes follow the line in memory.
  std::optional<LigneLue> lire(std::string_view ligne, bool rembourre = false);

  // Lines above this size go through the streaming parser, so a huge line never
  // costs many times its size in memory.
  static constexpr size_t taille_rapide = 1 << 20;

 private:
  struct Interne;
  Analyseur analyseur_;
  std::unique_ptr<Interne> interne_;
};

}  // namespace kavro
