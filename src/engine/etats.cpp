/*
 * Moves the counter between working, meeting, pause and off, opening sessions and crediting
 * seconds on the way. appliquer_etat applies a chosen state: under the counter's lock it ends what
 * conflicts, starts the new state, saves the day and returns a snapshot. passer_off and
 * effacer_off raise off_change, which appliquer_etat turns into a single settings write. The
 * Compteur methods here take no lock themselves, so their caller must hold it. The other functions
 * carry the off period across restarts, react to lock and wake, and drop a task set on an earlier
 * day.
 */
#include "engine/etats.h"

#include <algorithm>
#include <cmath>

#include "engine/fuseau.h"

namespace kavro {

// Returning early when no off period is set leaves off_change down, so appliquer_etat does not
// rewrite the settings for nothing.
void Compteur::effacer_off() {
  if (!off_jusqua) return;
  off_jusqua.reset();
  off_depuis.reset();
  off_demain = false;
  off_change = true;
  actif_hors_compte = 0;
}

// With `credit`, the seconds waiting in `attente` become the first of the session: three waiting
// credits give secondes = 3 and a start at the first credit's date rather than now. Without it the
// session starts empty, and a running off period is ended.
void Compteur::ouvrir_session(bool credit) {
  if (en_session) return;
  if (off_jusqua) {
    // An automatic start never ends an off period.
    if (credit) return;
    effacer_off();
  }
  const double t = maintenant();
  en_session = true;
  debut = t;
  secondes = 0;
  intervalles.clear();
  raison_de_fin.reset();
  mettre_en_pause(false);
  tampon.clear();
  changer_etat(EtatActivite::actif);
  if (credit) {
    // Moved out before vider_attente below discards the queue, and counted only after intervalles
    // was cleared, so the intervals these credits create belong to the new session.
    std::vector<Credit> credits = std::move(attente);
    attente.clear();
    for (const Credit& c : credits) compter_seconde(c);
    secondes = static_cast<int64_t>(credits.size());
    if (!credits.empty()) debut = credits.front().date;
    tampon = echantillons_recents(credits, t, double(delai_rouge()));
  }
  vider_attente();
  sauver_journee();
}

void Compteur::passer_off(bool demain) {
  if (en_session) clore_session("manual");
  mettre_en_pause(false);
  vider_attente();
  ports.alarme->eteindre_ecran_rouge();
  const double x = maintenant();
  off_depuis = x;
  off_jusqua = demain ? cinq_heures_lendemain(x) : x + 3600;
  off_demain = demain;
  off_change = true;
  actif_hors_compte = 0;
  changer_etat(EtatActivite::aucune_session);
}

// False means nothing was changed: a call already runs, or appel_possible refused one at this
// second. appliquer_etat then falls back to an ordinary session if none is open.
bool Compteur::ouvrir_appel() {
  const int64_t t = en_seconde(maintenant());
  if (en_appel) return false;
  if (!appel_possible(plages_d_appel(), t)) return false;
  if (!en_session) ouvrir_session(false);
  mettre_en_pause(false);
  ports.alarme->eteindre_ecran_rouge();
  grace_restante = 0;
  debut_appel = t;
  derniere_seconde_appel = t;
  en_appel = true;
  changer_etat(EtatActivite::reunion);
  sauver_journee();
  return true;
}

void Compteur::compter_seconde(const Credit& e) {
  jour.seconds += 1;
  jour.apps[e.app] += 1;
  if (e.site) jour.sites[*e.site] += 1;
  if (!e.tache.empty()) jour.tasks[e.tache] += 1;
  const int64_t s = en_seconde(e.date);
  // Intervals are half-open, so consecutive seconds join: after {100, 101}, second 101 gives {100,
  // 102}, while second 103 starts {103, 104}. The max keeps the end from moving back when an
  // earlier second arrives.
  if (!intervalles.empty() && intervalles.back().end >= s)
    intervalles.back().end = std::max(intervalles.back().end, s + 1);
  else
    intervalles.push_back({s, s + 1});
  noter_devant(e.site.value_or(e.app), false, s);
}

void Compteur::noter_devant(const std::string& nom, bool perdu, int64_t s) {
  if (!jour.front) jour.front.emplace();
  auto& liste = *jour.front;
  if (!liste.empty()) {
    Devant& dernier = liste.back();
    // A run is extended only for the same name and the same lost flag, and not for a second before
    // its start, as after a clock set back.
    if (dernier.name == nom && dernier.lost.value_or(false) == perdu && s >= dernier.start) {
      const int64_t ecart = s - dernier.end;
      // A lost run bridges up to two missing seconds: ending at 110, it takes second 112 and then
      // ends at 113, but second 113 would open a new run. Other runs must follow without a gap.
      if ((perdu && ecart <= 2) || (!perdu && ecart <= 0)) {
        dernier.end = std::max(dernier.end, s + 1);
        return;
      }
    }
  }
  Devant d;
  d.name = nom;
  d.start = s;
  d.end = s + 1;
  if (perdu) d.lost = true;
  liste.push_back(std::move(d));
}

EtatCompteur appliquer_etat(Compteur& c, AccesReglages& reglages, MoteurAvis& avis, GenreEtat genre, bool demain) {
  std::lock_guard verrou_compteur(c.verrou);
  switch (genre) {
    case GenreEtat::reunion:
      c.effacer_off();
      c.mettre_en_pause(false);
      if (!c.ouvrir_appel() && !c.en_session) c.ouvrir_session(false);
      break;
    case GenreEtat::pause:
      c.effacer_off();
      if (c.en_appel) c.clore_appel();
      c.vider_attente();
      c.mettre_en_pause(true);
      c.changer_etat(c.en_session ? EtatActivite::en_pause : EtatActivite::aucune_session);
      break;
    case GenreEtat::off:
      c.passer_off(demain);
      break;
    case GenreEtat::travail:
    default:
      c.effacer_off();
      if (c.en_appel) c.clore_appel();
      c.mettre_en_pause(false);
      if (c.en_session)
        c.changer_etat(EtatActivite::actif);
      else
        c.ouvrir_session(false);
      break;
  }
  // Saved once more after the switch, because some branches, such as pause without a call, may not
  // have saved the day themselves.
  c.sauver_journee();
  if (c.off_change) {
    c.off_change = false;
    sauver_off(reglages, c);
  }
  // Taken while the counter is still held, which is the lock order MoteurAvis asks for; the
  // opposite order elsewhere could deadlock.
  std::lock_guard verrou_avis(avis.verrou);
  avis.note.reset();
  EtatCompteur etat = etat_du_compteur(c);
  etat.note = avis.note;
  return etat;
}

void ecrire_off(const Compteur& c, nlohmann::json& ecrans) {
  if (!ecrans.is_object()) ecrans = nlohmann::json::object();
  if (!c.off_jusqua) {
    ecrans.erase("workOffSince");
    ecrans.erase("workOffUntil");
    ecrans.erase("workOffUntilTomorrow");
    return;
  }
  const double jusqua = *c.off_jusqua;
  // Without a recorded start, the period is taken to have begun one hour before its end.
  const double depuis = c.off_depuis.value_or(jusqua - 3600);
  // JSON has no NaN or infinity, so such a value is stored as null; restaurer_off then ignores the
  // period because null is not a number.
  auto nombre = [](double v) { return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(nullptr); };
  ecrans["workOffSince"] = nombre(depuis);
  ecrans["workOffUntil"] = nombre(jusqua);
  ecrans["workOffUntilTomorrow"] = c.off_demain;
}

void sauver_off(AccesReglages& reglages, const Compteur& c) {
  reglages.modifier([&](Reglages& r) { ecrire_off(c, r.ecrans); });
}

void restaurer_off(Compteur& c, AccesReglages& reglages) {
  const Reglages r = reglages.lire();
  if (!r.ecrans.is_object()) return;
  auto depuis = r.ecrans.find("workOffSince");
  auto jusqua = r.ecrans.find("workOffUntil");
  if (depuis == r.ecrans.end() || jusqua == r.ecrans.end() || !depuis->is_number() || !jusqua->is_number())
    return;
  // An end equal to now already counts as expired. off_jusqua is emptied first because ecrire_off
  // removes the three keys only when it is unset.
  if (jusqua->get<double>() <= c.maintenant()) {
    c.off_jusqua.reset();
    c.off_depuis.reset();
    sauver_off(reglages, c);
    return;
  }
  c.off_depuis = depuis->get<double>();
  c.off_jusqua = jusqua->get<double>();
  auto demain = r.ecrans.find("workOffUntilTomorrow");
  c.off_demain = demain != r.ecrans.end() && demain->is_boolean() && demain->get<bool>();
  c.changer_etat(EtatActivite::aucune_session);
}

double attente_de_renvoi(int64_t echecs) {
  // The exponent is clamped before the shift, so zero or negative counts give 30 s and huge ones
  // cannot overflow. One failure waits 30 s, two 60 s, five 480 s; six would give 960 s and is cut
  // to 600 s.
  const int64_t puissance = std::min<int64_t>(std::max<int64_t>(echecs - 1, 0), 5);
  return std::min(30.0 * double(int64_t(1) << puissance), 600.0);
}

void reagir_veille(Compteur& c, bool actif, double inactif_souris, double inactif_clavier,
                   const ReveilExterne& reveil) {
  const double t = c.maintenant();
  {
    std::lock_guard verrou(c.verrou);
    if (!actif) {
      double inactif = inactif_souris;
      if (c.reglages.countKeyboard) {
        inactif = std::min(inactif_souris, inactif_clavier);
        if (std::isnan(inactif)) inactif = inactif_souris;
      }
      c.noter_verrouillage(inactif);
      return;
    }
    c.verrouille = false;
    // Runs while verrouilleA and derniereActiviteVerrouillee still hold the values of the lock
    // period; they are reset only afterwards.
    c.clore_session_verrouillee();
    c.verrouilleA.reset();
    c.derniereActiviteVerrouillee.reset();
  }
  // Done after the block has released the counter, so the callback does not run under its lock.
  // Either member may be empty.
  if (reveil.maj_a_verifier) reveil.maj_a_verifier->exchange(true);
  if (reveil.relancer_envoi) reveil.relancer_envoi(t);
}

void expirer_tache(AccesReglages& reglages, Compteur& c) {
  const std::string aujourdhui = c.cle_du_jour(c.maintenant());
  bool videe = false;
  reglages.modifier([&](Reglages& r) {
    const std::string ancien = r.currentTaskDay;
    // The day is stored on every call, even without a task. An empty previous day therefore keeps
    // the current task and only starts its dating.
    r.currentTaskDay = aujourdhui;
    if (!ancien.empty() && ancien != aujourdhui && !r.currentTask.empty()) {
      r.currentTask.clear();
      videe = true;
    }
  });
  // The counter is locked only once modifier has returned. sauver_off takes the settings while the
  // counter is held, so nesting them the other way here could deadlock.
  if (videe) {
    std::lock_guard verrou(c.verrou);
    c.reglages.tache.clear();
  }
}

}  // namespace kavro
