#pragma once
// The settings record and reglages.json.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/horloge.h"
#include "platform/types.h"
#include "state/sites_distrayants.h"

namespace kavro {

// Addresses of Kavro's server: the usual one and the direct route.
inline constexpr std::string_view ADRESSE_SERVEUR_DEFAUT = "https://kavro.app";
inline constexpr std::string_view ADRESSE_SERVEUR_DIRECTE = "https://direct.kavro.app";


inline constexpr std::string_view DOSSIER_INVITE = "guest";

// Field order = key order of the file.
struct Reglages {
  std::string serverUrl{ADRESSE_SERVEUR_DEFAUT};
  std::string deviceId;
  std::string code;
  std::string name;
  std::string email;
  bool shareApps = true;
  std::string pendingClanCode;
  std::string tokensSinceDay;
  std::string dossierCompte{DOSSIER_INVITE};
  std::string selectedClanId;
  bool autoStart = true;
  bool countKeyboard = true;
  bool soundEnabled = true;
  bool redScreenSilent = false;
  bool meetingDetection = true;
  std::string distractingSites{SITES_DISTRAYANTS_DEFAUT};
  std::string currentTask;
  std::string currentTaskDay;
  // The free map; its keys are written sorted by bytes.
  nlohmann::json ecrans = nlohmann::json::object();

  bool operator==(const Reglages&) const = default;
};

using SourceUuid = std::function<std::string()>;

// White space trimmed, then every "/" at both ends; the direct address becomes the
// default address.
std::string normaliser_adresse_reglages(std::string_view adresse);

// The file text: 19 keys in field order, two-space indent, ecrans last and sorted,
// no final line break.
std::string texte_reglages(const Reglages& reglages);

// Strict reading of a file text; nothing when any known key has the wrong type or
// repeats, on a BOM, invalid UTF-8, trailing text or a syntax error.
std::optional<Reglages> reglages_depuis_texte(std::string_view texte);

// A settings file larger than this is set aside as damaged; none is written larger.
inline constexpr std::size_t TAILLE_REGLAGES_MAX = 1 << 20;

// Reads reglages.json; never fails. Fills a missing deviceId, normalises serverUrl
// and writes the file back when it changed something. A file that exists but cannot
// be read (no regular file, too large, not a settings text) is first moved aside
// as reglages.json.abime-<seconds> (if that move fails,
// the file is left as it is and not rewritten).
Reglages charger_reglages(const std::filesystem::path& chemin, const Horloge& horloge,
                          const SourceUuid& nouvel_uuid = {});

// Writes the record atomically (mode 0600). Empty error = success; a text larger
// than TAILLE_REGLAGES_MAX is not written (file_too_large), the file keeps its last one.
std::error_code enregistrer_reglages(const Reglages& reglages, const std::filesystem::path& chemin);

// The distracting-site text read as a list: split at ",", blank and LF, trimmed,
// lower-cased, empty pieces dropped.
std::vector<std::string> liste_sites_distrayants(std::string_view texte);

// Reading of core keys of ecrans ("a value of another type counts as absent").
bool preference_desactivee(const nlohmann::json& ecrans, std::string_view cle);  // exactly false
bool mode_chrono_icone(const nlohmann::json& ecrans);                           // == "icone"

}  // namespace kavro
