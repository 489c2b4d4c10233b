// The tray icon against a StatusNotifier watcher played by the test on the session bus.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/linux/plateau_linux.h"
#include "windows/icone.h"

namespace kavro {
namespace {

// GDBus checks incoming calls against this description and refuses a wrong signature itself, so
// the handler can unpack one string without testing the type first.
constexpr const char* xml_veilleur = R"xml(<node>
 <interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
 </interface>
</node>)xml";

// Service names in order of arrival. The bus handler appends to it while the main context is
// iterated on the test's own thread, so the tests read it without a lock.
struct Veilleur {
  std::vector<std::string> enregistres;
};

// Runs the default main context until the condition holds, for 5 seconds at most. Iterations don't
// block: a blocking one could sleep past the deadline when no event comes. The condition is tested
// before the first iteration, so one that already holds dispatches nothing.
template <typename Condition>
bool attendre(Condition condition) {
  const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > fin) return false;
    g_main_context_iteration(nullptr, FALSE);
  }
  return true;
}

class PlateauLinuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here still runs TearDown, which is why that one tests the bus for null first.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) GTEST_SKIP() << "no session bus: run under dbus-run-session";
    GError* erreur = nullptr;
    bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &erreur);
    ASSERT_NE(bus, nullptr) << (erreur ? erreur->message : "");
    GDBusNodeInfo* noeud = g_dbus_node_info_new_for_xml(xml_veilleur, nullptr);
    static const GDBusInterfaceVTable table = {
        [](GDBusConnection*, const gchar* envoyeur, const gchar*, const gchar*, const gchar*, GVariant* p,
           GDBusMethodInvocation* inv, gpointer v) {
          const gchar* service = nullptr;
          // "&s" lends a pointer into the parameters, which is not freed here and doesn't outlive
          // them; push_back makes the copy that stays.
          g_variant_get(p, "(&s)", &service);
          static_cast<Veilleur*>(v)->enregistres.push_back(service);
          (void)envoyeur;
          // The method has no result, but without this empty reply the caller would wait until its
          // timeout.
          g_dbus_method_invocation_return_value(inv, nullptr);
        },
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GError**, gpointer) -> GVariant* {
          return g_variant_new_boolean(TRUE);
        },
        nullptr, {}};
    // The object goes on the bus before the name is requested, so whoever sees the name appear
    // already finds the object. The handlers get a pointer to the fixture's member, so the
    // registration must end before the fixture does.
    objet = g_dbus_connection_register_object(bus, "/StatusNotifierWatcher", noeud->interfaces[0], &table, &veilleur,
                                              nullptr, nullptr);
    // The registration keeps its own reference to the interface, so the parsed tree can go now.
    g_dbus_node_info_unref(noeud);
    // The replace flag takes the name from a watcher already on the bus if that one allows it. The
    // outcome arrives through the main context, not on return.
    nom = g_bus_own_name_on_connection(bus, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_REPLACE, nullptr,
                                       nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    if (!bus) return;
    g_bus_unown_name(nom);
    g_dbus_connection_unregister_object(bus, objet);
    g_object_unref(bus);
  }

  // Calls asynchronously and iterates the main context meanwhile: a blocking call would stop
  // handlers that this same thread has to run. The caller must unref the reply, which is null when
  // the call failed.
  GVariant* appeler(const std::string& service, const char* interface, const char* methode, GVariant* args) {
    GVariant* reponse = nullptr;
    bool fini = false;
    struct Attente { GVariant** reponse; bool* fini; } attente{&reponse, &fini};
    g_dbus_connection_call(
        bus, service.c_str(), "/StatusNotifierItem", interface, methode, args, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
        nullptr,
        [](GObject* s, GAsyncResult* r, gpointer a) {
          auto* attente = static_cast<Attente*>(a);
          *attente->reponse = g_dbus_connection_call_finish(G_DBUS_CONNECTION(s), r, nullptr);
          *attente->fini = true;
        },
        &attente);
    attendre([&] { return fini; });
    return reponse;
  }

  GDBusConnection* bus = nullptr;
  guint objet = 0, nom = 0;
  Veilleur veilleur;
};

TEST_F(PlateauLinuxTest, RegistersWithTheWatcherAndReportsClicksWithTheirPositions) {
  auto plateau = creer_plateau_linux();
  std::vector<ClicPlateau> clics;
  const auto& normale = image_icone();
  ASSERT_FALSE(plateau->creer(normale, teinter_en_rouge(normale), "Kavro", [&](ClicPlateau c) { clics.push_back(c); }));
  ASSERT_TRUE(attendre([&] { return !veilleur.enregistres.empty(); })) << "never registered";
  // The name given at registration becomes the destination of the calls that follow.
  const std::string service = veilleur.enregistres.front();

  // A null reply is passed over here, since the count of clicks below fails the test anyway.
  if (auto* r = appeler(service, "org.kde.StatusNotifierItem", "Activate", g_variant_new("(ii)", 100, 20))) g_variant_unref(r);
  if (auto* r = appeler(service, "org.kde.StatusNotifierItem", "ContextMenu", g_variant_new("(ii)", 1900, 1060)))
    g_variant_unref(r);
  ASSERT_EQ(clics.size(), 2u);
  EXPECT_EQ(clics[0].bouton, BoutonPlateau::Gauche);
  EXPECT_EQ(clics[0].position, (std::make_pair(100.0, 20.0)));
  EXPECT_EQ(clics[1].bouton, BoutonPlateau::Droit);
  EXPECT_EQ(clics[1].position, (std::make_pair(1900.0, 1060.0)));

  plateau->changer(true, "Kavro · 0:12:00 · ACTIVE");
  // Lets events queued by the change be handled before the property is read.
  attendre([] { return !g_main_context_pending(nullptr); });
  GVariant* info = appeler(service, "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", "org.kde.StatusNotifierItem", "ToolTip"));
  ASSERT_NE(info, nullptr);
  GVariant* valeur = nullptr;
  g_variant_get(info, "(v)", &valeur);
  const gchar* texte = nullptr;
  // The null arguments skip the icon name, the pixmaps and the title. The text is lent by the
  // unpacked value, so it must be compared before that is released.
  g_variant_get(valeur, "(&sa(iiay)&s&s)", nullptr, nullptr, nullptr, &texte);
  EXPECT_STREQ(texte, "Kavro · 0:12:00 · ACTIVE");
  g_variant_unref(valeur);
  g_variant_unref(info);

  GVariant* icone = appeler(service, "org.freedesktop.DBus.Properties", "Get",
                            g_variant_new("(ss)", "org.kde.StatusNotifierItem", "IconPixmap"));
  ASSERT_NE(icone, nullptr);
  GVariant* pixmaps = nullptr;
  g_variant_get(icone, "(v)", &pixmaps);
  ASSERT_EQ(g_variant_n_children(pixmaps), 1u);
  gint l = 0, h = 0;
  GVariant* octets = nullptr;
  // "@ay" hands over the bytes as a variant with its own reference, to be released below; the
  // pointer to the pixels is good only until then.
  g_variant_get_child(pixmaps, 0, "(ii@ay)", &l, &h, &octets);
  EXPECT_EQ(l, 64);
  EXPECT_EQ(h, 64);
  gsize n = 0;
  auto* p = static_cast<const uint8_t*>(g_variant_get_fixed_array(octets, &n, 1));
  ASSERT_EQ(n, 64u * 64 * 4);
  // Row 32, column 32 of 64 by 64: (32 * 64 + 32) * 4 = 8320 holds alpha, 8321 red and 8322 green.
  const std::size_t centre = (32 * 64 + 32) * 4;  // ARGB
  EXPECT_EQ(p[centre], 255);
  EXPECT_EQ(p[centre + 1], 0xFF) << "red copy after changer(true)";
  EXPECT_EQ(p[centre + 2], 0x5A);
  g_variant_unref(octets);
  g_variant_unref(pixmaps);
  g_variant_unref(icone);
}

}  // namespace
}  // namespace kavro
