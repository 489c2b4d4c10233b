#include "platform/linux/coquille_gtk.h"

#include <cstdlib>
#include <fstream>
#include <utility>

#include <fmt/format.h>
#include <libsoup/soup.h>

#include "app/actifs.h"
#include "app/fichiers_locaux.h"
#include "app/pont.h"
#include "platform/fatal.h"
#include "platform/linux/apparence.h"
#include "platform/linux/boucle_principale.h"
#include "platform/linux/fenetre_gtk.h"
#include "platform/linux/horloge_systeme.h"
#include "windows/fenetre.h"

namespace kavro {
namespace {

constexpr std::string_view schema_pages = "kavro-app";
// What a web process of ours may use before WebKit starts releasing memory
// (at half of it, strictly at 80 %).
constexpr guint limite_memoire_web_mo = 160;

// The main page reports its first contentful paint (epoch seconds) to a handler
// of its own, outside the bridge: the other pages load after it, and the
// start-up measurement reads it.
constexpr const char* script_premiere_peinture = R"js(
new PerformanceObserver((liste, observateur) => {
  for (const e of liste.getEntries()) {
    if (e.name !== 'first-contentful-paint') continue;
    observateur.disconnect();
    window.webkit.messageHandlers.kavroPeinture.postMessage(String((performance.timeOrigin + e.startTime) / 1000));
  }
}).observe({ type: 'paint', buffered: true });
)js";

// Should the main page never report it, the other pages load after this wait.
constexpr auto attente_maximale_principale = std::chrono::seconds(3);

void suivre_premiere_peinture(WebKitUserContentManager* contenu, CoquilleGtk* coquille) {
  auto* script = webkit_user_script_new(script_premiere_peinture, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(contenu, script);
  webkit_user_script_unref(script);
  webkit_user_content_manager_register_script_message_handler(contenu, "kavroPeinture");
  g_signal_connect(contenu, "script-message-received::kavroPeinture",
                   G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult* resultat, gpointer moi) {
                     char* texte = jsc_value_to_string(webkit_javascript_result_get_js_value(resultat));
                     static_cast<CoquilleGtk*>(moi)->principale_peinte(std::atof(texte ? texte : "0"));
                     g_free(texte);
                   }),
                   coquille);
}

const char* raison(int statut) {
  switch (statut) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 403: return "Forbidden";
    case 416: return "Range Not Satisfiable";
    default: return "Not Found";
  }
}

void finir(WebKitURISchemeRequest* requete, ReponseActif reponse) {
  auto* corps = new std::string(std::move(reponse.corps));
  GBytes* octets = g_bytes_new_with_free_func(corps->data(), corps->size(),
                                              [](gpointer s) { delete static_cast<std::string*>(s); }, corps);
  GInputStream* flux = g_memory_input_stream_new_from_bytes(octets);
  auto* reponse_web = webkit_uri_scheme_response_new(flux, static_cast<gint64>(g_bytes_get_size(octets)));
  webkit_uri_scheme_response_set_status(reponse_web, static_cast<guint>(reponse.statut), raison(reponse.statut));
  webkit_uri_scheme_response_set_content_type(reponse_web, reponse.type.c_str());
  SoupMessageHeaders* entetes = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [nom, valeur] : reponse.entetes)
    soup_message_headers_append(entetes, nom.c_str(), valeur.c_str());
  webkit_uri_scheme_response_set_http_headers(reponse_web, entetes);
  webkit_uri_scheme_request_finish_with_response(requete, reponse_web);
  g_object_unref(reponse_web);
  g_object_unref(flux);
  g_bytes_unref(octets);
}

void servir_page(WebKitURISchemeRequest* requete, gpointer) {
  finir(requete, servir_actif(webkit_uri_scheme_request_get_uri(requete)));
}

GdkRGBA rgba(const Couleur& c) { return {c.rouge / 255.0, c.vert / 255.0, c.bleu / 255.0, c.alpha / 255.0}; }

// The window's own background, seen from its mapping until its view first draws.
void poser_fond_fenetre(GtkWindow* fenetre, const Couleur& c) {
  auto* style = gtk_css_provider_new();
  const auto regle = fmt::format("window {{ background-color: rgba({}, {}, {}, {:.3f}); }}", c.rouge, c.vert, c.bleu,
                                 c.alpha / 255.0);
  if (gtk_css_provider_load_from_data(style, regle.c_str(), -1, nullptr))
    gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(fenetre)), GTK_STYLE_PROVIDER(style),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(style);
}

void servir_fichier(WebKitURISchemeRequest* requete, gpointer dossier) {
  const char* plage = nullptr;
  if (auto* entetes = webkit_uri_scheme_request_get_http_headers(requete))
    plage = soup_message_headers_get_one(entetes, "Range");
  finir(requete, servir_fichier_local(webkit_uri_scheme_request_get_uri(requete), plage ? plage : "",
                                      *static_cast<std::filesystem::path*>(dossier)));
}

// The web processes' extension, in its folder beside the program; none when the program
// was copied without it.
std::string dossier_extension_web() {
  std::error_code ec;
  auto programme = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec) return {};
  auto dossier = programme.parent_path() / KAVRO_DOSSIER_EXTENSION_WEB;
  return std::filesystem::is_directory(dossier, ec) ? dossier.string() : std::string();
}

}  // namespace

CoquilleGtk::CoquilleGtk(OptionsCoquille options) : options_(std::move(options)) { preparer_contexte(); }

CoquilleGtk::~CoquilleGtk() = default;

void CoquilleGtk::preparer_contexte() {
  auto donnees_web = (options_.dossier_donnees / "webview").string();
  auto cache_web = (options_.dossier_donnees / "webview" / "cache").string();
  // A few small local pages: WebKit may release its caches early, and never
  // kills a process over memory (that would blank the bar).
  WebKitMemoryPressureSettings* memoire = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(memoire, limite_memoire_web_mo);
  webkit_memory_pressure_settings_set_strict_threshold(memoire, 0.8);  // above the conservative one, always
  webkit_memory_pressure_settings_set_conservative_threshold(memoire, 0.5);
  webkit_memory_pressure_settings_set_kill_threshold(memoire, 0);
  webkit_website_data_manager_set_memory_pressure_settings(memoire);
  WebKitWebsiteDataManager* gestion = webkit_website_data_manager_new(
      "base-data-directory", donnees_web.c_str(), "base-cache-directory", cache_web.c_str(), nullptr);
  contexte_ = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", gestion,
                                              "memory-pressure-settings", memoire, nullptr));
  g_object_unref(gestion);
  webkit_memory_pressure_settings_free(memoire);
  if (auto extension = dossier_extension_web(); !extension.empty())
    webkit_web_context_set_web_extensions_directory(contexte_, extension.c_str());
  // Our pages come from memory: no page cache, and a small resource cache.
  webkit_web_context_set_cache_model(contexte_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  // WebKit reads the language from the C locale alone, which knows only the locales installed.
  if (!options_.langue_systeme.empty()) {
    const char* langues[] = {options_.langue_systeme.c_str(), nullptr};
    webkit_web_context_set_preferred_languages(contexte_, langues);
  }

  auto* securite = webkit_web_context_get_security_manager(contexte_);
  for (auto schema : {schema_pages, schema_fichiers}) {
    webkit_security_manager_register_uri_scheme_as_secure(securite, std::string(schema).c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(securite, std::string(schema).c_str());
  }
  webkit_web_context_register_uri_scheme(contexte_, std::string(schema_pages).c_str(), servir_page,
                                         nullptr, nullptr);
  webkit_web_context_register_uri_scheme(contexte_, std::string(schema_fichiers).c_str(), servir_fichier,
                                         &options_.dossier_donnees, nullptr);

  g_signal_connect(contexte_, "download-started", G_CALLBACK(sur_telechargement), this);

  if (options_.automatisation) {
    webkit_web_context_set_automation_allowed(contexte_, TRUE);
    g_signal_connect(contexte_, "automation-started",
                     G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer moi) {
                       auto* info = webkit_application_info_new();
                       webkit_application_info_set_name(info, "kavro");
                       webkit_automation_session_set_application_info(session, info);
                       webkit_application_info_unref(info);
                       // WebKit lets the session go when its driver disconnects.
                       g_object_weak_ref(G_OBJECT(session), +[](gpointer moi, GObject*) {
                         static_cast<CoquilleGtk*>(moi)->fin_de_l_automatisation(false);
                       }, moi);
                       g_signal_connect(session, "create-web-view",
                                        G_CALLBACK(+[](WebKitAutomationSession*, gpointer moi) -> WebKitWebView* {
                                          auto* f = static_cast<CoquilleGtk*>(moi)->fenetre("principale");
                                          return f ? static_cast<FenetreGtk*>(f)->vue() : nullptr;
                                        }),
                                        moi);
                     }),
                     this);
  }
}

// A download belongs to the window whose view started it; others are dropped.
void CoquilleGtk::sur_telechargement(WebKitWebContext*, WebKitDownload* telechargement, gpointer moi) {
  auto* coquille = static_cast<CoquilleGtk*>(moi);
  WebKitWebView* vue = webkit_download_get_web_view(telechargement);
  std::string etiquette;
  for (const auto& [nom, fenetre] : coquille->fenetres_)
    if (vue && fenetre->vue() == vue) etiquette = nom;
  coquille->telechargements_.prendre(telechargement, std::move(etiquette));
}

WebKitWebView* CoquilleGtk::creer_vue(const std::string& etiquette, bool automatisee) {
  auto* contenu = webkit_user_content_manager_new();
  auto script = script_pont(etiquette);
  auto* script_utilisateur = webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(contenu, script_utilisateur);
  webkit_user_script_unref(script_utilisateur);
  webkit_user_content_manager_register_script_message_handler_with_reply(contenu, "kavro", nullptr);
  if (etiquette == "principale") suivre_premiere_peinture(contenu, this);

  auto* reglages = webkit_settings_new();
  webkit_settings_set_media_playback_requires_user_gesture(reglages, !lecture_sans_geste);
  webkit_settings_set_javascript_can_open_windows_automatically(reglages, FALSE);
  webkit_settings_set_enable_developer_extras(reglages, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(reglages, FALSE);
  // Small pages with CSS animations at most: drawn without GL, which keeps the
  // GL driver out of the web process (about 120 MB with the software one) and
  // starts faster; GDK would also clip a shaped window's GL drawing upside down.
  // Only the page WebDriver drives keeps WebKit's default: its screenshots never
  // come back without it. Chosen here once: a view moved off GL once its page
  // drew is left with a layer tree whose compositor is gone, and its next resize
  // crashes the web process (the tray menu, sized and shaped by its page).
  if (!automatisee)
    webkit_settings_set_hardware_acceleration_policy(reglages, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

  // Our pages play their sounds and music without a click first; WebKit's
  // default policy only lets media start muted.
  auto* politiques = webkit_website_policies_new_with_policies(
      "autoplay", lecture_sans_geste ? WEBKIT_AUTOPLAY_ALLOW : WEBKIT_AUTOPLAY_ALLOW_WITHOUT_SOUND, nullptr);

  // Every page after the main one shares its web process: one process for
  // all our pages instead of one per window.
  auto* principale = static_cast<FenetreGtk*>(fenetre("principale"));
  auto* vue = principale && principale->vue()
                  ? WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", principale->vue(),
                                                 "user-content-manager", contenu, "settings", reglages,
                                                 "website-policies", politiques, nullptr))
                  : WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexte_,
                                                 "user-content-manager", contenu, "settings", reglages,
                                                 "website-policies", politiques,
                                                 "is-controlled-by-automation", automatisee ? TRUE : FALSE, nullptr));
  g_object_unref(contenu);
  g_object_unref(reglages);
  g_object_unref(politiques);
  // WebDriver closing the window it drives ends its session, and the program it started.
  if (automatisee)
    g_signal_connect(vue, "close", G_CALLBACK(+[](WebKitWebView*, gpointer moi) {
                       static_cast<CoquilleGtk*>(moi)->fin_de_l_automatisation(true);
                     }), this);
  return vue;
}

FenetreGtk* CoquilleGtk::ajouter(std::unique_ptr<FenetreGtk> fenetre) {
  auto* brut = fenetre.get();
  fenetres_[fenetre->etiquette()] = std::move(fenetre);
  return brut;
}

FenetreWeb* CoquilleGtk::creer_fenetre_configuree(const ConfigurationFenetre& c) {
  std::string etiquette(c.etiquette);
  bool automatisee = options_.automatisation && etiquette == "principale";
  auto fenetre = std::make_unique<FenetreGtk>(*this, etiquette, automatisee);
  GtkWindow* w = fenetre->fenetre_gtk();
  WebKitWebView* vue = fenetre->vue();

  gtk_window_set_title(w, std::string(c.titre).c_str());
  gtk_window_set_decorated(w, c.decorations);
  gtk_window_set_resizable(w, c.redimensionnable);
  gtk_window_set_default_size(w, static_cast<gint>(c.taille.largeur), static_cast<gint>(c.taille.hauteur));
  if (!c.redimensionnable)
    gtk_widget_set_size_request(GTK_WIDGET(vue), static_cast<gint>(c.taille.largeur),
                                static_cast<gint>(c.taille.hauteur));
  if (c.taille_minimale) {
    GdkGeometry geometrie{};
    geometrie.min_width = static_cast<gint>(c.taille_minimale->largeur);
    geometrie.min_height = static_cast<gint>(c.taille_minimale->hauteur);
    gtk_window_set_geometry_hints(w, nullptr, &geometrie, GDK_HINT_MIN_SIZE);
  }
  if (c.centree) gtk_window_set_position(w, GTK_WIN_POS_CENTER);
  gtk_window_set_keep_above(w, c.toujours_dessus);
  gtk_window_set_skip_taskbar_hint(w, !c.barre_des_taches);
  gtk_window_set_skip_pager_hint(w, !c.barre_des_taches);
  gtk_window_set_accept_focus(w, c.peut_prendre_focus);
  gtk_window_set_focus_on_map(w, c.focus_a_la_creation);
  // The bar: a dock, which window managers keep above, out of the focus chain,
  // and free to slide past the screen's top edge (a utility window is held
  // partly on screen).
  if (!c.maximisable && !c.redimensionnable) gtk_window_set_type_hint(w, GDK_WINDOW_TYPE_HINT_DOCK);
  if (c.transparente) {
    GdkScreen* ecran = gtk_widget_get_screen(GTK_WIDGET(w));
    if (GdkVisual* visuel = gdk_screen_get_rgba_visual(ecran)) gtk_widget_set_visual(GTK_WIDGET(w), visuel);
    gtk_widget_set_app_paintable(GTK_WIDGET(w), TRUE);
    GdkRGBA transparent{0, 0, 0, 0};
    webkit_web_view_set_background_color(vue, &transparent);
    fenetre->un_pixel_avant_les_zones();
  } else if (c.fond) {
    const Couleur& choisi = c.fond_clair && !bureau_sombre() ? *c.fond_clair : *c.fond;
    GdkRGBA fond = rgba(choisi);
    webkit_web_view_set_background_color(vue, &fond);
    poser_fond_fenetre(w, choisi);
  }
  // The main page first: the others share its web process, whose one thread would
  // lay them out along with it, ahead of its first frame.
  if (etiquette != "principale" && this->fenetre("principale") && !principale_peinte_)
    charger_apres_la_principale(etiquette, c.page);
  else
    fenetre->charger(c.page);
  if (c.visible) fenetre->montrer();
  return ajouter(std::move(fenetre));
}

FenetreWeb* CoquilleGtk::creer_fenetre(const DescriptionFenetre& d) {
  if (auto* existante = fenetre(d.etiquette)) return existante;
  auto fenetre = std::make_unique<FenetreGtk>(*this, d.etiquette, false);
  GtkWindow* w = fenetre->fenetre_gtk();
  gtk_window_set_title(w, "Kavro");
  gtk_window_set_decorated(w, FALSE);
  gtk_window_set_keep_above(w, d.dessus);
  gtk_window_set_accept_focus(w, d.focus);
  gtk_window_set_focus_on_map(w, d.focus);
  gtk_window_set_skip_taskbar_hint(w, !d.barre_des_taches);
  gtk_window_set_skip_pager_hint(w, !d.barre_des_taches);
  // Without a compositing manager the X server would draw the clear pixels black:
  // the window is opaque then, in its page's colour, from its mapping on.
  GdkScreen* ecran = gtk_widget_get_screen(GTK_WIDGET(w));
  if (auto fond = fond_de_fenetre(d, gdk_screen_is_composited(ecran), bureau_sombre())) {
    GdkRGBA couleur = rgba(*fond);
    webkit_web_view_set_background_color(fenetre->vue(), &couleur);
    poser_fond_fenetre(w, *fond);
  } else if (d.transparente) {
    if (GdkVisual* visuel = gdk_screen_get_rgba_visual(ecran)) gtk_widget_set_visual(GTK_WIDGET(w), visuel);
    gtk_widget_set_app_paintable(GTK_WIDGET(w), TRUE);
    GdkRGBA transparent{0, 0, 0, 0};
    webkit_web_view_set_background_color(fenetre->vue(), &transparent);
  }
  gtk_window_set_default_size(w, static_cast<gint>(d.taille.largeur), static_cast<gint>(d.taille.hauteur));
  if (d.ecran) {
    fenetre->deplacer({d.ecran->x, d.ecran->y});
    fenetre->fixer_taille({d.ecran->largeur, d.ecran->hauteur});
  }
  if (d.traversable) {
    gtk_widget_realize(GTK_WIDGET(w));
    cairo_region_t* vide = cairo_region_create();
    gdk_window_input_shape_combine_region(gtk_widget_get_window(GTK_WIDGET(w)), vide, 0, 0);
    cairo_region_destroy(vide);
  }
  fenetre->charger(d.page);
  return ajouter(std::move(fenetre));
}

FenetreWeb* CoquilleGtk::fenetre(std::string_view etiquette) {
  auto it = fenetres_.find(etiquette);
  return it == fenetres_.end() || !it->second->ouverte() ? nullptr : it->second.get();
}

void CoquilleGtk::oublier(FenetreGtk* fenetre) {
  // Deleted later: the caller may still be inside one of the window's methods.
  std::string etiquette = fenetre->etiquette();
  poster_sur_principal([this, etiquette, fenetre] {
    auto it = fenetres_.find(etiquette);
    if (it != fenetres_.end() && it->second.get() == fenetre) fenetres_.erase(it);
    // The last window closed: nothing is left to show, the program ends.
    if (fenetres_.empty()) demander_sortie(0);
  });
}

void CoquilleGtk::emettre(std::string_view nom, const Json& charge) {
  poster_sur_principal([this, nom = std::string(nom), script = script_evenement(nom, charge)] {
    for (auto& [etiquette, fenetre] : fenetres_) {
      if (!fenetre->ouverte()) continue;
      fenetre->oublier_pour_l_affichage(nom);
      fenetre->executer_script(script);
    }
  });
}

void CoquilleGtk::emettre_aux_visibles(std::string_view nom, const Json& charge) {
  poster_sur_principal([this, nom = std::string(nom), script = script_evenement(nom, charge)] {
    for (auto& [etiquette, fenetre] : fenetres_) {
      if (!fenetre->ouverte()) continue;
      if (fenetre->visible()) fenetre->executer_script(script);
      else fenetre->garder_pour_l_affichage(nom, script);
    }
  });
}

void CoquilleGtk::emettre_a(std::string_view etiquette, std::string_view nom, const Json& charge) {
  poster_sur_principal([this, etiquette = std::string(etiquette), script = script_evenement(nom, charge)] {
    if (auto* f = fenetre(etiquette)) static_cast<FenetreGtk*>(f)->executer_script(script);
  });
}

void CoquilleGtk::sur_principal(std::function<void()> travail) { poster_sur_principal(std::move(travail)); }

void CoquilleGtk::plus_tard_sur_principal(std::chrono::milliseconds delai, std::function<void()> travail) {
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(delai.count()),
      [](gpointer t) -> gboolean {
        (*static_cast<std::function<void()>*>(t))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(travail)), [](gpointer t) { delete static_cast<std::function<void()>*>(t); });
}

void CoquilleGtk::demander_sortie(int code) {
  if (guetteur_) guetteur_(code);
  else finir_boucle(code);
}

void CoquilleGtk::finir_boucle(int code) {
  code_sortie_ = code;
  poster_sur_principal([] {
    if (gtk_main_level() > 0) gtk_main_quit();
  });
}

void CoquilleGtk::fin_de_l_automatisation(bool fenetre_fermee) {
  // The driver kills the program once it hears that the window closed: the day
  // is saved before this handler returns.
  if (fenetre_fermee && application_) application_->reagir_sortie();
  demander_sortie(0);
}

void CoquilleGtk::apres_preparation(std::function<void()> travail) {
  if (preparee_) travail();
  else en_attente_de_preparation_.push_back(std::move(travail));
}

void CoquilleGtk::preparation_finie() {
  preparee_ = true;
  for (auto& travail : std::exchange(en_attente_de_preparation_, {})) travail();
  // Setup shows the main window or not: hidden, its page never draws.
  auto* principale = static_cast<FenetreGtk*>(fenetre("principale"));
  if (!principale || !principale->fenetre_gtk() || !gtk_widget_get_visible(GTK_WIDGET(principale->fenetre_gtk())))
    charger_les_pages_differees();
}

void CoquilleGtk::charger_apres_la_principale(const std::string& etiquette, std::string_view page) {
  if (pages_differees_.empty())
    plus_tard_sur_principal(attente_maximale_principale, [this] { charger_les_pages_differees(); });
  pages_differees_.emplace_back(etiquette, page);
}

void CoquilleGtk::charger_les_pages_differees() {
  for (const auto& [etiquette, page] : std::exchange(pages_differees_, {}))
    if (auto* f = static_cast<FenetreGtk*>(fenetre(etiquette))) f->charger(page);
}

int CoquilleGtk::executer_boucle() {
  gtk_main();
  return code_sortie_;
}

std::vector<Rect> CoquilleGtk::ecrans() const {
  std::vector<Rect> resultat;
  GdkDisplay* affichage = gdk_display_get_default();
  for (int i = 0; affichage && i < gdk_display_get_n_monitors(affichage); ++i) {
    GdkMonitor* moniteur = gdk_display_get_monitor(affichage, i);
    GdkRectangle g;
    gdk_monitor_get_geometry(moniteur, &g);
    int f = std::max(1, gdk_monitor_get_scale_factor(moniteur));
    resultat.push_back({g.x * f, g.y * f, static_cast<uint32_t>(g.width * f), static_cast<uint32_t>(g.height * f)});
  }
  return resultat;
}

std::optional<Point> CoquilleGtk::pointeur() const {
  GdkDisplay* affichage = gdk_display_get_default();
  GdkSeat* siege = affichage ? gdk_display_get_default_seat(affichage) : nullptr;
  GdkDevice* souris = siege ? gdk_seat_get_pointer(siege) : nullptr;
  if (!souris) return std::nullopt;
  gint x = 0, y = 0;
  gdk_device_get_position(souris, nullptr, &x, &y);
  GdkMonitor* moniteur = gdk_display_get_monitor_at_point(affichage, x, y);
  int f = moniteur ? std::max(1, gdk_monitor_get_scale_factor(moniteur)) : 1;
  return Point{x * f, y * f};
}

void CoquilleGtk::noter_reponse(const std::string& etiquette) {
  if (premiere_reponse_notee_ || etiquette != "principale" || options_.mesure_premiere_reponse.empty()) return;
  premiere_reponse_notee_ = true;
  std::ofstream(options_.mesure_premiere_reponse) << fmt::format("{:.6f}\n", HorlogeSysteme().maintenant());
}

void CoquilleGtk::principale_peinte(double instant) {
  principale_peinte_ = true;
  charger_les_pages_differees();
  if (options_.mesure_premiere_reponse.empty()) return;
  auto chemin = options_.mesure_premiere_reponse;
  chemin += ".peinture";
  std::ofstream(chemin) << fmt::format("{:.6f}\n", instant);
}

}  // namespace kavro
