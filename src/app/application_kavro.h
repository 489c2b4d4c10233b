#pragma once
// Kavro's application: the dispatcher with every command, the setup sequence,
// second launches, window events and the exit handler.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/commandes_integrees.h"
#include "agents/attente_ia.h"
#include "agents/veille_ia.h"
#include "app/zones.h"
#include "engine/boucle.h"
#include "engine/capteurs.h"
#include "engine/coeur_compteur.h"
#include "engine/compteur.h"
#include "engine/etat_compteur.h"
#include "engine/micro.h"
#include "state/coeur.h"
#include "update/contexte_maj.h"
#include "engine/navigateur.h"
#include "windows/alarme.h"
#include "windows/commandes_fenetres.h"
#include "windows/suivi_barre.h"
#include "windows/icones_apps.h"

namespace kavro {

struct Serveur;
namespace clan {
class VeilleClan;
}

class ApplicationKavro : public Application {
 public:
  explicit ApplicationKavro(Services services);
  ~ApplicationKavro() override;

  // The setup sequence; steps whose facility is missing are skipped.
  Resultat<void> preparer(std::span<const std::string> arguments) override;
  bool traiter_commande(Invocation invocation) override;
  void seconde_instance(std::vector<std::string> arguments, std::string dossier) override;
  bool reagir_fenetre(std::string_view etiquette, EvenementFenetre evenement) override;
  // Saves the day (a running session as "interrupted"), then the running
  // session for the next start while an update is being installed.
  void reagir_sortie() override;
  void sauver_journee_avant(InstantArret limite) override;

  // Opens the first kavro:// link among `arguments` in a task.
  void traiter_liens_kavro(std::span<const std::string> arguments);

  Repartiteur& repartiteur() { return *repartiteur_; }
  Zones& zones() { return zones_; }
  // The setup steps done, in order, by name.
  std::vector<std::string> journal() const;

  // What setup built (null before it, or when its step was skipped).
  std::shared_ptr<Coeur> coeur() const { return coeur_; }
  std::shared_ptr<Compteur> compteur() const { return compteur_; }
  std::shared_ptr<MoteurAvis> avis() const { return avis_; }
  std::shared_ptr<EtatAlarme> alarme() const { return alarme_; }
  std::shared_ptr<EtatCapteurs> capteurs() const { return capteurs_; }
  std::shared_ptr<EtatAttenteIa> attente_ia() const { return attente_ia_; }
  std::shared_ptr<EtatVeilleIa> veille_ia() const { return etat_veille_ia_; }

  // Starts a work session from the AI-activity prompt (its notice's button).
  void demarrer_session_ia();
  // The bar follower; its signaler() makes it look again (any thread).
  std::shared_ptr<SuiviDeBarre> suivi_barre() const { return suivi_barre_; }
  const std::filesystem::path& dossier() const { return dossier_; }

  // Works out what a kavro:// link points to (the clan link resolution):
  // a result for the main page, or nothing. Unset: links are ignored.
  std::function<std::optional<Json>(const std::string& lien)> resoudre_lien;

 private:
  void noter(std::string etape);
  void preparer_fenetre_principale(bool montrer);
  Resultat<void> preparer_plateau();
  void preparer_barre();
  void construire_compteur();
  void installer_veille();
  void demarrer_boucle();
  ContexteIconesApps contexte_icones() const;
  void demarrer_attente_agents();
  void demarrer_veille_agents();
  double monotone() const;
  // The clan watcher: built from the settings before the per-second loop (which
  // shows its note), started after it.
  void preparer_veille_clan();
  void demarrer_veille_clan();
  // The note the status shows when the counter has none: the clan note, else the
  // AI-activity prompt's notice (fraiche when made less than 60 s ago).
  std::optional<NoteClanVue> note_clan(double maintenant) const;
  Lectures lire_capteurs(double maintenant);

  Services services_;
  std::unique_ptr<Repartiteur> repartiteur_;
  Zones zones_;
  ContexteIntegre integre_;
  mutable std::mutex verrou_journal_;
  std::vector<std::string> journal_;
  // kavro:// links being resolved: the same link again meanwhile is dropped.
  std::mutex verrou_liens_;
  std::set<std::string> liens_en_cours_;

  std::filesystem::path dossier_;
  std::shared_ptr<Coeur> coeur_;
  std::shared_ptr<ReglagesCoeur> reglages_;
  std::shared_ptr<Serveur> serveur_;
  std::shared_ptr<ContexteMaj> maj_;  // the updater
  PointMenu point_menu_;
  DependancesFenetres fenetres_;
  std::shared_ptr<EtatCapteurs> capteurs_;
  std::shared_ptr<SuiviDeBarre> suivi_barre_;
  std::unique_ptr<LecteurSite> lecteur_site_;  // used by the per-second loop only
  std::unique_ptr<Son> son_muet_;
  std::shared_ptr<EtatAlarme> alarme_;
  std::shared_ptr<Compteur> compteur_;
  // The same counter, for the quit watcher's thread.
  std::atomic<std::shared_ptr<Compteur>> compteur_pour_l_arret_;
  std::shared_ptr<MoteurAvis> avis_;
  std::shared_ptr<VeilleurMicro> veilleur_micro_;
  std::shared_ptr<SortiesMoteur> sorties_;
  std::shared_ptr<Moteur> moteur_;
  // Both exist from the start, empty: the bar follower and the per-second loop,
  // started earlier, read them.
  std::shared_ptr<EtatAttenteIa> attente_ia_ = std::make_shared<EtatAttenteIa>();
  std::shared_ptr<EtatVeilleIa> etat_veille_ia_ = std::make_shared<EtatVeilleIa>();
  std::shared_ptr<VeilleurAttenteIa> veilleur_ia_;
  std::shared_ptr<VeilleIa> veille_ia_;
  std::shared_ptr<clan::VeilleClan> veille_clan_;
};

}  // namespace kavro
