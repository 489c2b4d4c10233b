#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <locale.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fmt/format.h>

#include "engine/passation.h"
#include "update/archive.h"
#include "update/bascule.h"
#include "update/dossier_installation.h"
#include "state/ecriture.h"
#include "state/outils.h"
#include "update/installation_maj.h"
#include "update/outils_maj.h"
#include "update/place_disque.h"
#include "update/verification_maj.h"

// A disk that fills up while an update is unpacked, as libarchive meets it:
// once armed, writes into a folder being unpacked (versions/.<v>.partial-…)
// take `place_libre` bytes more, the last of them by a short write, then fail
// with ENOSPC. Every other write is the system's.
namespace {
std::atomic<int64_t> place_libre{-1};  // not armed

bool dans_un_depliage(int fd) {
  char chemin[4096];
  const std::string lien = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(lien.c_str(), chemin, sizeof chemin - 1);
  return n > 0 && std::string_view(chemin, static_cast<size_t>(n)).find(".partial-") != std::string_view::npos;
}
}  // namespace

extern "C" ssize_t write(int fd, const void* octets, size_t n) {
  using Ecrire = ssize_t (*)(int, const void*, size_t);
  static const auto systeme = reinterpret_cast<Ecrire>(::dlsym(RTLD_NEXT, "write"));
  if (place_libre.load() < 0 || n == 0 || !dans_un_depliage(fd)) return systeme(fd, octets, n);
  const auto reste = static_cast<size_t>(place_libre.load());
  if (reste == 0) {
    errno = ENOSPC;
    return -1;
  }
  const ssize_t ecrits = systeme(fd, octets, std::min(n, reste));
  if (ecrits > 0) place_libre -= ecrits;
  return ecrits;
}

namespace kavro::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* dans_un_espace = "KAVRO_ESSAI_DANS_UN_ESPACE";

// Runs the current test again, alone, as root of a user and mount namespace
// of its own (where it may mount a file system). Its exit status and output;
// none when this system gives no such namespace.
std::optional<std::pair<int, std::string>> rejouer_dans_un_espace() {
  if (std::system("unshare --map-root-user --mount true >/dev/null 2>&1") != 0) return std::nullopt;
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string commande =
      fmt::format("{}=1 unshare --map-root-user --mount '{}' --gtest_filter='{}.{}' 2>&1", dans_un_espace,
                  fs::read_symlink("/proc/self/exe").string(), test->test_suite_name(), test->name());
  FILE* sortie = ::popen(commande.c_str(), "r");
  if (!sortie) return std::nullopt;
  std::string lu;
  char tampon[4096];
  for (size_t n; (n = std::fread(tampon, 1, sizeof tampon, sortie)) > 0;) lu.append(tampon, n);
  const int statut = ::pclose(sortie);
  return std::pair{WIFEXITED(statut) ? WEXITSTATUS(statut) : -1, lu};
}

// An update with a file larger than the room left, compressed to a few kilobytes.
std::vector<EntreeArchive> entrees_avec_gros_fichier(const std::string& version, size_t taille) {
  auto entrees = entrees_version(version);
  entrees.push_back({"./share/gros", EntreeArchive::fichier, std::string(taille, 'x'), 0644});
  return entrees;
}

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

  // The disk filled up while the update was unpacked: the install fails for the
  // disk, never for the archive, and leaves nothing behind.
  void verifier_disque_plein(const ResultatMaj<void>& r) {
    ASSERT_FALSE(r) << "installed although the disk was full";
    EXPECT_EQ(r.error().texte, texte_maj::ecriture);
    EXPECT_NE(r.error().detail.find("share/gros: the disk is full"), std::string::npos)
        << r.error().detail;
    verifier_rien_change(std::string(texte_maj::ecriture));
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
  // share/c1 -> c2 -> ... -> c41 -> notes.txt, named as the publishing script's tar names them.
  std::vector<EntreeArchive> liens_41;
  for (int i = 1; i <= 41; ++i)
    liens_41.push_back(
        {fmt::format("./share/c{}", i), EntreeArchive::lien, i < 41 ? fmt::format("c{}", i + 1) : "notes.txt"});
  auto chaine_41 = avec(liens_41);
  auto chaine_41_a_rebours = avec(std::vector<EntreeArchive>(liens_41.rbegin(), liens_41.rend()));
  // "lib" is a link to "share": nothing may be written through it.
  auto par_un_lien = avec({{"lib/x", EntreeArchive::fichier, "x"}});
  auto lien_par_un_lien = avec({{"lib/up", EntreeArchive::lien, ".."}});

  const std::string refuse =
      "This update holds files Kavro does not accept, so it was not installed. Your installed app has been kept.";
  const std::string pas_demarre =
      "The new version did not start, so it was not installed. Your installed app has been kept.";
  const std::string deja_a_jour(texte_maj::deja_a_jour), abimee(texte_maj::archive_abimee);
  struct Cas {
    const char* nom;
    std::string version;
    std::vector<EntreeArchive> entrees;
    std::function<void(Manifeste&)> apres_publication;
    std::string texte, detail;
  };
  std::vector<Cas> cas = {
      {"a flipped byte", "1.24.0", entrees_version("1.24.0"),
       [&](Manifeste&) {
         std::string abime = archive;
         abime[abime.size() / 2] ^= 1;
         web.toujours("GET", std::string(nom_archive_maj), ReponseFactice{200, abime});
       },
       "The download could not be verified; your app has been kept.", "SHA-256 differs"},
      {"signed by another key", "1.24.0", entrees_version("1.24.0"),
       [&](Manifeste&) { contexte.cles = {autre_cle.publique()}; },
       texte_refus_signature(), ""},
      {"404", "1.24.0", entrees_version("1.24.0"),
       [&](Manifeste&) {
         web.toujours("GET", std::string(nom_archive_maj), ReponseFactice::json(404, {{"error", "no"}}));
       },
       texte_serveur_maj_indisponible(), "HTTP 404"},
      // Published so, hash and signature included: the archive's fault, said as damaged.
      {"a truncated archive, signed", "1.24.0", entrees_version("1.24.0"),
       [&](Manifeste& m) { republier(m, archive.substr(0, 64)); }, abimee,
       "the archive is damaged: its compressed data end too soon"},
      {"bytes after the gzip stream, signed", "1.24.0", entrees_version("1.24.0"),
       [&](Manifeste& m) { republier(m, archive + "plus"); }, abimee, "its compressed data do not check"},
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
      {"links that lead to each other", "1.24.0", boucle, nullptr, refuse,
       "(a loop of links, or more than 40 in a row)"},
      {"41 links in a row, the first one written first", "1.24.0", chaine_41, nullptr, refuse,
       "refused: share/c1 (a loop of links, or more than 40 in a row)"},
      {"41 links in a row, the first one written last", "1.24.0", chaine_41_a_rebours, nullptr, refuse,
       "refused: share/c1 (a loop of links, or more than 40 in a row)"},
      {"an entry named with ./ refused", "1.24.0", avec({{"./bin/dehors", EntreeArchive::lien, "../.."}}), nullptr,
       refuse, "refused: bin/dehors (a link leading outside)"},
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
    if (c.apres_publication) c.apres_publication(m);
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

// The disk fills up while the update is unpacked (injected: a short write,
// then ENOSPC). The library says so with a mere warning, then gives the file
// its full length, zeros at its end.
TEST_F(Installation, DisquePleinPendantLeDepliage) {
  Manifeste m = publier("1.24.0", entrees_avec_gros_fichier("1.24.0", 1 << 20));
  modifier_etat_maj([&](EtatMaj& e) { e.enLigne = m; });
  place_libre = 300'000;
  auto r = installer_maj(contexte);
  place_libre = -1;
  verifier_disque_plein(r);
}

// On a real small file system: versions/ on a tmpfs of its own, mounted in a
// user and mount namespace where this test runs again. What the archive
// unpacks to is measured before anything is written: short of room, nothing is
// unpacked and the room is said; with room, the same release installs whole.
TEST_F(Installation, DisquePleinReelPendantLeDepliage) {
  if (!std::getenv(dans_un_espace)) {
    auto rejoue = rejouer_dans_un_espace();
    if (!rejoue) GTEST_SKIP() << "no user namespace here to mount a small file system in";
    EXPECT_EQ(rejoue->first, 0) << rejoue->second;
    EXPECT_NE(rejoue->second.find("[  PASSED  ] 1 test."), std::string::npos) << rejoue->second;
    return;
  }
  const fs::path petit = racine / "versions";
  fs::remove_all(petit / "1.23.1");
  ASSERT_EQ(::mount("tmpfs", petit.c_str(), "tmpfs", 0, "size=1m"), 0) << std::strerror(errno);
  struct Demonter {
    fs::path p;
    ~Demonter() { ::umount2(p.c_str(), MNT_DETACH); }
  } demonter{petit};
  installer_version_locale("1.23.1");
  contexte.executable = fs::canonical(racine / "versions/1.23.1/bin/kavro");
  contexte.reserve_donnees = 0;

  Manifeste m = publier("1.24.0", entrees_avec_gros_fichier("1.24.0", 2 << 20));
  modifier_etat_maj([&](EtatMaj& e) { e.enLigne = m; });
  auto r = installer_maj(contexte);
  ASSERT_FALSE(r) << "installed although the disk was full";
  EXPECT_EQ(r.error().cle, texte_maj::place);
  EXPECT_NE(r.error().texte.find(": it needs 2.1 MiB and 0."), std::string::npos) << r.error().texte;
  verifier_rien_change(r.error().texte);

  // With room for it, the same release installs whole.
  ASSERT_EQ(::mount(nullptr, petit.c_str(), nullptr, MS_REMOUNT, "size=4m"), 0) << std::strerror(errno);
  reinitialiser_etat_maj();
  modifier_etat_maj([&](EtatMaj& e) { e.enLigne = m; });
  r = installer_maj(contexte);
  ASSERT_TRUE(r) << r.error().ligne();
  EXPECT_EQ(cible_courante(), "versions/1.24.0");
  EXPECT_EQ(lire_texte(racine / "versions/1.24.0/share/gros"), std::string(2 << 20, 'x'));
}

// The installation root and the data folder on one small file system (both
// under the home folder in practice), with less room than a mandatory release
// needs: the download never takes the room of the user's data, says why in
// the user's words, in the panel and on standard error, counts no attempt (it
// is tried again later) and leaves no part behind; a disk that fills anyway
// (no reserve) has the part removed at once.
TEST_F(Installation, UnTelechargementLaisseLaPlaceDesDonnees) {
  if (!std::getenv(dans_un_espace)) {
    auto rejoue = rejouer_dans_un_espace();
    if (!rejoue) GTEST_SKIP() << "no user namespace here to mount a small file system in";
    EXPECT_EQ(rejoue->first, 0) << rejoue->second;
    EXPECT_NE(rejoue->second.find("[  PASSED  ] 1 test."), std::string::npos) << rejoue->second;
    return;
  }
  const fs::path petit = dossier.chemin();
  ASSERT_EQ(::mount("tmpfs", petit.c_str(), "tmpfs", 0, "size=8m"), 0) << std::strerror(errno);
  struct Demonter {
    fs::path p;
    ~Demonter() { ::umount2(p.c_str(), MNT_DETACH); }
  } demonter{petit};
  installer_version_locale("1.23.1");
  fs::create_directory_symlink("versions/1.23.1", racine / "current");
  contexte.executable = fs::canonical(racine / "versions/1.23.1/bin/kavro");
  const uint64_t reserve = 2 << 20;
  contexte.reserve_donnees = reserve;
  essai::LangueChoisie francais("fr");

  auto entrees = entrees_version("1.24.0");
  entrees.push_back({"./share/gros", EntreeArchive::fichier, octets_aleatoires(12 << 20), 0644});
  const Manifeste m = publier("1.24.0", entrees);
  modifier_etat_maj([&](EtatMaj& e) { e.disponible = true; });

  auto parties = [&] {
    std::vector<std::string> trouvees;
    for (auto& e : fs::recursive_directory_iterator(petit))
      if (e.path().extension() == ".partiel") trouvees.push_back(e.path().string());
    return trouvees;
  };
  // What must hold after each refused try: the user's day is still written, nothing downloaded stays.
  auto donnees_d_abord = [&](const ResultatMaj<IssueInstallation>& r) {
    ASSERT_FALSE(r);
    EXPECT_TRUE(parties().empty()) << parties()[0];
    EXPECT_GE(place_disponible(petit).value_or(0), reserve);
    EXPECT_EQ(ecrire_atomiquement(compte() / (jour_test + std::string(".json")), std::string(256 << 10, '0')),
              std::error_code());
    EXPECT_EQ(cible_courante(), "versions/1.23.1");
    EXPECT_EQ(copier_etat_maj().erreur, r.error().texte) << "the panel says it";
    const std::string ligne = ligne_maj_ratee(r.error().ligne());
    EXPECT_TRUE(ligne.starts_with("kavro: mise \xC3\xA0 jour automatique rat\xC3\xA9" "e : " + r.error().texte))
        << ligne;
    EXPECT_EQ(ligne.find("\xE2\x80\x99"), std::string::npos) << "one apostrophe in a line: " << ligne;
  };

  // The manifest says the length: the archive is not even asked for.
  Manifeste avec_taille = m;
  avec_taille.taille = archive.size();
  auto r = installer_mise_a_jour(contexte, avec_taille, true);
  donnees_d_abord(r);
  EXPECT_EQ(r.error().cle, texte_maj::place);
  EXPECT_TRUE(web.recues(std::string(nom_archive_maj)).empty());

  // The server says it: nothing is written, the need and the room are said.
  r = installer_mise_a_jour(contexte, m, true);
  donnees_d_abord(r);
  EXPECT_TRUE(r.error().texte.starts_with("Il n'y a pas assez d'espace libre pour cette mise \xC3\xA0 jour : il lui faut 14,"))
      << r.error().texte;
  EXPECT_NE(r.error().texte.find(" Mio est libre."), std::string::npos) << r.error().texte;
  EXPECT_FALSE(ecrans().contains("majEssais")) << "short of room, the release is not at fault";

  // A server that does not say it: stopped when the room left falls to the reserve, the part removed.
  web.toujours("GET", std::string(nom_archive_maj), ReponseFactice::enorme(12 << 20, false));
  r = installer_mise_a_jour(contexte, m, true);
  donnees_d_abord(r);
  EXPECT_EQ(r.error().cle, texte_maj::place);

  // Without a reserve the disk fills: the part is removed at once, the disk said full.
  contexte.reserve_donnees = 0;
  r = installer_mise_a_jour(contexte, m, true);
  donnees_d_abord(r);
  EXPECT_EQ(r.error().cle, texte_maj::ecriture);
  EXPECT_NE(r.error().detail.find("le disque est plein"), std::string::npos) << r.error().detail;
  EXPECT_GE(place_disponible(petit).value_or(0), uint64_t{7} << 20) << "the disk is given back";
}

// 64 bytes changed inside a stored block of random data, the archive signed
// again: only the gzip stream's CRC-32 tells, and libarchive never checks it.
// Refused as damaged before anything is written, and not tried again.
TEST_F(Installation, UneArchiveAbimeeDansUnBlocStockeEstRefusee) {
  auto entrees = entrees_version("1.24.0");
  entrees.push_back({"./share/bruit", EntreeArchive::fichier, octets_aleatoires(256 << 10), 0644});
  Manifeste m = publier("1.24.0", entrees);
  std::string abimee = archive;
  for (size_t i = abimee.size() / 2; i < abimee.size() / 2 + 64; ++i) abimee[i] = static_cast<char>(abimee[i] ^ 0x5A);
  republier(m, abimee);

  // Unpacked by the library alone, it goes through without a word.
  DossierTemporaire seul;
  ecrire_texte(seul.chemin() / "a.tar.gz", abimee);
  fs::create_directories(seul.chemin() / "dossier");
  ASSERT_TRUE(deplier_archive(seul.chemin() / "a.tar.gz", seul.chemin() / "dossier", LimitesDepliage{}));
  EXPECT_NE(lire_texte(seul.chemin() / "dossier/share/bruit"), octets_aleatoires(256 << 10));

  modifier_etat_maj([&](EtatMaj& e) { e.enLigne = m; });
  auto r = installer_maj(contexte);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().texte, texte_maj::archive_abimee);
  EXPECT_NE(r.error().detail.find("the archive is damaged: its compressed data do not check"), std::string::npos)
      << r.error().detail;
  verifier_rien_change(std::string(texte_maj::archive_abimee));
  EXPECT_EQ(copier_etat_maj().archiveRefusee, (ArchiveRefusee{"1.24.0", sha256, "abimee"}));
  EXPECT_EQ(ecrans()["majRefus"]["raison"], "abimee");
  r = installer_maj(contexte);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().texte, texte_maj::archive_abimee);
  EXPECT_EQ(web.recues(std::string(nom_archive_maj)).size(), 1u) << "not downloaded again";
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
  LiensPlaces liens = {{"sub/up", ".."},         {"sub/haut", "up"},         {"lib", "share"},
                       {"share/sons", "../son"}, {"a/b/up", "../.."},        {"deep", "a/b"},
                       {"abs", "/usr"},          {"boucle", "boucle/x"}};
  // c2 -> c3 -> ... -> c41 -> bin: opening c2 follows 40 links, and a link to c2 41.
  for (int i = 2; i <= 41; ++i) liens.emplace(fmt::format("c{}", i), i < 41 ? fmt::format("c{}", i + 1) : "bin");
  using enum IssueLien;
  struct {
    P nom;
    const char* cible;
    IssueLien issue;
  } cas[] = {
      {{"esc"}, "sub/up/sub/up/sub/up/sub/up/../../../../OUT", dehors},
      {{"esc"}, "sub/up/sub/up/OUT", dedans},  // the top, twice: still inside
      {{"esc"}, "sub/haut/sub/haut/../../OUT", dehors},
      {{"esc"}, "sub/haut/..", dehors},
      {{"esc"}, "deep/up/..", dehors},
      {{"esc"}, "deep/up/bin", dedans},
      {{"bin", "son"}, "../lib/sons/a.m4a", dedans},
      {{"bin", "son"}, "../lib/sons/../../..", dehors},
      {{"esc"}, "abs/bin", dehors},
      {{"esc"}, "boucle", boucle},
      {{"x", "y"}, "../sub/up", dedans},
      {{"c2"}, "c3", dedans},  // 40 links, this one counted
      {{"c1"}, "c2", boucle},  // 41
      {{"c1"}, "c41/kavro", dedans},
  };
  for (const auto& c : cas)
    EXPECT_EQ(static_cast<int>(suivre_lien(c.nom, c.cible, liens)), static_cast<int>(c.issue)) << c.cible;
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

// As many links in a row as the system follows when it opens a name (40, the
// first one counted), and not one more.
TEST_F(Depliage, QuaranteLiensALaSuiteEtPasUnDePlus) {
  auto chaine = [](int n) {
    auto entrees = entrees_version("1.24.0");
    for (int i = 1; i <= n; ++i)
      entrees.push_back(
          {fmt::format("./share/c{}", i), EntreeArchive::lien, i < n ? fmt::format("c{}", i + 1) : "notes.txt"});
    return entrees;
  };
  ASSERT_TRUE(deplier(archive_tar_gz(chaine(40))));
  const fs::path dossier = temporaire.chemin() / "dossier";
  EXPECT_EQ(lire_texte(dossier / "share/c1"), "notes") << "the system opens a chain of 40";
  // One more link in front: the system refuses to open it, and the archive that holds it is refused.
  fs::create_symlink("c1", dossier / "share/c0");
  const int fd = ::open((dossier / "share/c0").c_str(), O_RDONLY | O_CLOEXEC);
  const int erreur = errno;
  if (fd >= 0) ::close(fd);
  EXPECT_EQ(fd, -1);
  EXPECT_EQ(erreur, ELOOP);

  fs::remove_all(dossier);
  auto r = deplier(archive_tar_gz(chaine(41)));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().cause, CauseDepliage::contenu);
  EXPECT_EQ(r.error().detail, "the update archive was refused: share/c1 (a loop of links, or more than 40 in a row)");
}

// Names beyond ASCII are UTF-8 in the archive (as the publishing script's tar
// writes them on any desktop) and are unpacked as such, whatever the language
// of the program: in an ASCII-only locale the library warned on each.
TEST_F(Depliage, DesNomsEnUtf8QuelleQueSoitLaLangue) {
  auto dans_la_locale = [](const char* nom, auto&& faire) {
    const locale_t locale = ::newlocale(LC_ALL_MASK, nom, nullptr);
    ASSERT_NE(locale, nullptr) << nom;
    const locale_t avant = ::uselocale(locale);
    faire();
    ::uselocale(avant);
    ::freelocale(locale);
  };
  auto entrees = entrees_version("1.24.0");
  entrees.push_back({"./share/café été.txt", EntreeArchive::fichier, "déjà", 0644});
  std::string octets;
  dans_la_locale("C.UTF-8", [&] { octets = archive_tar_gz(entrees); });
  for (const char* langue : {"C", "C.UTF-8"}) {
    SCOPED_TRACE(langue);
    fs::remove_all(temporaire.chemin() / "dossier");
    dans_la_locale(langue, [&] {
      auto r = deplier(octets);
      ASSERT_TRUE(r) << r.error().detail;
    });
    EXPECT_EQ(lire_texte(temporaire.chemin() / "dossier/share/café été.txt"), "déjà");
  }
}

TEST_F(Depliage, LaCauseDUnEchec) {
  // Cut in the middle of a file that does not compress.
  auto avec_bruit = entrees_version("1.24.0");
  avec_bruit.push_back({"share/bruit", EntreeArchive::fichier, octets_aleatoires(200'000), 0644});
  std::string abimee = archive_tar_gz(avec_bruit);
  abimee.resize(abimee.size() / 2);
  auto r = deplier(abimee);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().cause, CauseDepliage::abimee) << r.error().detail;
  // Read whole before anything is written: said damaged too.
  ecrire_texte(temporaire.chemin() / "a.tar.gz", abimee);
  auto apercu = examiner_archive(temporaire.chemin() / "a.tar.gz", LimitesDepliage{});
  ASSERT_FALSE(apercu);
  EXPECT_EQ(apercu.error().cause, CauseDepliage::abimee) << apercu.error().detail;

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
