#pragma once
// What the program knows about updates: the process-wide updater state, the
// arrival record left by the updater, the flags shared with the exit handler
// and the wake-up reaction, and version comparison.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"
#include "state/version.h"
#include "update/manifeste.h"

namespace kavro {

// The update that has just been installed (settings key "majArrivee").
struct Arrivee {
  std::string version;
  std::optional<std::string> notes, notesFr;
  int64_t a = 0;  // Unix seconds when the new version was put in place
  std::optional<bool> automatique;  // JSON key "auto"
  bool operator==(const Arrivee&) const = default;
};

// Reads an arrival object (unknown keys ignored); none when it is not one.
std::optional<Arrivee> lire_arrivee(const Json& valeur);
// Keys version, notes, notesFr, a, auto (auto left out when absent).
Json arrivee_en_json(const Arrivee& arrivee);

// A release whose archive was refused for what it holds (a name outside the
// folder, a link leading out, too large…) or because it is damaged: the same
// archive would be refused again, so it is not tried again while it is the one
// offered, in this run or a later one (kept in the settings as "majRefus").
struct ArchiveRefusee {
  std::string version, sha256;  // as the manifest gives them
  std::string raison{"contenu"};  // "contenu" (what it holds) or "abimee" (damaged)
  bool operator==(const ArchiveRefusee&) const = default;
};
bool meme_publication(const ArchiveRefusee& refusee, const Manifeste& manifeste);
// {"version", "sha256", "raison"}; none when the value is not one.
std::optional<ArchiveRefusee> lire_archive_refusee(const Json& valeur);
Json archive_refusee_en_json(const ArchiveRefusee& refusee);

struct EtatMaj {
  std::string versionActuelle{version_kavro()};
  std::optional<Manifeste> enLigne;  // the last manifest fetched, whatever its version
  bool disponible = false;
  bool verificationEnCours = false;
  bool installationEnCours = false;
  std::string progression;
  std::optional<std::string> erreur;
  std::optional<int64_t> derniereVerification;
  std::optional<Arrivee> arrivee;
  bool autoPrend = false;
  // What this copy is for an update (see GenreInstallation): "utilisateur"
  // updates itself; the others say why they do not.
  std::string installation{"autre"};
  // The version that could not start at this start, when Kavro went back.
  std::optional<std::string> retour;
  // JSON key "archiveRefusee": {"version", "raison"} (its SHA-256 stays in the core).
  std::optional<ArchiveRefusee> archiveRefusee;
};

// The process-wide state, made on first use. Readers work on a copy.
EtatMaj copier_etat_maj();
// Runs `changement` under the state's lock; it must not take another lock.
void modifier_etat_maj(const std::function<void(EtatMaj&)>& changement);
void fixer_arrivee_maj(std::optional<Arrivee> arrivee);
// Back to the state of a fresh process, without a follower (tests).
void reinitialiser_etat_maj();
// The reply of `etat_maj` and `verifier_maj`.
Json serialiser_etat_maj(const EtatMaj& etat);
// Called with that reply after each change of the state that changes it, on the
// changing thread, one call at a time and in the order of the changes (the pages
// follow the state while it changes). It must not change the state.
void suivre_etat_maj(std::function<void(const Json&)> suivi);

// The server base that answered the last successful manifest fetch.
std::optional<std::string> lire_serveur_maj();
void fixer_serveur_maj(std::string base);

// True from just before the session handover is written until the program
// ends, or until the install fails: the exit handler then writes it again.
inline std::atomic<bool> maj_en_installation{false};
// Set when the computer wakes, unlocks or turns its display back on: the
// automatic task checks for an update within 10 s.
inline std::atomic<bool> maj_a_verifier{false};

// True when version `a` is newer than `b` (dot-separated numbers, a missing or
// unreadable part counting as 0).
bool plus_recente(std::string_view a, std::string_view b);

}  // namespace kavro
