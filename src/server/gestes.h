#pragma once
// Usage gestures: a few events reported to the server, best effort, in memory only.
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace kavro {

struct Serveur;

struct Geste {
  std::string evenement;  // the wire name
  bool operator==(const Geste&) const = default;

  static Geste lancement() { return {"launch"}; }
  static Geste invitation_ouverte() { return {"invite-opened"}; }
  static Geste demande_envoyee() { return {"join-sent"}; }
  static Geste demande_acceptee() { return {"join-accepted"}; }
  static Geste avis_montre(std::string_view nom) { return {"notice-sent:" + std::string(nom)}; }
  static Geste avis_clique(std::string_view nom) { return {"notice-clicked:" + std::string(nom)}; }
  static Geste profil_ouvert() { return {"profile-opened"}; }
  static Geste carte_partagee() { return {"card-shared"}; }
  static Geste invitation_copiee() { return {"invite-copied"}; }
};

class JournalGestes {
 public:
  // Ready once the server client is known; until then events are dropped.
  void preparer(Serveur& serveur);
  // Never fails, never waits for the network.
  void ajouter(Geste geste);
  // The upload task: waits 20 s (on the server's executor), then sends batches of 50.
  void envoyer();

  std::vector<std::pair<Geste, int64_t>> en_attente() const;

 private:
  mutable std::mutex verrou_;
  Serveur* serveur_ = nullptr;
  std::vector<std::pair<Geste, int64_t>> evenements_;
  std::mutex verrou_attente_;
  bool envoi_prevu_ = false;
};

// The process's gesture log (the one the setup makes ready).
void ajouter_geste(Geste geste);
void preparer_journal_gestes(Serveur& serveur);

}  // namespace kavro
