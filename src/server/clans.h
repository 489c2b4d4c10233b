#pragma once
// The user's clans: the list kept in Coeur and the selected clan, the clan
// operations the pages ask for (reload, create, join by code), the preview of a
// clan by its code, and the invitation code found in a downloaded installer's
// name or asked of the server.
#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/repartiteur.h"
#include "platform/types.h"
#include "server/erreur_serveur.h"

namespace kavro {

struct Serveur;
struct Coeur;

// The names of the installers that carry an invitation: prefix, code, extension.
struct FormeInstallateur {
  std::string_view prefixe;
  std::string_view extension;
};
inline constexpr std::array<FormeInstallateur, 2> FORMES_INSTALLATEUR{{
    {"Kavro-Setup-", ".exe"},
    {"Kavro-Setup-", ".EXE"},
}};

// An invitation download counts for 48 hours after it was written.
inline constexpr int64_t AGE_MAX_INVITATION_NS = int64_t{172800} * 1'000'000'000;

// A file time: nanoseconds since the Unix epoch.
using InstantFichier = int64_t;

// The upper-cased clan code of an installer name, or nothing. Browsers' copy
// suffixes (" (1)", "-2") are allowed after the code.
std::optional<std::string> code_de_l_installateur(std::string_view nom);
// The code of the newest recent invitation download in `dossier` (greatest file
// time, then the code that sorts last), or nothing.
std::optional<std::string> invitation_telechargee(const std::filesystem::path& dossier, InstantFichier maintenant);

// The clan list from the server; the selection is cleared (and the settings
// written) only when it names a clan that is no longer listed.
std::expected<std::vector<Json>, ErreurServeur> charger_clans(Serveur& serveur);
// Puts a clan the server returned at the end of the list (replacing the entry
// with its id) and selects it.
void retenir_clan(Serveur& serveur, const Json& clan);
// {code, trouve, clan} or {code, trouve: false, inconnu} or {code, trouve: false, erreur, statut}.
Json apercu_clan(Serveur& serveur, const std::string& code);

// The selected clan, else the first listed one: a member who signed in on this
// computer has no selection yet and is still followed.
std::optional<Json> clan_choisi(const Coeur& coeur);
// The clan id and name of the user's own pending join request.
struct DemandeRetenue {
  std::string clanId;
  std::string clanName;
  bool operator==(const DemandeRetenue&) const = default;
};
std::optional<DemandeRetenue> demande_en_cours(const Coeur& coeur);

Reponse relire_clans(Serveur& serveur);
Reponse creer_clan(Serveur& serveur, const std::string& nom);
Reponse rejoindre_clan(Serveur& serveur, const std::string& code);
// {"code": code} or null; never fails.
Json invitation_en_attente(Serveur& serveur);

// relire_clans, creer_clan, rejoindre_clan, invitation_en_attente.
void enregistrer_commandes_clans(Repartiteur& repartiteur, Serveur& serveur);

// Fills the server's clan slots (used by sign-in, sign-up, the account state and
// the send task) with the functions above.
void brancher_clans(Serveur& serveur);

}  // namespace kavro
