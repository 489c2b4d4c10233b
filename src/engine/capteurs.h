#pragma once
// The shared sensor record and the sensor thread "kavro-capteurs": raw input is
// stamped and counted here; session and power changes become one signal, active
// or inactive, handed to the engine's reaction.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/capteurs_entrees.h"
#include "platform/capteurs_inactivite.h"
#include "platform/fils.h"
#include "platform/horloge.h"
#include "platform/types.h"

namespace kavro {

// A value and the mutex that guards it.
template <typename T>
struct Verrouille {
  mutable std::mutex verrou;
  T valeur{};
  template <typename F>
  decltype(auto) avec(F&& f) {
    std::lock_guard garde(verrou);
    return f(valeur);
  }
};

enum class GenreEntree : uint8_t { mouvement = 0, clic = 1, touche_enfoncee = 2, touche_relachee = 3 };

// Times are seconds since the Unix epoch; absent until the first such input.
struct EntreesBrutes {
  std::optional<double> souris, souris_physique, souris_injectee;
  std::optional<double> touche_enfoncee, touche_relachee;
  std::optional<double> touche_enfoncee_physique, touche_relachee_physique;
  std::optional<double> clavier_injecte;
  uint64_t clics = 0;
  uint64_t touches = 0;
  uint64_t changements_app = 0;
  uint64_t entrees_logicielles = 0;
};

// The four counters, as the day's life signs take them.
struct CompteursEntrees {
  uint64_t clics = 0, touches = 0, changements_app = 0, entrees_logicielles = 0;
  bool operator==(const CompteursEntrees&) const = default;
};

// An app seen in front: its executable and, when the desktop knows it, the id
// of the desktop entry its name came from ("org.gnome.gedit.desktop").
struct AppVue {
  std::string chemin;
  std::string entree;
  bool operator==(const AppVue&) const = default;
};

struct UsageMicro {
  std::optional<std::vector<std::string>> apps_micro;  // absent until the first scan
  bool micro_ou_camera = false;
  double lu_a = 0.0;
};

struct EtatCapteurs {
  Verrouille<std::string> chemin_devant;
  Verrouille<EntreesBrutes> entrees;
  Verrouille<UsageMicro> usage_micro;
  Verrouille<std::function<void(bool)>> rappel_activite;
  // Executable path (and window class) → the desktop's name for it and the id of
  // its desktop entry, read once each.
  Verrouille<std::map<std::string, std::pair<std::optional<std::string>, std::string>>> descriptions;
  // Display name → executable path (and desktop entry) of every app seen in front (for the app icons).
  Verrouille<std::map<std::string, AppVue>> apps_vues;

  // Set on lock, cleared on unlock; touched by the sensor thread only.
  std::atomic<bool> session_verrouillee{false};
  // May be null: the system idle time is then 0.
  std::shared_ptr<InactiviteSysteme> inactivite;

  // Calls the installed reaction (true = active), under its lock; dropped when none.
  void signaler_activite(bool actif);
  // Installs the reaction, dropping the previous one.
  void installer_reaction(std::function<void(bool)> reaction);
  // System-wide idle seconds; 0 when the display cannot tell.
  double secondes_inactif_systeme() const;
  // Copies the four counters and sets them to 0, in one locked step.
  CompteursEntrees prendre_compteurs();
};

void noter_entree(EntreesBrutes& entrees, GenreEntree genre, bool injecte, double t);

// The kind of one raw input and whether it was injected; absent when it is not an input.
std::optional<std::pair<GenreEntree, bool>> classer_entree(const EntreeBrute& entree);

// The signal one session or power event gives: false inactive, true active, absent nothing.
std::optional<bool> traduire_evenement(EvenementSession evenement, std::atomic<bool>& session_verrouillee);

// Feeds the record from a source: what the sensor thread runs.
class RecepteurEtat : public RecepteurCapteurs {
 public:
  // `relais`, when set, also sees every raw input, on the sensor thread.
  RecepteurEtat(std::shared_ptr<EtatCapteurs> etat, const Horloge& horloge,
                std::function<void(const EntreeBrute&)> relais = {})
      : etat_(std::move(etat)), horloge_(horloge), relais_(std::move(relais)) {}
  void entree(const EntreeBrute& entree) override;
  void evenement(EvenementSession evenement) override;

 private:
  std::shared_ptr<EtatCapteurs> etat_;
  const Horloge& horloge_;
  std::function<void(const EntreeBrute&)> relais_;
};

struct ConfigurationCapteurs {
  Fils* fils = nullptr;
  const Horloge* horloge = nullptr;
  std::shared_ptr<SourceCapteurs> source;
  std::shared_ptr<InactiviteSysteme> inactivite;
  // Called on the sensor thread when the display connection is lost (the session
  // ended): the program must leave through its exit path so the day is saved.
  std::function<void()> sur_affichage_perdu;
  // Sees every raw input on the sensor thread (the bar follower waits for
  // some); must return at once.
  std::function<void(const EntreeBrute&)> relais_entrees;
};

// Creates the record and starts "kavro-capteurs"; the error "fil des capteurs" when
// the thread cannot start. The setup calls it once and shares the record.
Resultat<std::shared_ptr<EtatCapteurs>> demarrer_capteurs(ConfigurationCapteurs configuration);

// The line said once on standard error in a Wayland session, or absent.
std::optional<std::string> message_wayland(std::string_view type_de_session);

}  // namespace kavro
