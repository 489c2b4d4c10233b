// Notifications through libnotify. Shown and clicked on the GLib main loop; a click
// on the body is the action "default" carrying the launch value, each button an
// action carrying its argument. "Allowed" = a notification server that shows actions.
// libnotify is called only while a server answers on the session bus (it complains
// on standard error at every call otherwise); the bus tells when one comes or goes.
#include <libnotify/notify.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>

#include "platform/linux/bus_session.h"
#include "platform/linux/notifications_linux.h"
#include "platform/notifications.h"

namespace kavro {

namespace {

struct Activation {
  RappelAnnonce rappel;
  std::string argument;
};

struct Demande {
  DescriptionAnnonce annonce;
  RappelAnnonce rappel;
};

void activer(NotifyNotification*, char*, gpointer donnee) {
  auto* a = static_cast<Activation*>(donnee);
  if (a->rappel) a->rappel(a->argument);
}

void liberer_activation(gpointer donnee) { delete static_cast<Activation*>(donnee); }

void fermee(NotifyNotification* n, gpointer) { g_object_unref(n); }

bool serveur_a_la_capacite(const char* nom) {
  GList* capacites = notify_get_server_caps();
  bool trouvee = false;
  for (GList* l = capacites; l; l = l->next)
    if (l->data && std::strcmp(static_cast<const char*>(l->data), nom) == 0) trouvee = true;
  g_list_free_full(capacites, g_free);
  return trouvee;
}

gboolean montrer_sur_principal(gpointer donnee) {
  std::unique_ptr<Demande> d(static_cast<Demande*>(donnee));
  const auto& lignes = d->annonce.lignes;
  const std::string titre = lignes.empty() ? std::string("Kavro") : lignes[0];
  const std::string corps =
      lignes.size() > 1 ? corps_de_notification(lignes[1], serveur_a_la_capacite("body-markup")) : std::string();
  NotifyNotification* n = notify_notification_new(titre.c_str(), corps.empty() ? nullptr : corps.c_str(), nullptr);
  notify_notification_set_hint(n, "desktop-entry", g_variant_new_string("kavro"));
  notify_notification_add_action(n, "default", "Kavro", activer, new Activation{d->rappel, d->annonce.lancement},
                                 liberer_activation);
  for (const auto& action : d->annonce.actions)
    notify_notification_add_action(n, action.argument.c_str(), action.etiquette.c_str(), activer,
                                   new Activation{d->rappel, action.argument}, liberer_activation);
  // The notification lives until the server closes it: its actions stay clickable.
  g_signal_connect(n, "closed", G_CALLBACK(fermee), nullptr);
  GError* erreur = nullptr;
  if (!notify_notification_show(n, &erreur)) {
    if (erreur) g_error_free(erreur);
    g_object_unref(n);
  }
  return G_SOURCE_REMOVE;
}

constexpr const char* nom_serveur_notifications = "org.freedesktop.Notifications";

class NotificationsLinux : public Notifications {
 public:
  NotificationsLinux() {
    pret_ = notify_is_initted() || notify_init("Kavro");
    bus_ = bus_session();
    if (!bus_) return;
    proprietaire_ = nom_a_un_proprietaire(bus_, nom_serveur_notifications);
    // Follows the server's owner changes; the callbacks run on the main loop.
    surveillance_ = g_bus_watch_name_on_connection(bus_, nom_serveur_notifications, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                                   nom_apparu, nom_disparu, &proprietaire_, nullptr);
  }
  ~NotificationsLinux() override {
    if (surveillance_) g_bus_unwatch_name(surveillance_);
    if (bus_) g_object_unref(bus_);
  }

  bool permises() override {
    if (!serveur_joignable()) return false;
    return serveur_a_la_capacite("actions");
  }

  Resultat<void> montrer(const DescriptionAnnonce& annonce, RappelAnnonce rappel) override {
    if (!serveur_joignable()) return std::unexpected(std::string("no notification service"));
    g_main_context_invoke(nullptr, montrer_sur_principal, new Demande{annonce, std::move(rappel)});
    return {};
  }

 private:
  static void nom_apparu(GDBusConnection*, const char*, const char*, gpointer proprietaire) {
    static_cast<std::atomic<bool>*>(proprietaire)->store(true);
  }
  static void nom_disparu(GDBusConnection*, const char*, gpointer proprietaire) {
    static_cast<std::atomic<bool>*>(proprietaire)->store(false);
  }

  // A server runs, or the bus starts one when libnotify calls it. Without an owner
  // the bus is asked again each time: a server may have been installed meanwhile.
  bool serveur_joignable() {
    if (!pret_ || !bus_) return false;
    return proprietaire_.load() || nom_activable(bus_, nom_serveur_notifications);
  }

  bool pret_ = false;
  GDBusConnection* bus_ = nullptr;
  guint surveillance_ = 0;
  std::atomic<bool> proprietaire_{false};
};

}  // namespace

std::string corps_de_notification(std::string_view corps, bool balisage) {
  if (!balisage) return std::string(corps);
  gchar* echappe = g_markup_escape_text(corps.data(), gssize(corps.size()));
  std::string r(echappe);
  g_free(echappe);
  return r;
}

std::unique_ptr<Notifications> creer_notifications_linux() { return std::make_unique<NotificationsLinux>(); }

}  // namespace kavro
