#pragma once
// Once per run, a minute after start, an available update is announced by a
// toast (its version in the title, the first line of its notes as the text)
// that opens the updates screen of the settings. Each version is announced
// once: the version announced is kept in the settings ("majAnnoncee").
#include <functional>
#include <memory>
#include <string>

#include "platform/executeur.h"
#include "platform/horloge.h"
#include "platform/notifications.h"
#include "update/manifeste.h"

namespace kavro {

struct Coeur;

struct EntreesAnnonce {
  std::shared_ptr<Coeur> coeur;
  const Horloge* horloge = nullptr;
  Executeur* executeur = nullptr;
  Notifications* notifications = nullptr;
  // A work session runs with no off period, or a call runs.
  std::function<bool()> occupe;
  std::function<int(double instant)> heure_locale;
  std::function<bool()> francais;
  // Shows the main window on the page "settings:updates" (any thread).
  std::function<void()> ouvrir_mises_a_jour;
};

// Starts the one-shot task: it acts 60 s later.
void tache_annonce(EntreesAnnonce entrees);
// What the task does when its time comes.
void annoncer_maj(const EntreesAnnonce& entrees);

// The toast's title and text for a manifest.
std::string titre_annonce(const Manifeste& manifeste, bool francais);
std::string corps_annonce(const Manifeste& manifeste, bool francais);

}  // namespace kavro
