#pragma once
// The core side of the program: what the desktop shell calls, and the platform
// services it hands over. The shell (platform/linux) builds the services and
// calls these on its main thread.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/arret.h"
#include "app/repartiteur.h"
#include "platform/association_liens.h"
#include "platform/bureau.h"
#include "platform/capteurs_entrees.h"
#include "platform/capteurs_fenetre.h"
#include "platform/capteurs_inactivite.h"
#include "platform/capteurs_micro.h"
#include "platform/coffre.h"
#include "platform/coquille.h"
#include "platform/demarrage_auto.h"
#include "platform/plateau.h"
#include "platform/son.h"
#include "platform/telechargements.h"
#include "platform/executeur.h"
#include "platform/fils.h"
#include "platform/icones_apps.h"
#include "platform/horloge.h"
#include "platform/capteurs_navigateur.h"
#include "platform/lecteur_bureau.h"
#include "platform/notifications.h"
#include "platform/processus.h"
#include "platform/types.h"

namespace kavro {

// Every outside facility the core uses. A facility that is null is not
// available on this platform build yet; the steps that need it are skipped.
struct Services {
  Coquille* coquille = nullptr;
  Executeur* executeur = nullptr;
  Fils* fils = nullptr;
  const Horloge* horloge = nullptr;
  // The desktop text-scale factor (1.0 to 2.25); empty reads as 1.0.
  std::function<double()> echelle_texte;
  Coffre* coffre = nullptr;                  // the session token between runs
  DemarrageAuto* demarrage_auto = nullptr;   // start at sign-in
  AssociationLiens* association_liens = nullptr;  // kavro:// links
  Plateau* plateau = nullptr;                // tray icon
  Son* son = nullptr;                        // alarm sound; null = silent
  std::shared_ptr<SourceCapteurs> source_capteurs;  // raw input and session events
  std::shared_ptr<InactiviteSysteme> inactivite;
  std::shared_ptr<SourceMicro> source_micro;
  std::shared_ptr<SourceFenetreDevant> source_fenetre;  // the foreground program
  Bureau* bureau = nullptr;                  // desktop services (text scale, addresses, pictures)
  LecteurBureau* lecteur_bureau = nullptr;   // pointer and foreground window, for the bar
  // Opens an accessibility access for the browser address reader's thread.
  std::function<std::unique_ptr<AccesAdresse>()> fabrique_acces_adresse;
  Notifications* notifications = nullptr;    // toasts
  std::shared_ptr<IconesApps> icones_apps;   // program icons; null = none
  std::shared_ptr<TableProcessus> processus;  // the process table, for the AI agents
  std::function<double()> monotone;          // seconds that never go back; empty = the steady clock
  std::vector<std::string> cles_maj;         // the public keys that sign updates
  Telechargements* telechargements = nullptr;  // downloads of our pages (the account export)
  // Later facilities are added here by the subsystems that need them.
};

class Application {
 public:
  virtual ~Application() = default;
  // Runs the setup sequence on the main thread. An error ends the process with
  // "Failed to setup app: " + the error.
  virtual Resultat<void> preparer(std::span<const std::string> arguments) = 0;
  // A page's command. False when the name is unknown ("Command {} not found").
  virtual bool traiter_commande(Invocation invocation) = 0;
  // Another launch handed over its arguments and working folder.
  virtual void seconde_instance(std::vector<std::string> arguments, std::string dossier) = 0;
  // True when the shell must not close the window (it is hidden instead).
  virtual bool reagir_fenetre(std::string_view etiquette, EvenementFenetre evenement) = 0;
  // The event loop is ending: save what must be saved.
  virtual void reagir_sortie() = 0;
  // The exit handler's day save from another thread, while the main one is held:
  // gives up at `limite` when the counter stays taken. Once saved, the counter is
  // kept taken, so that nothing writes the day again before the process ends.
  virtual void sauver_journee_avant(InstantArret limite) = 0;
};

std::unique_ptr<Application> creer_application(Services services);

}  // namespace kavro
