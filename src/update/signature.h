#pragma once
// The signature of an update: an Ed25519 signature (RFC 8032) over
// "kavro-update-v1\n" + version + "\n" + the archive's SHA-256 in lower case + "\n",
// checked against the public keys built into the program.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace kavro {

// The text every refusal gives, translated.
std::string texte_refus_signature();

// The signed message of a version and its archive's SHA-256 (already lower case).
std::string message_signe(std::string_view version, std::string_view sha256_minuscule);

// The SHA-256 trimmed and lower-cased when it is 64 hexadecimal digits and the
// signature (trimmed, strict base64 of 64 bytes) verifies under one of the
// `cles` (base64 of 32 bytes, tried in order; a key that does not read is
// skipped); the refusal text otherwise.
Resultat<std::string> verifier_signature(std::string_view version, const std::optional<std::string>& sha256,
                                         const std::optional<std::string>& signature,
                                         std::span<const std::string> cles);

}  // namespace kavro
