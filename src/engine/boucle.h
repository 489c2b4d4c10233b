#pragma once
// The engine's clock: once a second, what the last second was (work, meeting,
// call, distraction, away, locked, paused, off, no session), counted under the
// counter's lock, then published (events, tray, live status, notices, settings,
// sync rounds).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/acces_reglages.h"
#include "engine/avis.h"
#include "engine/compteur.h"
#include "engine/etat_compteur.h"
#include "engine/lectures.h"
#include "engine/statut_direct.h"
#include "platform/fils.h"
#include "platform/horloge.h"
#include "platform/notifications.h"
#include "platform/types.h"

namespace kavro {

// What the loop publishes to the rest of the program.
class SortiesMoteur {
 public:
  virtual ~SortiesMoteur() = default;
  // An event to every window.
  virtual void emettre(std::string_view nom, const Json& charge) = 0;
  // An event only the windows on screen need now (hidden ones get the latest when shown).
  virtual void emettre_aux_visibles(std::string_view nom, const Json& charge) { emettre(nom, charge); }
  // One tick of a showing red screen: the "ecran-rouge" payload, or none (no red
  // screen, or its end screen just closed).
  virtual std::optional<Json> tic_ecran_rouge(const EtatCompteur& etat) = 0;
  // The tray: counting icon or its red copy (`icone` says whether it changed), tooltip.
  virtual void plateau(bool compte, bool icone, const std::string& infobulle) = 0;
  // The live status and the live day, for the sync (the sync's own fields are kept).
  virtual void ecrire_direct(const StatutDirect& statut, const Journee& jour) = 0;
  // The send step: a sync round is due (`minute`), and days to send.
  virtual void etape_envoi(bool minute, std::vector<Journee> jours) = 0;
  // After a sleep: a pending send retry becomes due now.
  virtual void relancer_envoi(double maintenant) = 0;
  // The clan note, else the AI-activity notice, when one is pending.
  virtual std::optional<NoteClanVue> note_clan(double maintenant) = 0;
  virtual void geste(const std::string& geste) = 0;
  virtual std::string traduire(const std::string& cle) = 0;
  virtual bool francais() = 0;
  virtual void montrer_principale() = 0;
};

// Game test of the loop: a game-making tool never is one; else the app's own flag,
// the launchers and games by file name, game folders, or a game's display name.
bool est_un_jeu(const AppDevant& app);

// The status for the sync, from the held counter at `maintenant`. `sites_retires`:
// the default distracting sites the user's list no longer covers.
StatutDirect statut_direct(const Compteur& compteur, double maintenant, std::vector<std::string> sites_retires);
std::vector<std::string> sites_retires(const std::vector<std::string>& liste);
// "Kavro · 1:02:03 · ACTIVE" while a session runs, else "Kavro · NO SESSION" (state translated).
std::string infobulle(const EtatCompteur& etat, const std::function<std::string(const std::string&)>& traduire);

struct DependancesMoteur {
  std::shared_ptr<Compteur> compteur;
  std::shared_ptr<MoteurAvis> avis;
  AccesReglages* reglages = nullptr;
  SortiesMoteur* sorties = nullptr;
  Notifications* notifications = nullptr;
  // Local hour 0-23 of an instant (12 when unknown).
  std::function<int(double)> heure_locale;
};

class Moteur {
 public:
  explicit Moteur(DependancesMoteur dependances);

  // One second. `maintenant` is the counter's clock reading for this tick.
  void tic(double maintenant, const Lectures& lectures);

  uint64_t tics() const { return tic_; }
  // The snapshot published by the last tick.
  const EtatCompteur& dernier_etat() const { return dernier_etat_; }

 private:
  struct Prise {
    EtatCompteur etat;
    bool en_pause = false;
    std::optional<double> debut_pause;
    bool minute = false;
    std::vector<Journee> jours;
    std::vector<AvisCompteur> avis;
  };
  void suivre_verrou(const Lectures& lectures);
  void decider(Compteur& c, double maintenant, const Lectures& lectures, bool jeu);
  Prise apres_decision(Compteur& c, double maintenant);
  void publier(Prise prise, double maintenant);
  void montrer(const Avis& avis);

  DependancesMoteur d_;
  bool ecran_verrou_avant_ = false;
  std::optional<double> dernier_;
  uint64_t tic_ = 0;
  bool annonces_ok_ = false;
  std::optional<std::pair<bool, std::string>> dernier_plateau_;
  EtatCompteur dernier_etat_;
  // Site classification is costly and its inputs rarely change: kept between ticks.
  struct Classement {
    std::vector<std::string> liste;
    std::optional<std::string> site;
    bool distrayant = false;
    std::vector<std::string> retires;
    bool pret = false;
  };
  bool distrayant(const std::string& site, const std::vector<std::string>& liste);
  const std::vector<std::string>& retires(const std::vector<std::string>& liste);
  Classement classement_;
};

// Starts the thread "kavro-compteur": each turn waits a second, reads the sensors
// and runs one tick. False when the thread could not start.
bool demarrer_boucle_compteur(Fils& fils, std::shared_ptr<Moteur> moteur, const Horloge& horloge,
                              std::function<Lectures(double maintenant)> lire_capteurs,
                              std::function<void()> attendre_une_seconde);

}  // namespace kavro
