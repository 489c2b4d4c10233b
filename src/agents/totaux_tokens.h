#pragma once
// Token totals of this PC, per local day and per quarter-hour, as the counter
// thread last published them; read by the pages, the upload and the AI prompt.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/types.h"

namespace kavro {

class Repartiteur;

// (claude, codex), always in this order.
using PaireTokens = std::pair<uint64_t, uint64_t>;
// Day key "%Y-%m-%d" -> pair; days without tokens are absent.
using TotauxJours = std::map<std::string, PaireTokens>;
// Day key -> quarter-hour 0..95 -> pair; quarters without tokens are absent.
using TotauxQuarts = std::map<std::string, std::map<int, PaireTokens>>;

// The two shared records, each behind its own lock, both empty until the counter's
// first scan ends. Never held together; no input or output under either lock.
class TotauxTokens {
 public:
  void remplacer_jours(TotauxJours jours);
  void remplacer_quarts(TotauxQuarts quarts);
  TotauxJours jours() const;  // a copy
  std::map<int, PaireTokens> quarts_du_jour(const std::string& cle) const;

 private:
  mutable std::mutex verrou_jours_, verrou_quarts_;
  TotauxJours jours_;
  TotauxQuarts quarts_;
};

// The process-wide record the counter thread publishes into.
TotauxTokens& totaux_tokens_partages();

// A copy of the per-day totals.
TotauxJours tokens_par_jour(const TotauxTokens& totaux = totaux_tokens_partages());
// Sums of each slot over all days.
PaireTokens sommes_tokens(const TotauxJours& jours);

// {"YYYY-MM-DD": [claude, codex], ...}
Json tokens_du_pc(const TotauxTokens& totaux);
// {"0".."95": [claude, codex]} for one day key, compared as exact text; {} otherwise.
Json tokens_quarts(const TotauxTokens& totaux, const std::string& date);

// Registers the page commands "tokens_du_pc" and "tokens_quarts" {date}.
void enregistrer_commandes_tokens(Repartiteur& repartiteur, const TotauxTokens& totaux = totaux_tokens_partages());

}  // namespace kavro
