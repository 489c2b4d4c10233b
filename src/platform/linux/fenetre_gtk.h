#pragma once
// One window of the shell: a GtkWindow holding the WebKitWebView of one page,
// and the page's side of the bridge (its messages and their replies).
#include <map>
#include <optional>
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/coquille.h"

namespace kavro {

class CoquilleGtk;

class FenetreGtk : public FenetreWeb {
 public:
  FenetreGtk(CoquilleGtk& coquille, std::string etiquette, bool automatisee);
  ~FenetreGtk() override;
  FenetreGtk(const FenetreGtk&) = delete;
  FenetreGtk& operator=(const FenetreGtk&) = delete;

  GtkWindow* fenetre_gtk() const { return fenetre_; }
  WebKitWebView* vue() const { return vue_; }
  bool ouverte() const { return fenetre_ != nullptr; }
  void charger(std::string_view page);
  void executer_script(const std::string& script);
  // Hidden, the window keeps the latest script of an event for the moment it is shown;
  // a later delivery of that event to every window makes it useless.
  void garder_pour_l_affichage(const std::string& evenement, std::string script);
  void oublier_pour_l_affichage(const std::string& evenement);
  // The page shown is one of ours (its address is under our origin).
  bool page_locale() const;

  const std::string& etiquette() const override { return etiquette_; }
  void montrer() override;
  void cacher() override;
  void focaliser() override;
  void restaurer() override;
  bool visible() const override;
  std::optional<Taille> taille() const override;
  bool fixer_taille(Taille taille) override;
  bool deplacer(Point point) override;
  std::optional<Point> position() const override;
  double echelle() const override;
  std::optional<Rect> ecran() const override;
  bool zoom(double facteur) override;
  void discrete() override;
  Resultat<void> plein_ecran(bool actif) override;
  void fermer() override;
  void forme_entree(const std::optional<std::vector<Rect>>& rectangles) override;
  void forme_visible(const std::optional<std::vector<Rect>>& rectangles) override;
  // A clear window without a compositor: until its page gives its zones, one pixel is
  // drawn instead of the whole window (which the X server would draw black).
  void un_pixel_avant_les_zones();
  void recharger() override;
  void au_dessus(bool dessus) override;
  std::optional<bool> maximisee() const override;
  void maximiser(bool oui) override;
  std::optional<bool> en_plein_ecran() const override;
  void taille_minimum(Taille taille) override;
  void taille_logique(Taille taille) override;
  void centrer() override;

 private:
  struct Appui {
    guint bouton = 0;
    gint x = 0, y = 0;
    guint32 temps = 0;
  };

  static gboolean sur_message(WebKitUserContentManager*, JSCValue* valeur,
                              WebKitScriptMessageReply* reponse, gpointer moi);
  static gboolean sur_politique(WebKitWebView*, WebKitPolicyDecision* decision,
                                WebKitPolicyDecisionType type, gpointer moi);
  static gboolean sur_fermeture(GtkWidget*, GdkEvent*, gpointer moi);
  static gboolean sur_focus_perdu(GtkWidget*, GdkEvent*, gpointer moi);
  static gboolean sur_configuration(GtkWidget*, GdkEvent*, gpointer moi);
  static gboolean sur_etat(GtkWidget*, GdkEvent*, gpointer moi);
  static void sur_montree(GtkWidget*, gpointer moi);
  static gboolean sur_appui(GtkWidget*, GdkEvent*, gpointer moi);
  static void sur_destruction(GtkWidget*, gpointer moi);
  static void sur_compositeur(GdkScreen*, gpointer moi);

  enum class GenreForme { entree, contour };
  void poser_forme(GenreForme genre, const std::optional<std::vector<Rect>>& rectangles);
  void suivre_le_compositeur();
  void appliquer_forme_visible();
  void oublier_compositeur();

  void recevoir(JSCValue* valeur, WebKitScriptMessageReply* reponse);
  // A built-in operation: its result, or an error text for the page.
  std::expected<Json, std::string> operer(const std::string& famille, const std::string& nom,
                                          const Json& args);
  void demander_fermeture();
  void signaler_taille();
  int facteur() const;

  CoquilleGtk& coquille_;
  std::string etiquette_;
  GtkWindow* fenetre_ = nullptr;
  WebKitWebView* vue_ = nullptr;
  std::optional<Appui> dernier_appui_;
  std::optional<Taille> derniere_taille_;
  bool maximisee_ = false;
  bool plein_ecran_ = false;
  bool taille_fixe_ = false;  // a fixed-size window whose size the program sets
  std::optional<std::vector<Rect>> forme_visible_;  // kept while a compositor runs
  std::map<std::string, std::string, std::less<>> pour_l_affichage_;  // event → its latest script
  bool un_pixel_sans_zones_ = false;
  gulong suivi_compositeur_ = 0;                    // "composited-changed" of its screen
};

}  // namespace kavro
