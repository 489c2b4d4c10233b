/*
 * Builds the day figures for the statistics pages from two sources: the counter for today and
 * SourceJours for other days. Today is copied under the counter's lock and worked on after its
 * release, so serialising does not hold up the counter. ecrire_jour_pour_page adds the seconds
 * left after the messaging rule to each day.
 */
#include "engine/rapports.h"

#include <algorithm>
#include <chrono>

#include "engine/messagerie.h"
#include "state/temps.h"

namespace kavro {

namespace {

std::string aujourdhui(const Compteur& c) { return c.cle_du_jour(c.maintenant()); }

Journee copie_du_jour(Compteur& c, bool vivante) {
  std::lock_guard verrou(c.verrou);
  return vivante ? journee_vivante(c) : c.jour;
}

// An absent or negative figure counts as zero.
int64_t secondes_agent(const Journee& j) { return j.agentSeconds && *j.agentSeconds > 0 ? *j.agentSeconds : 0; }

}  // namespace

// Takes no lock, so the caller must hold the counter, as copie_du_jour does. The counter's own day
// is left untouched.
Journee journee_vivante(const Compteur& c) {
  Journee copie = c.jour;
  const int64_t t = en_seconde(c.maintenant());
  if (c.en_session && c.debut) {
    Session s;
    s.endReason = "live";
    s.start = en_seconde(*c.debut);
    // A counted second s ends at s + 1, so the last interval may reach past now; the session must
    // not end before it.
    s.end = std::max(t, c.intervalles.empty() ? int64_t(0) : c.intervalles.back().end);
    s.seconds = c.secondes;
    s.intervals = c.intervalles;
    copie.sessions.push_back(std::move(s));
  }
  if (c.debut_appel) {
    const auto plages = plages_non_vides(c.plages_d_appel(), t);
    if (!plages.empty()) {
      std::vector<Intervalle> appels;
      for (const auto& p : plages) appels.push_back({p.debut, p.fin});
      // Replaces the copied list of calls instead of appending to it, and only when at least one
      // range is not empty.
      copie.calls = std::move(appels);
    }
  }
  return copie;
}

SecondesReelles secondes_reelles(const Journee& j) {
  const int64_t secondes = std::max<int64_t>(j.seconds, 0);
  int64_t exces = 0;
  if (messagerie::regle_en_vigueur(j.date)) {
    const int64_t m = messagerie::secondes_messagerie(j.apps, j.sites);
    const int64_t depassement = m > 3600 ? m - 3600 : 0;
    // Capped at the day's seconds, so the two results add up to them. A day of 7200 s with 5000 s
    // of messaging gives 1400 over and 5800 real.
    exces = std::min(secondes, depassement);
  }
  return {secondes - exces, exces};
}

Json ecrire_jour_pour_page(const Journee& j) {
  Json objet = journee_en_json(j);
  const auto r = secondes_reelles(j);
  objet["realSeconds"] = r.realSeconds;
  objet["messagingOverSeconds"] = r.messagingOverSeconds;
  return objet;
}

int64_t secondes_de_pause_en_session(const Journee& j) {
  if (!j.pauses) return 0;
  int64_t somme = 0;
  for (const auto& p : *j.pauses)
    for (const auto& s : j.sessions) somme += std::max<int64_t>(0, std::min(p.end, s.end) - std::max(p.start, s.start));
  return somme;
}

Resultat<int64_t> pauses_du_jour(Compteur& c, const SourceJours& source, const std::string& date) {
  if (!est_cle_jour(date)) return std::unexpected("invalid date: " + date);
  // Today's copy is taken without the running session, so only pauses inside closed sessions are
  // counted.
  const Journee j = date == aujourdhui(c) ? copie_du_jour(c, false) : source.lire_journee(date);
  return secondes_de_pause_en_session(j);
}

Json jours_recents(Compteur& c, const SourceJours& source, const std::string& date) {
  Json liste = Json::array();
  const auto debut = lire_cle_jour(date);
  if (!debut) return liste;
  // Read once before the loop, so a midnight passing meanwhile does not change which key is taken
  // from the counter.
  const std::string today = aujourdhui(c);
  const std::chrono::sys_days jour0{*debut};
  for (int k = 0; k < 28; ++k) {
    const std::chrono::year_month_day d{jour0 - std::chrono::days(k)};
    if (!d.ok()) continue;
    const std::string cle = cle_de_date(d);
    const Journee j = cle == today ? copie_du_jour(c, true) : source.lire_journee(cle);
    liste.push_back(ecrire_jour_pour_page(j));
  }
  return liste;
}

int64_t agents_a_vie(Compteur& c, const SourceJours& source) {
  const std::string today = aujourdhui(c);
  int64_t somme = 0;
  // A stored copy of today is skipped because the counter's figure is added below; using both
  // would count the day twice. The files are read before the counter is locked.
  for (const auto& cle : source.jours_enregistres())
    if (cle != today) somme += secondes_agent(source.lire_journee(cle));
  std::lock_guard verrou(c.verrou);
  return somme + secondes_agent(c.jour);
}

int64_t agents_du_mois(Compteur& c, const SourceJours& source, const std::string& mois) {
  // The dash makes the month match whole: "2026-1" does not pick up the days of "2026-10".
  const std::string prefixe = mois + "-";
  const std::string today = aujourdhui(c);
  int64_t somme = 0;
  for (const auto& cle : source.jours_enregistres())
    if (cle != today && cle.starts_with(prefixe)) somme += secondes_agent(source.lire_journee(cle));
  if (today.starts_with(prefixe)) {
    std::lock_guard verrou(c.verrou);
    somme += secondes_agent(c.jour);
  }
  return somme;
}

}  // namespace kavro
