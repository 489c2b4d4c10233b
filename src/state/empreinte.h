#pragma once
// The one text form of a day (sorted keys, " : ", two-space indent, "\/") and its
// SHA-256 fingerprint, which decides whether a stored day must be sent again.
#include <string>
#include <string_view>

#include "platform/types.h"
#include "state/journee.h"

namespace kavro {

std::string retrait(int profondeur);
void ecrire_chaine_canonique(std::string_view chaine, std::string& texte);
void ecrire_json_canonique(const Json& valeur, int profondeur, std::string& texte);
void ecrire_json_canonique(const nlohmann::json& valeur, int profondeur, std::string& texte);

// The contents of the day's file.
std::string texte_canonique(const Journee& journee);

// SHA-256 of the canonical text of a copy without agentSeconds and agentSpans,
// as 64 lower-case hexadecimal digits.
std::string empreinte_journee(const Journee& journee);

std::string sha256_hex(std::string_view octets);

// SHA-256 of bytes given piece by piece (a download hashed while it arrives).
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  void ajouter(std::string_view octets);
  // 64 lower-case hexadecimal digits; call once, at the end.
  std::string hex();

 private:
  void* contexte_;
};

}  // namespace kavro

