/*
 * Drives one top-level GTK window around a WebKit view and carries the bridge between its page and
 * the application. A page's message waits for the end of setup, passes the origin and size checks,
 * then becomes either an operation settled at once by operer or a command the application may
 * answer later. GTK signals keep the window's recorded state current and are reported to the
 * application. Destroying the widget clears both pointers, after which the methods that test them
 * do nothing or return an empty result.
 */
#include "platform/linux/fenetre_gtk.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include <fmt/format.h>
#include <gdk/gdkx.h>
#include <X11/extensions/shape.h>

#include "app/actifs.h"
#include "app/capacites.h"
#include "app/pont.h"
#include "app/repartiteur.h"
#include "app/telechargements.h"
#include "platform/linux/boucle_principale.h"
#include "platform/linux/coquille_gtk.h"

namespace kavro {
namespace {

// A page's message waiting for its reply. The reply is given once, on the main
// thread, whichever thread resolves; a message nobody answers is rejected.
class ReponseEnAttente {
 public:
  // Takes its own references on the reply and the context, since the answer can come long after
  // WebKit's handler has returned.
  ReponseEnAttente(CoquilleGtk& coquille, std::string etiquette, WebKitScriptMessageReply* reponse,
                   JSCContext* contexte)
      : coquille_(coquille), etiquette_(std::move(etiquette)),
        reponse_(webkit_script_message_reply_ref(reponse)),
        contexte_(JSC_CONTEXT(g_object_ref(contexte))) {}
  // Runs on whichever thread drops the last shared copy. The posted function therefore captures
  // plain pointers and not this object, which is gone by the time it runs, and the references are
  // released on the main thread.
  ~ReponseEnAttente() {
    auto* reponse = reponse_;
    auto* contexte = contexte_;
    // exchange returns the former value: false means that no answer was given, and claiming it
    // here makes the rejection below the single reply.
    bool sans_reponse = !donnee_.exchange(true);
    poster_sur_principal([reponse, contexte, sans_reponse] {
      if (sans_reponse) envoyer(reponse, contexte, enveloppe_rejetee("no reply"));
      webkit_script_message_reply_unref(reponse);
      g_object_unref(contexte);
    });
  }
  void resoudre(const Json& valeur) { repondre(enveloppe_resolue(valeur)); }
  void rejeter(const Json& erreur) { repondre(enveloppe_rejetee(erreur)); }

 private:
  // A rejection also travels as an ordinary returned value: the envelope's text tells the page
  // which of the two it received.
  static void envoyer(WebKitScriptMessageReply* reponse, JSCContext* contexte,
                      const std::string& enveloppe) {
    JSCValue* valeur = jsc_value_new_string(contexte, enveloppe.c_str());
    webkit_script_message_reply_return_value(reponse, valeur);
    g_object_unref(valeur);
  }
  void repondre(std::string enveloppe) {
    // The first answer wins. If resoudre is followed by rejeter, the second call reads true here
    // and leaves.
    if (donnee_.exchange(true)) return;
    // The posted function needs its own references and its own copy of the label, because this
    // object may be destroyed before it runs. The shell is held by plain pointer and has to
    // outlive the call.
    auto* reponse = webkit_script_message_reply_ref(reponse_);
    auto* contexte = JSC_CONTEXT(g_object_ref(contexte_));
    CoquilleGtk* coquille = &coquille_;
    poster_sur_principal([=, enveloppe = std::move(enveloppe), etiquette = etiquette_] {
      envoyer(reponse, contexte, enveloppe);
      coquille->noter_reponse(etiquette);
      webkit_script_message_reply_unref(reponse);
      g_object_unref(contexte);
    });
  }

  CoquilleGtk& coquille_;
  std::string etiquette_;
  WebKitScriptMessageReply* reponse_;
  JSCContext* contexte_;
  std::atomic<bool> donnee_{false};
};

// Physical rectangles as a region in GDK's logical pixels, rounded outwards.
cairo_region_t* region_logique(const std::vector<Rect>& rectangles, int facteur) {
  // The caller must free the region. With a factor of 2, x = 3 and a width of 4 cover physical
  // pixels 3 to 7: floor(1.5) = 1 and ceil(3.5) = 4, so the logical span 1 to 4 covers physical 2
  // to 8 and loses nothing. floor also keeps negative positions outward: -1 gives -1, where an
  // integer division would give 0.
  cairo_region_t* region = cairo_region_create();
  const double f = facteur;
  for (const Rect& r : rectangles) {
    const int x = static_cast<int>(std::floor(r.x / f)), y = static_cast<int>(std::floor(r.y / f));
    // The sum is made in double so that a negative x does not become a huge unsigned number.
    const int x_fin = static_cast<int>(std::ceil((double(r.x) + r.largeur) / f));
    const int y_fin = static_cast<int>(std::ceil((double(r.y) + r.hauteur) / f));
    cairo_rectangle_int_t logique{x, y, x_fin - x, y_fin - y};
    cairo_region_union_rectangle(region, &logique);
  }
  return region;
}

// GDK hands a window's bounding shape to the X server only once the window is
// mapped, so for an instant the whole window shows: black where it is clear,
// without a compositor. Before the mapping, the shape goes to the server directly.
void contour_avant_affichage(GdkWindow* gdk, const cairo_region_t* region, int facteur) {
  GdkDisplay* affichage = gdk_window_get_display(gdk);
  if (!GDK_IS_X11_DISPLAY(affichage)) return;
  Display* x = GDK_DISPLAY_XDISPLAY(affichage);
  const Window fenetre = GDK_WINDOW_XID(gdk);
  // No region means no shape: the None mask gives the window back its full rectangle. A region
  // with zero rectangles is different, and leaves nothing drawn.
  if (!region) return XShapeCombineMask(x, fenetre, ShapeBounding, 0, 0, None, ShapeSet);
  std::vector<XRectangle> rectangles;
  for (int i = 0; i < cairo_region_num_rectangles(region); ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(region, i, &r);
    // The server counts in physical pixels, so the logical region is scaled back up. XRectangle
    // has 16-bit fields, which bounds the scaled values.
    rectangles.push_back({static_cast<short>(r.x * facteur), static_cast<short>(r.y * facteur),
                          static_cast<unsigned short>(r.width * facteur),
                          static_cast<unsigned short>(r.height * facteur)});
  }
  XShapeCombineRectangles(x, fenetre, ShapeBounding, 0, 0, rectangles.data(), static_cast<int>(rectangles.size()),
                          ShapeSet, Unsorted);
}

// UTF-16 units of a page's text, read without copying it: never more than its UTF-8 bytes.
double longueur_texte_js(JSCValue* texte) {
  JSCValue* longueur = jsc_value_object_get_property(texte, "length");
  const double n = jsc_value_is_number(longueur) ? jsc_value_to_double(longueur) : 0;
  g_object_unref(longueur);
  return n;
}

// A closed window has no size, which the page receives as null.
Json taille_json(const std::optional<Taille>& t) {
  if (!t) return nullptr;
  return Json{{"largeur", t->largeur}, {"hauteur", t->hauteur}};
}

}  // namespace

FenetreGtk::FenetreGtk(CoquilleGtk& coquille, std::string etiquette, bool automatisee)
    : coquille_(coquille), etiquette_(std::move(etiquette)) {
  fenetre_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  vue_ = coquille_.creer_vue(etiquette_, automatisee);
  // The window owns the view from here on: destroying one destroys the other, which is why
  // sur_destruction clears both pointers.
  gtk_container_add(GTK_CONTAINER(fenetre_), GTK_WIDGET(vue_));
  // Shows the view inside its window; the window itself stays hidden until montrer.
  gtk_widget_show(GTK_WIDGET(vue_));

  auto* contenu = webkit_web_view_get_user_content_manager(vue_);
  g_signal_connect(contenu, "script-message-with-reply-received::kavro", G_CALLBACK(sur_message), this);
  g_signal_connect(vue_, "decide-policy", G_CALLBACK(sur_politique), this);
  g_signal_connect(vue_, "button-press-event", G_CALLBACK(sur_appui), this);
  g_signal_connect(vue_, "context-menu", G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                                        WebKitHitTestResult*, gpointer) -> gboolean {
                     return TRUE;  // no browser menu (reload, back…) in our windows
                   }), nullptr);
  g_signal_connect(vue_, "web-process-terminated", G_CALLBACK(+[](WebKitWebView* vue,
                                                                  WebKitWebProcessTerminationReason,
                                                                  gpointer) {
                     // When the web process dies the view has nothing left to draw; reloading
                     // starts a new process on the same address.
                     webkit_web_view_reload(vue);
                   }), nullptr);
  // Full screen belongs to what the page showed (a video): a new or reloaded page starts without it.
  g_signal_connect(vue_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent etape, gpointer moi) {
                     auto* fenetre = static_cast<FenetreGtk*>(moi);
                     // Committed is the moment the new document replaces the old one. The flag
                     // limits this to a full screen asked for through plein_ecran.
                     if (etape == WEBKIT_LOAD_COMMITTED && fenetre->plein_ecran_) (void)fenetre->plein_ecran(false);
                   }), this);
  g_signal_connect(fenetre_, "delete-event", G_CALLBACK(sur_fermeture), this);
  g_signal_connect(fenetre_, "focus-out-event", G_CALLBACK(sur_focus_perdu), this);
  g_signal_connect(fenetre_, "configure-event", G_CALLBACK(sur_configuration), this);
  g_signal_connect(fenetre_, "window-state-event", G_CALLBACK(sur_etat), this);
  g_signal_connect(fenetre_, "map", G_CALLBACK(sur_montree), this);
  g_signal_connect(fenetre_, "destroy", G_CALLBACK(sur_destruction), this);
}

FenetreGtk::~FenetreGtk() {
  oublier_compositeur();
  if (fenetre_) {
    // Without this, destroying the widget would run sur_destruction, which asks the shell to
    // forget an object already being destroyed.
    g_signal_handlers_disconnect_by_data(fenetre_, this);
    gtk_widget_destroy(GTK_WIDGET(fenetre_));
  }
}

void FenetreGtk::charger(std::string_view page) {
  webkit_web_view_load_uri(vue_, fmt::format("{}/{}", origine_pages, page).c_str());
}

void FenetreGtk::executer_script(const std::string& script) {
  // A script meant for our pages is dropped, not delayed, when the view shows something else or
  // has no address yet. Its result and its errors are not read either.
  if (!vue_ || !page_locale()) return;
  webkit_web_view_evaluate_javascript(vue_, script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

void FenetreGtk::garder_pour_l_affichage(const std::string& evenement, std::string script) {
  // One script is kept per event: a newer one replaces the older, so the page hears the latest
  // state when the window is mapped.
  pour_l_affichage_[evenement] = std::move(script);
}

void FenetreGtk::oublier_pour_l_affichage(const std::string& evenement) { pour_l_affichage_.erase(evenement); }

bool FenetreGtk::page_locale() const {
  // The slash added to the origin matters: without it, an address whose host merely begins with
  // the same text would pass. The address is null before the first load, which counts as not ours.
  const char* adresse = vue_ ? webkit_web_view_get_uri(vue_) : nullptr;
  return adresse && std::string_view(adresse).starts_with(std::string(origine_pages) + "/");
}

// ---- The bridge ----

gboolean FenetreGtk::sur_message(WebKitUserContentManager*, JSCValue* valeur,
                                 WebKitScriptMessageReply* reponse, gpointer moi) {
  auto* fenetre = static_cast<FenetreGtk*>(moi);
  // Before the end of setup a message waits (the window may be gone by then).
  g_object_ref(valeur);
  webkit_script_message_reply_ref(reponse);
  // The label is captured, not the window, and looked up again when the function runs. If the
  // window is gone, the message is dropped and its two references are still released.
  CoquilleGtk& coquille = fenetre->coquille_;
  coquille.apres_preparation([&coquille, etiquette = fenetre->etiquette_, valeur, reponse] {
    if (auto* ici = static_cast<FenetreGtk*>(coquille.fenetre(etiquette))) ici->recevoir(valeur, reponse);
    g_object_unref(valeur);
    webkit_script_message_reply_unref(reponse);
  });
  // TRUE tells WebKit that the reply is taken care of, even if it is given later.
  return TRUE;
}

// The reply is wrapped first, so that each refusal below reaches the page. The checks then go from
// the cheapest to the parsing of the text.
void FenetreGtk::recevoir(JSCValue* valeur, WebKitScriptMessageReply* reponse) {
  auto attente = std::make_shared<ReponseEnAttente>(coquille_, etiquette_, reponse,
                                                    jsc_value_get_context(valeur));
  // Only our own pages may speak to the program.
  if (!page_locale()) return attente->rejeter("refused: page not served by Kavro");
  if (!jsc_value_is_string(valeur)) return attente->rejeter("invalid bridge message: not a text");
  // A lower bound is enough to refuse: n units take at least n bytes. A text that passes can still
  // be larger once copied, up to 3n bytes.
  if (longueur_texte_js(valeur) > static_cast<double>(taille_message_image_max))
    return attente->rejeter("invalid bridge message: too large");  // not even copied
  char* texte = jsc_value_to_string(valeur);
  auto message = lire_message_pont(texte ? texte : "");
  g_free(texte);
  if (!message) return attente->rejeter(message.error());

  if (auto* operation = std::get_if<AppelOperation>(&*message)) {
    if (!operation_permise(operation->famille, operation->nom, etiquette_, true))
      return attente->rejeter(
          fmt::format("operation {}|{} not allowed", operation->famille, operation->nom));
    // Settled within this call, though the reply itself is posted to the main loop. A "close" may
    // destroy this window, so only the local attente is used afterwards, no member.
    auto resultat = operer(operation->famille, operation->nom, operation->args);
    return resultat ? attente->resoudre(*resultat) : attente->rejeter(resultat.error());
  }

  auto& commande = std::get<AppelCommande>(*message);
  Application* application = coquille_.application();
  // Without an application a command gets the same answer as an unknown one.
  if (!application) return attente->rejeter(texte_commande_introuvable(commande.nom));
  // Both callbacks share attente, so the application may answer later and from another thread. If
  // it drops them unanswered, the last copy to go rejects the message with "no reply".
  Invocation invocation{
      commande.nom, std::move(commande.args), etiquette_,
      [attente](Json v) { attente->resoudre(v); },
      [attente](Json e) { attente->rejeter(e); },
  };
  std::string nom = commande.nom;
  if (!application->traiter_commande(std::move(invocation)))
    attente->rejeter(texte_commande_introuvable(nom));
}

std::expected<Json, std::string> FenetreGtk::operer(const std::string& famille,
                                                    const std::string& nom, const Json& args) {
  if (famille == "event") {
    if (nom == "listen" || nom == "unlisten") return nullptr;  // kept by the page itself
    if (!args.contains("event") || !args["event"].is_string()) return std::unexpected("event name missing");
    auto evenement = args["event"].get<std::string>();
    // A missing payload is sent on as null.
    Json charge = args.value("payload", Json());
    if (nom == "emit") {
      coquille_.emettre(evenement, charge);
      return nullptr;
    }
    // An emit_to without a text cible falls through to the error below, as does an event operation
    // of another name.
    if (nom == "emit_to" && args.contains("cible") && args["cible"].is_string()) {
      coquille_.emettre_a(args["cible"].get<std::string>(), evenement, charge);
      return nullptr;
    }
    return std::unexpected("target window missing");
  }
  // On a closed window, these operations fall through to the "not available" error at the end.
  if (famille == "window" && fenetre_) {
    // The comma operator runs a call that returns nothing, then yields the null that means
    // success.
    if (nom == "minimize") return gtk_window_iconify(fenetre_), Json(nullptr);
    if (nom == "hide") return cacher(), Json(nullptr);
    if (nom == "show") return montrer(), Json(nullptr);
    if (nom == "set_focus") return focaliser(), Json(nullptr);
    // Goes through the same question to the application as the window's own close button, so it
    // may end in hiding.
    if (nom == "close") return demander_fermeture(), Json(nullptr);
    if (nom == "is_maximized") return Json(static_cast<bool>(gtk_window_is_maximized(fenetre_)));
    if (nom == "is_visible") return Json(visible());
    if (nom == "inner_size") return taille_json(taille());
    if (nom == "scale_factor") return Json(echelle());
    if (nom == "toggle_maximize" || nom == "internal_toggle_maximize") {
      if (gtk_window_is_maximized(fenetre_)) gtk_window_unmaximize(fenetre_);
      else gtk_window_maximize(fenetre_);
      return nullptr;
    }
    if (nom == "start_dragging") {
      if (!dernier_appui_) return std::unexpected("no button press to drag from");
      // The window manager takes the drag over from a press already made: it needs that press's
      // button, screen position and time, as stored by sur_appui.
      gtk_window_begin_move_drag(fenetre_, static_cast<gint>(dernier_appui_->bouton),
                                 dernier_appui_->x, dernier_appui_->y, dernier_appui_->temps);
      return nullptr;
    }
    if (nom == "set_size") {
      auto largeur = args.value("largeur", Json()), hauteur = args.value("hauteur", Json());
      // Negative and fractional numbers are refused: 800 passes, -1 and 800.5 do not. The values
      // go to GTK as logical pixels, without division by facteur().
      if (!largeur.is_number_unsigned() || !hauteur.is_number_unsigned())
        return std::unexpected("set_size needs largeur and hauteur");
      gtk_window_resize(fenetre_, largeur.get<gint>(), hauteur.get<gint>());
      return nullptr;
    }
  }
  return std::unexpected(fmt::format("operation {}|{} not available", famille, nom));
}

gboolean FenetreGtk::sur_politique(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer) {
  // FALSE leaves the decision to WebKit's default handling; TRUE, further down, means it has been
  // made here.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // A link or script asking for a new window gets none.
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  auto* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  std::string_view adresse = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // A file one of our pages saves (a blob: address of our origin) is a
  // download, written by the shell where the core says; never shown.
  if (adresse_telechargeable(adresse)) {
    webkit_policy_decision_download(decision);
    return TRUE;
  }
  // Our pages only; links leave through the ouvrir_adresse command.
  bool permise = adresse.starts_with(std::string(origine_pages) + "/") || adresse == "about:blank" ||
                 adresse == "about:srcdoc";
  // about:blank and about:srcdoc are the addresses of empty and inline frames. A refused
  // navigation leaves the current page in place.
  if (permise) webkit_policy_decision_use(decision);
  else webkit_policy_decision_ignore(decision);
  return TRUE;
}

// ---- Window events ----

gboolean FenetreGtk::sur_fermeture(GtkWidget*, GdkEvent*, gpointer moi) {
  static_cast<FenetreGtk*>(moi)->demander_fermeture();
  return TRUE;  // the window is destroyed by demander_fermeture when allowed
}

void FenetreGtk::demander_fermeture() {
  Application* application = coquille_.application();
  // true from the application means keep the window: it is hidden with its page still loaded.
  // Otherwise, or when there is no application, it is destroyed.
  if (application && application->reagir_fenetre(etiquette_, EvenementFenetre::FermetureDemandee)) {
    cacher();
    return;
  }
  fermer();
}

gboolean FenetreGtk::sur_focus_perdu(GtkWidget*, GdkEvent*, gpointer moi) {
  auto* fenetre = static_cast<FenetreGtk*>(moi);
  if (Application* application = fenetre->coquille_.application())
    application->reagir_fenetre(fenetre->etiquette_, EvenementFenetre::FocusPerdu);
  return FALSE;
}

gboolean FenetreGtk::sur_configuration(GtkWidget*, GdkEvent*, gpointer moi) {
  // This event also comes for simple moves; signaler_taille filters those out.
  static_cast<FenetreGtk*>(moi)->signaler_taille();
  return FALSE;
}

gboolean FenetreGtk::sur_etat(GtkWidget*, GdkEvent* evenement, gpointer moi) {
  auto* fenetre = static_cast<FenetreGtk*>(moi);
  bool maximisee = evenement->window_state.new_window_state & GDK_WINDOW_STATE_MAXIMIZED;
  if (maximisee != fenetre->maximisee_) {
    fenetre->maximisee_ = maximisee;
    // Forgetting the last size forces a report even if the size is already known. When the resize
    // event comes before the state event, the page has been told the new size with maximisee
    // false; this second report corrects it.
    fenetre->derniere_taille_.reset();
    fenetre->signaler_taille();
  }
  return FALSE;
}

// A change of size goes to the core and, so it can switch its maximize
// button, to the window's own page.
void FenetreGtk::signaler_taille() {
  auto actuelle = taille();
  // The first report passes because the stored size starts empty; after that, only a different
  // size does.
  if (actuelle == derniere_taille_) return;
  derniere_taille_ = actuelle;
  if (Application* application = coquille_.application())
    application->reagir_fenetre(etiquette_, EvenementFenetre::Redimensionnee);
  coquille_.emettre_a(etiquette_, "fenetre-redimensionnee",
                      Json{{"maximisee", maximisee_}, {"taille", taille_json(actuelle)}});
}

void FenetreGtk::sur_montree(GtkWidget*, gpointer moi) {
  auto* fenetre = static_cast<FenetreGtk*>(moi);
  // Mapped, not drawn yet: the page hears what it missed before its first frame.
  for (const auto& [evenement, script] : fenetre->pour_l_affichage_) fenetre->executer_script(script);
  // Without this, hiding and showing the window again would replay old events to the page.
  fenetre->pour_l_affichage_.clear();
  if (Application* application = fenetre->coquille_.application())
    application->reagir_fenetre(fenetre->etiquette_, EvenementFenetre::Montree);
}

gboolean FenetreGtk::sur_appui(GtkWidget*, GdkEvent* evenement, gpointer moi) {
  auto& bouton = evenement->button;
  // Screen coordinates, not the view's, because the drag needs them. FALSE below lets the page
  // receive the press too.
  static_cast<FenetreGtk*>(moi)->dernier_appui_ =
      Appui{bouton.button, static_cast<gint>(bouton.x_root), static_cast<gint>(bouton.y_root), bouton.time};
  return FALSE;
}

void FenetreGtk::sur_destruction(GtkWidget*, gpointer moi) {
  auto* fenetre = static_cast<FenetreGtk*>(moi);
  // The order matters: the compositor's handler is found through fenetre_, so it is removed before
  // the pointers are cleared. The shell is told last, as nothing may use this object once it has
  // been forgotten.
  fenetre->oublier_compositeur();
  fenetre->fenetre_ = nullptr;
  fenetre->vue_ = nullptr;
  fenetre->coquille_.oublier(fenetre);
}

// ---- FenetreWeb ----

int FenetreGtk::facteur() const {
  // GTK's scale is a whole number. It is kept at 1 or more, and is 1 for a closed window, so the
  // divisions by it are always defined.
  return fenetre_ ? std::max(1, gtk_widget_get_scale_factor(GTK_WIDGET(fenetre_))) : 1;
}

void FenetreGtk::montrer() {
  if (fenetre_) gtk_widget_show(GTK_WIDGET(fenetre_));
}
void FenetreGtk::cacher() {
  if (fenetre_) gtk_widget_hide(GTK_WIDGET(fenetre_));
}
void FenetreGtk::focaliser() {
  if (fenetre_) gtk_window_present(fenetre_);
}
void FenetreGtk::restaurer() {
  if (fenetre_) gtk_window_deiconify(fenetre_);
}
bool FenetreGtk::visible() const { return fenetre_ && gtk_widget_get_visible(GTK_WIDGET(fenetre_)); }

std::optional<Taille> FenetreGtk::taille() const {
  if (!fenetre_) return std::nullopt;
  gint l = 0, h = 0;
  gtk_window_get_size(fenetre_, &l, &h);
  // GTK answers in logical pixels: 400 by 300 with a factor of 2 is reported as 800 by 600.
  return Taille{static_cast<uint32_t>(l * facteur()), static_cast<uint32_t>(h * facteur())};
}

bool FenetreGtk::fixer_taille(Taille t) {
  if (!fenetre_) return false;
  // From physical to logical, rounded down but never to zero, which GTK does not accept as a size.
  // With a factor of 2, 801 gives 400, and 1 gives 0, raised to 1.
  gint l = static_cast<gint>(std::max<uint32_t>(1, t.largeur / facteur()));
  gint h = static_cast<gint>(std::max<uint32_t>(1, t.hauteur / facteur()));
  // The flag remembers that the window was of fixed size: the code below makes it resizable, so
  // the first test alone would miss it on the next call.
  if (!gtk_window_get_resizable(fenetre_) || taille_fixe_) {
    // GTK never shrinks a fixed-size window below its first natural size, so
    // the size is held by min = max hints instead.
    taille_fixe_ = true;
    gtk_window_set_resizable(fenetre_, TRUE);
    // Keeps the view's own size request from holding the window above the size wanted.
    gtk_widget_set_size_request(GTK_WIDGET(vue_), 1, 1);
    GdkGeometry g{};
    g.min_width = g.max_width = l;
    g.min_height = g.max_height = h;
    gtk_window_set_geometry_hints(fenetre_, nullptr, &g, GdkWindowHints(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
  }
  gtk_window_resize(fenetre_, l, h);
  return true;
}

bool FenetreGtk::deplacer(Point p) {
  if (!fenetre_) return false;
  // The division drops the remainder: with a factor of 2, x = 101 is sent as 50, and position()
  // then reads back 100.
  gtk_window_move(fenetre_, p.x / facteur(), p.y / facteur());
  return true;
}

std::optional<Point> FenetreGtk::position() const {
  if (!fenetre_) return std::nullopt;
  gint x = 0, y = 0;
  gtk_window_get_position(fenetre_, &x, &y);
  return Point{x * facteur(), y * facteur()};
}

double FenetreGtk::echelle() const { return facteur(); }

std::optional<Rect> FenetreGtk::ecran() const {
  GdkDisplay* affichage = gdk_display_get_default();
  if (!affichage) return std::nullopt;
  // A window not yet realized has no GdkWindow, hence no monitor of its own. The primary monitor
  // is tried next, then the first one, since a display may declare no primary.
  GdkWindow* gdk = fenetre_ ? gtk_widget_get_window(GTK_WIDGET(fenetre_)) : nullptr;
  GdkMonitor* moniteur = gdk ? gdk_display_get_monitor_at_window(affichage, gdk) : nullptr;
  if (!moniteur) moniteur = gdk_display_get_primary_monitor(affichage);
  if (!moniteur && gdk_display_get_n_monitors(affichage) > 0) moniteur = gdk_display_get_monitor(affichage, 0);
  if (!moniteur) return std::nullopt;
  GdkRectangle g;
  gdk_monitor_get_geometry(moniteur, &g);
  // The monitor's own factor is used, not the window's: 1280 by 720 at 2 gives 2560 by 1440.
  int f = std::max(1, gdk_monitor_get_scale_factor(moniteur));
  return Rect{g.x * f, g.y * f, static_cast<uint32_t>(g.width * f), static_cast<uint32_t>(g.height * f)};
}

bool FenetreGtk::zoom(double facteur_zoom) {
  if (!vue_) return false;
  webkit_web_view_set_zoom_level(vue_, facteur_zoom);
  return true;
}

void FenetreGtk::discrete() {
  if (!fenetre_) return;
  // Requests to the window manager: no keyboard focus, even when the window appears, and no entry
  // in the taskbar or the pager.
  gtk_window_set_accept_focus(fenetre_, FALSE);
  gtk_window_set_focus_on_map(fenetre_, FALSE);
  gtk_window_set_skip_taskbar_hint(fenetre_, TRUE);
  gtk_window_set_skip_pager_hint(fenetre_, TRUE);
}

Resultat<void> FenetreGtk::plein_ecran(bool actif) {
  if (!fenetre_) return std::unexpected("the window is closed");
  if (actif) gtk_window_fullscreen(fenetre_);
  else gtk_window_unfullscreen(fenetre_);
  // Records what was asked; the window manager applies it later. en_plein_ecran reads the real
  // state when it can.
  plein_ecran_ = actif;
  return {};
}

// The window's two shapes, set by the X server itself: the input shape routes
// each click (inside to this window, elsewhere to the window below); the
// bounding shape says which pixels are drawn at all.
void FenetreGtk::poser_forme(GenreForme genre, const std::optional<std::vector<Rect>>& rectangles) {
  if (!fenetre_) return;
  gtk_widget_realize(GTK_WIDGET(fenetre_));  // a hidden window keeps its shape for when it shows
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(fenetre_));
  if (!gdk) return;
  // No list and an empty list differ: the first removes the shape, so the whole window counts,
  // while the second gives an empty region, where nothing is clicked or drawn.
  cairo_region_t* region = rectangles ? region_logique(*rectangles, facteur()) : nullptr;
  if (genre == GenreForme::entree) {
    gdk_window_input_shape_combine_region(gdk, region, 0, 0);
  } else {
    gdk_window_shape_combine_region(gdk, region, 0, 0);
    if (!gtk_widget_get_mapped(GTK_WIDGET(fenetre_))) contour_avant_affichage(gdk, region, facteur());
  }
  if (region) cairo_region_destroy(region);
}

void FenetreGtk::forme_entree(const std::optional<std::vector<Rect>>& rectangles) {
  poser_forme(GenreForme::entree, rectangles);
}

// Without a compositing manager the X server draws an ARGB window's clear
// pixels black: only the visible shape is kept. GDK follows the owner of the
// screen's _NET_WM_CM_S<n> selection and says when a compositor comes or goes.
void FenetreGtk::forme_visible(const std::optional<std::vector<Rect>>& rectangles) {
  if (!fenetre_) return;
  // Kept so that sur_compositeur can apply it again when a compositor leaves.
  forme_visible_ = rectangles;
  suivre_le_compositeur();
  appliquer_forme_visible();
}

// Applies as long as forme_visible has given no zones: a list of zones takes precedence, and
// passing none brings the single pixel back.
void FenetreGtk::un_pixel_avant_les_zones() {
  if (!fenetre_) return;
  un_pixel_sans_zones_ = true;
  suivre_le_compositeur();
  appliquer_forme_visible();
}

void FenetreGtk::suivre_le_compositeur() {
  // One handler is enough: a second would repeat the work on each change, and the first one's id
  // would be lost.
  if (suivi_compositeur_) return;
  GdkScreen* ecran = gtk_widget_get_screen(GTK_WIDGET(fenetre_));
  suivi_compositeur_ = g_signal_connect(ecran, "composited-changed", G_CALLBACK(sur_compositeur), this);
}

void FenetreGtk::appliquer_forme_visible() {
  const bool composite = gdk_screen_is_composited(gtk_widget_get_screen(GTK_WIDGET(fenetre_)));
  // A compositor blends the clear pixels itself, so the whole window can be drawn and its shape is
  // removed.
  if (composite) return poser_forme(GenreForme::contour, std::nullopt);
  if (!forme_visible_ && un_pixel_sans_zones_) {
    // One pixel in the middle of the top edge, where the pill comes: with nothing
    // to draw the window would count as hidden, and its page would stop laying out.
    gint largeur = 0, hauteur = 0;
    gtk_window_get_size(fenetre_, &largeur, &hauteur);
    const int32_t f = facteur();
    // A logical width of 400 with a factor of 2 gives 400 * 2 / 2 = 400, the middle of 800
    // physical pixels. region_logique rounds this pixel outwards to one logical pixel, 2 by 2
    // physical ones.
    return poser_forme(GenreForme::contour, std::vector<Rect>{{largeur * f / 2, 0, 1, 1}});
  }
  poser_forme(GenreForme::contour, forme_visible_);
}

void FenetreGtk::sur_compositeur(GdkScreen*, gpointer moi) {
  auto* fenetre = static_cast<FenetreGtk*>(moi);
  if (fenetre->fenetre_) fenetre->appliquer_forme_visible();
}

void FenetreGtk::oublier_compositeur() {
  // The screen outlives the window, so its handler has to be removed by hand, or a later change
  // would reach a destroyed object. Clearing the id makes a second call harmless, as when the
  // destructor follows sur_destruction.
  if (!suivi_compositeur_ || !fenetre_) return;
  g_signal_handler_disconnect(gtk_widget_get_screen(GTK_WIDGET(fenetre_)), suivi_compositeur_);
  suivi_compositeur_ = 0;
}

void FenetreGtk::recharger() {
  if (vue_) webkit_web_view_reload(vue_);
}

void FenetreGtk::au_dessus(bool dessus) {
  if (fenetre_) gtk_window_set_keep_above(fenetre_, dessus);
}

std::optional<bool> FenetreGtk::maximisee() const {
  if (!fenetre_) return std::nullopt;
  return gtk_window_is_maximized(fenetre_) != FALSE;
}

void FenetreGtk::maximiser(bool oui) {
  if (!fenetre_) return;
  // Only a request: the result comes back through sur_etat, which updates maximisee_ and tells the
  // page.
  if (oui) gtk_window_maximize(fenetre_);
  else gtk_window_unmaximize(fenetre_);
}

std::optional<bool> FenetreGtk::en_plein_ecran() const {
  if (!fenetre_) return std::nullopt;
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(fenetre_));
  // Before the window is realized there is no state to read, so the last request stands in for it.
  if (!gdk) return plein_ecran_;
  return (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
}

void FenetreGtk::taille_minimum(Taille t) {
  if (!fenetre_) return;
  GdkGeometry g{};
  // Logical pixels, not divided by facteur(). GTK replaces the hints as a whole, so this also
  // lifts the maximum set by fixer_taille.
  g.min_width = static_cast<gint>(t.largeur);
  g.min_height = static_cast<gint>(t.hauteur);
  gtk_window_set_geometry_hints(fenetre_, nullptr, &g, GDK_HINT_MIN_SIZE);
}

void FenetreGtk::taille_logique(Taille t) {
  if (fenetre_) gtk_window_resize(fenetre_, static_cast<gint>(t.largeur), static_cast<gint>(t.hauteur));
}

void FenetreGtk::centrer() {
  // CENTER_ALWAYS centres the window again when its size changes, not just when it first appears.
  if (fenetre_) gtk_window_set_position(fenetre_, GTK_WIN_POS_CENTER_ALWAYS);
}

void FenetreGtk::fermer() {
  // sur_destruction runs inside this call and the shell may drop the object there, so a caller
  // must not use the window afterwards.
  if (fenetre_) gtk_widget_destroy(GTK_WIDGET(fenetre_));  // "destroy" forgets this window
}

}  // namespace kavro
