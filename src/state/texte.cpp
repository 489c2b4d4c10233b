#include "state/texte.h"

#include <curl/curl.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include <cstdint>

namespace kavro {
namespace {

// Length of the well-formed sequence starting at i, or 0 when it is ill-formed.
size_t longueur_sequence(std::string_view texte, size_t i) {
  auto octet = static_cast<unsigned char>(texte[i]);
  if (octet < 0x80) return 1;
  size_t suite = 0;
  uint32_t point = 0;
  if ((octet & 0xE0) == 0xC0) { suite = 1; point = octet & 0x1F; }
  else if ((octet & 0xF0) == 0xE0) { suite = 2; point = octet & 0x0F; }
  else if ((octet & 0xF8) == 0xF0) { suite = 3; point = octet & 0x07; }
  else return 0;
  if (i + suite >= texte.size()) return 0;
  for (size_t k = 1; k <= suite; ++k) {
    auto c = static_cast<unsigned char>(texte[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    point = (point << 6) | (c & 0x3F);
  }
  static constexpr uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
  if (point < minimum[suite] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return suite + 1;
}

}  // namespace

bool est_utf8_valide(std::string_view texte) {
  for (size_t i = 0; i < texte.size();) {
    if (static_cast<unsigned char>(texte[i]) < 0x80) {  // most names are plain ASCII
      ++i;
      continue;
    }
    size_t n = longueur_sequence(texte, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string utf8_nettoye(std::string_view texte) {
  std::string propre;
  propre.reserve(texte.size());
  for (size_t i = 0; i < texte.size();) {
    size_t n = longueur_sequence(texte, i);
    if (n == 0) {
      propre += "\xEF\xBF\xBD";
      ++i;
    } else {
      propre.append(texte.substr(i, n));
      i += n;
    }
  }
  return propre;
}

std::string decoder_pourcent(std::string_view texte) {
  int longueur = 0;
  std::unique_ptr<char, decltype(&curl_free)> decode(
      curl_easy_unescape(nullptr, texte.data(), static_cast<int>(texte.size()), &longueur), &curl_free);
  if (!decode) return std::string(texte);
  return std::string(decode.get(), static_cast<std::size_t>(longueur));
}

std::string encoder_base64(std::string_view octets) {
  std::string texte(4 * ((octets.size() + 2) / 3), '\0');
  // EVP_EncodeBlock takes an int length: encode in slices whose size is a multiple of 3.
  constexpr size_t tranche = 3 * (1 << 20);
  size_t ecrit = 0;
  for (size_t debut = 0; debut < octets.size(); debut += tranche) {
    const size_t n = std::min(tranche, octets.size() - debut);
    ecrit += static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(texte.data() + ecrit),
                                                 reinterpret_cast<const unsigned char*>(octets.data() + debut),
                                                 static_cast<int>(n)));
  }
  texte.resize(ecrit);
  return texte;
}

}  // namespace kavro
