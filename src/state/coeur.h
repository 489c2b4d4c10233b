#pragma once
// The shared state: one record built at start, never replaced, shared by every
// command, task and thread. Each changing field sits behind its own lock.
// Lock order: lien_compteur, then the counter's mutex, then any single field here;
// fields are locked one at a time and never across a network wait.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/horloge.h"
#include "platform/types.h"
#include "state/garde.h"
#include "state/journee.h"
#include "state/jours.h"
#include "state/reglages.h"

namespace kavro {

// Records owned by other parts of the program; Coeur only keeps their slots.
class ClientHttp;       // server client (filled by the setup)
struct StatutDirect;    // live status of the per-second loop
struct SuiviEnvois;     // offline and retry state of the sync
struct EtatSecours;     // direct-route fallback state of the server client
class Compteur;         // the work counter
struct LienCompteur;    // the counter together with its mutex, as the engine shares it

struct IdentiteSession {
  std::string jeton;
  uint64_t generation = 0;
  std::string serveur;
  bool operator==(const IdentiteSession&) const = default;
};

struct Coeur {
  Coeur(std::filesystem::path dossier, Reglages reglages, std::string jeton,
        std::shared_ptr<const Horloge> horloge);
  Coeur(const Coeur&) = delete;
  Coeur& operator=(const Coeur&) = delete;

  const std::filesystem::path dossier;
  const std::filesystem::path dossier_copie;
  std::shared_ptr<ClientHttp> client;  // set once by the setup, before sharing
  std::shared_ptr<const Horloge> horloge;

  Garde<Reglages> reglages;
  Garde<std::string> jeton;
  Garde<RangementJours> jours;
  mutable std::atomic<uint64_t> generation{0};  // also called generation_session
  Garde<std::map<std::string, std::shared_ptr<std::mutex>, std::less<>>> verrous_envoi;  // verrous_jours
  Garde<std::shared_ptr<StatutDirect>> etat_direct;
  Garde<std::optional<Journee>> journee_courante;  // the live day
  Garde<std::shared_ptr<LienCompteur>> lien_compteur;
  Garde<std::optional<Json>> compte_serveur;  // journee_serveur
  Garde<Json> table_compte{Json::object()};   // tokens_envoyes
  Garde<std::optional<std::string>> derniere_erreur;
  Garde<std::vector<Json>> clans;              // liste_clans
  // The list above was read from the server for this account: an empty list unread is no answer.
  mutable std::atomic<bool> clans_lus{false};
  Garde<std::optional<Json>> demande_clan;     // demande_en_attente
  Garde<std::optional<Json>> resultat_lien;
  Garde<std::shared_ptr<SuiviEnvois>> hors_ligne;
  Garde<std::shared_ptr<EtatSecours>> route_directe;  // secours
  Garde<std::shared_ptr<ClientHttp>> client_direct;
  Garde<std::optional<bool>> resultat_envoi;  // statut_envoi
  mutable std::atomic<bool> compte_change{true};     // renvoi_demande
  mutable std::atomic<bool> envoi_en_cours{false};   // renvoi_en_cours
};

Reglages lire_reglages(const Coeur& coeur);
std::string lire_jeton(const Coeur& coeur);
// Token not empty, then settings code not empty (two locks, one after the other).
bool est_connecte(const Coeur& coeur);
// generation first, then the token, then serverUrl.
IdentiteSession identite_session(const Coeur& coeur);

// Every settings change: fn runs under the settings mutex and the file is written
// before the mutex is released. Returns the write's error (callers may drop it).
// fn must not take another lock of Coeur (the settings mutex is not recursive).
std::error_code modifier_reglages(const Coeur& coeur, const std::function<void(Reglages&)>& fn);
void effacer_clan_en_attente(const Coeur& coeur);

// Day store seen from the shared state (each takes the day-store mutex).
std::filesystem::path dossier_compte_courant(const Coeur& coeur);
Journee lire_journee(const Coeur& coeur, std::string_view cle);
std::error_code enregistrer_journee(const Coeur& coeur, const Journee& journee);
std::vector<std::string> jours_enregistres(const Coeur& coeur);

// The per-day send lock, created on first use.
std::shared_ptr<std::mutex> verrou_envoi(const Coeur& coeur, std::string_view cle);

// Points the day store at another account folder and forgets the live day, so the
// next lire_journee reads that account's stored day. Part of sign-in and sign-out;
// the counter is then renewed with lire_journee (never with an empty day).
void changer_dossier_jours(const Coeur& coeur, std::string dossier_compte);

}  // namespace kavro
