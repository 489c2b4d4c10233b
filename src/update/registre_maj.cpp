/*
 * Keeps the updater's facts in the `ecrans` map of the settings, so that they outlive the process.
 * The writers go through modifier_ecrans, which edits the map inside one modifier_reglages call. A
 * refused archive is also held in the in-memory state: noting and forgetting it change both
 * places, and reprendre_archive_refusee copies it from the settings back to the state.
 */
#include "update/registre_maj.h"

#include "engine/passation.h"
#include "state/coeur.h"
#include "update/decision_maj.h"

namespace kavro {
namespace {

void modifier_ecrans(const ContexteMaj& c, const std::function<void(nlohmann::json&)>& changement) {
  (void)modifier_reglages(*c.coeur, [&](Reglages& r) {
    // Erasing by key throws on anything but a JSON object, null included, so any other value is
    // replaced before `changement` runs.
    if (!r.ecrans.is_object()) r.ecrans = nlohmann::json::object();
    changement(r.ecrans);
  });
}

}  // namespace

void sauver_passation(const ContexteMaj& c) {
  std::optional<Json> passation = c.passation ? c.passation() : std::nullopt;
  modifier_ecrans(c, [&](nlohmann::json& ecrans) {
    if (passation) ecrans[std::string(cle_passation)] = *passation;
    else ecrans.erase(std::string(cle_passation));
  });
}

void retirer_passation(const ContexteMaj& c) {
  modifier_ecrans(c, [](nlohmann::json& ecrans) { ecrans.erase(std::string(cle_passation)); });
}

void noter_arrivee(const ContexteMaj& c, const Arrivee& arrivee, bool automatique) {
  modifier_ecrans(c, [&](nlohmann::json& ecrans) {
    ecrans[std::string(cle_arrivee)] = arrivee_en_json(arrivee);
    if (automatique) compter_essai_maj(ecrans, arrivee.version);
  });
}

void noter_essai(const ContexteMaj& c, std::string_view version) {
  modifier_ecrans(c, [&](nlohmann::json& ecrans) { compter_essai_maj(ecrans, version); });
}

// With 1 attempt counted and a threshold of 3 the loop adds 2; a count already at the threshold
// stays as it is.
void noter_refus(const ContexteMaj& c, std::string_view version) {
  modifier_ecrans(c, [&](nlohmann::json& ecrans) {
    while (essais_maj(ecrans, version) < essais_refus) compter_essai_maj(ecrans, version);
    // is_object is tested before value(), which throws on other types. The arrival of a different
    // version stays.
    if (auto arrivee = ecrans.find(std::string(cle_arrivee));
        arrivee != ecrans.end() && arrivee->is_object() && arrivee->value("version", "") == version)
      ecrans.erase(arrivee);
  });
}

void noter_archive_refusee(const ContexteMaj& c, const ArchiveRefusee& refusee) {
  modifier_etat_maj([&](EtatMaj& e) { e.archiveRefusee = refusee; });
  modifier_ecrans(c, [&](nlohmann::json& ecrans) { ecrans[std::string(cle_refus)] = archive_refusee_en_json(refusee); });
}

void oublier_archive_refusee(const ContexteMaj& c) {
  modifier_etat_maj([](EtatMaj& e) { e.archiveRefusee.reset(); });
  // Looked up first, so that settings without the key are not modified and saved for nothing.
  if (lire_reglages(*c.coeur).ecrans.contains(std::string(cle_refus)))
    modifier_ecrans(c, [](nlohmann::json& ecrans) { ecrans.erase(std::string(cle_refus)); });
}

void reprendre_archive_refusee(const ContexteMaj& c) {
  // This copy must outlive `gardee`, which is an iterator into it.
  const Reglages reglages = lire_reglages(*c.coeur);
  if (!reglages.ecrans.is_object()) return;
  auto gardee = reglages.ecrans.find(std::string(cle_refus));
  if (gardee == reglages.ecrans.end()) return;
  if (auto refusee = lire_archive_refusee(*gardee))
    modifier_etat_maj([&](EtatMaj& e) { e.archiveRefusee = std::move(*refusee); });
}

void maj_vue(const ContexteMaj& c) {
  modifier_ecrans(c, [](nlohmann::json& ecrans) {
    ecrans.erase(std::string(cle_arrivee));
    ecrans.erase("majEssais");
  });
  fixer_arrivee_maj(std::nullopt);
}

}  // namespace kavro
