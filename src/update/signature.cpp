/*
 * Checks that an archive's digest was signed together with its version under one of the given
 * keys. verifier_signature normalises the digest, decodes the signature, rebuilds the signed text
 * with message_signe and tries it under the keys through verifie_avec. It returns the normalised
 * digest for the caller to compare with the archive, which is not read here.
 */
#include "update/signature.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include "state/texte.h"
#include "state/traduction.h"

namespace kavro {
namespace {

bool verifie_avec(std::string_view cle_base64, std::string_view message, const std::string& signature) {
  auto cle = decoder_base64_strict(sans_blancs(cle_base64));
  if (!cle || cle->size() != 32) return false;
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> publique(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(cle->data()),
                                  cle->size()),
      EVP_PKEY_free);
  if (!publique) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> contexte(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // Pure Ed25519: no digest, no context string.
  if (!contexte || EVP_DigestVerifyInit(contexte.get(), nullptr, nullptr, nullptr, publique.get()) != 1) return false;
  // EVP_DigestVerify gives 0 for a mismatch and may give a negative value for other errors, so
  // only 1 counts as success.
  return EVP_DigestVerify(contexte.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                          reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

}  // namespace

std::string texte_refus_signature() {
  return traduire("This update is not signed by Kavro, so it was refused. Your installed app has been kept.");
}

// For version 1.4.0 the text is the fixed line, then `1.4.0`, then the 64 digits, each closed by a
// newline. It must match the signer's text byte for byte, so the digest's case matters.
std::string message_signe(std::string_view version, std::string_view sha256_minuscule) {
  std::string m = "kavro-update-v1\n";
  m += version;
  m += '\n';
  m += sha256_minuscule;
  m += '\n';
  return m;
}

Resultat<std::string> verifier_signature(std::string_view version, const std::optional<std::string>& sha256,
                                         const std::optional<std::string>& signature,
                                         std::span<const std::string> cles) {
  std::string empreinte(sans_blancs(sha256.value_or("")));
  if (empreinte.size() != 64 || !std::ranges::all_of(empreinte, [](unsigned char c) { return std::isxdigit(c); }))
    return std::unexpected(texte_refus_signature());
  std::ranges::transform(empreinte, empreinte.begin(), [](unsigned char c) { return char(std::tolower(c)); });

  auto octets = decoder_base64_strict(sans_blancs(signature.value_or("")));
  if (!octets || octets->size() != 64) return std::unexpected(texte_refus_signature());

  const std::string message = message_signe(version, empreinte);
  // With no keys at all the loop does not run and the update is refused.
  for (const std::string& cle : cles)
    if (verifie_avec(cle, message, *octets)) return empreinte;
  return std::unexpected(texte_refus_signature());
}

}  // namespace kavro
