// The floor under Kavro's figures at rest: the CPU a bare WebKitGTK program takes
// with one static page per window, set up as Kavro sets up its views (drawn
// without GL, every view in the first one's web process, the same memory
// pressure settings), and what one script evaluated per second and per view
// (as the core sends its counter status) adds to it. No Kavro code here.
//
//     bench_plancher_webkit <fenetres> <rien|minuterie|script|texte|fonction|texte-fonction|demarrage>
//
// rien: static pages; minuterie: each page runs its own one-second timer;
// script: the UI process evaluates a 1 kB status in every view once a second;
// texte: the same, and each page writes the status's seconds on screen, as the
// bar's timer changes every second while a session runs; fonction and
// texte-fonction: as script and texte, the status sent as the text argument of
// one unchanging function body (call_async_javascript_function) instead of a new
// script each second. demarrage: the floor under a start, for the start-up bench: a
// static page of text over the whole main window, centred at the main window's size.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Banc {
  std::vector<WebKitWebView*> vues;
  int tic = 0;
};

std::string page_de_demarrage() {
  std::string lignes;
  for (int i = 0; i < 30; ++i) lignes += "<p>Kavro counts the time its user really works at the computer.</p>";
  return "<html><body style='margin:0;background:#f7f4ef;color:#15130f;font:600 18px sans-serif'>" + lignes +
         "</body></html>";
}

std::string page_de(const std::string& mode) {
  if (mode == "demarrage") return page_de_demarrage();
  const std::string ignore = "window.recevoir = (nom, d) => { if (d.secondesInactif < 0) p.textContent = d.x; };";
  const std::string script =
      mode == "minuterie" ? ignore + "let n = 0; setInterval(() => window.recevoir('compteur', { secondesInactif: ++n }), 1000);"
      : mode.starts_with("texte") ? "window.recevoir = (nom, d) => { p.textContent = `${Math.floor(d.secondesInactif / 60)}:${d.secondesInactif % 60}`; };"
                          : ignore;
  return "<html><body style='background:#222;color:#eee;font:16px sans-serif'><h1>Kavro</h1><p id=p>—</p><script>" + script +
         "</script></body></html>";
}

std::string statut(int tic) {
  return "{\"statut\":\"NO SESSION\",\"secondesInactif\":" + std::to_string(tic) + ",\"x\":\"" + std::string(900, 'a') + "\"}";
}

gboolean envoyer_statut(gpointer donnees) {
  auto* banc = static_cast<Banc*>(donnees);
  const std::string script = "window.recevoir && window.recevoir('compteur', " + statut(++banc->tic) + ")";
  for (WebKitWebView* vue : banc->vues)
    webkit_web_view_evaluate_javascript(vue, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  return G_SOURCE_CONTINUE;
}

gboolean envoyer_statut_en_argument(gpointer donnees) {
  auto* banc = static_cast<Banc*>(donnees);
  const std::string texte = statut(++banc->tic);
  static constexpr const char* corps = "window.recevoir && window.recevoir(n, JSON.parse(c));";
  for (WebKitWebView* vue : banc->vues) {
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    g_variant_dict_insert(&arguments, "n", "s", "compteur");
    g_variant_dict_insert(&arguments, "c", "s", texte.c_str());
    webkit_web_view_call_async_javascript_function(vue, corps, -1, g_variant_dict_end(&arguments), nullptr, nullptr,
                                                   nullptr, nullptr, nullptr);
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  const int fenetres = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  const std::string mode = argc > 2 ? argv[2] : "rien";
  if (mode != "rien" && mode != "minuterie" && mode != "script" && mode != "texte" && mode != "fonction" &&
      mode != "texte-fonction" && mode != "demarrage") {
    g_printerr("usage: bench_plancher_webkit <windows> <rien|minuterie|script|texte|fonction|texte-fonction|demarrage>\n");
    return 2;
  }
  WebKitMemoryPressureSettings* memoire = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(memoire, 160);
  webkit_memory_pressure_settings_set_strict_threshold(memoire, 0.8);
  webkit_memory_pressure_settings_set_conservative_threshold(memoire, 0.5);
  webkit_memory_pressure_settings_set_kill_threshold(memoire, 0);
  webkit_website_data_manager_set_memory_pressure_settings(memoire);
  auto* contexte = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", memoire, nullptr));
  webkit_memory_pressure_settings_free(memoire);
  Banc banc;
  for (int i = 0; i < fenetres; ++i) {
    GtkWidget* fenetre = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // The main window, then bars; every page fits its window, as Kavro's do.
    gtk_window_set_default_size(GTK_WINDOW(fenetre), i == 0 ? 1100 : 360, i == 0 ? 700 : 120);
    if (i == 0 && mode == "demarrage") {
      // Where and how large Kavro's main window opens, so the start-up bench reads the same area.
      gtk_window_set_default_size(GTK_WINDOW(fenetre), 1200, 760);
      gtk_window_set_position(GTK_WINDOW(fenetre), GTK_WIN_POS_CENTER);
    }
    auto* reglages = webkit_settings_new();
    webkit_settings_set_hardware_acceleration_policy(reglages, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    auto* vue = i == 0 ? WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexte, "settings", reglages, nullptr))
                       : WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", banc.vues.front(),
                                                      "settings", reglages, nullptr));
    g_object_unref(reglages);
    gtk_container_add(GTK_CONTAINER(fenetre), GTK_WIDGET(vue));
    webkit_web_view_load_html(vue, page_de(mode).c_str(), "http://127.0.0.1/");
    gtk_widget_show_all(fenetre);
    banc.vues.push_back(vue);
  }
  if (mode == "script" || mode == "texte") g_timeout_add(1000, envoyer_statut, &banc);
  if (mode.ends_with("fonction")) g_timeout_add(1000, envoyer_statut_en_argument, &banc);
  gtk_main();
}
