/*
 * Turns script calls into engine ticks. app(), souris() and clavier() only change what the next
 * reading will say; tics() moves the clock one second at a time and un_tic() hands the reading to
 * the loop, whose output lands in SortiesEspion. demarrer() must come first, since it creates the
 * counter and the loop that the other calls use. The clock, stored days and settings come from
 * FixtureCompteur.
 */
#pragma once
// A scenario harness: drives the engine second by second from a short script
// (input, foreground app, site, microphone, lock, suspend, page commands) and keeps
// everything it published for the assertions.
#include <memory>
#include <string>
#include <vector>

#include "engine/boucle.h"
#include "engine/etats.h"
#include "outils_compteur.h"
#include "platform/fake/notifications_factice.h"

namespace kavro::test {

// Records what the loop sends out and answers its questions from fields a test can set, such as
// note and fr. Lists and counts build up over the whole scenario, while statut and jour_direct
// hold just the latest write and are empty before the first.
struct SortiesEspion : SortiesMoteur {
  struct Emission {
    std::string nom;
    Json charge;
    bool aux_visibles = false;  // only the windows on screen get it now
  };
  std::vector<Emission> emissions;
  std::vector<std::string> infobulles;
  int icones = 0;
  std::optional<StatutDirect> statut;
  std::optional<Journee> jour_direct;
  int minutes = 0;
  std::vector<Journee> envoyes;
  std::vector<double> relances;
  std::vector<std::string> gestes;
  std::optional<NoteClanVue> note;
  int ecran_rouge_tics = 0;
  bool fr = false;
  int principale = 0;

  void emettre(std::string_view nom, const Json& charge) override { emissions.push_back({std::string(nom), charge}); }
  void emettre_aux_visibles(std::string_view nom, const Json& charge) override {
    emissions.push_back({std::string(nom), charge, true});
  }
  std::optional<Json> tic_ecran_rouge(const EtatCompteur& e) override {
    // Gives content only while the state is "IDLE", so ecran_rouge_tics counts the calls made in
    // that state, not every call.
    if (e.statut != "IDLE") return std::nullopt;
    ++ecran_rouge_tics;
    return Json{{"graceRestante", e.graceRestante}};
  }
  void plateau(bool, bool icone, const std::string& bulle) override {
    infobulles.push_back(bulle);
    // Counts the calls that ask for an icon change; the tooltip text is recorded on each call
    // either way.
    icones += icone ? 1 : 0;
  }
  void ecrire_direct(const StatutDirect& s, const Journee& j) override {
    statut = s;
    jour_direct = j;
  }
  void etape_envoi(bool minute, std::vector<Journee> jours) override {
    minutes += minute ? 1 : 0;
    for (auto& j : jours) envoyes.push_back(std::move(j));
  }
  void relancer_envoi(double t) override { relances.push_back(t); }
  std::optional<NoteClanVue> note_clan(double) override { return note; }
  void geste(const std::string& g) override { gestes.push_back(g); }
  // Returns the key itself, so assertions on texts do not depend on any translation.
  std::string traduire(const std::string& cle) override { return cle; }
  bool francais() override { return fr; }
  void montrer_principale() override { ++principale; }

  // Searches backwards through both kinds of emission and returns the newest payload with that
  // name, or JSON null when there is none.
  Json dernier(const std::string& nom) const {
    for (auto it = emissions.rbegin(); it != emissions.rend(); ++it)
      if (it->nom == nom) return it->charge;
    return nullptr;
  }
};

class Scenario : public FixtureCompteur {
 protected:
  // Builds the counter and the loop at `debut`, with input just given.
  void demarrer(double debut = utc(2026, 3, 10, 10)) {
    compteur(debut);
    // The fixture's unique_ptr owns the counter, so this shared pointer has an empty deleter; a
    // normal one would free it twice. It does not keep the counter alive: calling compteur()
    // directly after demarrer() would leave it and the loop pointing at a destroyed counter.
    compteur_partage = std::shared_ptr<Compteur>(c.get(), [](Compteur*) {});
    DependancesMoteur d;
    d.compteur = compteur_partage;
    d.avis = avis;
    d.reglages = &reglages;
    d.sorties = &sorties;
    d.notifications = &notifications;
    d.heure_locale = [](double t) { return heure_locale(t); };
    moteur = std::make_unique<Moteur>(std::move(d));
    // Both inputs start at `debut`, so without further input the first tick reports 1 s idle, the
    // second 2 s, and so on.
    souris_a = clavier_a = debut;
  }
  void app(const std::string& nom, const std::string& chemin = "") {
    AppDevant a;
    a.nom = nom;
    a.chemin = chemin.empty() ? "/usr/bin/" + nom : chemin;
    // The app stays in front for all later ticks until the next call replaces it.
    lecture.app = a;
  }
  void souris() { souris_a = horloge.maintenant(); }
  void clavier() { clavier_a = horloge.maintenant(); }
  // n ticks, one second apart; `actif`: mouse input at every tick.
  void tics(int n, bool actif = false) {
    for (int i = 0; i < n; ++i) {
      horloge.avancer(1);
      // Marks the keyboard as well as the mouse, after the clock has moved, so both idle times are
      // 0 in this tick.
      if (actif) souris_a = clavier_a = horloge.maintenant();
      un_tic();
    }
  }
  // n ticks with keyboard input only.
  void tics_clavier(int n) {
    for (int i = 0; i < n; ++i) {
      horloge.avancer(1);
      clavier_a = horloge.maintenant();
      un_tic();
    }
  }
  // Does not move the clock itself, so a test can set any time and then tick once. Idle times are
  // the distance from the last input marks to now.
  void un_tic() {
    const double t = horloge.maintenant();
    lecture.inactif_souris = t - souris_a;
    lecture.inactif_clavier = t - clavier_a;
    moteur->tic(t, lecture);
  }
  // The machine sleeps `secondes` without ticks, with the lock/wake reactions.
  void suspendre(double secondes) {
    // The idle times must be taken before the clock jumps, or the sleep itself would count as idle
    // time on the way in. The input marks stay as they were, so the next tick reports the sleep as
    // idle unless souris() or clavier() is called first.
    reagir_veille(*c, false, horloge.maintenant() - souris_a, horloge.maintenant() - clavier_a, reveil);
    horloge.avancer(secondes);
    reagir_veille(*c, true, 0, 0, reveil);
  }
  EtatCompteur page(GenreEtat genre, bool demain = false) {
    // Acts on the counter directly, without a tick, so the clock does not move.
    return appliquer_etat(*c, reglages, *avis, genre, demain);
  }
  Json etat() const { return sorties.dernier("compteur"); }

  std::shared_ptr<Compteur> compteur_partage;
  std::shared_ptr<MoteurAvis> avis = std::make_shared<MoteurAvis>();
  SortiesEspion sorties;
  NotificationsFactices notifications;
  // Declared after the outputs and notifications it points to, so it is destroyed before them; the
  // counter and settings, in the base class, outlive it as well.
  std::unique_ptr<Moteur> moteur;
  Lectures lecture;
  double souris_a = 0, clavier_a = 0;
  ReveilExterne reveil;
};

}  // namespace kavro::test
