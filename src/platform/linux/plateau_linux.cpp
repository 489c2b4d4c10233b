#include "platform/linux/plateau_linux.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

// GtkStatusIcon is deprecated, yet it is the only tray left where no StatusNotifier host runs.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <unistd.h>

#include <mutex>
#include <string>

namespace kavro {
namespace {

constexpr const char* chemin_objet = "/StatusNotifierItem";
constexpr const char* nom_veilleur = "org.kde.StatusNotifierWatcher";

constexpr const char* interface_xml = R"xml(<node>
 <interface name="org.kde.StatusNotifierItem">
  <property name="Category" type="s" access="read"/>
  <property name="Id" type="s" access="read"/>
  <property name="Title" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="IconName" type="s" access="read"/>
  <property name="IconPixmap" type="a(iiay)" access="read"/>
  <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
  <property name="ItemIsMenu" type="b" access="read"/>
  <property name="Menu" type="o" access="read"/>
  <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
  <signal name="NewIcon"/>
  <signal name="NewToolTip"/>
 </interface>
</node>)xml";

// The item's icon as StatusNotifier hosts want it: ARGB32 in network byte order.
GVariant* pixmap(const ImageRgba& image) {
  GVariantBuilder liste;
  g_variant_builder_init(&liste, G_VARIANT_TYPE("a(iiay)"));
  std::string octets;
  octets.reserve(image.pixels.size());
  for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
    octets.push_back(static_cast<char>(image.pixels[i + 3]));
    octets.push_back(static_cast<char>(image.pixels[i]));
    octets.push_back(static_cast<char>(image.pixels[i + 1]));
    octets.push_back(static_cast<char>(image.pixels[i + 2]));
  }
  GVariant* donnees = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, octets.data(), octets.size(), 1);
  g_variant_builder_add(&liste, "(ii@ay)", static_cast<int>(image.largeur), static_cast<int>(image.hauteur), donnees);
  return g_variant_builder_end(&liste);
}

GdkPixbuf* pixbuf(const ImageRgba& image) {
  GBytes* octets = g_bytes_new(image.pixels.data(), image.pixels.size());
  GdkPixbuf* p = gdk_pixbuf_new_from_bytes(octets, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(image.largeur),
                                           static_cast<int>(image.hauteur), static_cast<int>(image.largeur * 4));
  g_bytes_unref(octets);
  return p;
}

class PlateauLinux : public Plateau {
 public:
  ~PlateauLinux() override {
    if (veille_ != 0) g_bus_unwatch_name(veille_);
    if (icone_gtk_) g_object_unref(icone_gtk_);
  }

  std::optional<std::string> creer(const ImageRgba& normale, const ImageRgba& rouge, std::string_view info,
                                   std::function<void(ClicPlateau)> sur_clic) override {
    normale_ = normale;
    rouge_ = rouge;
    info_ = std::string(info);
    sur_clic_ = std::move(sur_clic);
    GError* erreur = nullptr;
    bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &erreur);
    if (!bus_) {
      g_clear_error(&erreur);
      montrer_icone_gtk();  // no session bus: the old system tray, if any
      return std::nullopt;
    }
    if (auto e = exporter_element()) return e;
    veille_ = g_bus_watch_name_on_connection(bus_, nom_veilleur, G_BUS_NAME_WATCHER_FLAGS_NONE, &PlateauLinux::veilleur_la,
                                             &PlateauLinux::veilleur_parti, this, nullptr);
    return std::nullopt;
  }

  void changer(bool rouge, std::string_view info) override {
    struct Changement {
      PlateauLinux* moi;
      bool rouge;
      std::string info;
    };
    auto* c = new Changement{this, rouge, std::string(info)};
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer p) -> gboolean {
          auto* c = static_cast<Changement*>(p);
          c->moi->appliquer(c->rouge, c->info);
          return G_SOURCE_REMOVE;
        },
        c, [](gpointer p) { delete static_cast<Changement*>(p); });
  }

 private:
  void appliquer(bool rouge, const std::string& info) {
    const bool icone_change = rouge != rouge_actif_;
    const bool info_change = info != info_;
    rouge_actif_ = rouge;
    info_ = info;
    if (bus_ && enregistre_) {
      if (icone_change) g_dbus_connection_emit_signal(bus_, nullptr, chemin_objet, "org.kde.StatusNotifierItem",
                                                      "NewIcon", nullptr, nullptr);
      if (info_change) g_dbus_connection_emit_signal(bus_, nullptr, chemin_objet, "org.kde.StatusNotifierItem",
                                                     "NewToolTip", nullptr, nullptr);
    }
    if (icone_gtk_) {
      if (icone_change) {
        GdkPixbuf* p = pixbuf(rouge ? rouge_ : normale_);
        gtk_status_icon_set_from_pixbuf(icone_gtk_, p);
        g_object_unref(p);
      }
      if (info_change) gtk_status_icon_set_tooltip_text(icone_gtk_, info_.c_str());
    }
  }

  std::optional<std::string> exporter_element() {
    GError* erreur = nullptr;
    GDBusNodeInfo* noeud = g_dbus_node_info_new_for_xml(interface_xml, &erreur);
    if (!noeud) {
      std::string texte = erreur->message;
      g_error_free(erreur);
      return texte;
    }
    static const GDBusInterfaceVTable table = {&PlateauLinux::appel_methode, &PlateauLinux::lire_propriete, nullptr, {}};
    objet_ = g_dbus_connection_register_object(bus_, chemin_objet, noeud->interfaces[0], &table, this, nullptr, &erreur);
    g_dbus_node_info_unref(noeud);
    if (objet_ == 0) {
      std::string texte = erreur->message;
      g_error_free(erreur);
      return texte;
    }
    nom_service_ = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-1";
    g_bus_own_name_on_connection(bus_, nom_service_.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE, nullptr, nullptr, nullptr,
                                 nullptr);
    return std::nullopt;
  }

  static void veilleur_la(GDBusConnection* bus, const gchar*, const gchar*, gpointer moi_brut) {
    auto* moi = static_cast<PlateauLinux*>(moi_brut);
    g_dbus_connection_call(
        bus, nom_veilleur, "/StatusNotifierWatcher", nom_veilleur, "RegisterStatusNotifierItem",
        g_variant_new("(s)", moi->nom_service_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
        [](GObject* source, GAsyncResult* resultat, gpointer moi_brut) {
          auto* moi = static_cast<PlateauLinux*>(moi_brut);
          GError* erreur = nullptr;
          GVariant* r = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), resultat, &erreur);
          if (r) {
            g_variant_unref(r);
            moi->enregistre_ = true;
            moi->cacher_icone_gtk();
          } else {
            g_error_free(erreur);
            moi->montrer_icone_gtk();
          }
        },
        moi);
  }

  static void veilleur_parti(GDBusConnection*, const gchar*, gpointer moi_brut) {
    auto* moi = static_cast<PlateauLinux*>(moi_brut);
    moi->enregistre_ = false;
    moi->montrer_icone_gtk();
  }

  void montrer_icone_gtk() {
    if (!icone_gtk_) {
      GdkPixbuf* p = pixbuf(rouge_actif_ ? rouge_ : normale_);
      icone_gtk_ = gtk_status_icon_new_from_pixbuf(p);
      g_object_unref(p);
      gtk_status_icon_set_title(icone_gtk_, "Kavro");
      gtk_status_icon_set_tooltip_text(icone_gtk_, info_.c_str());
      g_signal_connect(icone_gtk_, "button-release-event", G_CALLBACK(&PlateauLinux::relache_gtk), this);
    }
    gtk_status_icon_set_visible(icone_gtk_, TRUE);
  }

  void cacher_icone_gtk() {
    if (icone_gtk_) gtk_status_icon_set_visible(icone_gtk_, FALSE);
  }

  static gboolean relache_gtk(GtkStatusIcon*, GdkEventButton* e, gpointer moi_brut) {
    auto* moi = static_cast<PlateauLinux*>(moi_brut);
    const double echelle = gdk_window_get_scale_factor(e->window);
    ClicPlateau clic;
    clic.bouton = e->button == 1 ? BoutonPlateau::Gauche : e->button == 3 ? BoutonPlateau::Droit : BoutonPlateau::Autre;
    clic.position = std::make_pair(e->x_root * echelle, e->y_root * echelle);
    if (moi->sur_clic_) moi->sur_clic_(clic);
    return TRUE;
  }

  static void appel_methode(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* methode,
                            GVariant* parametres, GDBusMethodInvocation* invocation, gpointer moi_brut) {
    auto* moi = static_cast<PlateauLinux*>(moi_brut);
    const std::string m = methode;
    ClicPlateau clic;
    if (m == "Activate" || m == "ContextMenu" || m == "SecondaryActivate") {
      gint x = 0, y = 0;
      g_variant_get(parametres, "(ii)", &x, &y);
      clic.bouton = m == "Activate" ? BoutonPlateau::Gauche : m == "ContextMenu" ? BoutonPlateau::Droit
                                                                                  : BoutonPlateau::Autre;
      // Hosts that do not know the pointer send 0, 0.
      if (x != 0 || y != 0) clic.position = std::make_pair(double(x), double(y));
      if (moi->sur_clic_) moi->sur_clic_(clic);
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }

  static GVariant* lire_propriete(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* propriete,
                                  GError**, gpointer moi_brut) {
    auto* moi = static_cast<PlateauLinux*>(moi_brut);
    const std::string p = propriete;
    if (p == "Category") return g_variant_new_string("ApplicationStatus");
    if (p == "Id") return g_variant_new_string("kavro");
    if (p == "Title") return g_variant_new_string("Kavro");
    if (p == "Status") return g_variant_new_string("Active");
    if (p == "IconName") return g_variant_new_string("");
    if (p == "IconPixmap") return pixmap(moi->rouge_actif_ ? moi->rouge_ : moi->normale_);
    if (p == "ItemIsMenu") return g_variant_new_boolean(FALSE);
    if (p == "Menu") return g_variant_new_object_path("/NO_DBUSMENU");
    if (p == "ToolTip") {
      GVariantBuilder vide;
      g_variant_builder_init(&vide, G_VARIANT_TYPE("a(iiay)"));
      return g_variant_new("(sa(iiay)ss)", "", &vide, "Kavro", moi->info_.c_str());
    }
    return nullptr;
  }

  ImageRgba normale_, rouge_;
  std::string info_;
  bool rouge_actif_ = false;
  std::function<void(ClicPlateau)> sur_clic_;
  GDBusConnection* bus_ = nullptr;
  guint objet_ = 0, veille_ = 0;
  bool enregistre_ = false;
  std::string nom_service_;
  GtkStatusIcon* icone_gtk_ = nullptr;
};

}  // namespace

std::unique_ptr<Plateau> creer_plateau_linux() { return std::make_unique<PlateauLinux>(); }

}  // namespace kavro
