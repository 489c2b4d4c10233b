#pragma once
// What the updater is given by the rest of the program. Setup fills it once;
// tests fill it with fakes. An empty function means that part is not there.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/executeur.h"
#include "platform/horloge.h"
#include "platform/types.h"

namespace kavro {

struct Coeur;
struct Serveur;

// What the gating needs of the work counter.
struct SituationCompteur {
  double secondesInactif = 0;
  bool sessionEnCours = false;
  bool off = false;
  bool appel = false;  // a call or a meeting
  bool enPause = false;
  bool suspendu = false;
  bool rouge = false;  // the IDLE state, in which the red screen shows
  bool demarrage = false;  // an automatic session start is building up
};

struct ContexteMaj {
  std::shared_ptr<Coeur> coeur;
  std::shared_ptr<Serveur> serveur;  // the sync and the fallback route; null: no sync
  const Horloge* horloge = nullptr;
  Executeur* executeur = nullptr;

  // The Ed25519 public keys that sign updates (standard base64), in order.
  std::vector<std::string> cles;
  // The running program's own file, links resolved; empty when unknown.
  std::filesystem::path executable;

  // The counter as the gating sees it; empty: every field false or zero.
  std::function<SituationCompteur()> situation;
  // The running session's handover record (JSON); empty or none: no session.
  std::function<std::optional<Json>()> passation;
  // Saves the counter's day.
  std::function<void()> sauver_journee;
  // Ends the program through the shell: the exit handler then runs.
  std::function<void(int code)> demander_sortie;
  // Blocks the calling task (the automatic install waits before its last check).
  std::function<void(std::chrono::milliseconds)> attendre;
  // One line for standard error (the line feed included).
  std::function<void(const std::string&)> ecrire_erreur;

  // Limits of a download and of what it unpacks.
  uint64_t taille_max_archive = uint64_t{512} << 20;
  uint64_t taille_max_depliee = uint64_t{2} << 30;
  uint64_t entrees_max = 20'000;
  // Kept free on the disk for the user's data, whatever an update needs: an
  // update is not downloaded or unpacked when it would leave less.
  uint64_t reserve_donnees = uint64_t{64} << 20;
  std::chrono::milliseconds delai_manifeste{10'000};
  // A download stops when nothing has come for this long (it resumes at the next try).
  std::chrono::milliseconds silence_telechargement{30'000};
  // A new program's first start pages in its libraries: a busy computer takes seconds.
  std::chrono::milliseconds delai_version{30'000};
};

}  // namespace kavro
