/*
 * Runs the window commands against a fake shell and a fake desktop, so that menus, saved pictures,
 * opened addresses and full screen can be checked without a real screen. The fixture fills the
 * dependencies and registers the commands in an in-memory dispatcher, then the tests call them by
 * name with JSON arguments. Tray clicks go straight to a function that shares the same
 * dependencies, which is how a click and a later size request act on one menu. Results are read
 * from three places: the reply, the state of the fake windows and the lists kept by the fake
 * desktop.
 */
#include "windows/commandes_fenetres.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/fake/bureau_factice.h"
#include "platform/fake/coquille_factice.h"

namespace kavro {
namespace {

namespace fs = std::filesystem;

// Keeps the registered work by name; arguments are passed as the dispatcher would after its checks.
class RepartiteurEnMemoire : public Repartiteur {
 public:
  // A second registration under the same name replaces the first.
  void enregistrer(std::string_view nom, Gestionnaire travail) override { travaux[std::string(nom)] = travail; }
  bool traiter(Invocation) override { return false; }
  void gerer(std::string_view) override {}
  // An unregistered name makes at() throw, so a misspelt command fails its test instead of passing
  // quietly.
  Reponse appeler(const std::string& nom, Json args = Json::object()) { return travaux.at(nom)(args); }
  std::map<std::string, Gestionnaire> travaux;
};

// Members are destroyed in reverse order, so the handlers in r go first, then d, and only then the
// fakes that d points to.
class CommandesFenetres : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folder.
    dossier = fs::temp_directory_path() / ("kavro-fenetres-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dossier);
    bureau.images = dossier / "Images";
    // The main window must exist before any command runs: the full screen test looks it up instead
    // of creating it.
    coquille.creer_fenetre({"principale", "index.html", {1200, 760}});
    d.coquille = &coquille;
    d.bureau = &bureau;
    d.point_menu = &point_menu;
    d.noter_geste = [this](const std::string& g) { gestes.push_back(g); };
    // Registration comes last, once d is complete, so the handlers work with the fakes and not
    // with empty pointers.
    enregistrer_commandes_fenetres(r, d);
  }
  void TearDown() override { fs::remove_all(dossier); }

  fs::path dossier;
  CoquilleFactice coquille;
  BureauFactice bureau;
  PointMenu point_menu;
  std::vector<std::string> gestes;
  DependancesFenetres d;
  RepartiteurEnMemoire r;
};

TEST_F(CommandesFenetres, RightClickOpensTheMenuAtTheClickAndLeftClickClosesIt) {
  // The click gives the menu's bottom right corner here: 1900 - 300 = 1600 and 1060 - 400 = 660.
  // The size is known only when the page reports it, so the position is settled in menu_taille and
  // not at the click.
  clic_icone(d, {BoutonPlateau::Droit, std::make_pair(1900.0, 1060.0)});
  auto* menu = coquille.fenetre_factice("menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->visible()) << "stays hidden until the page sizes it";
  ASSERT_TRUE(r.appeler("menu_taille", {{"largeur", 300}, {"hauteur", 400}}));
  EXPECT_TRUE(menu->visible());
  EXPECT_EQ(menu->position(), (Point{1600, 660}));
  EXPECT_EQ(menu->taille(), (Taille{300, 400}));
  EXPECT_TRUE(menu->description.transparente);
  EXPECT_EQ(menu->description.fond, fond_menu) << "opaque in the menu's colour where clear pixels would show black";
  EXPECT_EQ(menu->description.fond_clair, fond_menu_clair);
  EXPECT_EQ(menu->zoom_, 1.0) << "no zoom at the desktop's own text scale";
  EXPECT_EQ(menu->contour, forme_du_menu({300, 400}, 1)) << "drawn without its margin where no compositor runs";

  clic_icone(d, {BoutonPlateau::Droit, std::make_pair(100.0, 50.0)});
  EXPECT_EQ(menu->journal.back(), "recharger") << "a second right click reloads the open menu";

  // A left click comes without a position. It removes the menu window altogether and leaves the
  // main window shown.
  clic_icone(d, {BoutonPlateau::Gauche, std::nullopt});
  EXPECT_EQ(coquille.fenetre("menu"), nullptr);
  EXPECT_TRUE(coquille.fenetre("principale")->visible());

  EXPECT_EQ(r.appeler("menu_taille", {{"largeur", 300}, {"hauteur", 400}}), Reponse(Json(nullptr)))
      << "no menu window: nothing happens";
}

TEST_F(CommandesFenetres, MenuSizeUsesTheTextScale) {
  // Two scales multiply: text at 125 % and a screen at 1.5 give 1.875. So 300 becomes 562.5,
  // rounded to 563, and 400 becomes 750. The zoom takes the text scale alone, while the outline
  // takes the product.
  bureau.pourcentage = 125;
  clic_icone(d, {BoutonPlateau::Droit, std::make_pair(1900.0, 1060.0)});
  EXPECT_EQ(coquille.fenetre_factice("menu")->zoom_, 1.25) << "the page drawn at the text scale it is sized by";
  coquille.fenetre_factice("menu")->echelle_ecran = 1.5;
  r.appeler("menu_taille", {{"largeur", 300}, {"hauteur", 400}});
  EXPECT_EQ(coquille.fenetre("menu")->taille(), (Taille{563, 750}));
  EXPECT_EQ(coquille.fenetre_factice("menu")->contour, forme_du_menu({563, 750}, 1.875));
}

TEST_F(CommandesFenetres, SavedPicturesGetSafeUniqueNames) {
  const std::string png = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";
  // Blanks around the base64 text are accepted. The space and the "!" drop out of the name, which
  // leaves "Macarte2024".
  auto premier = r.appeler("enregistrer_image", {{"nom", "Ma carte 2024!"}, {"png", "  " + png + "\n"}});
  ASSERT_TRUE(premier) << premier.error();
  EXPECT_EQ(fs::path(premier->get<std::string>()), dossier / "Images" / "Kavro" / "Macarte2024.png");
  // Same name again: the first file is kept and the new one gets "-2".
  auto second = r.appeler("enregistrer_image", {{"nom", "Ma carte 2024!"}, {"png", png}});
  EXPECT_EQ(fs::path(second->get<std::string>()).filename(), "Macarte2024-2.png");
  // No character of "?!" survives, so the name falls back to "Kavro".
  auto ponctuation = r.appeler("enregistrer_image", {{"nom", "?!"}, {"png", png}});
  EXPECT_EQ(fs::path(ponctuation->get<std::string>()).filename(), "Kavro.png");
  // One entry for each of the three pictures saved so far.
  EXPECT_EQ(bureau.montres.size(), 3u);

  // Valid base64, but the bytes begin with FF D8 FF, a JPEG signature. The check is on the decoded
  // content, so the argument's name "png" is not enough.
  const std::string jpeg = "/9j/4AAQSkZJRgABAQ==";
  EXPECT_EQ(r.appeler("enregistrer_image", {{"nom", "x"}, {"png", jpeg}}), Reponse(std::unexpected(Json("not a png"))));
  auto mauvais = r.appeler("enregistrer_image", {{"nom", "x"}, {"png", "pas du base64!"}});
  EXPECT_FALSE(mauvais);
  // Both refusals used the name "x", so this shows that neither left a file behind.
  EXPECT_FALSE(fs::exists(dossier / "Images" / "Kavro" / "x.png"));
}

TEST_F(CommandesFenetres, AddressesAreCheckedBeforeTheDesktopOpensThem) {
  // The address reaches the desktop without its surrounding blanks, as the list of opened
  // addresses shows below.
  EXPECT_TRUE(r.appeler("ouvrir_adresse", {{"adresse", " https://kavro.app "}}));
  EXPECT_EQ(r.appeler("ouvrir_adresse", {{"adresse", "file:///etc/passwd"}}), Reponse(std::unexpected(Json("refused"))));
  EXPECT_EQ(bureau.ouvertes, (std::vector<std::string>{"https://kavro.app"}));
  // This address passes the check, so the error now comes from the desktop and is handed back
  // unchanged.
  bureau.erreur_ouverture = "no handler";
  EXPECT_EQ(r.appeler("ouvrir_adresse", {{"adresse", "ms-settings:taskbar"}}), Reponse(std::unexpected(Json("no handler"))));
}

TEST_F(CommandesFenetres, OnlyTheThreePageGesturesAreLogged) {
  // Names must match exactly: the underscore in "card_shared" is enough to drop it, and "launch"
  // is not a gesture the page may log.
  for (auto nom : {"card-shared", "card_shared", "profile-opened", "launch"}) r.appeler("noter_geste", {{"nom", nom}});
  EXPECT_EQ(gestes, (std::vector<std::string>{"card-shared", "profile-opened"}));
}

TEST_F(CommandesFenetres, LeavingFullScreenRestoresTheFirstSavedGeometry) {
  auto* f = coquille.fenetre_factice("principale");
  f->position_ = Point{100, 80};
  f->taille_ = Taille{1200, 760};
  ASSERT_TRUE(r.appeler("plein_ecran", {{"actif", true}}));
  EXPECT_TRUE(f->plein_ecran_);
  EXPECT_TRUE(f->dessus);
  // Plays the part of the desktop, which stretches the window over the screen. If the second
  // request saved the geometry again, leaving full screen would restore 1920×1080 at the origin.
  f->position_ = Point{0, 0};
  f->taille_ = Taille{1920, 1080};
  ASSERT_TRUE(r.appeler("plein_ecran", {{"actif", true}}));  // already full screen: nothing saved again
  ASSERT_TRUE(r.appeler("plein_ecran", {{"actif", false}}));
  EXPECT_FALSE(f->plein_ecran_);
  EXPECT_FALSE(f->dessus);
  EXPECT_EQ(f->position(), (Point{100, 80}));
  EXPECT_EQ(f->taille(), (Taille{1200, 760}));

  f->journal.clear();
  ASSERT_TRUE(r.appeler("plein_ecran", {{"actif", false}}));  // nothing saved, not full screen: nothing changes
  EXPECT_EQ(f->journal, std::vector<std::string>{});
  coquille.fenetre("principale")->fermer();
  EXPECT_EQ(r.appeler("plein_ecran", {{"actif", true}}), Reponse(std::unexpected(Json("no window"))));
}

TEST_F(CommandesFenetres, TextScaleReply) {
  // 250 is answered with 1.0, not with 2.5 or a nearest limit, while 150 gives 1.5.
  bureau.pourcentage = 250;
  EXPECT_EQ(r.appeler("echelle_du_texte"), Reponse(Json(1.0)));
  bureau.pourcentage = 150;
  EXPECT_EQ(r.appeler("echelle_du_texte"), Reponse(Json(1.5)));
}

}  // namespace
}  // namespace kavro
