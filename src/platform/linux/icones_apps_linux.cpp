// Program icons on Linux: executables carry none, so the icon is the one the
// program's desktop entry names, looked up in the GTK icon theme at 64 px.
#include "platform/linux/icones_apps_linux.h"

#include <chrono>
#include <filesystem>
#include <future>

#include <gio/gdesktopappinfo.h>
#include <gtk/gtk.h>

namespace kavro {
namespace {

constexpr int taille_icone = 64;
// A main loop busy for longer than this gives no icon rather than a stuck task.
constexpr auto attente_principale = std::chrono::seconds(10);

std::string reel(const std::string& chemin) {
  std::error_code e;
  auto r = std::filesystem::canonical(chemin, e);
  return e ? chemin : r.string();
}

bool commande_est(const char* commande, const std::string& cible) {
  if (!commande || !*commande) return false;
  gchar* complet = g_find_program_in_path(commande);
  if (!complet) return false;
  const bool oui = reel(complet) == cible;
  g_free(complet);
  return oui;
}

// The entry whose command (Exec or TryExec) is that executable.
GDesktopAppInfo* entree_de_l_executable(const std::string& chemin) {
  const std::string cible = reel(chemin);
  GDesktopAppInfo* trouvee = nullptr;
  GList* toutes = g_app_info_get_all();
  for (GList* l = toutes; l && !trouvee; l = l->next) {
    if (!G_IS_DESKTOP_APP_INFO(l->data)) continue;
    auto* info = G_DESKTOP_APP_INFO(l->data);
    gchar* essai = g_desktop_app_info_get_string(info, "TryExec");
    if (commande_est(g_app_info_get_executable(G_APP_INFO(info)), cible) || commande_est(essai, cible))
      trouvee = G_DESKTOP_APP_INFO(g_object_ref(info));
    g_free(essai);
  }
  g_list_free_full(toutes, g_object_unref);
  return trouvee;
}

// RGB(A) rows, top first → BGRA rows, bottom first.
ImageIcone convertir(GdkPixbuf* pixbuf) {
  GdkPixbuf* avec_alpha = gdk_pixbuf_get_has_alpha(pixbuf) ? GDK_PIXBUF(g_object_ref(pixbuf))
                                                           : gdk_pixbuf_add_alpha(pixbuf, FALSE, 0, 0, 0);
  ImageIcone image;
  image.largeur = static_cast<uint32_t>(gdk_pixbuf_get_width(avec_alpha));
  image.hauteur = static_cast<uint32_t>(gdk_pixbuf_get_height(avec_alpha));
  const int pas = gdk_pixbuf_get_rowstride(avec_alpha);
  const guchar* source = gdk_pixbuf_read_pixels(avec_alpha);
  image.pixels.resize(size_t(image.largeur) * image.hauteur * 4);
  for (uint32_t y = 0; y < image.hauteur; ++y) {
    const guchar* ligne = source + size_t(image.hauteur - 1 - y) * pas;
    uint8_t* sortie = image.pixels.data() + size_t(y) * image.largeur * 4;
    for (uint32_t x = 0; x < image.largeur; ++x) {
      sortie[4 * x + 0] = ligne[4 * x + 2];
      sortie[4 * x + 1] = ligne[4 * x + 1];
      sortie[4 * x + 2] = ligne[4 * x + 0];
      sortie[4 * x + 3] = ligne[4 * x + 3];
    }
  }
  g_object_unref(avec_alpha);
  return image;
}

// Main thread only: the icon theme belongs to GTK.
std::optional<ImageIcone> lire_icone(const std::string& entree, const std::string& chemin) {
  GDesktopAppInfo* info = entree.empty() ? nullptr : g_desktop_app_info_new(entree.c_str());
  if (!info && !chemin.empty()) info = entree_de_l_executable(chemin);
  if (!info) return std::nullopt;
  std::optional<ImageIcone> image;
  if (GIcon* gicon = g_app_info_get_icon(G_APP_INFO(info))) {
    GtkIconInfo* trouve = gtk_icon_theme_lookup_by_gicon(gtk_icon_theme_get_default(), gicon, taille_icone,
                                                         GTK_ICON_LOOKUP_FORCE_SIZE);
    if (trouve) {
      if (GdkPixbuf* pixbuf = gtk_icon_info_load_icon(trouve, nullptr)) {
        image = convertir(pixbuf);
        g_object_unref(pixbuf);
      }
      g_object_unref(trouve);
    }
  }
  g_object_unref(info);
  return image;
}

class IconesAppsGtk : public IconesApps {
 public:
  std::optional<ImageIcone> icone(const std::string& entree, const std::string& chemin) override {
    struct Demande {
      std::string entree, chemin;
      std::promise<std::optional<ImageIcone>> reponse;
    };
    // Owned by the main loop, which may run it after this task gave up waiting.
    auto* demande = new Demande{entree, chemin, {}};
    auto attendue = demande->reponse.get_future();
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        +[](gpointer p) -> gboolean {
          auto* d = static_cast<Demande*>(p);
          d->reponse.set_value(lire_icone(d->entree, d->chemin));
          return G_SOURCE_REMOVE;
        },
        demande, +[](gpointer p) { delete static_cast<Demande*>(p); });
    if (attendue.wait_for(attente_principale) != std::future_status::ready) return std::nullopt;
    return attendue.get();
  }
};

}  // namespace

std::shared_ptr<IconesApps> creer_icones_apps() { return std::make_shared<IconesAppsGtk>(); }

}  // namespace kavro
