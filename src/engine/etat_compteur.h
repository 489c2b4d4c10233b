#pragma once
// What the pages see of the counter: the status snapshot, and the notice state
// whose note is shown inside the app when a notice cannot go out as a toast.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "engine/compteur.h"
#include "platform/types.h"

namespace kavro {

enum class GenreNote : uint8_t { pauseReminder = 0, working = 1 };

struct Note {
  GenreNote genre = GenreNote::pauseReminder;
  int64_t minutes = 0;
  bool operator==(const Note&) const = default;
};

// The notice state, shared by the counter notices, the clan notices and the
// AI-activity prompt (their 60 s spacing). Always locked after the counter.
struct MoteurAvis {
  std::mutex verrou;
  std::optional<double> rappel_pour;     // pause start the reminder went out for
  std::optional<double> reporte_jusqua;  // reminder snoozed until
  std::optional<double> dernier_avis;    // last toast of the app
  std::optional<double> note_depuis;
  std::optional<Note> note;
};

// A clan note or AI-activity notice as the status carries it.
struct NoteClanVue {
  std::string gauche, droite, texte;
  bool aller = false, charbon = false, fraiche = false;
  std::optional<std::string> bouton;
  bool operator==(const NoteClanVue&) const = default;
};

// A pending clan note or AI-activity notice, as its owner keeps it.
struct NoteClan {
  std::string gauche, droite, texte;
  std::optional<std::string> bouton;
  std::string nom;    // the notice's name, also for its usage gestures
  int64_t creee = 0;  // Unix seconds
  int64_t duree = 0;  // seconds it lives
  bool aller = false, charbon = false, fraiche = false;
  NoteClanVue vue() const { return {gauche, droite, texte, aller, charbon, fraiche, bouton}; }
  bool operator==(const NoteClan&) const = default;
};

// Saving the counted time fails (`enEchec`, since `depuis`), or came back at `depuis`.
struct NoteSauvegarde {
  bool enEchec = false;
  int64_t depuis = 0;
  bool operator==(const NoteSauvegarde&) const = default;
};

struct EtatCompteur {
  std::string statut;
  bool sessionEnCours = false;
  int64_t secondesSession = 0;
  int64_t secondesJour = 0;
  std::string app;
  std::optional<std::string> site;
  int64_t graceRestante = 0;
  int64_t progressionDemarrage = 0;
  bool enPause = false;
  std::optional<int64_t> pauseDepuis;
  bool enAppel = false;
  std::optional<int64_t> appelRestant;
  bool appelPossible = false;
  bool rougePourSouris = false;
  int64_t secondesInactif = 0;
  std::optional<std::string> raisonDeFin;
  bool enReunion = false;
  bool distrait = false;
  std::optional<std::string> lieuPerdu;
  std::string tache;
  int64_t ecransRouges = 0;
  bool suspendu = false;
  std::string etat;  // "working", "meeting", "pause", "off"
  std::optional<int64_t> offDepuis;
  std::optional<int64_t> offJusqua;
  bool offJusquaDemain = false;
  std::optional<Note> note;
  std::optional<NoteClanVue> noteClan;
  int64_t delaiRouge = delai_court;
  std::string delaiLigne;
  std::optional<NoteSauvegarde> sauvegarde;
};

// The snapshot of the held counter, with `note` and `noteClan` empty.
EtatCompteur etat_du_compteur(const Compteur& compteur);
// The explanation line of the delay in force (French in every language).
std::string ligne_delai(const Compteur& compteur);
// Keys in their fixed order; null for what is absent (except "bouton", left out).
Json etat_en_json(const EtatCompteur& etat);
// Whether a hidden window must hear of `apres`: something it acts on changed since
// `avant`. The figures that move every second, the foreground app and the bar's notes
// are left out; a window gets them when it is shown.
bool change_pour_les_fenetres_cachees(const EtatCompteur& avant, const EtatCompteur& apres);
std::string ecrire_etat(const EtatCompteur& etat);

// Restores the red-delay fields from the settings map at start-up.
void restaurer_delai(Compteur& compteur, const nlohmann::json& ecrans);
// Writes the red-delay fields into the settings map.
void ecrire_delai(const Compteur& compteur, nlohmann::json& ecrans);

}  // namespace kavro
