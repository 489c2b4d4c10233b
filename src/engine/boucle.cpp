/*
 * Turns one set of sensor readings per second into the counter's next state and tells the windows,
 * the tray, the notices and the live record about it. The loop calls Moteur::tic, which deals with
 * sleep gaps and the lock screen, then runs decider and apres_decision under the counter's lock.
 * They fill a Prise, a snapshot that publier sends out after the lock is released. Some of the
 * engine's own fields are used outside that lock, so tic must not run on two threads at once.
 */
#include "engine/boucle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include <fmt/format.h>

#include "engine/etats.h"
#include "engine/retrait.h"
#include "engine/sites.h"

namespace kavro {

namespace {

// More than this many seconds between two ticks is treated as sleep or a freeze.
constexpr double ecart_de_sommeil = 90;
// Seconds without mouse movement that count as absence even while keys are pressed; the session
// closes at fin_regle_souris, 60 seconds later.
constexpr int64_t regle_souris = 900;
constexpr int64_t fin_regle_souris = 960;
constexpr int64_t grace = 60;
// A pause this long, unless it is a group pause, is turned into time off.
constexpr double duree_pause_max = 1800;
constexpr int64_t tics_avant_avis_travail = 300;
constexpr double silence_avis_travail = 1800;
// Consecutive active samples needed before a session opens by itself.
constexpr int64_t credits_de_demarrage = 20;
// Once the day's entry for the program's own window reaches this, that window neither adds
// activity nor helps start a session.
constexpr int64_t limite_fenetre_propre = 900;
constexpr double memoire_reunion = 3600;
constexpr const char* nom_propre = "Kavro";

// Launchers and games by file name (a row with an empty product never matches).
struct LigneJeu {
  std::string_view exe, produit;
};
constexpr std::array<LigneJeu, 17> jeux_par_fichier = {{
    {"steam.exe", "Steam"},
    {"epicgameslauncher.exe", "Epic Games Launcher"},
    {"battle.net.exe", "Battle.net"},
    {"minecraftlauncher.exe", "Minecraft Launcher"},
    {"minecraft.exe", "Minecraft"},
    {"riotclientservices.exe", "Riot Client"},
    {"leagueclient.exe", "League of Legends"},
    {"league of legends.exe", "League of Legends"},
    {"valorant.exe", "VALORANT"},
    {"galaxyclient.exe", "GOG Galaxy"},
    {"eadesktop.exe", "EA app"},
    {"ubisoftconnect.exe", "Ubisoft Connect"},
    {"robloxplayerbeta.exe", "Roblox"},
    {"xboxpcapp.exe", "Xbox"},
    {"wow.exe", "World of Warcraft"},
    {"javaw.exe", ""},
    {"robloxstudiobeta.exe", ""},
}};
constexpr std::array<std::string_view, 10> dossiers_de_jeu = {
    "\\steamapps\\common\\", "\\epic games\\",      "\\riot games\\",
    "\\xboxgames\\",         "\\gog galaxy\\games\\", "\\ubisoft game launcher\\games\\",
    "\\ea games\\",          "\\windowsapps\\microsoft.minecraftuwp", "\\.minecraft\\",
    "\\league of legends\\"};
constexpr std::array<std::string_view, 6> noms_de_jeu = {"tft",       "teamfight tactics", "league of legends",
                                                         "valorant",  "minecraft",         "fortnite"};

// The table is in lower case, so `fichier` must already be normalised.
bool fichier_de_jeu(const std::string& fichier) {
  for (const auto& l : jeux_par_fichier) {
    if (l.produit.empty()) continue;
    // Linux executables carry no ".exe": the same name without it matches too.
    if (fichier == l.exe || fichier + ".exe" == l.exe) return true;
  }
  return false;
}

bool nom_de_jeu(const std::string& nom) {
  const std::string n = minuscules(rogner(nom));
  for (auto j : noms_de_jeu) {
    if (n == j) return true;
    // The space after the name is required: "minecraft 1.20" matches and "minecrafter" does not.
    // The size test keeps n[j.size()] in range.
    if (n.size() > j.size() && n.compare(0, j.size(), j) == 0 && n[j.size()] == ' ') return true;
  }
  return false;
}

// Order gives the priority: time off hides a pause, and a pause hides a call. During a call a
// stopped or paused state still shows as such.
const char* genre_direct(const Compteur& c) {
  if (c.off_jusqua) return "off";
  if (c.pause) return "break";
  if (c.en_appel) {
    if (c.etat == EtatActivite::aucune_session) return "stopped";
    if (c.etat == EtatActivite::en_pause) return "break";
    return "call";
  }
  switch (c.etat) {
    case EtatActivite::aucune_session: return "stopped";
    case EtatActivite::actif: return "working";
    case EtatActivite::inactif: return "idle";
    case EtatActivite::en_pause: return "break";
    case EtatActivite::reunion: return "meeting";
    case EtatActivite::defilement: return "lost";
  }
  return "stopped";
}

}  // namespace

// The result depends on `liste` and the built-in default sites, which lets Moteur keep it until
// the list changes.
std::vector<std::string> sites_retires(const std::vector<std::string>& liste) {
  std::vector<std::string> retires;
  Morceaux morceaux(SITES_DISTRAYANTS_PAR_DEFAUT);
  std::set<std::string> donnes;
  while (auto s = prochain_site_retire(morceaux, liste, donnes)) retires.push_back(*s);
  return retires;
}

bool est_un_jeu(const AppDevant& app) {
  // Comes first because it overrides every other sign, including the flag already set on the app.
  if (outil_de_jeu(app.chemin)) return false;
  if (app.jeu) return true;
  if (fichier_de_jeu(fichier_normalise(app.chemin))) return true;
  const std::string chemin = chemin_normalise(app.chemin);
  for (auto d : dossiers_de_jeu)
    if (chemin.find(d) != std::string::npos) return true;
  return nom_de_jeu(app.nom);
}

// Reads the counter without locking, so the caller must hold its lock, as apres_decision does.
StatutDirect statut_direct(const Compteur& c, double maintenant, std::vector<std::string> retires) {
  StatutDirect s;
  s.travaille = c.etat == EtatActivite::actif || c.etat == EtatActivite::reunion;
  s.app = c.non_lu && !c.app.empty() ? c.app + " \xC2\xB7 unread" : c.app;
  s.genre = genre_direct(c);
  if (s.genre == "lost") s.detail = c.lieu_perdu ? c.lieu_perdu : c.site;
  const int64_t t = en_seconde(maintenant);
  s.appels = plages_non_vides(c.plages_d_appel(), t);
  s.appel_ouvert = c.en_appel;
  s.sites_retires = std::move(retires);
  if (c.en_session && c.debut) {
    const int64_t fin = c.intervalles.empty() ? 0 : c.intervalles.back().end;
    // The last interval may end at the second after `t`, so the larger value keeps the session
    // from ending before its own last interval.
    s.session = SessionDirecte{c.intervalles, en_seconde(*c.debut), std::max(t, fin), c.secondes};
  }
  s.delai = c.delai_rouge();
  return s;
}

std::string infobulle(const EtatCompteur& e, const std::function<std::string(const std::string&)>& traduire) {
  const std::string nom = traduire ? traduire(e.statut) : e.statut;
  if (!e.sessionEnCours) return fmt::format("Kavro \xC2\xB7 {}", nom);
  // 3725 seconds read as 1:02:05; a negative count is shown as zero.
  const int64_t s = std::max<int64_t>(e.secondesSession, 0);
  return fmt::format("Kavro \xC2\xB7 {}:{:02}:{:02} \xC2\xB7 {}", s / 3600, (s / 60) % 60, s % 60, nom);
}

Moteur::Moteur(DependancesMoteur d) : d_(std::move(d)) {
  annonces_ok_ = d_.notifications && d_.notifications->permises();
}

// Remembers the verdict for the last site, so staying on one page does not repeat the
// classification each second.
bool Moteur::distrayant(const std::string& site, const std::vector<std::string>& liste) {
  // `pret` tells an empty list that was already processed from a cache that was never filled.
  if (!classement_.pret || classement_.liste != liste) {
    classement_.liste = liste;
    classement_.retires = sites_retires(liste);
    // The verdict was reached with the old list, so it must be dropped even if the site is
    // unchanged.
    classement_.site.reset();
    classement_.pret = true;
  }
  if (classement_.site != site) {
    classement_.site = site;
    classement_.distrayant = est_distrayant(site, liste);
  }
  return classement_.distrayant;
}

// Returns a reference into the cache, valid until a call with a different list refills it. It
// shares that cache with distrayant, so whichever method sees a new list first refreshes it for
// both.
const std::vector<std::string>& Moteur::retires(const std::vector<std::string>& liste) {
  if (!classement_.pret || classement_.liste != liste) {
    classement_.liste = liste;
    classement_.retires = sites_retires(liste);
    classement_.site.reset();
    classement_.pret = true;
  }
  return classement_.retires;
}

void Moteur::suivre_verrou(const Lectures& l) {
  // Without a foreground reading the previous lock-screen flag is kept, so a missed sample looks
  // neither like a lock nor like an unlock.
  if (!l.app) return;
  Compteur& c = *d_.compteur;
  const bool ecran = l.app->ecran_verrou;
  // Acts on the change, not on the state: a screen that stays locked is noted once.
  if (ecran && !ecran_verrou_avant_) {
    std::lock_guard verrou(c.verrou);
    // The same idle time as the decision's, so typing just before the lock is kept.
    double inactif = l.inactif_souris;
    if (c.reglages.countKeyboard) {
      inactif = std::min(l.inactif_souris, l.inactif_clavier);
      if (std::isnan(inactif)) inactif = l.inactif_souris;
    }
    // The counter may already be marked as locked by another route; noting it again would replace
    // the first record.
    if (!c.verrouille) c.noter_verrouillage(inactif);
  } else if (!ecran && ecran_verrou_avant_) {
    std::lock_guard verrou(c.verrou);
    if (c.verrouille) {
      c.verrouille = false;
      c.clore_session_verrouillee();
      c.verrouilleA.reset();
      c.derniereActiviteVerrouillee.reset();
    }
  }
  ecran_verrou_avant_ = ecran;
}

// Takes the counter's lock several times in turn and never nests it: suivre_verrou locks for
// itself, so it must be called before the block below.
void Moteur::tic(double maintenant, const Lectures& l) {
  // The first tick has no predecessor and therefore never counts as a wake-up.
  const bool reveil = dernier_ && maintenant - *dernier_ > ecart_de_sommeil;
  dernier_ = maintenant;
  if (reveil) {
    if (d_.sorties) d_.sorties->relancer_envoi(maintenant);
    // The machine slept or the program was frozen: nothing of the gap counts, not
    // even a running call, which ends at its last counted second.
    std::lock_guard verrou(d_.compteur->verrou);
    // Must happen before decider, which would otherwise go on counting the call across the gap.
    if (d_.compteur->en_appel) d_.compteur->clore_appel();
  }
  suivre_verrou(l);
  const bool jeu = l.app && est_un_jeu(*l.app);
  Compteur& c = *d_.compteur;
  Prise prise;
  {
    // One hold covers the decision and its snapshot, so no other thread can change the counter
    // between them.
    std::lock_guard verrou(c.verrou);
    decider(c, maintenant, l, jeu);
    prise = apres_decision(c, maintenant);
  }
  publier(std::move(prise), maintenant);
}

// Requires the counter's lock. The cases run by priority and each returns once it has settled the
// tick: running call, locked screen, pause or time off, open session, and last the possible start
// of a session. Moving a case changes which one wins.
void Moteur::decider(Compteur& c, double t, const Lectures& l, bool jeu) {
  const int64_t ts = en_seconde(t);
  c.changer_de_jour();
  if (++c.tics_sauvegarde >= 15) {
    c.sauver_journee();
    c.tics_sauvegarde = 0;
  }
  // The flag stays set until apres_decision takes it, so it survives the early returns below.
  if (++c.tics_minute >= 60) {
    c.tics_minute = 0;
    c.minute_ecoulee = true;
  }
  const auto& e = l.entrees;
  if (c.en_session && !c.pause && !c.verrouille &&
      (e.clics || e.touches || e.changements_app || e.entrees_logicielles)) {
    // Created on the first input, so a day without any keeps this field absent instead of full of
    // zeros.
    if (!c.jour.lifeSigns) c.jour.lifeSigns.emplace();
    c.jour.lifeSigns->clicks += int64_t(e.clics);
    c.jour.lifeSigns->keys += int64_t(e.touches);
    c.jour.lifeSigns->appSwitches += int64_t(e.changements_app);
    c.jour.lifeSigns->softwareInputs += int64_t(e.entrees_logicielles);
  }
  // Placed after the input tally, which therefore still grows during a call, and before the idle
  // tests, so a silent listener raises no red screen.
  if (c.en_appel) {
    c.compter_appel();
    return;
  }
  if (c.verrouille) {
    c.clore_session_verrouillee();
    // en_session is read after clore_session_verrouillee, which may have ended the session.
    c.changer_etat(c.en_session ? EtatActivite::en_pause : EtatActivite::aucune_session);
    return;
  }

  // Two levels: no outer value means no browser was read, while an outer value with an empty
  // `site` means one was read without a known site.
  const bool navigateur_lu = l.site.has_value();
  const std::optional<std::string> site = navigateur_lu ? l.site->site : std::nullopt;
  const bool illisible = navigateur_lu && l.site->illisible;
  const std::string nom_app = l.app ? l.app->nom : "Unknown";

  if (!c.reglages.meetingDetection) {
    // Meetings are judged on every fifth tick; in between the last answer stands.
    c.en_reunion = false;
  } else if (++c.tics_reunion >= 5) {
    c.tics_reunion = 0;
    const bool navigateur = l.app && est_navigateur(l.app->chemin);
    const bool site_de_reunion = navigateur && est_site_de_reunion(site);
    if (site_de_reunion) c.reunion_vue = t;
    // A meeting page seen within the last hour still counts while a browser uses the microphone,
    // so switching to another window does not end the meeting.
    const bool recente = c.reunion_vue && t - *c.reunion_vue < memoire_reunion;
    bool reunion = false;
    if (l.micro_ou_camera) {
      const bool app_d_appel = l.app && est_app_d_appel(l.app->chemin);
      bool micro_appel = false, micro_navigateur = false;
      for (const auto& a : l.apps_micro) {
        micro_appel = micro_appel || est_app_d_appel(a);
        micro_navigateur = micro_navigateur || est_navigateur(a);
      }
      reunion = app_d_appel || site_de_reunion || micro_appel || (recente && micro_navigateur);
    }
    c.en_reunion = reunion;
  }
  c.non_lu = illisible;
  c.app = nom_app;
  c.est_soi = l.app && l.app->est_soi;

  // Time off ends here and the same tick carries on with the normal rules; off_change makes
  // apres_decision save the new setting.
  if (c.off_jusqua && *c.off_jusqua <= t) {
    c.off_jusqua.reset();
    c.off_depuis.reset();
    c.off_demain = false;
    c.off_change = true;
    c.actif_hors_compte = 0;
    c.avis_a_montrer.push_back({1, 0});
  }
  const double souris = l.inactif_souris;
  double v = souris;
  if (c.reglages.countKeyboard) {
    // The smaller idle time wins. A keyboard time of NaN loses, because the comparison is false
    // and min then returns the mouse time.
    v = std::min(souris, l.inactif_clavier);
    if (std::isnan(v)) v = souris;
  }
  c.secondes_inactif = v;
  const int64_t delai = c.delai_rouge();

  c.site = site;
  // A distracting site takes precedence over a game, so the place named is the site and not the
  // app.
  if (site && distrayant(*site, c.reglages.sites_distrayants)) {
    c.distrait = true;
    c.lieu_perdu = site;
  } else {
    c.distrait = jeu;
    c.lieu_perdu = jeu ? std::optional<std::string>(nom_app) : std::nullopt;
  }
  // Distraction cancels a meeting, and it stays cancelled until a later check finds it again.
  c.en_reunion = c.en_reunion && !c.distrait;

  if (c.pause || c.off_jusqua) {
    c.changer_etat(c.en_session ? EtatActivite::en_pause : EtatActivite::aucune_session);
    c.vider_attente();
    if (c.pause && !c.pauseDeGroupe && c.debutPause && t - *c.debutPause >= duree_pause_max) {
      c.passer_off(false);
      c.sauver_journee();
      c.avis_a_montrer.push_back({0, 0});
      return;
    }
    if (v < 30 && !c.distrait) {
      // The count keeps growing during the silence after a notice. With steady activity the next
      // one comes 1800 seconds later and reports about 1800 ticks, not 300.
      if (++c.actif_hors_compte >= tics_avant_avis_travail &&
          (!c.dernier_avis_travail || t - *c.dernier_avis_travail >= silence_avis_travail)) {
        c.dernier_avis_travail = t;
        c.avis_a_montrer.push_back({2, c.actif_hors_compte});
        c.actif_hors_compte = 0;
      }
    } else {
      c.actif_hors_compte = 0;
    }
    return;
  }

  if (c.en_session) {
    // Example: a key pressed 10 seconds ago with the mouse still for 900 makes this true when the
    // delay is above 10. It is absence, but for the mouse's sake and not for lack of input.
    const bool regle_de_la_souris = v < double(delai) && souris >= double(regle_souris);
    const bool absent = souris >= double(regle_souris) || v >= double(delai);
    if (c.en_reunion) {
      // Works on a copy, which replaces the day's calls only if the added second stays within the
      // call limits.
      std::vector<Intervalle> appels = c.jour.calls.value_or(std::vector<Intervalle>{});
      // Gaps under 3 seconds are bridged: after an end of 100, second 102 extends the span to 103,
      // while second 103 opens a new one.
      if (!appels.empty() && appels.back().start <= ts && ts - appels.back().end < 3)
        appels.back().end = std::max(appels.back().end, ts + 1);
      else
        appels.push_back({ts, ts + 1});
      std::vector<Plage> plages;
      plages.reserve(appels.size());
      for (const auto& a : appels) plages.push_back({a.start, a.end});
      if (compter_appels(plages).exces == 0) {
        c.jour.calls = std::move(appels);
        // The old state must be tested before changer_etat replaces it, or the red screen would
        // stay up.
        if (c.etat == EtatActivite::inactif) c.ports.alarme->eteindre_ecran_rouge();
        c.changer_etat(EtatActivite::reunion);
        c.compter_activite(c.app);
        c.tampon.clear();
        return;
      }
      // Past the limits, someone absent stays in the meeting state with nothing counted and no red
      // screen. Someone present falls through to the ordinary rules below.
      if (absent) {
        if (c.etat == EtatActivite::inactif) c.ports.alarme->eteindre_ecran_rouge();
        c.changer_etat(EtatActivite::reunion);
        c.grace_restante = 0;
        c.tampon.clear();
        return;
      }
    }
    if (!absent) {
      if (c.etat == EtatActivite::inactif) c.ports.alarme->eteindre_ecran_rouge();
      c.grace_restante = 0;
      // Time on a distraction goes to the wasted totals and skips compter_activite.
      if (c.distrait && c.lieu_perdu) {
        const std::string lieu = *c.lieu_perdu;
        c.changer_etat(EtatActivite::defilement);
        c.jour.wasted += 1;
        c.jour.wastedSites[lieu] += 1;
        c.noter_devant(lieu, true, ts);
        if (!c.jour.lostSpans) c.jour.lostSpans.emplace();
        auto& perdus = *c.jour.lostSpans;
        // A short gap continues the last span if its place is the same or was not recorded;
        // another place opens a new span.
        if (!perdus.empty() && ts - perdus.back().end < 3 &&
            (!perdus.back().place || *perdus.back().place == lieu)) {
          perdus.back().end = ts;
          perdus.back().place = lieu;
        } else {
          perdus.push_back(PlagePerdue{ts, ts + 1, lieu});
        }
        return;
      }
      c.changer_etat(EtatActivite::actif);
      if (c.est_soi) {
        auto it = c.jour.apps.find(nom_propre);
        if (it == c.jour.apps.end() || it->second < limite_fenetre_propre) c.compter_activite(nom_propre);
      } else {
        c.compter_activite(c.app);
      }
      return;
    }
    // Runs once per absence, since the state becomes inactif inside; later ticks only advance the
    // grace period.
    if (c.etat != EtatActivite::inactif) {
      // Time is taken back from the last input, t - v: idle for 400 seconds at 10000 means from
      // 9600. Under the mouse rule v is small, so little is taken back.
      c.retire = c.retirer_apres(t - v);
      // Must precede the increment of idleEvents. A day that already has red screens but no
      // keyboard tally stays without one, as a tally begun midway would be incomplete.
      if (c.jour.idleEvents == 0 || c.jour.idleEventsKeyboard)
        c.jour.idleEventsKeyboard = c.jour.idleEventsKeyboard.value_or(0) + (regle_de_la_souris ? 1 : 0);
      c.jour.idleEvents += 1;
      if (!c.jour.redScreens) c.jour.redScreens.emplace();
      EcranRougeDuJour rouge;
      rouge.start = ts;
      rouge.removed = c.retire;
      rouge.reason = regle_de_la_souris ? "keyboard" : "away";
      if (delai == delai_long) rouge.delay = delai_long;
      c.jour.redScreens->push_back(std::move(rouge));
      c.marque_inactif = t;
      c.verrouille_en_inactif = false;
      c.etat = EtatActivite::inactif;
      c.rouge_pour_souris = regle_de_la_souris;
      c.sauver_journee();
      // Called after the increment, so the day's first red screen has rank 1.
      c.ports.alarme->montrer_ecran_rouge(c.reglages.soundEnabled && !c.reglages.redScreenSilent, c.jour.idleEvents);
    }
    // Seconds left before the session closes: under the mouse rule 930 still seconds leave 30;
    // otherwise, 45 seconds past the delay leave 15.
    const double g = regle_de_la_souris ? double(fin_regle_souris) - souris : double(delai + grace) - v;
    c.grace_restante = std::max<int64_t>(en_seconde(g), 0);
    if (g <= 0) {
      // Both values are copied before clore_session, so the final screen describes this red screen
      // whatever closing resets. The reason is the one fixed when it appeared, not the one true at
      // this tick.
      const bool pour_souris = c.rouge_pour_souris;
      const int64_t retire = c.retire;
      c.clore_session("idle");
      c.ports.alarme->ecran_rouge_fini(pour_souris ? std::nullopt : std::optional<int64_t>(retire),
                                       c.secondes_du_jour());
    }
    return;
  }

  c.changer_etat(EtatActivite::aucune_session);
  if (c.est_soi) {
    auto it = c.jour.apps.find(nom_propre);
    if (it != c.jour.apps.end() && it->second >= limite_fenetre_propre) {
      c.vider_attente();
      return;
    }
  }
  // A sample that misses any condition clears the queue, so the 20 credits must come from
  // consecutive ticks.
  if (v < 5 && souris < double(delai) && c.reglages.autoStart && !c.distrait) {
    c.attente.push_back(Credit{c.est_soi ? nom_propre : c.app, lieu_d_echantillon(c.non_lu, c.site, c.app),
                               tache_nettoyee(c.reglages.tache), c.jour.date, t});
    c.progression_demarrage = int64_t(c.attente.size());
    if (c.progression_demarrage >= credits_de_demarrage) c.ouvrir_session(true);
  } else {
    c.vider_attente();
  }
}

// Requires the counter's lock. Copies or takes out what publier needs, so publishing does not
// depend on the counter's later changes.
Moteur::Prise Moteur::apres_decision(Compteur& c, double t) {
  Prise p;
  p.etat = etat_du_compteur(c);
  if (d_.sorties) d_.sorties->ecrire_direct(statut_direct(c, t, retires(c.reglages.sites_distrayants)), c.jour);
  if (c.off_change) {
    c.off_change = false;
    if (d_.reglages) sauver_off(*d_.reglages, c);
  }
  if (c.delai_change) {
    c.delai_change = false;
    // The settings lock is taken while the counter's lock is held; code that needs both must take
    // them in this order or risk a deadlock.
    if (d_.reglages) d_.reglages->modifier([&](Reglages& r) { ecrire_delai(c, r.ecrans); });
  }
  p.en_pause = c.pause;
  p.debut_pause = c.debutPause;
  // Exchange empties the source, so each minute mark, day to send and notice is handed over once.
  p.minute = std::exchange(c.minute_ecoulee, false);
  p.jours = std::exchange(c.jours_a_envoyer, {});
  p.avis = std::exchange(c.avis_a_montrer, {});
  return p;
}

void Moteur::montrer(const Avis& a) {
  if (!d_.notifications) return;
  const bool fr = d_.sorties && d_.sorties->francais();
  if (a.genre == 0 && d_.sorties) d_.sorties->geste("notice-sent:pause-10");
  CibleAvis cible;
  cible.compteur = d_.compteur.get();
  cible.reglages = d_.reglages;
  cible.avis = d_.avis.get();
  // A plain pointer, unlike the two handles below: the outputs must outlive any toast that can
  // still be clicked.
  SortiesMoteur* sorties = d_.sorties;
  // The handles stay alive with the callback, as long as the desktop keeps the toast.
  auto compteur = d_.compteur;
  auto avis = d_.avis;
  if (sorties) {
    cible.montrer_principale = [sorties] { sorties->montrer_principale(); };
    cible.geste = [sorties](const std::string& g) { sorties->geste(g); };
  }
  const uint8_t genre = a.genre;
  (void)d_.notifications->montrer(annonce_de_l_avis(a, fr), [cible, genre, compteur, avis](const std::string& arg) {
    action_de_notification(cible, genre, arg);
  });
}

// Runs without the counter's lock, working from the snapshot.
void Moteur::publier(Prise p, double t) {
  ++tic_;
  if (tic_ % 30 == 0) annonces_ok_ = d_.notifications && d_.notifications->permises();
  const bool fr = d_.sorties && d_.sorties->francais();
  // Filled under the notices' lock and shown after its release, so a toast's callback can take
  // that lock.
  std::vector<Avis> a_montrer;
  {
    std::lock_guard verrou(d_.avis->verrou);
    ContexteAvis ctx;
    ctx.en_pause = p.en_pause;
    ctx.debut_pause = p.debut_pause;
    ctx.maintenant = t;
    // Noon stands in when no local clock is provided.
    ctx.heure = d_.heure_locale ? d_.heure_locale(t) : 12;
    ctx.annonces_ok = annonces_ok_;
    ctx.etat = p.etat.etat;
    JournalGestes geste;
    if (d_.sorties) geste = [this](const std::string& g) { d_.sorties->geste(g); };
    a_montrer = etape_avis(*d_.avis, ctx, fr, p.avis, geste);
    p.etat.note = d_.avis->note;
  }
  // The clan note fills the place only when the notices left none.
  if (!p.etat.note && d_.sorties) p.etat.noteClan = d_.sorties->note_clan(t);
  for (const Avis& a : a_montrer) montrer(a);
  if (d_.sorties) {
    if (auto rouge = d_.sorties->tic_ecran_rouge(p.etat)) d_.sorties->emettre("ecran-rouge", *rouge);
    // Hidden windows are sent the first state and then the changes that matter to them; visible
    // ones get every tick.
    if (tic_ == 1 || change_pour_les_fenetres_cachees(dernier_etat_, p.etat))
      d_.sorties->emettre("compteur", etat_en_json(p.etat));
    else
      d_.sorties->emettre_aux_visibles("compteur", etat_en_json(p.etat));
    const bool compte = p.etat.statut == "ACTIVE" || p.etat.statut == "MEETING";
    std::string bulle = infobulle(p.etat, [this](const std::string& cle) { return d_.sorties->traduire(cle); });
    // The running time changes the tooltip each second of a session, so plateau is called often,
    // but `icone` is true only at the first call and when counting starts or stops.
    if (!dernier_plateau_ || dernier_plateau_->first != compte || dernier_plateau_->second != bulle) {
      const bool icone = !dernier_plateau_ || dernier_plateau_->first != compte;
      dernier_plateau_ = std::make_pair(compte, bulle);
      d_.sorties->plateau(compte, icone, bulle);
    }
    d_.sorties->etape_envoi(p.minute, std::move(p.jours));
  }
  if (tic_ % 60 == 0 && d_.reglages) expirer_tache(*d_.reglages, *d_.compteur);
  // Kept for last: the comparison for hidden windows above needs the previous tick's state, and
  // the move empties the snapshot.
  dernier_etat_ = std::move(p.etat);
}

// Starts the endless once-a-second loop on its own thread and returns what fils.demarrer reports.
// The thread shares ownership of the engine but refers to `horloge`, which must outlive it.
bool demarrer_boucle_compteur(Fils& fils, std::shared_ptr<Moteur> moteur, const Horloge& horloge,
                              std::function<Lectures(double)> lire_capteurs,
                              std::function<void()> attendre_une_seconde) {
  return fils.demarrer("kavro-compteur", pile_par_defaut,
                       [moteur, &horloge, lire = std::move(lire_capteurs), attendre = std::move(attendre_une_seconde)] {
                         for (;;) {
                           attendre();
                           // Read once per turn, so the sensors and the engine work with the same
                           // moment.
                           const double t = horloge.maintenant();
                           moteur->tic(t, lire(t));
                         }
                       });
}

}  // namespace kavro
