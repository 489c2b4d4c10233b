#pragma once
// The clan watcher: every 5 s while the user is signed in, it reads the clan's
// chat, lock-in and board when they are due, asks the notice decision for at
// most one notice, shows it as a desktop notification or keeps it as the clan
// note of the status, and writes what it must remember into the settings. It
// also writes the days-away note once a day, and starts work (and joins the
// lock-in) when the user acts on a clan note or notification.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/repartiteur.h"
#include "engine/acces_reglages.h"
#include "engine/compteur.h"
#include "engine/etat_compteur.h"
#include "platform/notifications.h"
#include "server/avis_clan.h"
#include "state/garde.h"
#include "state/journee.h"

namespace kavro {
struct Serveur;
}

namespace kavro::clan {

// The settings key (in ecrans) of the notice memory.
inline constexpr std::string_view CLE_MEMOIRE = "clanNotices";

std::optional<MessageClan> lire_message(const Json& valeur);
std::optional<Lockin> lire_lockin(const Json& valeur, int64_t maintenant);
MembreEnDirect lire_membre(const Json& valeur);
LigneClassement lire_ligne(const Json& valeur);

// What a round reads of a stored day.
struct ResumeJour {
  std::string date;
  int64_t seconds = 0;
  std::optional<int64_t> premier_debut;  // the earliest session start
  bool operator==(const ResumeJour&) const = default;
};
ResumeJour resume_de(const Journee& jour);

// The usual start minute of the day: the upper median of the earliest session
// start of up to 14 past days (09:30 without any).
int64_t debut_habituel(const std::vector<ResumeJour>& jours, const std::string& aujourdhui);
// How many days the user has not worked, counted from yesterday: the position of
// the newest past day with counted seconds (0 = yesterday), only when it is 1 to
// 13; none when the user worked yesterday or not in the 14 past days.
std::optional<int> jours_sans_session(const std::vector<ResumeJour>& jours, const std::string& aujourdhui);
// The days-away note (secs: what the other members did in that period, when the board answered).
NoteClan note_absence(int jours, std::optional<int64_t> secondes_clan, int64_t maintenant, bool francais);

struct DependancesVeille {
  Serveur* serveur = nullptr;
  std::shared_ptr<Compteur> compteur;
  std::shared_ptr<MoteurAvis> avis;
  AccesReglages* reglages = nullptr;        // for the state change that starts work
  Notifications* notifications = nullptr;   // null: every notice becomes the note
  std::function<void()> montrer_principale;
  std::function<void(const std::string& page)> ouvrir_page;
  // What acting on the note does when no clan note is pending.
  std::function<void()> demarrer_session_ia;
};

class VeilleClan : public std::enable_shared_from_this<VeilleClan> {
 public:
  VeilleClan(DependancesVeille dependances, EtatVeilleClan etat);

  // Reads the notification permission, then runs a round 5 s after the end of
  // the previous one, for the life of the process.
  void demarrer();
  // One round (the 5 s wait excluded).
  void tour();

  // The clan note as the status shows it (fraiche: made less than 60 s ago).
  std::optional<NoteClanVue> note_vue(double maintenant) const;

  // Starts work, clears the note and, when asked, joins the clan's current lock-in
  // in a task of its own.
  void rejoindre_lockin(bool joindre);
  void tache_rejoindre_lockin();
  // The status bar's action on the note.
  Json clan_y_aller();
  // A click on a clan notification of this kind: its "go" button or its body.
  void activer_avis_clan(uint8_t genre, const std::string& arguments);

  Garde<EtatVeilleClan> etat;
  uint64_t tours() const { return n_; }

 private:
  struct Lectures;
  void programmer();
  void lire_serveur(Lectures& l, const std::optional<std::string>& id, const std::string& aujourdhui, int64_t maintenant);
  std::vector<ResumeJour> jours_passes(int64_t maintenant);
  void verifier_absence(const std::vector<ResumeJour>& jours, const std::string& id, const std::string& aujourdhui,
                        int64_t maintenant);
  void ecrire_memoire(const MemoireAvis& memoire);
  void montrer(const AvisClan& avis, double maintenant);
  EtatCompteur instantane() const;

  DependancesVeille d_;
  uint64_t n_ = 0;
  bool annonces_ = false;
  std::vector<MembreEnDirect> membres_;
  std::optional<Lockin> lockin_;
  std::optional<std::string> jour_absence_;
  uint64_t generation_vue_ = 0;
  // The past days as last read, with what their files looked like then: a round
  // reads a day file again only when it changed.
  struct JourLu {
    std::string signature;
    ResumeJour resume;
  };
  std::map<std::string, JourLu> jours_lus_;
};

// The memory read from the settings' ecrans.
EtatVeilleClan etat_depuis_reglages(const nlohmann::json& ecrans);

// clan_y_aller.
void enregistrer_commande_clan_y_aller(Repartiteur& repartiteur, std::shared_ptr<VeilleClan> veille);

}  // namespace kavro::clan
