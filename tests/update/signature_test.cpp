#include <gtest/gtest.h>

#include <algorithm>

#include "state/texte.h"
#include "update/outils_maj.h"
#include "update/signature.h"

namespace kavro {
namespace {

using test::CleEssai;

TEST(Base64Strict, SeulLeTexteCanonique) {
  struct {
    const char* texte;
    std::optional<std::string> octets;
  } cas[] = {
      {"", ""},         {"Zg==", "f"},     {"Zm8=", "fo"},      {"Zm9v", "foo"},     {"+/+/", "\xfb\xff\xbf"},
      {"Zh==", {}},     {"Zm9=", {}},      {"Zg=", {}},         {"Zg", {}},          {"Z===", {}},
      {"Zm9v\n", {}},   {"Zm 9v", {}},     {"Zm-v", {}},        {"Zm_v", {}},        {"Zg==Zg==", {}},
      {"=Zg=", {}},     {"====", {}},
  };
  for (auto& c : cas) EXPECT_EQ(decoder_base64_strict(c.texte), c.octets) << '"' << c.texte << '"';
}

class Signature : public ::testing::Test {
 protected:
  CleEssai premiere, seconde, autre;
  const std::string sha = std::string(64, 'a').replace(0, 6, "0123ef");
};

TEST_F(Signature, TableDesCas) {
  const std::string bonne = premiere.signer_maj("1.24.0", sha);
  const std::string de_la_seconde = seconde.signer_maj("1.24.0", sha);
  std::string majuscules = sha;
  std::ranges::transform(majuscules, majuscules.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  // The last base64 digit before "==" carries 4 unused bits: setting one keeps
  // the same bytes for a lax decoder.
  static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string remplissage_lache = bonne;
  char& dernier = remplissage_lache[remplissage_lache.size() - 3];
  dernier = alphabet[alphabet.find(dernier) | 1];
  const std::string soixante_trois_octets = encoder_base64(decoder_base64_strict(bonne)->substr(0, 63));

  struct {
    const char* nom;
    std::string version;
    std::optional<std::string> sha256, signature;
    std::vector<std::string> cles;
    bool acceptee;
  } cas[] = {
      {"first key", "1.24.0", sha, bonne, {premiere.publique(), seconde.publique()}, true},
      {"second key only", "1.24.0", sha, de_la_seconde, {premiere.publique(), seconde.publique()}, true},
      {"sha in capitals, signed over lower case", "1.24.0", majuscules, bonne, {premiere.publique()}, true},
      {"blanks around sha and signature", "1.24.0", "  " + sha + "\n", " " + bonne + " ", {premiere.publique()}, true},
      {"an unreadable key is skipped", "1.24.0", sha, bonne, {"pas une cle", "", premiere.publique()}, true},
      {"63 hex digits", "1.24.0", sha.substr(1), bonne, {premiere.publique()}, false},
      {"65 hex digits", "1.24.0", sha + "a", bonne, {premiere.publique()}, false},
      {"a non-hex digit", "1.24.0", sha.substr(1) + "g", bonne, {premiere.publique()}, false},
      {"no sha", "1.24.0", std::nullopt, bonne, {premiere.publique()}, false},
      {"no signature", "1.24.0", sha, std::nullopt, {premiere.publique()}, false},
      {"non-canonical padding", "1.24.0", sha, remplissage_lache, {premiere.publique()}, false},
      {"63-byte signature", "1.24.0", sha, soixante_trois_octets, {premiere.publique()}, false},
      {"another key", "1.24.0", sha, bonne, {autre.publique()}, false},
      {"no key at all", "1.24.0", sha, bonne, {}, false},
      {"version with a trailing blank", "1.24.0 ", sha, bonne, {premiere.publique()}, false},
      {"another version", "1.24.1", sha, bonne, {premiere.publique()}, false},
  };
  for (auto& c : cas) {
    auto r = verifier_signature(c.version, c.sha256, c.signature, c.cles);
    EXPECT_EQ(r.has_value(), c.acceptee) << c.nom;
    if (r) {
      EXPECT_EQ(*r, sha) << c.nom;
    } else {
      EXPECT_EQ(r.error(), texte_refus_signature()) << c.nom;
    }
  }
}

TEST_F(Signature, MessageSurTroisLignes) {
  EXPECT_EQ(message_signe("1.24.0", sha), "kavro-update-v1\n1.24.0\n" + sha + "\n");
}

}  // namespace
}  // namespace kavro
