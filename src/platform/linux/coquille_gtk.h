#pragma once
// The desktop shell on GTK 3 + WebKitGTK: one GtkWindow and one WebKitWebView
// per window label, our pages served from the "kavro-app" scheme, music files
// from the "kavro-fichier" scheme, and the page bridge (window.__KAVRO__).
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <webkit2/webkit2.h>

#include "app/application.h"
#include "app/configuration.h"
#include "platform/coquille.h"
#include "platform/linux/telechargements_gtk.h"

namespace kavro {

class FenetreGtk;

struct OptionsCoquille {
  std::filesystem::path dossier_donnees;
  // WebDriver may open an automation session on the main window's page.
  bool automatisation = false;
  // When set, the instant (Unix seconds) of the first answered invoke of the
  // main page is written to this file, and that of its first contentful paint
  // to the same path followed by ".peinture".
  std::filesystem::path mesure_premiere_reponse;
  // The system's language as the core reads it ("en" or "fr"): the pages' navigator.language,
  // so that a page on "automatic" speaks as the core does.
  std::string langue_systeme;
};

class CoquilleGtk : public Coquille {
 public:
  explicit CoquilleGtk(OptionsCoquille options);
  ~CoquilleGtk() override;

  // Commands and window events go to `application` from now on.
  void brancher(Application* application) { application_ = application; }
  // Creates a window the configuration describes (hidden).
  FenetreWeb* creer_fenetre_configuree(const ConfigurationFenetre& configuration);
  // Runs the main loop until finir_boucle; returns the exit code asked.
  int executer_boucle();
  // Exit requests go to `guetteur` (the quit watcher, which ends the loop through
  // finir_boucle and bounds the exit) instead of ending the loop directly.
  void confier_les_sorties(std::function<void(int code)> guetteur) { guetteur_ = std::move(guetteur); }
  // Any thread: the main loop ends with `code`.
  void finir_boucle(int code);
  // Setup has run: the pages' commands held until now are handled, in order.
  void preparation_finie();

  // Any thread.
  void emettre(std::string_view nom, const Json& charge) override;
  void emettre_aux_visibles(std::string_view nom, const Json& charge) override;
  void emettre_a(std::string_view etiquette, std::string_view nom, const Json& charge) override;
  void sur_principal(std::function<void()> travail) override;
  void plus_tard_sur_principal(std::chrono::milliseconds delai, std::function<void()> travail) override;
  void demander_sortie(int code) override;
  // Main thread only.
  FenetreWeb* fenetre(std::string_view etiquette) override;
  FenetreWeb* creer_fenetre(const DescriptionFenetre& description) override;
  std::vector<Rect> ecrans() const override;
  std::optional<Point> pointeur() const override;

  // Downloads of our pages, for the core (main thread).
  Telechargements& telechargements() { return telechargements_; }

  // Used by the windows (main thread).
  Application* application() const { return application_; }
  WebKitWebView* creer_vue(const std::string& etiquette, bool automatisee);
  void oublier(FenetreGtk* fenetre);
  void noter_reponse(const std::string& etiquette);
  // The main page drew its first content (at `instant`, Unix seconds).
  void principale_peinte(double instant);
  // Runs `travail` now when setup has run, else right after it.
  void apres_preparation(std::function<void()> travail);

 private:
  void preparer_contexte();
  // WebDriver's session is over: its window closed, or the driver went away.
  void fin_de_l_automatisation(bool fenetre_fermee);
  static void sur_telechargement(WebKitWebContext* contexte, WebKitDownload* telechargement, gpointer moi);
  FenetreGtk* ajouter(std::unique_ptr<FenetreGtk> fenetre);
  void charger_apres_la_principale(const std::string& etiquette, std::string_view page);
  void charger_les_pages_differees();

  OptionsCoquille options_;
  Application* application_ = nullptr;
  WebKitWebContext* contexte_ = nullptr;
  TelechargementsGtk telechargements_;
  std::map<std::string, std::unique_ptr<FenetreGtk>, std::less<>> fenetres_;
  std::atomic<int> code_sortie_{0};
  std::function<void(int)> guetteur_;
  bool premiere_reponse_notee_ = false;
  bool principale_peinte_ = false;
  std::vector<std::pair<std::string, std::string>> pages_differees_;  // window, page
  bool preparee_ = false;
  std::vector<std::function<void()>> en_attente_de_preparation_;
};

}  // namespace kavro
