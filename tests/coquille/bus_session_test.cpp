// What Kavro asks of the session bus before it calls the keyring or the
// notification server, against a bus of its own (dbus-daemon started by the test,
// with a service folder the test fills).
#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "capteurs/processus.h"
#include "platform/coffre.h"
#include "platform/linux/bus_session.h"

namespace kavro {
namespace {

using namespace essai;

// A private session bus, made the process's session bus (GLib keeps the first one
// it opens: every test here shares it).
class BusEssai : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dossier_ = new DossierTemporaire();
    services_ = dossier_->chemin() + "/services";
    std::filesystem::create_directories(services_);
    const std::string configuration = dossier_->chemin() + "/bus.conf";
    std::ofstream(configuration) << "<busconfig><type>session</type><listen>unix:dir=" << dossier_->chemin()
                                 << "</listen><servicedir>" << services_
                                 << "</servicedir><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                    "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>";
    demon_ = new Processus();
    const std::string adresse = dossier_->chemin() + "/adresse";
    if (!demon_->lancer({"dbus-daemon", "--config-file", configuration, "--nofork", "--print-address=1"}, adresse))
      return;
    if (!attendre_que([&] { return lire_fichier(adresse).find('\n') != std::string::npos; }, 10.0)) return;
    std::string texte = lire_fichier(adresse);
    setenv("DBUS_SESSION_BUS_ADDRESS", texte.substr(0, texte.find('\n')).c_str(), 1);
    bus_ = bus_session();
  }
  static void TearDownTestSuite() {
    if (bus_) g_object_unref(bus_);
    delete demon_;
    delete dossier_;
  }
  void SetUp() override {
    if (!bus_) GTEST_SKIP() << "dbus-daemon could not be started";
  }

  // A service the bus can start; its program fails at once.
  static void rendre_activable(const std::string& nom) {
    std::ofstream(services_ + "/" + nom + ".service") << "[D-BUS Service]\nName=" << nom << "\nExec=/bin/false\n";
    GVariant* r = g_dbus_connection_call_sync(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                              "org.freedesktop.DBus", "ReloadConfig", nullptr, nullptr,
                                              G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (r) g_variant_unref(r);
  }

  static inline DossierTemporaire* dossier_ = nullptr;
  static inline Processus* demon_ = nullptr;
  static inline std::string services_;
  static inline GDBusConnection* bus_ = nullptr;
};

// Owns `nom` on a connection of its own while it lives; without `repondre` every
// call to it is taken and never answered.
class Proprietaire {
 public:
  explicit Proprietaire(const char* nom, bool repondre = true) {
    const char* adresse = g_getenv("DBUS_SESSION_BUS_ADDRESS");
    auto drapeaux = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                      G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    connexion_ = g_dbus_connection_new_for_address_sync(adresse, drapeaux, nullptr, nullptr, nullptr);
    if (!repondre)
      g_dbus_connection_add_filter(
          connexion_,
          [](GDBusConnection*, GDBusMessage* message, gboolean entrant, gpointer) -> GDBusMessage* {
            if (entrant && g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_CALL) {
              g_object_unref(message);
              return nullptr;
            }
            return message;
          },
          nullptr, nullptr);
    GVariant* r = g_dbus_connection_call_sync(connexion_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                              "org.freedesktop.DBus", "RequestName", g_variant_new("(su)", nom, 0u),
                                              G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (r) g_variant_unref(r);
  }
  ~Proprietaire() {
    g_dbus_connection_close_sync(connexion_, nullptr, nullptr);
    g_object_unref(connexion_);
  }

 private:
  GDBusConnection* connexion_ = nullptr;
};

TEST_F(BusEssai, UnNomEstJoignableQuandIlAUnProprietaireOuQueLeBusPeutLeDemarrer) {
  EXPECT_FALSE(nom_joignable(bus_, "app.kavro.Essai.Absent"));
  {
    Proprietaire proprietaire("app.kavro.Essai.Present");
    EXPECT_TRUE(nom_a_un_proprietaire(bus_, "app.kavro.Essai.Present"));
    EXPECT_TRUE(nom_joignable(bus_, "app.kavro.Essai.Present"));
  }
  // The bus notes the closed connection a moment later.
  EXPECT_TRUE(attendre_que([] { return !nom_joignable(bus_, "app.kavro.Essai.Present"); }, 5.0));
  rendre_activable("app.kavro.Essai.Activable");
  EXPECT_FALSE(nom_a_un_proprietaire(bus_, "app.kavro.Essai.Activable"));
  EXPECT_TRUE(nom_activable(bus_, "app.kavro.Essai.Activable"));
  EXPECT_TRUE(nom_joignable(bus_, "app.kavro.Essai.Activable"));
}

TEST_F(BusEssai, LeCoffreSansServiceDeSecretsNeDemandeRienEtUnServiceQuiEchoueRefuseVite) {
  auto coffre = creer_coffre_linux();
  auto debut = std::chrono::steady_clock::now();
  EXPECT_FALSE(coffre->disponible());
  EXPECT_EQ(coffre->lire("Kavro/session"), std::nullopt);
  EXPECT_FALSE(coffre->ecrire("Kavro/session", "jeton"));
  EXPECT_TRUE(coffre->effacer("Kavro/session"));

  // A desktop file names a secret service that cannot start: the store is tried,
  // and refuses without waiting for the bus's start time-out.
  rendre_activable("org.freedesktop.secrets");
  EXPECT_TRUE(coffre->disponible());
  auto ecrit = coffre->ecrire("Kavro/session", "jeton");
  ASSERT_FALSE(ecrit);
  EXPECT_FALSE(ecrit.error().empty());
  EXPECT_EQ(coffre->lire("Kavro/session"), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(10));
}

// The session token is read ahead at start-up, beside the windows: the read
// takes that answer, and a write or delete made meanwhile is never undone by it.
TEST_F(BusEssai, LeJetonLuDAvanceEstCeluiDuTrousseauMemeApresUneEcriture) {
  if (!programme_present("gnome-keyring-daemon")) GTEST_SKIP() << "no gnome-keyring-daemon";
  DossierTemporaire maison;
  Processus trousseau;
  ASSERT_TRUE(trousseau.lancer({"sh", "-c",
                                "echo | HOME=\"$1\" XDG_DATA_HOME=\"$1\" XDG_RUNTIME_DIR=\"$1\" "
                                "gnome-keyring-daemon --unlock --components=secrets --foreground",
                                "sh", maison.chemin()}));
  ASSERT_TRUE(attendre_que([] { return nom_a_un_proprietaire(bus_, "org.freedesktop.secrets"); }, 10.0));
  auto coffre = creer_coffre_linux();
  ASSERT_TRUE(coffre->ecrire("Kavro/essai", "premier"));

  coffre->prelire("Kavro/essai");
  EXPECT_EQ(coffre->lire("Kavro/essai"), "premier");

  coffre->prelire("Kavro/essai");
  ASSERT_TRUE(coffre->ecrire("Kavro/essai", "second"));
  EXPECT_EQ(coffre->lire("Kavro/essai"), "second");

  coffre->prelire("Kavro/essai");
  ASSERT_TRUE(coffre->effacer("Kavro/essai"));
  EXPECT_EQ(coffre->lire("Kavro/essai"), std::nullopt);
}

// A keyring that takes every call and never answers (one that cannot ask for its
// password): each call gives up after 5 s, and from then on the store counts as
// absent for the run, so nothing waits on it again. libsecret keeps its service
// for the process: like every test here, it runs in a process of its own (ctest).
TEST_F(BusEssai, UnTrousseauQuiNeRepondJamaisNeBloqueQueCinqSecondes) {
  // The keyring of the test before may still hold the name, and this process its service.
  ASSERT_TRUE(attendre_que([] { return !nom_a_un_proprietaire(bus_, "org.freedesktop.secrets"); }, 10.0));
  secret_service_disconnect();
  Proprietaire muet("org.freedesktop.secrets", /*repondre=*/false);
  auto coffre = creer_coffre_linux();
  coffre->prelire("Kavro/session");
  const auto debut = std::chrono::steady_clock::now();
  EXPECT_EQ(coffre->lire("Kavro/session"), std::nullopt);
  const auto lecture = std::chrono::steady_clock::now() - debut;
  EXPECT_GE(lecture, std::chrono::seconds(4));
  EXPECT_LT(lecture, std::chrono::seconds(6));

  const auto apres = std::chrono::steady_clock::now();
  EXPECT_FALSE(coffre->disponible());
  EXPECT_FALSE(coffre->ecrire("Kavro/session", "jeton"));
  EXPECT_TRUE(coffre->effacer("Kavro/session"));
  EXPECT_EQ(coffre->lire("Kavro/session"), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - apres, std::chrono::seconds(1)) << "silent for the rest of the run";
}

}  // namespace
}  // namespace kavro
