#pragma once
// UTF-8 checks and URL decoding. Names that come from the desktop (process names, window classes)
// are arbitrary bytes on Linux and must be cleaned before they reach a record.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavro {

// Well-formed UTF-8: shortest forms, no surrogates, nothing above U+10FFFF.
bool est_utf8_valide(std::string_view texte);

// The text with every ill-formed sequence replaced by U+FFFD.
std::string utf8_nettoye(std::string_view texte);

// Decodes every "%XX" of a URL part once; a "%" not followed by two hex digits stays.
std::string decoder_pourcent(std::string_view texte);

// Standard base64 with "=" padding.
std::string encoder_base64(std::string_view octets);
// The text without surrounding ASCII white space.
std::string_view sans_blancs(std::string_view texte);

// Standard base64 (RFC 4648: A-Z a-z 0-9 + /) with canonical "=" padding: the
// length a multiple of 4, no blank, and the unused bits of the last digit zero.
// None for anything else (library decoders accept bad padding and blanks).
std::optional<std::string> decoder_base64_strict(std::string_view texte);

// ASCII letters and digits only, as codes and names of files are checked.
bool alphanumerique_ascii(char c);
// ASCII letters upper-cased; every other byte as it is.
std::string majuscules_ascii(std::string_view texte);

// Lower-case hexadecimal of the bytes.
std::string en_hexadecimal(std::string_view octets);

// The lines of a text that are not empty, without their '\n' (views into `texte`).
std::vector<std::string_view> lignes_non_vides(std::string_view texte);

}  // namespace kavro
