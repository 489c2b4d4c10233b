#pragma once
// The day files of each account: <data>/days/accounts/<account>/<YYYY-MM-DD>.json.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/horloge.h"
#include "state/journee.h"

namespace kavro {

using LecteurFichier =
    std::function<std::expected<std::string, std::error_code>(const std::filesystem::path&)>;
using Attente = std::function<void(std::chrono::milliseconds)>;
using EcrivainFichier = std::function<std::error_code(const std::filesystem::path&, std::string_view)>;

inline constexpr int LECTURES_JOUR_MAX = 5;
// A day file larger than this is no day Kavro wrote: it is set aside as damaged.
inline constexpr std::size_t TAILLE_JOURNEE_MAX = 8 << 20;
inline constexpr std::chrono::milliseconds PAUSE_ENTRE_LECTURES{100};

// The day store. Lives in Coeur behind its own mutex; the functions below that take a
// RangementJours expect the caller to hold it.
struct RangementJours {
  std::filesystem::path base;                  // <data folder>/days
  std::string dossier_compte{"guest"};         // "guest" while signed out
  LecteurFichier lire;                         // empty = lire_fichier_entier, TAILLE_JOURNEE_MAX
  Attente attendre;                            // empty = sleep
  EcrivainFichier ecrire;                      // empty = ecrire_atomiquement
  // Days whose existing file could not be read (not "not found"): a save sets that
  // file aside instead of overwriting it.
  std::set<std::string, std::less<>> illisibles;
  // What the last save of each day file wrote and the file it left (by path): the counter saves every
  // 15 s, and the same text over that same file is not written again.
  struct Ecrit {
    std::size_t empreinte = 0;
    std::uintmax_t taille = 0;
    std::filesystem::file_time_type modifie;
  };
  std::map<std::string, Ecrit, std::less<>> ecrits;
};

RangementJours rangement_jours(const std::filesystem::path& dossier_donnees, std::string dossier_compte);

// A usable account folder name: not empty, not "." or "..", no "/" nor NUL.
bool est_nom_dossier_compte(std::string_view nom);

// base/accounts/<account>, created (with its parents) on each call; errors ignored.
std::filesystem::path dossier_compte(const RangementJours& rangement);
std::filesystem::path chemin_journee(const RangementJours& rangement, std::string_view cle);
std::filesystem::path chemin_journee_prev(const RangementJours& rangement, std::string_view cle);

// One read; nothing when the read fails or the text is not that day.
std::optional<Journee> lire_fichier_journee(const std::filesystem::path& chemin, std::string_view cle,
                                            const LecteurFichier& lire = {});

// Loads a day: up to 5 reads 100 ms apart, a damaged file (one that does not
// parse, is no regular file or is too large) set aside as .json.abime-<now>, then
// .json.prev, then the empty day. A day with a session that does not read keeps the
// rest: its original is kept as .json.abime-<now> and the file then holds what was
// read. A key that is not a real date gives the empty day and touches no file.
Journee charger_journee(RangementJours& rangement, std::string_view cle, const Horloge& horloge);

// Saves a day: keeps the current file as .json.prev, then writes the canonical text
// atomically. Refuses a date that is not a real day key. A file that exists but could
// not be read at load is set aside (.json.abime-<now>) first, never overwritten; so is
// one found at the save that is no day (a folder, a damaged text). The .prev copy is
// written atomically too, and only from a sound day: a failed copy (a full disk)
// leaves the earlier .prev as it was.
std::error_code enregistrer_journee(RangementJours& rangement, const Journee& journee,
                                    const Horloge& horloge);

// Stored day keys (names "DDDD-DD-DD.json"), ascending.
std::vector<std::string> jours_enregistres(const RangementJours& rangement);

// The n day keys before the key, oldest first; empty when the key is not a date.
std::vector<std::string> jours_precedents(std::string_view cle, int n);

}  // namespace kavro
