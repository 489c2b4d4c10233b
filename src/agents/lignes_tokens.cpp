/*
 * Turns one log line into a LigneLue through either of two parsers, then turns the raw numbers in
 * it into token counts. LecteurLignes::lire picks the parser by the reader's setting and the
 * line's size. Both extraction functions fill the same fields from the same paths, so a member
 * added to one must be added to the other. Missing or mistyped members leave their field empty
 * rather than rejecting the line. The strings returned point into buffers kept in Interne, so one
 * reader serves one line at a time.
 */
#include "agents/lignes_tokens.h"

#include <cmath>
#include <unordered_set>

#include "agents/journaux_agents.h"
#include "state/json_borne.h"
#include "state/json_borne_rapide.h"

namespace kavro {

namespace {

constexpr const char* cles_usage[4] = {"input_tokens", "output_tokens", "cache_creation_input_tokens",
                                       "cache_read_input_tokens"};

// ---- simdjson (DOM: the whole line is checked, not only the members read)

NombreJson nombre_simd(simdjson::dom::element e) {
  // simdjson reports an integer as INT64 when it fits and as UINT64 only above that range, so 5
  // arrives here as signe while nombre_nlohmann gives non_signe for it; nombre_de_tokens makes 5
  // of both.
  NombreJson n;
  switch (e.type()) {
    case simdjson::dom::element_type::INT64:
      n.sorte = NombreJson::Sorte::signe;
      n.signe = int64_t(e);
      break;
    case simdjson::dom::element_type::UINT64:
      n.sorte = NombreJson::Sorte::non_signe;
      n.non_signe = uint64_t(e);
      break;
    case simdjson::dom::element_type::DOUBLE:
      n.sorte = NombreJson::Sorte::flottant;
      n.flottant = double(e);
      break;
    default:
      n.sorte = NombreJson::Sorte::autre;
  }
  return n;
}

std::optional<std::string_view> texte_simd(simdjson::dom::object o, std::string_view cle) {
  std::string_view s;
  // get() returns an error code that is zero on success, and a failed key lookup passes its error
  // through, so one test covers both a missing key and a value that is no string.
  if (o[cle].get_string().get(s)) return std::nullopt;
  return s;
}

std::optional<simdjson::dom::object> objet_simd(simdjson::dom::object o, std::string_view cle) {
  simdjson::dom::object sous;
  if (o[cle].get_object().get(sous)) return std::nullopt;
  return sous;
}

// Empty only when the usage object or its total_tokens key is missing; a key holding text or null
// gives a NombreJson of sorte autre, so the two cases stay distinct.
std::optional<NombreJson> total_tokens_simd(simdjson::dom::object info, std::string_view cle) {
  auto usage = objet_simd(info, cle);
  if (!usage) return std::nullopt;
  simdjson::dom::element e;
  if ((*usage)["total_tokens"].get(e)) return std::nullopt;
  return nombre_simd(e);
}

LigneLue extraire_simd(simdjson::dom::object racine) {
  LigneLue l;
  l.type = texte_simd(racine, "type");
  l.horodatage = texte_simd(racine, "timestamp");
  if (auto payload = objet_simd(racine, "payload")) {
    l.type_payload = texte_simd(*payload, "type");
    l.id_payload = texte_simd(*payload, "id");
    if (auto info = objet_simd(*payload, "info")) {
      l.info_objet = true;
      l.total = total_tokens_simd(*info, "total_token_usage");
      l.dernier = total_tokens_simd(*info, "last_token_usage");
    }
  }
  if (auto message = objet_simd(racine, "message")) {
    l.id_message = texte_simd(*message, "id");
    if (auto usage = objet_simd(*message, "usage")) {
      l.usage_objet = true;
      for (int i = 0; i < 4; ++i) {
        simdjson::dom::element e;
        // A missing key leaves its slot at Sorte::absent, which nombre_de_tokens counts as 0.
        if (!(*usage)[cles_usage[i]].get(e)) l.usage[i] = nombre_simd(e);
      }
    }
  }
  return l;
}

// ---- nlohmann (streaming, keeping only the members the counter reads)

const std::unordered_set<std::string_view>& cles_gardees() {
  // The filter in lire compares names alone, at whatever depth they occur, so this set must hold
  // the keys on the way to a value as well as the value's own key: without "info", total_tokens
  // would be dropped along with its parent.
  static const std::unordered_set<std::string_view> cles = {
      "type", "timestamp", "payload", "message", "id", "info", "total_token_usage", "last_token_usage",
      "total_tokens", "usage", cles_usage[0], cles_usage[1], cles_usage[2], cles_usage[3]};
  return cles;
}

NombreJson nombre_nlohmann(const Json& v) {
  NombreJson n;
  // is_number_integer() is also true for unsigned values, so the unsigned test must come first;
  // otherwise a value above INT64_MAX would be read as signed and change.
  if (v.is_number_unsigned()) {
    n.sorte = NombreJson::Sorte::non_signe;
    n.non_signe = v.get<uint64_t>();
  } else if (v.is_number_integer()) {
    n.sorte = NombreJson::Sorte::signe;
    n.signe = v.get<int64_t>();
  } else if (v.is_number_float()) {
    n.sorte = NombreJson::Sorte::flottant;
    n.flottant = v.get<double>();
  } else {
    n.sorte = NombreJson::Sorte::autre;
  }
  return n;
}

std::optional<std::string_view> texte_nlohmann(const Json& o, const char* cle) {
  auto it = o.find(cle);
  if (it == o.end() || !it->is_string()) return std::nullopt;
  // The view refers to the string inside the tree, so the tree must outlive it.
  return std::string_view(it->get_ref<const std::string&>());
}

const Json* objet_nlohmann(const Json& o, const char* cle) {
  auto it = o.find(cle);
  return it != o.end() && it->is_object() ? &*it : nullptr;
}

std::optional<NombreJson> total_tokens_nlohmann(const Json& info, const char* cle) {
  const Json* usage = objet_nlohmann(info, cle);
  if (!usage) return std::nullopt;
  auto it = usage->find("total_tokens");
  if (it == usage->end()) return std::nullopt;
  return nombre_nlohmann(*it);
}

LigneLue extraire_nlohmann(const Json& racine) {
  LigneLue l;
  l.type = texte_nlohmann(racine, "type");
  l.horodatage = texte_nlohmann(racine, "timestamp");
  if (const Json* payload = objet_nlohmann(racine, "payload")) {
    l.type_payload = texte_nlohmann(*payload, "type");
    l.id_payload = texte_nlohmann(*payload, "id");
    if (const Json* info = objet_nlohmann(*payload, "info")) {
      l.info_objet = true;
      l.total = total_tokens_nlohmann(*info, "total_token_usage");
      l.dernier = total_tokens_nlohmann(*info, "last_token_usage");
    }
  }
  if (const Json* message = objet_nlohmann(racine, "message")) {
    l.id_message = texte_nlohmann(*message, "id");
    if (const Json* usage = objet_nlohmann(*message, "usage")) {
      l.usage_objet = true;
      for (int i = 0; i < 4; ++i) {
        auto it = usage->find(cles_usage[i]);
        if (it != usage->end()) l.usage[i] = nombre_nlohmann(*it);
      }
    }
  }
  return l;
}

}  // namespace

// Values out of range become 0 instead of being clamped: 1e12 is kept, 1e12 + 1 gives 0.
int64_t nombre_de_tokens(const NombreJson& v) {
  switch (v.sorte) {
    case NombreJson::Sorte::signe:
      return v.signe >= 0 && v.signe <= plus_grand_nombre_de_tokens ? v.signe : 0;
    case NombreJson::Sorte::non_signe:
      return v.non_signe <= uint64_t(plus_grand_nombre_de_tokens) ? int64_t(v.non_signe) : 0;
    case NombreJson::Sorte::flottant:
      // NaN would pass both comparisons, and casting it to an integer is undefined, so it needs
      // its own test. 12.9 gives 12, and -0.5 gives 0 through the sign test.
      if (!std::isfinite(v.flottant) || v.flottant < 0 || v.flottant > double(plus_grand_nombre_de_tokens))
        return 0;
      return static_cast<int64_t>(v.flottant);  // cut toward zero
    default:
      return 0;
  }
}

int64_t nombre_de_tokens(const std::optional<Json>& valeur) {
  if (!valeur) return 0;
  return nombre_de_tokens(nombre_nlohmann(*valeur));
}

int64_t somme_usage(const LigneLue& ligne) {
  int64_t somme = 0;
  // Each term lies between 0 and 1e12, so four of them cannot overflow. With 10, 5, an absent slot
  // and -3 the sum is 15.
  for (const auto& n : ligne.usage) somme += nombre_de_tokens(n);
  return somme;
}

struct LecteurLignes::Interne {
  LecteurJsonRapide rapide{taille_rapide, profondeur_ligne_agent};
  Json document;  // the last line read by nlohmann; LigneLue points into it
};

LecteurLignes::LecteurLignes(Analyseur analyseur)
    : analyseur_(analyseur), interne_(std::make_unique<Interne>()) {}
// Defined here because unique_ptr needs the complete Interne to destroy it, and the header only
// declares that type.
LecteurLignes::~LecteurLignes() = default;

std::optional<LigneLue> LecteurLignes::lire(std::string_view ligne, bool rembourre) {
  if (analyseur_ == Analyseur::simdjson && ligne.size() <= taille_rapide) {
    auto doc = interne_->rapide.lire(ligne, rembourre);
    simdjson::dom::object racine;
    // A line that does not parse and a top-level value that is no object, such as an array, end
    // alike.
    if (!doc || doc->get_object().get(racine)) return std::nullopt;
    return extraire_simd(racine);
  }
  auto filtre = [](int, Json::parse_event_t evenement, Json& valeur) {
    // Refusing a key event makes nlohmann drop the member with its value; the other events pass,
    // as names alone decide.
    if (evenement != Json::parse_event_t::key) return true;
    return cles_gardees().contains(valeur.get_ref<const std::string&>());
  };
  auto document = lire_json_borne(ligne, filtre, profondeur_ligne_agent);
  if (!document || !document->is_object()) {
    // Frees the tree of the previous line, whose views end with this call in any case.
    interne_->document = nullptr;
    return std::nullopt;
  }
  // The tree must be stored in Interne, since the views taken from it would dangle if it died with
  // this call.
  interne_->document = std::move(*document);
  return extraire_nlohmann(interne_->document);
}

}  // namespace kavro
