/*
 * Watches the token totals for a provider that has been busy for a while during a pause, and
 * offers to start a work session. A thread calls verifier at a fixed step; it gathers its inputs,
 * updates the stretches and decides under the lock of EtatVeilleIa, then saves and notifies once
 * that lock is released. The question appears either as a system notification, whose answer comes
 * back through activer, or as a note that note_veille_ia hands out. What was asked and muted is
 * kept in the settings, so the limits survive a restart once saved.
 */
#include "agents/veille_ia.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/avis.h"
#include "engine/compteur.h"
#include "engine/etats.h"

namespace kavro {

namespace {

struct TextesVeilleIa {
  std::string titre, corps, bouton, plus_tard, gauche, droite, question;
};

TextesVeilleIa textes(bool francais, std::string_view fournisseur, int64_t minutes) {
  if (francais)
    return {fmt::format("{} bosse depuis {} min.", fournisseur, minutes),
            "Tu veux compter ce temps ? Lire ses réponses ne coupera pas ta session.",
            "Lancer la session",
            "Pas maintenant",
            fmt::format("{} bosse", fournisseur),
            fmt::format("depuis {} min", minutes),
            "Tu veux compter ce temps ?"};
  return {fmt::format("{} has been working for {} min.", fournisseur, minutes),
          "Want to count this time? Reading its answers won\u2019t cut your session.",
          "Start the session",
          "Not now",
          fmt::format("{} working", fournisseur),
          fmt::format("for {} min", minutes),
          "Want to count this time?"};
}

// A missing key or a value of another type reads as nothing, so damaged settings do not throw
// here.
std::optional<std::string> texte_ou_rien(const nlohmann::json& objet, const char* cle) {
  auto it = objet.find(cle);
  return it != objet.end() && it->is_string() ? std::optional(it->get<std::string>()) : std::nullopt;
}

nlohmann::json texte_ou_nul(const std::optional<std::string>& texte) {
  return texte ? nlohmann::json(*texte) : nlohmann::json(nullptr);
}

// Moves one provider's stretch on with its current total.
void suivre(SuiviFournisseur& s, int64_t total, double maintenant) {
  // The first total seen is only a baseline: the stretch starts now, whatever was produced
  // earlier.
  if (!s.vu) {
    s = {true, maintenant, maintenant, total};
  } else if (total > s.total) {
    // Growth after too long a silence opens a new stretch; otherwise debut stays and the stretch
    // lengthens.
    if (maintenant - s.dernier > ecart_activite) s.debut = maintenant;
    s.dernier = maintenant;
    s.total = total;
  } else if (maintenant - s.dernier > ecart_activite) {
    // An equal or smaller total counts as silence. Once that lasts too long, the stretch restarts
    // from now, so idle time is not reported as work.
    s.debut = s.dernier = maintenant;
  }
}

// The stretch must be long enough and its last growth recent enough; length alone would also
// accept a provider that has just stopped.
bool actif(const SuiviFournisseur& s, double maintenant) {
  return s.vu && maintenant - s.debut >= activite_requise && maintenant - s.dernier <= ecart_activite;
}

}  // namespace

MemoireAvisIa lire_memoire_avis_ia(const nlohmann::json& ecrans) {
  if (!ecrans.is_object()) return {};
  auto it = ecrans.find("agentNotices");
  if (it == ecrans.end() || !it->is_object()) return {};
  return {texte_ou_rien(*it, "sentHalfDay"), texte_ou_rien(*it, "mutedDay")};
}

void ecrire_memoire_avis_ia(const MemoireAvisIa& memoire, nlohmann::json& ecrans) {
  if (!ecrans.is_object()) ecrans = nlohmann::json::object();
  ecrans["agentNotices"] = {{"sentHalfDay", texte_ou_nul(memoire.sentHalfDay)},
                            {"mutedDay", texte_ou_nul(memoire.mutedDay)}};
}

// Noon belongs to the morning: hour 12 gives "2025-06-01-am" and hour 13 "2025-06-01-pm".
std::string cle_demi_journee(const std::string& jour, int heure) { return jour + (heure <= 12 ? "-am" : "-pm"); }

std::optional<NoteClanVue> note_veille_ia(EtatVeilleIa& etat) {
  std::lock_guard garde(etat.verrou);
  return etat.avis ? std::optional(etat.avis->vue()) : std::nullopt;
}

VeilleIa::VeilleIa(EntreesVeilleIa entrees) : e_(std::move(entrees)) {}

// The permission is cached for the checks that follow. Without a notifier it is false, which is
// what lets verifier use e_.notifications unchecked once it has a toast to show.
void VeilleIa::commencer() { permises_ = e_.notifications && e_.notifications->permises(); }

void VeilleIa::verifier() {
  // Refreshes the cached permission from time to time, so a change made while the program runs is
  // noticed.
  if (++verifications_ % verifications_par_permission == 0) commencer();
  const double maintenant = e_.horloge->maintenant();

  std::string etat;
  bool session = false;
  {
    // Each shared object is read in its own block and its values copied out, so this lock is
    // released before the next one is taken.
    std::lock_guard garde(e_.compteur->verrou);
    const EtatCompteur instantane = etat_du_compteur(*e_.compteur);
    etat = instantane.etat;
    session = instantane.sessionEnCours;
  }
  const PaireTokens totaux = e_.totaux ? e_.totaux() : PaireTokens{0, 0};
  const int heure = e_.heure_locale(maintenant);
  const std::string jour = e_.cle_jour(maintenant);
  std::optional<double> dernier_avis;
  {
    std::lock_guard garde(e_.avis->verrou);
    dernier_avis = e_.avis->dernier_avis;
  }

  std::optional<DescriptionAnnonce> toast;
  MemoireAvisIa avant, apres;
  {
    EtatVeilleIa& v = *e_.etat;
    std::lock_guard garde(v.verrou);
    avant = v.memoire;
    if (v.avis && maintenant - double(v.avis->creee) >= double(v.avis->duree)) v.avis.reset();
    // A pending note survives only in "pause" or "off" with no session under way; starting work by
    // another path removes it too.
    if ((etat != "pause" && etat != "off") || session) v.avis.reset();

    suivre(v.suivi[0], int64_t(totaux.first), maintenant);
    suivre(v.suivi[1], int64_t(totaux.second), maintenant);
    // The first active provider wins, so index 0 is named when both are busy.
    std::optional<size_t> actif_;
    for (size_t i = 0; i < v.suivi.size() && !actif_; ++i)
      if (actif(v.suivi[i], maintenant)) actif_ = i;

    const std::string demi_journee = cle_demi_journee(jour, heure);
    // "off" keeps an existing note but raises no new question. Hour 21 is included, so questions
    // can come from 08:00 to 21:59, local time.
    const bool due = actif_ && etat == "pause" && !session && v.memoire.sentHalfDay != demi_journee && heure >= 8 &&
                     heure <= 21 && v.memoire.mutedDay != jour;
    if (due) {
      // Marked before the form is chosen, so a note uses up the half-day just as a notification
      // does: after a question at 10:00 the next can come at 13:00 at the earliest.
      v.memoire.sentHalfDay = demi_journee;
      // Whole minutes, rounded down: a stretch of 1,530 s reads as 25 min.
      const int64_t minutes = int64_t(std::floor((maintenant - v.suivi[*actif_].debut) / 60));
      const auto t = textes(e_.francais && e_.francais(), *actif_ == 0 ? "Claude" : "Codex", minutes);
      // Checks both this watcher's last notification and the time shared with the other notices.
      // If either is too close, or permission is lacking, the quieter note is used.
      const bool recent = (v.dernier_toast && maintenant - *v.dernier_toast < espacement_annonces_ia) ||
                          (dernier_avis && maintenant - *dernier_avis < espacement_annonces_ia);
      if (recent || !permises_) {
        v.avis = NoteClan{.gauche = t.gauche,
                          .droite = t.droite,
                          .texte = t.titre + " " + t.question,
                          .bouton = t.bouton,
                          .nom = std::string(nom_avis_ia),
                          .creee = int64_t(std::floor(maintenant)),
                          .duree = vie_avis_ia,
                          .aller = true,
                          .charbon = false,
                          .fraiche = false};
      } else {
        v.dernier_toast = maintenant;
        toast = DescriptionAnnonce{std::string(lancement_avis_ia),
                                   {t.titre, t.corps},
                                   {{t.bouton, "start"}, {t.plus_tard, "later"}}};
      }
    }
    apres = v.memoire;
  }
  // Saving waits until the state lock is released, and is skipped when the check left the memory
  // unchanged.
  if (apres != avant) enregistrer(apres);

  if (toast) {
    {
      // Recorded before the notification is shown, so that notices reading this shared time keep
      // their distance from it.
      std::lock_guard garde(e_.avis->verrou);
      e_.avis->dernier_avis = maintenant;
    }
    if (e_.geste) e_.geste("notice-sent:" + std::string(nom_avis_ia));
    // A notification that cannot be shown is dropped: the half-day still counts as asked.
    std::weak_ptr<VeilleIa> soi = weak_from_this();
    (void)e_.notifications->montrer(*toast, [soi](const std::string& argument) {
      // The answer may come after the watcher is gone. The weak pointer then yields nothing;
      // otherwise veille keeps the object alive during the call. This needs the watcher to be
      // owned by a shared_ptr.
      if (auto veille = soi.lock()) veille->activer(argument);
    });
  }
}

void VeilleIa::activer(const std::string& argument) {
  // Only "later" declines; any other argument, even an empty one, starts the session.
  if (argument == "later")
    plus_tard();
  else
    demarrer_session_ia();
}

void VeilleIa::plus_tard() {
  MemoireAvisIa memoire;
  {
    std::lock_guard garde(e_.etat->verrou);
    // Muting holds for the whole local day: both of its half-days are blocked until cle_jour gives
    // another key.
    e_.etat->memoire.mutedDay = e_.cle_jour(e_.horloge->maintenant());
    e_.etat->avis.reset();
    memoire = e_.etat->memoire;
  }
  enregistrer(memoire);
}

void VeilleIa::demarrer_session_ia() {
  if (e_.geste) e_.geste("notice-clicked:" + std::string(nom_avis_ia));
  (void)appliquer_etat(*e_.compteur, *e_.reglages, *e_.avis, GenreEtat::travail, false);
  // Taken only after the state change, so this lock is not held while appliquer_etat works on the
  // counter, settings and notices.
  std::lock_guard garde(e_.etat->verrou);
  e_.etat->avis.reset();
}

void VeilleIa::enregistrer(const MemoireAvisIa& memoire) {
  // Without settings, the memory lives only in EtatVeilleIa.
  if (!e_.reglages) return;
  // A failed save is ignored: the values stay in memory until the next one.
  e_.reglages->modifier([&memoire](Reglages& r) { ecrire_memoire_avis_ia(memoire, r.ecrans); });
}

bool demarrer_veille_ia(Fils& fils, std::shared_ptr<VeilleIa> veille,
                        std::function<void(std::chrono::seconds)> dormir) {
  // The lambda's copy of veille keeps the watcher alive as long as the thread runs. commencer
  // comes first so that the permission is known at the first check, which happens after one full
  // sleep.
  return fils.demarrer("kavro-veille-ia", pile_par_defaut, [veille, dormir] {
    veille->commencer();
    for (;;) {
      dormir(pas_veille_ia);
      veille->verifier();
    }
  });
}

}  // namespace kavro
