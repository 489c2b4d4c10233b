#include "agents/memoire_tokens.h"

#include <fstream>
#include <limits>

#include "platform/types.h"

namespace kavro {

std::string_view nom_fournisseur(Fournisseur f) { return f == Fournisseur::claude ? "claude" : "codex"; }

namespace {

Json curseur_en_json(const Curseur& c) {
  Json j = Json::object();
  j["offset"] = c.offset;
  j["size"] = c.size;
  j["modified"] = c.modified;
  j["inode"] = c.inode;
  j["session"] = c.session;
  j["cumulative"] = c.cumulative ? Json(*c.cumulative) : Json(nullptr);
  j["checkpoint"] = c.checkpoint ? Json(*c.checkpoint) : Json(nullptr);
  return j;
}

Json evenement_en_json(const Evenement& e) {
  Json j = Json::object();
  j["timestamp"] = e.timestamp;
  j["provider"] = nom_fournisseur(e.provider);
  j["count"] = e.count;
  return j;
}

// The checks below reject the whole memory through this exception; it never
// leaves this file.
struct MemoireInvalide {};

const nlohmann::json& membre(const nlohmann::json& objet, const char* cle) {
  auto it = objet.find(cle);
  if (it == objet.end()) throw MemoireInvalide{};
  return *it;
}

uint64_t non_signe(const nlohmann::json& v) {
  if (!v.is_number_unsigned()) throw MemoireInvalide{};
  return v.get<uint64_t>();
}

int64_t signe(const nlohmann::json& v) {
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) throw MemoireInvalide{};
    return int64_t(v.get<uint64_t>());
  }
  if (!v.is_number_integer()) throw MemoireInvalide{};
  return v.get<int64_t>();
}

Curseur curseur_depuis_json(const nlohmann::json& j) {
  if (!j.is_object()) throw MemoireInvalide{};
  Curseur c;
  c.offset = non_signe(membre(j, "offset"));
  c.size = non_signe(membre(j, "size"));
  const auto& modified = membre(j, "modified");
  if (!modified.is_number()) throw MemoireInvalide{};
  c.modified = modified.get<double>();
  c.inode = non_signe(membre(j, "inode"));
  const auto& session = membre(j, "session");
  if (!session.is_string()) throw MemoireInvalide{};
  c.session = session.get<std::string>();
  if (auto it = j.find("cumulative"); it != j.end() && !it->is_null()) c.cumulative = non_signe(*it);
  if (auto it = j.find("checkpoint"); it != j.end() && !it->is_null()) {
    if (!it->is_array()) throw MemoireInvalide{};
    std::vector<uint8_t> octets;
    for (const auto& o : *it) {
      uint64_t valeur = non_signe(o);
      if (valeur > 255) throw MemoireInvalide{};
      octets.push_back(uint8_t(valeur));
    }
    c.checkpoint = std::move(octets);
  }
  return c;
}

Evenement evenement_depuis_json(const nlohmann::json& j) {
  if (!j.is_object()) throw MemoireInvalide{};
  Evenement e;
  e.timestamp = signe(membre(j, "timestamp"));
  const auto& provider = membre(j, "provider");
  if (provider == "claude") e.provider = Fournisseur::claude;
  else if (provider == "codex") e.provider = Fournisseur::codex;
  else throw MemoireInvalide{};
  e.count = signe(membre(j, "count"));
  return e;
}

}  // namespace

std::string texte_memoire(const Memoire& memoire) {
  // Keys are unique already: appended without the ordered object's linear search.
  Json curseurs = Json::object();
  auto& liste_curseurs = curseurs.get_ref<Json::object_t&>();
  liste_curseurs.reserve(memoire.cursors.size());
  for (const auto& [chemin, c] : memoire.cursors) liste_curseurs.Container::emplace_back(chemin, curseur_en_json(c));
  Json evenements = Json::object();
  auto& liste_evenements = evenements.get_ref<Json::object_t&>();
  liste_evenements.reserve(memoire.events.size());
  for (const auto& [cle, e] : memoire.events) liste_evenements.Container::emplace_back(cle, evenement_en_json(e));
  Json racine = Json::object();
  racine["version"] = memoire.version;
  racine["cursors"] = std::move(curseurs);
  racine["events"] = std::move(evenements);
  return racine.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Memoire memoire_depuis_texte(std::string_view texte) {
  auto j = nlohmann::json::parse(texte.begin(), texte.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) return {};
  try {
    Memoire m;
    const auto& version = membre(j, "version");
    if (!version.is_number_unsigned() || version.get<uint64_t>() != 1) return {};
    const auto& curseurs = membre(j, "cursors");
    const auto& evenements = membre(j, "events");
    if (!curseurs.is_object() || !evenements.is_object()) return {};
    m.cursors.reserve(curseurs.size());
    for (const auto& [chemin, c] : curseurs.items()) m.cursors.emplace(chemin, curseur_depuis_json(c));
    m.events.reserve(evenements.size());
    for (const auto& [cle, e] : evenements.items()) m.events.emplace(cle, evenement_depuis_json(e));
    return m;
  } catch (const MemoireInvalide&) {
    return {};
  }
}

Memoire charger_memoire(const std::filesystem::path& chemin) {
  std::ifstream fichier(chemin, std::ios::binary | std::ios::ate);
  if (!fichier) return {};
  const auto taille = fichier.tellg();
  if (taille < 0) return {};
  std::string texte(size_t(taille), '\0');
  fichier.seekg(0);
  if (!fichier.read(texte.data(), std::streamsize(texte.size()))) return {};
  return memoire_depuis_texte(texte);
}

}  // namespace kavro
