/*
 * Covers what is decided when the program starts: whether an update has just arrived, whether the
 * main window shows, and how the desktop entries for sign-in and links are written.
 * verifier_arrivee reads the stored record, and what it returns feeds both principale_a_montrer
 * and the update state. The sign-in tests go through the command dispatcher to a real file in a
 * temporary folder. The update state is shared by the whole process, so the test that sets it also
 * clears it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/demarrage_auto.h"
#include "app/demarrage_fenetres.h"
#include "app/entrees_bureau.h"
#include "update/etat_maj.h"
#include "platform/fake/executeur_factice.h"

namespace kavro {
namespace {

namespace fs = std::filesystem;
// A fixed present, in seconds, so that ages at the limits are exact. The same number is written
// out in the JSON expected further down; change both together.
constexpr int64_t maintenant = 1'765'000'000;

TEST(Arrivee, TableDesCas) {
  struct Cas {
    const char* nom;
    Json arrivee;  // null = no key
    std::vector<std::string> arguments;
    // In order: verifier_arrivee returns a record, the majArrivee key is still in the settings
    // afterwards, and the main window is to be shown.
    bool gardee, cle_restee, principale_montree;
  };
  // The age is counted back from maintenant, so a negative one lies ahead of the clock. A null
  // automatique leaves the key out altogether.
  auto arrivee = [](int64_t age, const char* version, Json automatique) {
    Json j = {{"version", version}, {"notes", "n"}, {"notesFr", nullptr}, {"a", maintenant - age}};
    if (!automatique.is_null()) j["auto"] = automatique;
    return j;
  };
  const std::vector<std::string> seul = {"/usr/bin/kavro"};
  const std::vector<std::string> au_demarrage = {"/usr/bin/kavro", "--au-demarrage"};
  // A record is kept when its version is exactly the running 1.23.1 and it is at most a day old:
  // 86,400 s passes, 25 hours does not. Too old a record, or an older version, also loses its key;
  // a newer version or a malformed record is ignored but left in place. The window stays hidden
  // for an automatic update aged from -5 to 120 s, both included, and whenever the program starts
  // at sign-in.
  const Cas cas[] = {
      {"60 s, automatic", arrivee(60, "1.23.1", true), seul, true, true, false},
      {"60 s, by the user", arrivee(60, "1.23.1", false), seul, true, true, true},
      {"60 s, auto absent", arrivee(60, "1.23.1", nullptr), seul, true, true, true},
      {"121 s", arrivee(121, "1.23.1", true), seul, true, true, true},
      {"120 s", arrivee(120, "1.23.1", true), seul, true, true, false},
      {"5 s ahead", arrivee(-5, "1.23.1", true), seul, true, true, false},
      {"6 s ahead", arrivee(-6, "1.23.1", true), seul, true, true, true},
      {"one day", arrivee(86'400, "1.23.1", true), seul, true, true, true},
      {"25 hours", arrivee(25 * 3600, "1.23.1", true), seul, false, false, true},
      {"newer version", arrivee(60, "1.24.0", true), seul, false, true, true},
      {"older version", arrivee(60, "1.22.9", true), seul, false, false, true},
      {"same number written otherwise", arrivee(60, "1.23.01", true), seul, false, true, true},
      {"a as a fraction", Json{{"version", "1.23.1"}, {"a", 1.5}}, seul, false, true, true},
      {"not an object", Json("1.23.1"), seul, false, true, true},
      {"no record", nullptr, seul, false, false, true},
      {"started at sign-in", arrivee(60, "1.23.1", false), au_demarrage, true, true, false},
      {"started at sign-in, no record", nullptr, au_demarrage, false, false, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Json ecrans = {{"modeChrono", "barre"}};
    if (!c.arrivee.is_null()) ecrans["majArrivee"] = c.arrivee;
    // Takes the settings by reference and may erase the key itself, so the checks on ecrans have
    // to come after this call.
    auto gardee = verifier_arrivee(ecrans, maintenant);
    EXPECT_EQ(gardee.has_value(), c.gardee);
    EXPECT_EQ(ecrans.contains("majArrivee"), c.cle_restee);
    // Whatever becomes of the record, its neighbours in the settings stay untouched.
    EXPECT_EQ(ecrans["modeChrono"], "barre");
    EXPECT_EQ(principale_a_montrer(c.arguments, gardee, maintenant), c.principale_montree);
  }
}

TEST(Arrivee, EtatMajLaMontreDansSonJson) {
  // The extra key autre must not come out again: only the known fields are carried into the state.
  Json ecrans = {{"majArrivee", {{"version", "1.23.1"}, {"notes", "N"}, {"notesFr", "F"}, {"a", maintenant}, {"auto", true}, {"autre", 1}}}};
  fixer_arrivee_maj(verifier_arrivee(ecrans, maintenant + 60));
  Json j = serialiser_etat_maj(copier_etat_maj());
  // Compared as text, so the order of the fields counts as well as their values; a field added to
  // the state has to be added here.
  EXPECT_EQ(j.dump(), R"({"versionActuelle":"1.23.1","enLigne":null,"disponible":false,"verificationEnCours":false,)"
                      R"("installationEnCours":false,"progression":"","erreur":null,"derniereVerification":null,)"
                      R"("arrivee":{"version":"1.23.1","notes":"N","notesFr":"F","a":1765000000,"auto":true},"autoPrend":false,)"
                      R"("installation":"autre","retour":null,"archiveRefusee":null})");
  // Otherwise tests run later in this process would still find the arrival.
  fixer_arrivee_maj(std::nullopt);
}

// Only the exact string icone hides the bar: another case or another JSON type leaves it visible.
// A zoom within 0.005 of 1 is not worth applying.
TEST(Barre, ModeChronoEtZoom) {
  EXPECT_TRUE(barre_cachee(Json("icone")));
  for (Json v : {Json("Icone"), Json("barre"), Json(nullptr), Json(true), Json(1)}) EXPECT_FALSE(barre_cachee(v)) << v;
  EXPECT_FALSE(zoom_utile(1.005));
  EXPECT_FALSE(zoom_utile(1.0));
  EXPECT_TRUE(zoom_utile(1.25));
}

class DossierTemporaire : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep parallel runs out of each other's folder.
    racine = fs::temp_directory_path() / ("kavro-app-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(racine);
    fs::create_directories(racine);
  }
  void TearDown() override {
    std::error_code ec;
    // Rights are given back first, since a folder without them could not be emptied. The error
    // code absorbs the case where autostart was never made.
    fs::permissions(racine / "autostart", fs::perms::owner_all, ec);
    fs::remove_all(racine, ec);
  }
  // A file that cannot be opened reads as an empty string.
  static std::string lire(const fs::path& f) {
    std::ifstream in(f);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path racine;
};

// Two separate slots, so a test can tell a command that resolved from one that rejected, and both
// from one that has not answered.
struct Page {
  std::optional<Json> resolu, rejete;
};

// The executor is not run here and the page is copied out at once, so this suits only commands
// that answer before traiter returns.
Page invoquer(Repartiteur& r, Executeur&, const char* nom, Json args) {
  auto page = std::make_shared<Page>();
  EXPECT_TRUE(r.traiter({nom, std::move(args), "principale", [page](Json v) { page->resolu = v; },
                         [page](Json v) { page->rejete = v; }}));
  return *page;
}

TEST_F(DossierTemporaire, DemarrageALaConnexion) {
  fs::path entree = racine / "autostart" / "kavro.desktop";
  std::string executable = "/opt/Kavro v2/kavro";
  // The path is captured by reference and asked for anew, which lets the test move the executable
  // between two calls.
  DemarrageAutoXdg demarrage(entree, [&]() -> Resultat<std::string> { return executable; });
  ExecuteurFactice executeur;
  auto r = creer_repartiteur(executeur);
  enregistrer_commandes_demarrage(*r, demarrage);

  // Off when already off: nothing written.
  auto p = invoquer(*r, executeur, "changer_demarrage_avec_windows", {{"actif", false}});
  // The answer is the resulting state, not a mark of success: false here means off.
  EXPECT_EQ(p.resolu, Json(false));
  EXPECT_FALSE(fs::exists(racine / "autostart"));

  // On twice: the entry follows the executable's current path.
  EXPECT_EQ(invoquer(*r, executeur, "changer_demarrage_avec_windows", {{"actif", true}}).resolu, Json(true));
  executable = "/home/zoé/bin/kavro";
  EXPECT_EQ(invoquer(*r, executeur, "changer_demarrage_avec_windows", {{"actif", true}}).resolu, Json(true));
  std::string texte = lire(entree);
  // The path is quoted, and the argument after it is the one that keeps the main window hidden at
  // sign-in.
  EXPECT_NE(texte.find("Exec=\"/home/zoé/bin/kavro\" --au-demarrage\n"), std::string::npos) << texte;
  EXPECT_EQ(texte.find("Kavro v2"), std::string::npos);
  EXPECT_TRUE(texte.starts_with("[Desktop Entry]\n"));
  EXPECT_EQ(invoquer(*r, executeur, "demarrage_avec_windows", Json::object()).resolu, Json(true));

  // Deleted by hand.
  fs::remove(entree);
  // The state comes from the file, not from memory, so a deletion made outside the program is
  // noticed.
  EXPECT_EQ(invoquer(*r, executeur, "demarrage_avec_windows", Json::object()).resolu, Json(false));

  // Written by someone else: on, whatever it holds; hidden: off.
  std::ofstream(entree) << "[Desktop Entry]\nExec=autre-chose\n";
  EXPECT_EQ(invoquer(*r, executeur, "demarrage_avec_windows", Json::object()).resolu, Json(true));
  std::ofstream(entree) << "[Desktop Entry]\nExec=autre-chose\nHidden = true\n";
  // Spaces around the equals sign are accepted.
  EXPECT_EQ(invoquer(*r, executeur, "demarrage_avec_windows", Json::object()).resolu, Json(false));
  std::ofstream(entree) << "[Desktop Entry]\nExec=x\n[Desktop Action a]\nHidden=true\n";
  // Hidden counts only in the main group; in the group of an action it does not turn the entry
  // off.
  EXPECT_EQ(invoquer(*r, executeur, "demarrage_avec_windows", Json::object()).resolu, Json(true));

  // Off removes it.
  EXPECT_EQ(invoquer(*r, executeur, "changer_demarrage_avec_windows", {{"actif", false}}).resolu, Json(false));
  EXPECT_FALSE(fs::exists(entree));
}

TEST_F(DossierTemporaire, UnDossierImpossibleDonneLErreurDuSysteme) {
  // A file stands where the autostart folder should be (read-only folders do
  // not stop root, who may run these tests).
  std::ofstream(racine / "autostart") << "pas un dossier";
  DemarrageAutoXdg demarrage(racine / "autostart" / "kavro.desktop",
                             []() -> Resultat<std::string> { return std::string("/usr/bin/kavro"); });
  ExecuteurFactice executeur;
  auto r = creer_repartiteur(executeur);
  enregistrer_commandes_demarrage(*r, demarrage);
  auto p = invoquer(*r, executeur, "changer_demarrage_avec_windows", {{"actif", true}});
  // Stops the test here if nothing was rejected, because the lines below dereference the value.
  ASSERT_TRUE(p.rejete);
  // The system's error in the user's words, never its own English text.
  EXPECT_TRUE(*p.rejete == Json("it exists already") || *p.rejete == Json("a part of the path is not a folder"))
      << *p.rejete;
  // Asking is gentler than changing: an entry that cannot be reached reads as off and is not an
  // error.
  EXPECT_EQ(invoquer(*r, executeur, "demarrage_avec_windows", Json::object()).resolu, Json(false));
}

// When the executable's path cannot be found, the provider's text reaches the page word for word,
// unlike the system errors of the test above, which are reworded.
TEST_F(DossierTemporaire, UnChangementRefuseRendLeTexteDuRefus) {
  DemarrageAutoXdg demarrage(racine / "kavro.desktop",
                             []() -> Resultat<std::string> { return std::unexpected(std::string("No such file or directory")); });
  ExecuteurFactice executeur;
  auto r = creer_repartiteur(executeur);
  enregistrer_commandes_demarrage(*r, demarrage);
  auto p = invoquer(*r, executeur, "changer_demarrage_avec_windows", {{"actif", true}});
  EXPECT_EQ(p.rejete, Json("No such file or directory"));
}

// The path is quoted and escaped while the argument follows as it is, since %u must remain a field
// code. A percent sign in the path is doubled so that it is not taken for one, and a single
// backslash becomes four: x\y is written x\\\\y.
TEST(EntreesBureau, LigneExecEchappee) {
  struct {
    const char* chemin;
    const char* attendu;
  } cas[] = {
      {"/usr/bin/kavro", R"("/usr/bin/kavro" %u)"},
      {"/a b/k\"a$v`r", R"("/a b/k\"a\$v\`r" %u)"},
      {"/x\\y/100%", R"("/x\\\\y/100%%" %u)"},
  };
  const std::string arguments[] = {"%u"};
  for (auto& c : cas) EXPECT_EQ(ligne_exec(c.chemin, arguments), std::string(c.attendu)) << c.chemin;
  // A line break would end the Exec value and start another key, so such a path gives no line at
  // all.
  EXPECT_FALSE(ligne_exec("/tmp/a\nExec=rm", arguments));
  auto contenu = contenu_entree_schema("/usr/bin/kavro", "kavro");
  ASSERT_TRUE(contenu);
  // The leading line break in the searched text makes sure the key starts its own line.
  EXPECT_NE(contenu->find("\nMimeType=x-scheme-handler/kavro;\n"), std::string::npos);
  EXPECT_NE(contenu->find("\nExec=\"/usr/bin/kavro\" %u\n"), std::string::npos);
}

}  // namespace
}  // namespace kavro
