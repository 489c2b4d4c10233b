#pragma once
// The AI-wait watcher: notices the moment a Claude Code or Codex session stops
// working and waits for the user, tells every page ("attente-ia") so the bar can
// call them, and adds the agents' working time to the day while a session runs.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "agents/scrutation_agents.h"
#include "agents/temps_agents.h"
#include "platform/capteurs_fenetre.h"
#include "platform/fils.h"
#include "platform/horloge.h"
#include "platform/processus.h"
#include "platform/types.h"

namespace kavro {

struct Compteur;
class Repartiteur;

inline constexpr std::chrono::milliseconds attente_sans_alerte{2000};
inline constexpr std::chrono::milliseconds attente_pendant_alerte{250};
inline constexpr double ecart_scrutations = 1.9;  // seconds between two scans, at least
inline constexpr double duree_alerte = 6.0;       // after the last agent began to wait

// Seconds of a clock that never goes back, for the alert's end.
using HorlogeMonotone = std::function<double()>;
double horloge_monotone_systeme();

// The shared record: the agents that began to wait, the alert's end and the last
// status of every agent seen. One lock; held briefly, never across file access.
class EtatAttenteIa {
 public:
  mutable std::mutex verrou;
  std::vector<AgentEnAttente> agents;  // in the order they began to wait; unique by nom
  std::optional<double> echeance;      // monotonic; absent = no alert
  std::map<std::string, StatutAgent> statuts;

  // `rappel` is called, outside the lock and on the thread that changed it, each
  // time the alert starts or ends: the bar follower learns it without polling.
  void ecouter(std::function<void(bool alerte)> rappel);
  // Tells the listeners when `alerte` differs from what they last heard.
  void signaler(bool alerte);

 private:
  std::mutex verrou_ecoutes_;
  std::vector<std::function<void(bool)>> ecoutes_;
  bool signale_ = false;
};

// {"outils": ["claude"|"codex", ...], "nombre": n, "nouveau": b}, or nothing when
// no alert runs at `maintenant` or no agent waits. The caller holds the lock.
std::optional<Json> apercu_attente_ia(const EtatAttenteIa& etat, bool nouveau, double maintenant);
// Whether the alert shows now (takes the lock): what the bar follower reads.
bool alerte_attente_ia(const EtatAttenteIa& etat, double maintenant);

struct EntreesAttenteIa {
  std::shared_ptr<EtatAttenteIa> etat;
  DossiersAgents dossiers;
  TableProcessus* processus = nullptr;
  std::shared_ptr<SourceFenetreDevant> fenetre;  // the window in front; null: no foreground test
  const Horloge* horloge = nullptr;              // the system time (file ages, agent time)
  HorlogeMonotone monotone;
  std::function<std::shared_ptr<Compteur>()> compteur;  // the counter, once there is one
  std::function<bool()> alerte_permise;                 // the page preference "attenteIA" is not false
  std::function<void(const Json&)> emettre;             // "attente-ia" to every window
};

class VeilleurAttenteIa {
 public:
  explicit VeilleurAttenteIa(EntreesAttenteIa entrees);

  // How long to wait before the next wake: shorter while an alert runs.
  std::chrono::milliseconds attente() const;
  // One wake: a scan when due, the waiting list, the foreground test, the event.
  void reveil();

  const CacheJournaux& cache() const { return cache_; }
  const SuiviTempsAgents& suivi() const { return suivi_; }

 private:
  bool utilisateur_travaille(const std::shared_ptr<Compteur>& compteur) const;
  std::vector<AgentEnAttente> scruter(const std::shared_ptr<Compteur>& compteur, bool travaille);
  // Applies a scan to the record; returns how many agents began to wait.
  int noter_statuts(const std::vector<AgentEnAttente>& agents, double maintenant);
  bool agent_devant(const std::vector<uint32_t>& pids);
  void emettre(std::optional<Json> vue);
  void eteindre_alerte();

  EntreesAttenteIa e_;
  CacheJournaux cache_;
  SuiviTempsAgents suivi_;
  double derniere_scrutation_;
  std::optional<Json> dernier_emis_;
};

// Starts the thread "kavro-attente": wait, wake, forever. Its own thread, so the
// wakes never queue behind the task threads' server calls. False when it could not start.
bool demarrer_attente_ia(Fils& fils, std::shared_ptr<VeilleurAttenteIa> veilleur,
                         std::function<void(std::chrono::milliseconds)> dormir);

// "attente_ia" (the view now, or null) and "eteindre_attente_ia" (empties the list,
// emits null through `emettre`, replies null).
void enregistrer_commandes_attente_ia(Repartiteur& repartiteur, std::shared_ptr<EtatAttenteIa> etat,
                                      HorlogeMonotone monotone, std::function<void(const Json&)> emettre);

}  // namespace kavro
