#pragma once
// The way back after an update. The switch of "current" to a new version is on
// trial until the new program has run its main loop and windows for 30 s; the
// mark <root>/bascule.json says so. Written by the version that installs (so
// the previous version, which watches the new one, understands it):
//   {"version": new, "precedente": "versions/<old>", "etat": "essai"}.
// The new program removes it once confirmed. If the new program ends before
// that, or hangs unconfirmed for 120 s (the watcher then ends it), the watcher
// started by the previous version (`--veiller-bascule`) points "current" back
// at the previous version, marks the trial "refusee" and starts the previous
// version, which records the refusal. An orderly quit
// during the trial marks it "arret": nobody goes back, and the next start of
// the new version is on trial again.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "update/dossier_installation.h"

namespace kavro {

inline constexpr std::string_view nom_bascule = "bascule.json";
// Set by the previous version in the environment of the new program it starts
// under its watch: the new program need not start another watcher.
inline constexpr const char* variable_veillee = "KAVRO_BASCULE_VEILLEE";

enum class EtatBascule { essai, arret, refusee };

struct Bascule {
  std::string version;     // the new version
  std::string precedente;  // what "current" named before it: "versions/<old>"
  EtatBascule etat = EtatBascule::essai;
  bool operator==(const Bascule&) const = default;
};

std::optional<Bascule> lire_bascule(const std::filesystem::path& racine);
std::error_code ecrire_bascule(const std::filesystem::path& racine, const Bascule& bascule);
void effacer_bascule(const std::filesystem::path& racine);

// The watched program has ended: when its trial was still running and
// "current" still names it, points "current" back at the previous version and
// marks the trial refused. True when it went back.
bool revenir_si_non_confirmee(const std::filesystem::path& racine);

// What a start finds: the refused version to record (this program is the
// previous one, started again), or this program's own trial to confirm. A
// mark that concerns neither is removed.
struct ConstatBascule {
  std::optional<std::string> refusee;
  std::optional<Bascule> essai;  // this program's trial
};
ConstatBascule constater_bascule(const Installation& installation);

// The trial has lasted: the mark is removed, then every version but this one
// and the previous one is removed.
void confirmer_bascule(const Installation& installation);

// An orderly quit during the trial: the mark says "arret".
void noter_arret_bascule(const Installation& installation);

// Takes the mark out of the environment (called first thing, before any
// thread), so that nothing this program starts inherits it.
void prendre_variable_veillee();
// The previous version already watches this program (the mark was there).
bool bascule_veillee();

// The process-wide trial of this program, known from its start to its
// confirmation (the exit path reads it).
void retenir_essai(std::optional<Installation> installation);
std::optional<Installation> essai_retenu();

}  // namespace kavro
