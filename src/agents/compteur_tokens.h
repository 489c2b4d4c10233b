#pragma once
// The token counter: scans the agents' logs incrementally, deduplicates their
// usage records into token events and publishes the totals.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "agents/journaux_agents.h"
#include "agents/lignes_tokens.h"
#include "agents/memoire_tokens.h"
#include "agents/temps_tokens.h"
#include "agents/totaux_tokens.h"

namespace kavro {

class Fils;
class Horloge;

inline constexpr size_t taille_morceau_journal = 262'144;
inline constexpr uint64_t longueur_ligne_max = 33'554'432;
inline constexpr size_t longueur_repere = 128;
inline constexpr int jours_fenetre = 90;
inline constexpr std::chrono::seconds pause_entre_tours{60};

// Writes a whole file so that the target keeps its old contents on failure.
using EcritureFichier = std::function<std::error_code(const std::filesystem::path&, std::string_view)>;

// Figures of the last scan, for the benchmark.
struct BilanTour {
  size_t fichiers = 0;          // log files listed
  size_t fichiers_lus = 0;      // files actually read
  uint64_t octets_lus = 0;
  size_t lignes_analysees = 0;  // lines handed to the JSON parser
  bool memoire_ecrite = false;
  double secondes_ecriture = 0;
};

// Totals of the stored events as of one instant. They stay right while the memory
// is unchanged, no event comes due and the local offsets are the same.
struct TotauxCalcules {
  bool valides = false;
  int64_t limite = 0;
  int64_t prochain_du = 0;  // earliest event time after the instant they were made for
  int64_t decalages[2] = {0, 0};
  TotauxJours jours;
  TotauxQuarts quarts;
};

// The counter thread's own state, never shared.
struct EtatTokens {
  std::vector<Racine> racines;
  std::filesystem::path chemin_memoire;
  Memoire memoire;
  EcritureFichier ecrire;  // the memory file's atomic write
  Analyseur analyseur = Analyseur::simdjson;
  // The memory is written after the first scan and then only when it changed.
  bool memoire_a_ecrire = true;
  BilanTour bilan;
  TotauxCalcules totaux;
  std::vector<char> tampon;  // one read chunk, kept between scans
};

// The day and quarter totals of the memory's events not after `maintenant`,
// recomputed only when something they depend on changed.
const TotauxCalcules& totaux_a_jour(EtatTokens& etat, int64_t maintenant);

// Cutoff of the window: local midnight of the day 89 days before today.
int64_t limite_fenetre(int64_t maintenant);

// One line of a log (without its line feed) applied to the cursor and the memory.
// True when the memory's events changed.
bool traiter_ligne(std::string_view ligne, Fournisseur fournisseur, Curseur& curseur, int64_t limite,
                   Memoire& memoire, LecteurLignes& lecteur, bool rembourre = false);

// One scan over all roots: reads what is new, stores cursors and events, drops the
// events older than the window, writes the memory and returns the per-day totals
// of the events not after `maintenant`.
TotauxJours tour_tokens(EtatTokens& etat, double maintenant);

// Per-day and per-quarter totals of the stored events not after `maintenant`.
TotauxJours totaux_jours(const Memoire& memoire, int64_t maintenant);
TotauxQuarts totaux_quarts(const Memoire& memoire, int64_t maintenant);

// A scan, then the totals published into `totaux` (quarters first).
void tour_et_publication(EtatTokens& etat, const Horloge& horloge, TotauxTokens& totaux);

// Body of the thread "kavro-tokens": loads the memory, then scans at once and
// every 60 s, forever. `attendre` sleeps between scans.
[[noreturn]] void boucle_tokens(std::filesystem::path dossier_donnees, const Horloge& horloge,
                                TotauxTokens& totaux, EcritureFichier ecrire,
                                std::function<void(std::chrono::seconds)> attendre);

// Starts the thread "kavro-tokens" with the real sleep and the atomic write of the
// data folder. False when the thread could not be started: the program then runs
// without token counts. `horloge` and `totaux` must live as long as the process.
bool demarrer_compteur_tokens(Fils& fils, std::filesystem::path dossier_donnees, const Horloge& horloge,
                              TotauxTokens& totaux = totaux_tokens_partages());

}  // namespace kavro
