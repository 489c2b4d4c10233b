#pragma once
// UTF-8 checks and URL decoding. Names that come from the desktop (process names, window classes)
// are arbitrary bytes on Linux and must be cleaned before they reach a record.
#include <string>
#include <string_view>

namespace kavro {

// Well-formed UTF-8: shortest forms, no surrogates, nothing above U+10FFFF.
bool est_utf8_valide(std::string_view texte);

// The text with every ill-formed sequence replaced by U+FFFD.
std::string utf8_nettoye(std::string_view texte);

// Decodes every "%XX" of a URL part once; a "%" not followed by two hex digits stays.
std::string decoder_pourcent(std::string_view texte);

// Standard base64 with "=" padding.
std::string encoder_base64(std::string_view octets);

}  // namespace kavro
