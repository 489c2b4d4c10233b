#pragma once
// Day reports for the statistics pages: today "live" from the counter, other days
// from the stored day files, each with the seconds that count after the messaging rule.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/compteur.h"
#include "platform/types.h"

namespace kavro {

struct SecondesReelles {
  int64_t realSeconds = 0;
  int64_t messagingOverSeconds = 0;
  bool operator==(const SecondesReelles&) const = default;
};

// Where the reports read the stored days.
struct SourceJours {
  std::function<Journee(const std::string& cle)> lire_journee;
  std::function<std::vector<std::string>()> jours_enregistres;
};

// A copy of the held counter's day with the running session ("live") and the
// running call added as if they ended now.
Journee journee_vivante(const Compteur& compteur);
SecondesReelles secondes_reelles(const Journee& jour);
// The day's members followed by realSeconds and messagingOverSeconds.
Json ecrire_jour_pour_page(const Journee& jour);

// Seconds of the day's pauses that lie inside its sessions.
int64_t secondes_de_pause_en_session(const Journee& jour);

// The 28 days ending on `date`, newest first; empty when the date is not a real day.
Json jours_recents(Compteur& compteur, const SourceJours& source, const std::string& date);
int64_t agents_a_vie(Compteur& compteur, const SourceJours& source);
int64_t agents_du_mois(Compteur& compteur, const SourceJours& source, const std::string& mois);
// Resultat: the sum, or the refusal of a date that is not a real YYYY-MM-DD.
Resultat<int64_t> pauses_du_jour(Compteur& compteur, const SourceJours& source, const std::string& date);

}  // namespace kavro
