#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <thread>

#include "engine/passation.h"
#include "update/archive.h"
#include "update/bascule.h"
#include "update/dossier_installation.h"
#include "update/installation_maj.h"
#include "update/outils_maj.h"
#include "update/verification_maj.h"

namespace kavro::test {
namespace {

namespace fs = std::filesystem;

class Installation : public BancMaj {
 protected:
  // What a refused update must leave: the running version as it was, and the
  // sentence (never the detail) for the pages.
  void verifier_rien_change(const std::string& texte_attendu) {
    EXPECT_EQ(cible_courante(), "versions/1.23.1");
    EXPECT_EQ(contenu_racine(), (std::vector<std::string>{"current", "versions", "versions/1.23.1"}));
    EtatMaj e = copier_etat_maj();
    EXPECT_FALSE(e.installationEnCours);
    EXPECT_EQ(e.progression, "");
    EXPECT_EQ(e.erreur, texte_attendu);
    EXPECT_FALSE(ecrans().contains(std::string(cle_passation)));
    EXPECT_FALSE(maj_en_installation.load());
    EXPECT_FALSE(relance_demandee());
    EXPECT_TRUE(sorties.empty());
  }
};

TEST_F(Installation, LaNouvelleVersionPrendLaPlace) {
  installer_version_locale("1.22.0");  // an older version, removed once the new one has confirmed
  publier("1.24.0", entrees_version("1.24.0"));
  auto r = installer_maj(contexte);
  ASSERT_TRUE(r) << r.error().ligne();

  EXPECT_EQ(cible_courante(), "versions/1.24.0");
  EXPECT_EQ(contenu_racine(), (std::vector<std::string>{"bascule.json", "current", "versions", "versions/1.22.0",
                                                        "versions/1.23.1", "versions/1.24.0"}))
      << "every version kept while the new one is on trial; the download is gone";
  EXPECT_EQ(lire_bascule(racine), (Bascule{"1.24.0", "versions/1.23.1", EtatBascule::essai}));
  EXPECT_EQ(fs::read_symlink(racine / "versions/1.24.0/lib"), "share");
  EXPECT_EQ(fs::status(racine / "versions/1.24.0/bin/kavro").permissions() & fs::perms::all, fs::perms(0755));

  auto telechargements = web.recues(std::string(nom_archive_maj));
  ASSERT_EQ(telechargements.size(), 1u);
  EXPECT_EQ(telechargements[0].brute, "/Kavro-Linux-x86_64.tar.gz?release=" + sha256);
  EXPECT_EQ(telechargements[0].entete("User-Agent"), "Kavro-Linux/1.23.1");

  nlohmann::json e = ecrans();
  EXPECT_EQ(e["majSession"], (nlohmann::json{{"jour", jour_test}, {"secondes", 42}}));
  EXPECT_EQ(e["majArrivee"], (nlohmann::json{{"version", "1.24.0"},
                                   {"notes", "- Faster sync"},
                                   {"notesFr", "Synchro plus rapide"},
                                   {"a", int64_t(instant_test)},
                                   {"auto", false}}));
  EXPECT_FALSE(e.contains("majEssais")) << "a manual install counts no attempt";
  EXPECT_TRUE(maj_en_installation.load()) << "the exit handler writes the session again";
  EXPECT_EQ(journees_sauvees.load(), 1);
  EXPECT_EQ(sorties, std::vector<int>{0});
  auto relance = relance_demandee();
  ASSERT_TRUE(relance);
  EXPECT_EQ(relance->programme, racine / "current/bin/kavro");
  EXPECT_EQ(relance->cible_precedente, "versions/1.23.1");
  EXPECT_EQ(relance->programme_precedent, contexte.executable);
  EtatMaj etat = copier_etat_maj();
  EXPECT_FALSE(etat.installationEnCours);
  EXPECT_EQ(etat.progression, "Relaunching…");
  EXPECT_FALSE(etat.erreur);
}

TEST_F(Installation, AdresseDuManifesteSeulementSurLeMemeServeur) {
  ServeurFactice ailleurs;
  const std::string vers_ailleurs = ailleurs.base() + "/k.tar.gz";
  struct {
    const char* nom;
    std::string url;
    std::string cible;
  } cas[] = {
      {"another host", vers_ailleurs, "/Kavro-Linux-x86_64.tar.gz?release="},
      {"another port", "http://127.0.0.1:1/k.tar.gz", "/Kavro-Linux-x86_64.tar.gz?release="},
      {"a user name", "http://moi@127.0.0.1:" + std::to_string(web.port()) + "/k.tar.gz",
       "/Kavro-Linux-x86_64.tar.gz?release="},
      {"relative", "/k.tar.gz", "/Kavro-Linux-x86_64.tar.gz?release="},
      {"same origin in capitals, query kept", "HTTP://127.0.0.1:" + std::to_string(web.port()) + "/k.tar.gz?canal=b",
       "/k.tar.gz?canal=b&release="},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.nom);
    auto url = url_telechargement(web.base() + "/", c.url, sha256 = std::string(64, 'e'));
    ASSERT_TRUE(url) << url.error();
    EXPECT_EQ(*url, web.base() + c.cible + sha256);
  }

  // The whole chain with a cross-host url: the default is downloaded.
  Manifeste m = publier("1.24.0", entrees_version("1.24.0"));
  ailleurs.toujours("GET", "k.tar.gz", ReponseFactice{200, "mauvais"});
  m.url = vers_ailleurs;
  m.signature = cle.signer_maj("1.24.0", sha256);
  servir(m);
  ASSERT_TRUE(installer_maj(contexte));
  EXPECT_TRUE(ailleurs.recues().empty());
  EXPECT_EQ(web.recues(std::string(nom_archive_maj)).size(), 1u);
  EXPECT_EQ(cible_courante(), "versions/1.24.0");
}

TEST_F(Installation, ChaqueRefusLaisseLaVersionCourante) {
  CleEssai autre_cle;
  std::vector<EntreeArchive> remontee = entrees_version("1.24.0");
  remontee.push_back({"../evade", EntreeArchive::fichier, "x"});
  std::vector<EntreeArchive> lien_sortant = entrees_version("1.24.0");
  lien_sortant.push_back({"bin/dehors", EntreeArchive::lien, "../../../.."});
  std::vector<EntreeArchive> absolu = entrees_version("1.24.0");
  absolu.push_back({"/tmp/kavro-absolu", EntreeArchive::fichier, "x"});
  std::vector<EntreeArchive> set_uid = entrees_version("1.24.0");
  set_uid.back() = {"bin/outil", EntreeArchive::fichier, "x", 04755};
  std::vector<EntreeArchive> sans_programme = {{"bin/autre", EntreeArchive::fichier, programme_version("1.24.0")}};
  // Links that leave through other links, in the order tar writes them (by name) and the other way.
  auto avec = [](std::vector<EntreeArchive> en_plus) {
    auto entrees = entrees_version("1.24.0");
    entrees.insert(entrees.end(), en_plus.begin(), en_plus.end());
    return entrees;
  };
  const EntreeArchive remonte{"sub/up", EntreeArchive::lien, ".."},
      chaine{"esc", EntreeArchive::lien, "sub/up/sub/up/sub/up/sub/up/../../../../OUT"};
  auto chaine_par_nom = avec({chaine, {"sub/", EntreeArchive::dossier}, remonte});
  auto chaine_lien_d_abord = avec({{"sub/", EntreeArchive::dossier}, remonte, chaine});
  auto lien_vers_lien = avec({remonte, {"sub/haut", EntreeArchive::lien, "up"},
                              {"sub2", EntreeArchive::lien, "sub/haut/sub/haut/../../OUT"}});
  auto dans_un_dossier_lie = avec({{"a/b/up", EntreeArchive::lien, "../.."},
                                   {"deep", EntreeArchive::lien, "a/b"},
                                   {"esc", EntreeArchive::lien, "deep/up/.."}});
  auto boucle = avec({{"x", EntreeArchive::lien, "y/z"}, {"y", EntreeArchive::lien, "x/z"}});
  // "lib" is a link to "share": nothing may be written through it.
  auto par_un_lien = avec({{"lib/x", EntreeArchive::fichier, "x"}});
  auto lien_par_un_lien = avec({{"lib/up", EntreeArchive::lien, ".."}});

  const std::string refuse =
      "This update holds files Kavro does not accept, so it was not installed. Your installed app has been kept.";
  const std::string pas_demarre =
      "The new version did not start, so it was not installed. Your installed app has been kept.";
  const std::string deja_a_jour(texte_maj::deja_a_jour);
  struct Cas {
    const char* nom;
    std::string version;
    std::vector<EntreeArchive> entrees;
    std::function<void()> apres_publication;
    std::string texte, detail;
  };
  std::vector<Cas> cas = {
      {"a flipped byte", "1.24.0", entrees_version("1.24.0"),
       [&] {
         std::string abime = archive;
         abime[abime.size() / 2] ^= 1;
         web.toujours("GET", std::string(nom_archive_maj), ReponseFactice{200, abime});
       },
       "The download could not be verified; your app has been kept.", "SHA-256 differs"},
      {"signed by another key", "1.24.0", entrees_version("1.24.0"), [&] { contexte.cles = {autre_cle.publique()}; },
       texte_refus_signature(), ""},
      {"404", "1.24.0", entrees_version("1.24.0"),
       [&] { web.toujours("GET", std::string(nom_archive_maj), ReponseFactice::json(404, {{"error", "no"}})); },
       texte_serveur_maj_indisponible(), "HTTP 404"},
      {"a ../ entry", "1.24.0", remontee, nullptr, refuse, "../evade (a name outside the folder)"},
      {"an absolute entry", "1.24.0", absolu, nullptr, refuse, "/tmp/kavro-absolu (a name outside the folder)"},
      {"an outward link", "1.24.0", lien_sortant, nullptr, refuse, "bin/dehors (a link leading outside)"},
      {"a set-id bit", "1.24.0", set_uid, nullptr, refuse, "bin/outil (a set-id bit)"},
      {"a link chain out, written before the link it goes through", "1.24.0", chaine_par_nom, nullptr, refuse,
       "esc (a link leading outside)"},
      {"a link chain out, written after the link it goes through", "1.24.0", chaine_lien_d_abord, nullptr, refuse,
       "esc (a link leading outside)"},
      {"a link to a link to ..", "1.24.0", lien_vers_lien, nullptr, refuse, "sub2 (a link leading outside)"},
      {"a link inside a linked folder", "1.24.0", dans_un_dossier_lie, nullptr, refuse,
       "esc (a link leading outside)"},
      {"links that lead to each other", "1.24.0", boucle, nullptr, refuse, "(a link leading outside)"},
      {"a file written through a link", "1.24.0", par_un_lien, nullptr, refuse, "lib/x (a name through a link)"},
      {"a link written through a link", "1.24.0", lien_par_un_lien, nullptr, refuse, "lib/up (a name through a link)"},
      {"--version answers another version", "1.24.0", entrees_version("1.23.9"), nullptr, pas_demarre,
       "says it is \"1.23.9\""},
      {"no program", "1.24.0", sans_programme, nullptr, pas_demarre, "bin/kavro"},
      {"a version that cannot name a folder", "1.24.0/../../x", entrees_version("1.24.0"), nullptr, refuse,
       "cannot name a folder"},
      {"the same version", "1.23.1", entrees_version("1.23.1"), nullptr, deja_a_jour, ""},
      {"an older version", "1.22.0", entrees_version("1.22.0"), nullptr, deja_a_jour, ""},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.nom);
    reinitialiser_etat_maj();
    web.oublier();
    contexte.cles = {cle.publique()};
    Manifeste m = publier(c.version, c.entrees);
    if (c.apres_publication) c.apres_publication();
    modifier_etat_maj([&](EtatMaj& e) { e.enLigne = m; });
    auto r = installer_maj(contexte);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().texte, c.texte);
    EXPECT_NE(r.error().detail.find(c.detail), std::string::npos) << r.error().detail;
    if (c.texte == deja_a_jour) {
      EXPECT_FALSE(copier_etat_maj().erreur) << "nothing was tried";
      EXPECT_TRUE(web.recues(std::string(nom_archive_maj)).empty());
      continue;
    }
    verifier_rien_change(c.texte);
  }
  EXPECT_FALSE(fs::exists(dossier.chemin() / "evade"));
  EXPECT_FALSE(fs::exists("/tmp/kavro-absolu"));
  EXPECT_FALSE(fs::exists(racine / "share/x"));
}

TEST_F(Installation, UneCopieQuiNeSeMetPasAJourLeDitAvantToutTelechargement) {
  publier("1.24.0", entrees_version("1.24.0"));
  ecrire_texte(dossier.chemin() / "build/CMakeCache.txt", "");
  ecrire_texte(dossier.chemin() / "ailleurs/kavro", "");
  installer_version_locale("1.22.0");
  const std::string systeme(texte_maj::gere_par_systeme), construction(texte_maj::dossier_construction),
      autre(texte_maj::hors_installation);
  struct {
    fs::path executable;
    GenreInstallation genre;
    std::string texte;
  } cas[] = {
      {fs::path(), GenreInstallation::autre, autre},
      {"/usr/bin/kavro", GenreInstallation::systeme, systeme},
      {"/opt/kavro/bin/kavro", GenreInstallation::systeme, systeme},
      {dossier.chemin() / "build/src/kavro", GenreInstallation::construction, construction},
      {dossier.chemin() / "ailleurs/kavro", GenreInstallation::autre, autre},
      // A version folder that "current" does not lead to is not the installation either.
      {fs::canonical(racine / "versions/1.22.0/bin/kavro"), GenreInstallation::autre, autre},
      {contexte.executable, GenreInstallation::utilisateur, ""},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.executable.string());
    EXPECT_EQ(genre_installation(c.executable), c.genre);
    if (c.texte.empty()) continue;
    reinitialiser_etat_maj();
    contexte.executable = c.executable;
    auto r = installer_maj(contexte);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().texte, c.texte);
  }
  EXPECT_TRUE(web.recues(std::string(nom_archive_maj)).empty());
}

TEST_F(Installation, UneSeuleALaFois) {
  Manifeste m = publier("1.24.0", entrees_version("1.24.0"));
  modifier_etat_maj([&](EtatMaj& e) {
    e.enLigne = m;
    e.installationEnCours = true;
  });
  auto r = installer_maj(contexte);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), ErreurMaj{});
  EXPECT_TRUE(web.recues().empty());
  EXPECT_TRUE(copier_etat_maj().installationEnCours) << "the running install is left alone";
}

TEST_F(Installation, SansManifesteConnuUneVerificationDAbord) {
  web.toujours("GET", "version-linux", ReponseFactice::json(200, {{"version", "1.23.1"}}));
  EXPECT_EQ(installer_maj(contexte).error().texte, "Kavro is up to date");
  publier("1.24.0", entrees_version("1.24.0"));
  reinitialiser_etat_maj();
  ASSERT_TRUE(installer_maj(contexte));
  EXPECT_EQ(cible_courante(), "versions/1.24.0");
}

TEST_F(Installation, EssaisComptesEnModeAutomatiqueSeulement) {
  publier("1.24.0", entrees_version("1.24.0"));
  web.toujours("GET", std::string(nom_archive_maj), ReponseFactice{500, ""});
  Manifeste m = *lire_manifeste(web.base(), std::chrono::seconds(5));
  modifier_etat_maj([&](EtatMaj& e) { e.disponible = true; });

  ASSERT_FALSE(installer_mise_a_jour(contexte, m, false));
  EXPECT_FALSE(ecrans().contains("majEssais"));
  ASSERT_FALSE(installer_mise_a_jour(contexte, m, true));
  ASSERT_FALSE(installer_mise_a_jour(contexte, m, true));
  EXPECT_EQ(ecrans()["majEssais"], "1.24.0|2");

  web.toujours("GET", std::string(nom_archive_maj), ReponseFactice{200, archive});
  auto r = installer_mise_a_jour(contexte, m, true);
  ASSERT_TRUE(r) << r.error().ligne();
  EXPECT_EQ(*r, IssueInstallation::installee);
  EXPECT_EQ(ecrans()["majEssais"], "1.24.0|3") << "an automatic install that took counts too";
  EXPECT_EQ(ecrans()["majArrivee"]["auto"], true);
}

TEST_F(Installation, AutomatiqueAttendLaSynchroEtGardeLArchiveVerifiee) {
  connecter();
  publier("1.24.0", entrees_version("1.24.0"));
  Manifeste m = *lire_manifeste(web.base(), std::chrono::seconds(5));
  modifier_etat_maj([&](EtatMaj& e) { e.disponible = true; });
  web.toujours("POST", "sync", ReponseFactice{500, ""});

  auto r = installer_mise_a_jour(contexte, m, true);
  ASSERT_TRUE(r) << r.error().ligne();
  EXPECT_EQ(*r, IssueInstallation::pas_maintenant);
  EXPECT_EQ(horloge->maintenant(), instant_test + 4) << "waited 4 s before the last check";
  EtatMaj e = copier_etat_maj();
  EXPECT_FALSE(e.erreur);
  EXPECT_EQ(e.progression, "");
  EXPECT_FALSE(ecrans().contains("majEssais"));
  EXPECT_EQ(cible_courante(), "versions/1.23.1");

  // Still failing: the kept archive is hashed again, not downloaded again.
  ASSERT_EQ(*installer_mise_a_jour(contexte, m, true), IssueInstallation::pas_maintenant);
  EXPECT_EQ(web.recues(std::string(nom_archive_maj)).size(), 1u);

  // The gating now says wait (a call): not now either.
  web.retirer("POST", "sync");
  situation = SituationCompteur{.sessionEnCours = true, .appel = true};
  ASSERT_EQ(*installer_mise_a_jour(contexte, m, true), IssueInstallation::pas_maintenant);

  // A kept file changed on disk is downloaded again.
  situation = {};
  for (auto& entree : fs::directory_iterator(racine))
    if (entree.path().filename().string().starts_with("kavro-update-"))
      ecrire_texte(entree.path() / std::string(nom_archive_maj), "abime");
  ASSERT_EQ(*installer_mise_a_jour(contexte, m, true), IssueInstallation::installee);
  EXPECT_EQ(web.recues(std::string(nom_archive_maj)).size(), 2u);
  EXPECT_EQ(cible_courante(), "versions/1.24.0");
  EXPECT_FALSE(web.recues("sync").empty());
}

TEST_F(Installation, UnLecteurTrouveToujoursCurrent) {
  installer_version_locale("1.22.0");
  publier("1.24.0", entrees_version("1.24.0"));
  std::atomic<bool> fini{false};
  std::atomic<int> lectures{0}, absences{0};
  std::thread lecteur([&] {
    while (!fini.load()) {
      std::error_code ec;
      (void)fs::read_symlink(racine / "current", ec);
      if (ec || !fs::exists(racine / "current/bin/kavro", ec)) ++absences;
      ++lectures;
    }
  });
  for (int tour = 0; tour < 5; ++tour) {
    // Back and forth between two versions, so that "current" changes many times.
    reinitialiser_etat_maj();
    contexte.executable = fs::canonical(racine / "current/bin/kavro");
    const std::string version = tour % 2 == 0 ? "1.24.0" : "1.24.1";
    Manifeste m = publier(version, entrees_version(version));
    modifier_etat_maj([&](EtatMaj& e) { e.enLigne = m; });
    ASSERT_TRUE(installer_maj(contexte));
  }
  fini = true;
  lecteur.join();
  EXPECT_GT(lectures.load(), 0);
  EXPECT_EQ(absences.load(), 0);
}

TEST(NomsDArchive, PartiesEtLiens) {
  using P = std::vector<std::string>;
  EXPECT_EQ(parties_entree("./bin//kavro"), (P{"bin", "kavro"}));
  EXPECT_EQ(parties_entree("./"), P{});
  EXPECT_EQ(parties_entree("a/./b/"), (P{"a", "b"}));
  for (const char* refuse : {"../x", "a/../../x", "a/..", "/etc/passwd", "//x"}) EXPECT_FALSE(parties_entree(refuse)) << refuse;

  const LiensPlaces aucun;
  EXPECT_TRUE(lien_interieur(P{"bin", "l"}, "../share", aucun));
  EXPECT_TRUE(lien_interieur(P{"l"}, "share/./x", aucun));
  EXPECT_TRUE(lien_interieur(P{"a", "b", "l"}, "../../a/b", aucun));
  EXPECT_FALSE(lien_interieur(P{"l"}, "../x", aucun));
  EXPECT_FALSE(lien_interieur(P{"bin", "l"}, "../../x", aucun));
  EXPECT_FALSE(lien_interieur(P{"bin", "l"}, "a/../../../x", aucun));
  EXPECT_FALSE(lien_interieur(P{"a", "b", "c", "l"}, "/usr/bin", aucun));
  EXPECT_FALSE(lien_interieur(P{"l"}, "", aucun));
}

// A link is followed through the others as the system would: ".." after a
// link climbs from where the link leads, not from its name.
TEST(NomsDArchive, LiensSuivisParLesAutres) {
  using P = std::vector<std::string>;
  const LiensPlaces liens = {{"sub/up", ".."},         {"sub/haut", "up"},         {"lib", "share"},
                             {"share/sons", "../son"}, {"a/b/up", "../.."},        {"deep", "a/b"},
                             {"abs", "/usr"},          {"boucle", "boucle/x"}};
  struct {
    P nom;
    const char* cible;
    bool interieur;
  } cas[] = {
      {{"esc"}, "sub/up/sub/up/sub/up/sub/up/../../../../OUT", false},
      {{"esc"}, "sub/up/sub/up/OUT", true},  // the top, twice: still inside
      {{"esc"}, "sub/haut/sub/haut/../../OUT", false},
      {{"esc"}, "sub/haut/..", false},
      {{"esc"}, "deep/up/..", false},
      {{"esc"}, "deep/up/bin", true},
      {{"bin", "son"}, "../lib/sons/a.m4a", true},
      {{"bin", "son"}, "../lib/sons/../../..", false},
      {{"esc"}, "abs/bin", false},
      {{"esc"}, "boucle", false},
      {{"x", "y"}, "../sub/up", true},
  };
  for (const auto& c : cas) EXPECT_EQ(lien_interieur(c.nom, c.cible, liens), c.interieur) << c.cible;
}

// Unpacked straight into a folder: links through links that stay inside are
// kept; what fails is said as the archive's fault or the computer's.
class Depliage : public ::testing::Test {
 protected:
  std::expected<void, ErreurDepliage> deplier(const std::string& octets) {
    ecrire_texte(temporaire.chemin() / "a.tar.gz", octets);
    fs::create_directories(temporaire.chemin() / "dossier");
    return deplier_archive(temporaire.chemin() / "a.tar.gz", temporaire.chemin() / "dossier", LimitesDepliage{});
  }
  DossierTemporaire temporaire;
};

TEST_F(Depliage, DesLiensParDAutresLiensQuiRestentDedans) {
  auto entrees = entrees_version("1.24.0");  // with lib -> share
  entrees.push_back({"bin/notes", EntreeArchive::lien, "../lib/notes.txt"});
  entrees.push_back({"share/haut", EntreeArchive::lien, ".."});
  entrees.push_back({"bin/kavro2", EntreeArchive::lien, "../share/haut/bin/kavro"});
  ASSERT_TRUE(deplier(archive_tar_gz(entrees)));
  const fs::path dossier = fs::canonical(temporaire.chemin() / "dossier");
  EXPECT_EQ(lire_texte(dossier / "bin/notes"), "notes");
  EXPECT_EQ(fs::canonical(dossier / "bin/kavro2"), dossier / "bin/kavro");
}

TEST_F(Depliage, LaCauseDUnEchec) {
  // Cut in the middle of a file that does not compress.
  auto avec_bruit = entrees_version("1.24.0");
  avec_bruit.push_back({"share/bruit", EntreeArchive::fichier, octets_aleatoires(200'000), 0644});
  std::string abimee = archive_tar_gz(avec_bruit);
  abimee.resize(abimee.size() / 2);
  auto r = deplier(abimee);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().cause, CauseDepliage::contenu) << r.error().detail;

  // The computer cannot write more than a few bytes a file (as a full disk).
  auto gros = entrees_version("1.24.0");
  gros.push_back({"share/gros", EntreeArchive::fichier, std::string(1 << 20, 'x'), 0644});
  const std::string octets = archive_tar_gz(gros);
  rlimit avant{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &avant), 0);
  auto signal_avant = std::signal(SIGXFSZ, SIG_IGN);
  ecrire_texte(temporaire.chemin() / "a.tar.gz", octets);
  fs::create_directories(temporaire.chemin() / "plein");
  rlimit petit = avant;
  petit.rlim_cur = 64 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &petit), 0);
  r = deplier_archive(temporaire.chemin() / "a.tar.gz", temporaire.chemin() / "plein", LimitesDepliage{});
  ::setrlimit(RLIMIT_FSIZE, &avant);
  std::signal(SIGXFSZ, signal_avant);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().cause, CauseDepliage::disque) << r.error().detail;
}

}  // namespace
}  // namespace kavro::test
