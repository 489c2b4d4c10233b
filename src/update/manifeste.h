#pragma once
// The update manifest: the small JSON document on the server that offers a
// version, with its notes, the archive's SHA-256 and its signature.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace kavro {

struct Manifeste {
  std::string version;
  std::optional<std::string> notes, notesFr, url, date, sha256, signature, minVersion;
  // The archive's length in bytes (key "taille", object form only): not signed,
  // it only lets a download that would not fit on the disk not start.
  std::optional<uint64_t> taille;
  bool operator==(const Manifeste&) const = default;
};

// An object (keys in any order, unknown keys ignored, a key given twice
// refused, "version" required; "taille" a whole number or null, every other
// value a string or null) or an
// array of exactly eight values in the order version, notes, notesFr, url,
// date, sha256, signature, minVersion. The error text says what is wrong.
Resultat<Manifeste> lire_manifeste_texte(std::string_view texte);

// Keys in the order version, notes, notesFr, url, date, sha256, signature,
// minVersion, taille; absent values null, except minVersion and taille, left
// out when absent.
Json manifeste_en_json(const Manifeste& manifeste);

// A version names a folder of the installation: only ASCII letters, digits,
// ".", "+" and "-", and never "." or "..".
bool version_nommable(std::string_view version);

}  // namespace kavro
