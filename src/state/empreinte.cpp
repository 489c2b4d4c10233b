#include "state/empreinte.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <vector>

#include <fmt/format.h>

#include "platform/fatal.h"
#include "state/texte.h"

namespace kavro {

std::string retrait(int profondeur) { return std::string(static_cast<size_t>(std::max(profondeur, 0)) * 2, ' '); }

void ecrire_chaine_canonique(std::string_view chaine, std::string& texte) {
  // Names from the desktop are cleaned where they enter; a stray ill-formed byte
  // here would still make the whole day file unreadable, so it is replaced.
  if (!est_utf8_valide(chaine)) {
    std::string propre = utf8_nettoye(chaine);
    ecrire_chaine_canonique(propre, texte);
    return;
  }
  static constexpr char chiffres[] = "0123456789abcdef";
  texte += '"';
  for (char c : chaine) {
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
        if (static_cast<unsigned char>(c) < 0x20) {
          texte += "\\u00";
          texte += chiffres[static_cast<unsigned char>(c) >> 4];
          texte += chiffres[static_cast<unsigned char>(c) & 0x0F];
        } else {
          texte += c;
        }
    }
  }
  texte += '"';
}

namespace {

void ajouter_retrait(int profondeur, std::string& texte) { texte.append(static_cast<size_t>(profondeur) * 2, ' '); }

template <typename J>
void ecrire(const J& valeur, int profondeur, std::string& texte) {
  switch (valeur.type()) {
    case nlohmann::json::value_t::null: texte += "null"; return;
    case nlohmann::json::value_t::boolean: texte += valeur.template get<bool>() ? "true" : "false"; return;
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
        texte += '\n';
      } else {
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

void ecrire_json_canonique(const Json& valeur, int profondeur, std::string& texte) { ecrire(valeur, profondeur, texte); }

void ecrire_json_canonique(const nlohmann::json& valeur, int profondeur, std::string& texte) {
  ecrire(valeur, profondeur, texte);
}

std::string texte_canonique(const Journee& journee) {
  std::string texte;
  ecrire_json_canonique(journee_en_json(journee), 0, texte);
  return texte;
}

std::string empreinte_journee(const Journee& journee) {
  Journee copie = journee;
  copie.agentSeconds.reset();
  copie.agentSpans.reset();
  return sha256_hex(texte_canonique(copie));
}

std::string sha256_hex(std::string_view octets) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> condensat{};
  unsigned int longueur = 0;
  if (EVP_Digest(octets.data(), octets.size(), condensat.data(), &longueur, EVP_sha256(), nullptr) != 1)
    fatal("SHA-256 failed");
  static constexpr char chiffres[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(longueur * 2);
  for (unsigned int i = 0; i < longueur; ++i) {
    hex += chiffres[condensat[i] >> 4];
    hex += chiffres[condensat[i] & 0x0F];
  }
  return hex;
}

}  // namespace kavro
