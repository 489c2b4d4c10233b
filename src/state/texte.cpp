/*
 * Checks and repairs UTF-8, converts between bytes and their percent, base64 and hexadecimal
 * forms, and offers small ASCII helpers. Both UTF-8 functions step through the text with
 * longueur_sequence: one stops at the first ill-formed sequence, the other replaces a byte and
 * goes on. Letters and blanks are compared as bytes, so the locale has no effect. Trimming and
 * line splitting return views, which must not outlive the caller's text.
 */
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
  // The lead byte gives the number of bytes to follow and the top bits of the code point. For C3
  // A9, suite is 1 and point starts at 3, then becomes (3 << 6) | 0x29 = 0xE9.
  if ((octet & 0xE0) == 0xC0) { suite = 1; point = octet & 0x1F; }
  else if ((octet & 0xF0) == 0xE0) { suite = 2; point = octet & 0x0F; }
  else if ((octet & 0xF8) == 0xF0) { suite = 3; point = octet & 0x07; }
  else return 0;
  // A sequence cut off by the end of the text is ill-formed, and the loop below must not read past
  // it.
  if (i + suite >= texte.size()) return 0;
  for (size_t k = 1; k <= suite; ++k) {
    auto c = static_cast<unsigned char>(texte[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    point = (point << 6) | (c & 0x3F);
  }
  static constexpr uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
  // The table is indexed by suite and refuses overlong forms: C0 AF decodes to 0x2F, below the
  // 0x80 that two bytes must reach.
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
      // Skips a single byte, so a good character right after a bad lead byte is kept. A text
      // ending in the cut sequence E2 82 gets two replacement characters.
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
  // The buffer is allocated by curl and has to be released with curl_free.
  std::unique_ptr<char, decltype(&curl_free)> decode(
      curl_easy_unescape(nullptr, texte.data(), static_cast<int>(texte.size()), &longueur), &curl_free);
  if (!decode) return std::string(texte);
  // Uses the reported length because "%00" decodes to a NUL byte, at which a plain C string would
  // end.
  return std::string(decode.get(), static_cast<std::size_t>(longueur));
}

std::string encoder_base64(std::string_view octets) {
  // Four characters for each started group of three bytes: 4 bytes give 2 groups, so 8 characters.
  std::string texte(4 * ((octets.size() + 2) / 3), '\0');
  // EVP_EncodeBlock takes an int length: encode in slices whose size is a multiple of 3.
  constexpr size_t tranche = 3 * (1 << 20);
  size_t ecrit = 0;
  for (size_t debut = 0; debut < octets.size(); debut += tranche) {
    const size_t n = std::min(tranche, octets.size() - debut);
    // EVP_EncodeBlock also writes a NUL that its result does not count. The next slice overwrites
    // it; after the last slice it lands on the string's own terminator.
    ecrit += static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(texte.data() + ecrit),
                                                 reinterpret_cast<const unsigned char*>(octets.data() + debut),
                                                 static_cast<int>(n)));
  }
  texte.resize(ecrit);
  return texte;
}

std::string_view sans_blancs(std::string_view t) {
  auto blanc = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!t.empty() && blanc(t.front())) t.remove_prefix(1);
  while (!t.empty() && blanc(t.back())) t.remove_suffix(1);
  return t;
}

std::optional<std::string> decoder_base64_strict(std::string_view texte) {
  if (texte.size() % 4 != 0) return std::nullopt;
  auto valeur = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  size_t remplissage = 0;
  // Only the last group may be padded. An "=" anywhere else goes through valeur, gets -1 and
  // refuses the text.
  if (texte.ends_with("==")) remplissage = 2;
  else if (texte.ends_with('=')) remplissage = 1;
  std::string octets;
  octets.reserve(texte.size() / 4 * 3);
  for (size_t i = 0; i < texte.size(); i += 4) {
    const bool dernier = i + 4 == texte.size();
    const size_t chiffres = dernier ? 4 - remplissage : 4;
    uint32_t bloc = 0;
    for (size_t k = 0; k < 4; ++k) {
      // Padding counts as zero bits, so bloc holds 24 bits whatever the number of digits.
      int v = k < chiffres ? valeur(texte[i + k]) : 0;
      if (v < 0) return std::nullopt;
      bloc = (bloc << 6) | static_cast<uint32_t>(v);
    }
    // Bits that no byte uses must be zero, or two texts would decode alike.
    if (chiffres == 3 && (bloc & 0xFF) != 0) return std::nullopt;
    // "QQ==" gives 0x410000 and decodes to "A"; "QR==" gives 0x411000 and is refused.
    if (chiffres == 2 && (bloc & 0xFFFF) != 0) return std::nullopt;
    octets += static_cast<char>(bloc >> 16);
    if (chiffres >= 3) octets += static_cast<char>((bloc >> 8) & 0xFF);
    if (chiffres == 4) octets += static_cast<char>(bloc & 0xFF);
  }
  return octets;
}

std::string en_hexadecimal(std::string_view octets) {
  static constexpr char chiffres[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(octets.size() * 2);
  // unsigned char keeps the index below positive for bytes from 0x80 up.
  for (unsigned char c : octets) {
    hex += chiffres[c >> 4];
    hex += chiffres[c & 0x0F];
  }
  return hex;
}

bool alphanumerique_ascii(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string majuscules_ascii(std::string_view texte) {
  std::string r(texte);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return r;
}

std::vector<std::string_view> lignes_non_vides(std::string_view texte) {
  std::vector<std::string_view> lignes;
  while (!texte.empty()) {
    const auto fin = std::min(texte.find('\n'), texte.size());
    if (fin > 0) lignes.push_back(texte.substr(0, fin));
    // The last line may have no '\n'; fin is then the size, and fin + 1 would remove more than is
    // left. "a\n\nb" gives "a" and "b", while a '\r' stays part of its line.
    texte.remove_prefix(std::min(fin + 1, texte.size()));
  }
  return lignes;
}

}  // namespace kavro
