/*
 * Decides whether an update may go in now, from one snapshot of the counter, the updater's state
 * and the settings. Cases that end in nothing come first, then the holds, then the session rules,
 * so the first match wins. The bookkeeping lives in the settings as "version|number" strings; an
 * entry for another version reads as absent, so a new version starts afresh. Deciding can itself
 * write to the settings, when a version is first seen.
 */
#include "update/decision_maj.h"

#include <charconv>

#include "state/coeur.h"
#include "state/temps.h"
#include "state/texte.h"

namespace kavro {
namespace {

constexpr std::string_view cle_vue = "majVue";
constexpr std::string_view cle_essais = "majEssais";

// "version|rest" when the value is a string whose part before the first bar is `version`.
std::optional<std::string_view> apres_version(const nlohmann::json& ecrans, std::string_view cle,
                                              std::string_view version) {
  if (!ecrans.is_object()) return std::nullopt;
  auto it = ecrans.find(std::string(cle));
  if (it == ecrans.end() || !it->is_string()) return std::nullopt;
  const std::string& texte = it->get_ref<const std::string&>();
  auto barre = texte.find('|');
  if (barre == std::string::npos || std::string_view(texte).substr(0, barre) != version) return std::nullopt;
  return std::string_view(texte).substr(barre + 1);
}

template <typename Entier>
std::optional<Entier> lire_decimal(std::string_view t, bool signe_permis) {
  // from_chars takes no leading plus, so one is removed here; "++5" and "+-5" are refused.
  // Trailing text or a value out of range also gives none.
  const bool plus = t.starts_with('+');
  if (plus) t.remove_prefix(1);
  if (t.empty() || t.starts_with('+') || (t.starts_with('-') && (plus || !signe_permis))) return std::nullopt;
  Entier n{};
  auto [fin, erreur] = std::from_chars(t.data(), t.data() + t.size(), n);
  if (erreur != std::errc() || fin != t.data() + t.size()) return std::nullopt;
  return n;
}

// Reads "majVue" for this version; when it names another version, or does
// not read, marks the version as first seen now. True when known for an hour.
bool connue_depuis_longtemps(const ContexteMaj& c, const std::string& version) {
  const int64_t maintenant = maintenant_secondes(*c.horloge);
  // Kept in a named local because the view apres_version returns points into its JSON string.
  const Reglages reglages = lire_reglages(*c.coeur);
  // Seen at 1000, the version is long known from 4600 on. The 128-bit subtraction cannot overflow,
  // whatever value the settings hold.
  if (auto reste = apres_version(reglages.ecrans, cle_vue, version))
    if (auto vue = lire_decimal<int64_t>(*reste, true)) return __int128{maintenant} - *vue >= 3600;
  (void)modifier_reglages(*c.coeur, [&](Reglages& r) {
    if (!r.ecrans.is_object()) r.ecrans = nlohmann::json::object();
    r.ecrans[std::string(cle_vue)] = version + "|" + std::to_string(maintenant);
  });
  return false;
}

DecisionMaj attendre(std::string raison) { return {GenreDecision::attendre, std::move(raison)}; }

}  // namespace

bool maj_obligatoire(const Manifeste& m) {
  if (!m.minVersion || sans_blancs(*m.minVersion).empty()) return false;
  return plus_recente(*m.minVersion, version_kavro()) && plus_recente(m.version, version_kavro());
}

uint32_t essais_maj(const nlohmann::json& ecrans, std::string_view version) {
  auto reste = apres_version(ecrans, cle_essais, version);
  if (!reste) return 0;
  return lire_decimal<uint32_t>(*reste, false).value_or(0);
}

void compter_essai_maj(nlohmann::json& ecrans, std::string_view version) {
  uint32_t n = essais_maj(ecrans, version);
  // Stops at the maximum: wrapping to 0 would allow automatic attempts again.
  if (n < UINT32_MAX) ++n;
  if (!ecrans.is_object()) ecrans = nlohmann::json::object();
  ecrans[std::string(cle_essais)] = std::string(version) + "|" + std::to_string(n);
}

DecisionMaj decider_maj(const ContexteMaj& c, const EtatMaj& e, const Manifeste& m, bool installation_en_cours) {
  const SituationCompteur s = c.situation ? c.situation() : SituationCompteur{};
  const bool obligatoire = maj_obligatoire(m);
  if (!e.disponible) return {GenreDecision::rien, {}};
  // Its archive was refused for what it holds: it would be refused again.
  if (e.archiveRefusee && meme_publication(*e.archiveRefusee, m)) return {GenreDecision::rien, {}};

  const bool en_session = s.sessionEnCours && !s.off;
  // Worked out before the holds because it may write "majVue": the hour then runs even while a
  // call holds the update.
  const bool longtemps = !e.erreur && en_session && connue_depuis_longtemps(c, m.version);
  const uint32_t essais = essais_maj(lire_reglages(*c.coeur).ecrans, m.version);

  if (e.erreur) return {GenreDecision::rien, {}};
  if (installation_en_cours) return attendre("installation");
  // Comes before the mandatory test, so a mandatory update also stops after three attempts.
  if (essais >= essais_refus) return {GenreDecision::trop_d_essais, {}};
  if (s.appel) return attendre("appel");
  if (s.rouge) return attendre("rouge");
  if (en_session) {
    if (obligatoire) return {GenreDecision::installer, {}};
    // With no pause, 119 idle seconds give "session" and 120 install, unless a start is building
    // up, which gives "demarrage".
    const bool libre = s.enPause || s.suspendu || s.secondesInactif >= 120 || longtemps;
    if (libre && !s.demarrage) return {GenreDecision::installer, {}};
    return attendre(libre ? "demarrage" : "session");
  }
  if (obligatoire || !s.demarrage) return {GenreDecision::installer, {}};
  return attendre("demarrage");
}

}  // namespace kavro
