/*
 * Reads the update manifest from its object or array form and writes it back as JSON. Both forms
 * go through placer, which picks the target field by its position in cles_manifeste. The first
 * problem met ends the reading with a translated error, so no half-filled manifest is returned.
 * The reader does not test whether the version can name a folder; derouler does that with
 * version_nommable before building paths from it.
 */
#include "update/manifeste.h"

#include <algorithm>
#include <array>


#include "state/json_brut.h"
#include "state/traduction.h"

namespace kavro {
namespace {

// These positions are the order of the array form and also the indexes in champ, so the two must
// change together.
constexpr std::array<std::string_view, 8> cles_manifeste = {"version",   "notes",  "notesFr",   "url",
                                                            "date",      "sha256", "signature", "minVersion"};

// Kept out of the table because it holds a number and the array form has no place for it.
constexpr std::string_view cle_taille = "taille";

std::string erreur_decodage(std::string_view detail) {
  return traduire_avec("error decoding the update manifest: %@", detail);
}

// Null for index 0, as version is not optional; placer handles that index before it dereferences
// the result.
std::optional<std::string>* champ(Manifeste& m, size_t index) {
  switch (index) {
    case 1: return &m.notes;
    case 2: return &m.notesFr;
    case 3: return &m.url;
    case 4: return &m.date;
    case 5: return &m.sha256;
    case 6: return &m.signature;
    case 7: return &m.minVersion;
    default: return nullptr;
  }
}

// Places the value of field `index` (0 = version) into `m`.
Resultat<void> placer(Manifeste& m, size_t index, const Brut& valeur) {
  const std::string_view cle = cles_manifeste[index];
  if (index == 0) {
    if (!valeur.est_chaine()) return std::unexpected(erreur_decodage(traduire_avec("`%@` must be a string", cle)));
    m.version = valeur.chaine;
    return {};
  }
  // Null leaves the field empty, as if the key were absent. version never gets here, so null is
  // refused for it.
  if (valeur.est_nul()) return {};
  if (!valeur.est_chaine())
    return std::unexpected(erreur_decodage(traduire_avec("`%@` must be a string or null", cle)));
  *champ(m, index) = valeur.chaine;
  return {};
}

Json texte_ou_nul(const std::optional<std::string>& t) { return t ? Json(*t) : Json(nullptr); }

}  // namespace

Resultat<Manifeste> lire_manifeste_texte(std::string_view texte) {
  auto brut = lire_brut(texte);
  if (!brut) return std::unexpected(erreur_decodage(traduire("not a JSON document")));
  Manifeste m;
  if (brut->est_tableau()) {
    if (brut->elements.size() != cles_manifeste.size())
      return std::unexpected(erreur_decodage(traduire_avec("an array must hold 8 values, not %@", std::to_string(brut->elements.size()))));
    for (size_t i = 0; i < cles_manifeste.size(); ++i)
      if (auto r = placer(m, i, brut->elements[i]); !r) return std::unexpected(r.error());
    return m;
  }
  if (!brut->est_objet()) return std::unexpected(erreur_decodage(traduire("expected an object or an array")));
  if (brut->a_des_doublons()) return std::unexpected(erreur_decodage(traduire("a key is given twice")));
  // The loop below visits just the keys present, so without this test a missing version would pass
  // as an empty one.
  if (!brut->membre("version")) return std::unexpected(erreur_decodage(traduire("missing field `version`")));
  for (const MembreBrut& membre : brut->membres) {
    if (membre.cle == cle_taille) {
      // Null leaves the length unknown, and obtenir_archive then skips its check for room before
      // the download.
      if (membre.valeur.genre == Brut::Genre::entier_positif) m.taille = membre.valeur.entier_positif;
      else if (!membre.valeur.est_nul())
        return std::unexpected(erreur_decodage(traduire_avec("`%@` must be a whole number or null", cle_taille)));
      continue;
    }
    auto it = std::ranges::find(cles_manifeste, std::string_view(membre.cle));
    if (it == cles_manifeste.end()) continue;
    if (auto r = placer(m, size_t(it - cles_manifeste.begin()), membre.valeur); !r) return std::unexpected(r.error());
  }
  return m;
}

Json manifeste_en_json(const Manifeste& m) {
  Json j = Json::object();
  j["version"] = m.version;
  j["notes"] = texte_ou_nul(m.notes);
  j["notesFr"] = texte_ou_nul(m.notesFr);
  j["url"] = texte_ou_nul(m.url);
  j["date"] = texte_ou_nul(m.date);
  j["sha256"] = texte_ou_nul(m.sha256);
  j["signature"] = texte_ou_nul(m.signature);
  if (m.minVersion) j["minVersion"] = *m.minVersion;
  if (m.taille) j[std::string(cle_taille)] = *m.taille;
  return j;
}

bool version_nommable(std::string_view version) {
  // "." and ".." would pass the character test but mean the current and parent folders. A slash
  // fails it, so "1.2/x" cannot name a nested path.
  if (version.empty() || version == "." || version == "..") return false;
  return std::ranges::all_of(version, [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '+' ||
           c == '-';
  });
}

}  // namespace kavro
