#pragma once
// The send state: how the last day syncs went, kept across restarts in hors_ligne.json.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/types.h"

namespace kavro {

enum class RaisonHorsLigne : uint8_t {
  inconnue = 0,      // "unknown"
  sans_reseau = 1,   // "noNetwork"
  injoignable = 2,   // "unreachable"
  compte = 3,        // "account"
  suspendu = 4,      // "suspended"
  serveur = 5,       // "server"
  reponse = 6,       // "answer"
};
std::string_view texte_raison(RaisonHorsLigne raison);

enum class EnvoiOk : uint8_t { non = 0, oui = 1, inconnu = 2 };

struct MemoireHorsLigne {
  std::optional<int64_t> dernierOk;
  std::optional<int64_t> depuis;
  bool operator==(const MemoireHorsLigne&) const = default;
};

// Missing, unreadable or malformed: both absent.
MemoireHorsLigne lire_hors_ligne(const std::filesystem::path& chemin);
// {"dernierOk":…,"depuis":…}, compact.
std::string texte_hors_ligne(const MemoireHorsLigne& memoire);

struct SuiviEnvois {
  std::optional<int64_t> dernier_ok;
  std::optional<int64_t> depuis;
  std::optional<int64_t> essaye_a;
  std::optional<std::filesystem::path> chemin;
  uint32_t echecs_envoi = 0;
  EnvoiOk envoi_ok = EnvoiOk::inconnu;
  RaisonHorsLigne raison = RaisonHorsLigne::inconnue;
};

SuiviEnvois suivi_depuis_memoire(const MemoireHorsLigne& memoire, std::filesystem::path chemin);
// Writes the kept part to `chemin` (when present); a write error is dropped.
void enregistrer_hors_ligne(const SuiviEnvois& suivi);

// min(30 × 2^min(n − 1, 5), 600) seconds, for n ≥ 1.
int64_t delai_relance(uint32_t n);

}  // namespace kavro
