/*
 * Keeps the process-wide updater state behind one mutex, reports its changes to a single follower,
 * and converts the state and its stored records to and from JSON. A writer changes the state under
 * its lock, releases it, then goes through signaler_changement, which serialises a fresh copy and
 * calls the follower when that JSON differs from the last one sent. The server base has its own
 * mutex and is not reported.
 */
#include "update/etat_maj.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <mutex>
#include <vector>

namespace kavro {
namespace {

std::mutex verrou_maj;
// Returns a bare reference, so callers hold verrou_maj for as long as they use it.
EtatMaj& etat_maj_global() {
  static EtatMaj etat;
  return etat;
}

// Taken before the state's lock, never inside it.
std::mutex verrou_suivi;
std::function<void(const Json&)> suivi_maj;
Json dernier_suivi;

// Call it with verrou_maj released: copier_etat_maj locks it here, and std::mutex is not
// recursive. The follower runs under verrou_suivi, so one that changed the state would lock that
// mutex twice. Of two quick changes, the first call may already report both; the second then finds
// nothing new.
void signaler_changement() {
  std::lock_guard garde(verrou_suivi);
  if (!suivi_maj) return;
  Json etat = serialiser_etat_maj(copier_etat_maj());
  if (etat == dernier_suivi) return;
  dernier_suivi = etat;
  suivi_maj(dernier_suivi);
}

std::mutex verrou_serveur_maj;
std::optional<std::string>& serveur_maj_global() {
  static std::optional<std::string> base;
  return base;
}

// std::from_chars takes no leading plus sign, so one is removed by hand. The whole part must be
// digits that fit in 64 bits: "07" gives 7, while "3-beta", "-1" or an overflowing number gives 0.
uint64_t partie_version(std::string_view p) {
  while (!p.empty() && std::isspace(static_cast<unsigned char>(p.front()))) p.remove_prefix(1);
  while (!p.empty() && std::isspace(static_cast<unsigned char>(p.back()))) p.remove_suffix(1);
  if (p.starts_with('+')) p.remove_prefix(1);
  if (p.empty()) return 0;
  uint64_t n = 0;
  auto [fin, erreur] = std::from_chars(p.data(), p.data() + p.size(), n);
  if (erreur != std::errc() || fin != p.data() + p.size()) return 0;
  return n;
}

// A trailing dot adds an empty part, read as 0: "1.2." becomes 1, 2, 0.
std::vector<uint64_t> parties(std::string_view v) {
  std::vector<uint64_t> r;
  for (;;) {
    auto point = v.find('.');
    r.push_back(partie_version(v.substr(0, point)));
    if (point == std::string_view::npos) return r;
    v.remove_prefix(point + 1);
  }
}

// The outer optional is empty when the value has the wrong type, the inner one when the key is
// absent or null. lire_arrivee refuses the record only in the first case.
std::optional<std::optional<std::string>> texte_ou_nul(const Json& objet, const char* cle) {
  auto it = objet.find(cle);
  if (it == objet.end() || it->is_null()) return std::optional<std::string>{};
  if (!it->is_string()) return std::nullopt;
  return std::optional<std::string>{it->get<std::string>()};
}

Json texte_json(const std::optional<std::string>& t) { return t ? Json(*t) : Json(nullptr); }

}  // namespace

std::optional<Arrivee> lire_arrivee(const Json& v) {
  if (!v.is_object()) return std::nullopt;
  Arrivee r;
  auto version = v.find("version");
  if (version == v.end() || !version->is_string()) return std::nullopt;
  r.version = version->get<std::string>();
  auto notes = texte_ou_nul(v, "notes");
  auto notes_fr = texte_ou_nul(v, "notesFr");
  if (!notes || !notes_fr) return std::nullopt;
  r.notes = *notes;
  r.notesFr = *notes_fr;
  auto a = v.find("a");
  if (a == v.end() || !a->is_number_integer()) return std::nullopt;
  // Unsigned values pass the integer test too; 9223372036854775808 would not fit the int64_t read
  // below.
  if (a->is_number_unsigned() && a->get<uint64_t>() > uint64_t(INT64_MAX)) return std::nullopt;
  r.a = a->get<int64_t>();
  auto automatique = v.find("auto");
  if (automatique != v.end() && !automatique->is_null()) {
    if (!automatique->is_boolean()) return std::nullopt;
    r.automatique = automatique->get<bool>();
  }
  return r;
}

Json arrivee_en_json(const Arrivee& arrivee) {
  Json j = {{"version", arrivee.version},
            {"notes", texte_json(arrivee.notes)},
            {"notesFr", texte_json(arrivee.notesFr)},
            {"a", arrivee.a}};
  if (arrivee.automatique) j["auto"] = *arrivee.automatique;
  return j;
}

// Both must match, so another archive under the same version can still be tried. A missing hash
// gets the same fallback as when terminer_installation records the refusal.
bool meme_publication(const ArchiveRefusee& refusee, const Manifeste& m) {
  return refusee.version == m.version && refusee.sha256 == m.sha256.value_or("");
}

std::optional<ArchiveRefusee> lire_archive_refusee(const Json& v) {
  if (!v.is_object()) return std::nullopt;
  auto texte = [&](const char* cle) -> std::optional<std::string> {
    auto it = v.find(cle);
    if (it == v.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  auto version = texte("version"), sha256 = texte("sha256"), raison = texte("raison");
  if (!version || !sha256 || !raison || (*raison != "contenu" && *raison != "abimee")) return std::nullopt;
  return ArchiveRefusee{*version, *sha256, *raison};
}

Json archive_refusee_en_json(const ArchiveRefusee& r) {
  return Json{{"version", r.version}, {"sha256", r.sha256}, {"raison", r.raison}};
}

EtatMaj copier_etat_maj() {
  std::lock_guard garde(verrou_maj);
  return etat_maj_global();
}

void modifier_etat_maj(const std::function<void(EtatMaj&)>& changement) {
  {
    std::lock_guard garde(verrou_maj);
    changement(etat_maj_global());
  }
  signaler_changement();
}

void fixer_arrivee_maj(std::optional<Arrivee> arrivee) {
  {
    std::lock_guard garde(verrou_maj);
    etat_maj_global().arrivee = std::move(arrivee);
  }
  signaler_changement();
}

void suivre_etat_maj(std::function<void(const Json&)> suivi) {
  std::lock_guard garde(verrou_suivi);
  suivi_maj = std::move(suivi);
  // Null never equals a serialised state, which is an object, so the next change reaches the new
  // follower. Registering sends nothing by itself.
  dernier_suivi = Json();
}

void reinitialiser_etat_maj() {
  // The follower goes first, so the reset is not reported to it. This waits for a call in
  // progress, which holds the same mutex.
  suivre_etat_maj(nullptr);
  {
    std::lock_guard garde(verrou_maj);
    etat_maj_global() = EtatMaj{};
  }
  {
    std::lock_guard garde(verrou_serveur_maj);
    serveur_maj_global().reset();
  }
  maj_en_installation = false;
  maj_a_verifier = false;
}

std::optional<std::string> lire_serveur_maj() {
  std::lock_guard garde(verrou_serveur_maj);
  return serveur_maj_global();
}

void fixer_serveur_maj(std::string base) {
  std::lock_guard garde(verrou_serveur_maj);
  serveur_maj_global() = std::move(base);
}

// signaler_changement compares this output, so a field left out here, such as the refused
// archive's hash, can change without a call.
Json serialiser_etat_maj(const EtatMaj& e) {
  return Json{{"versionActuelle", e.versionActuelle},
              {"enLigne", e.enLigne ? manifeste_en_json(*e.enLigne) : Json(nullptr)},
              {"disponible", e.disponible},
              {"verificationEnCours", e.verificationEnCours},
              {"installationEnCours", e.installationEnCours},
              {"progression", e.progression},
              {"erreur", texte_json(e.erreur)},
              {"derniereVerification", e.derniereVerification ? Json(*e.derniereVerification) : Json(nullptr)},
              {"arrivee", e.arrivee ? arrivee_en_json(*e.arrivee) : Json(nullptr)},
              {"autoPrend", e.autoPrend},
              {"installation", e.installation},
              {"retour", e.retour ? Json{{"version", *e.retour}} : Json(nullptr)},
              {"archiveRefusee", e.archiveRefusee ? Json{{"version", e.archiveRefusee->version}, {"raison", e.archiveRefusee->raison}}
                                                : Json(nullptr)}};
}

bool plus_recente(std::string_view a, std::string_view b) {
  auto pa = parties(a), pb = parties(b);
  // The shorter version is padded with zeros, so neither of "1.2" and "1.2.0" is newer. "1.10"
  // beats "1.9" because 10 > 9.
  for (std::size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
    uint64_t x = i < pa.size() ? pa[i] : 0, y = i < pb.size() ? pb[i] : 0;
    if (x != y) return x > y;
  }
  return false;
}

}  // namespace kavro
