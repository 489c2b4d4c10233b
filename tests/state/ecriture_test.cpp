/*
 * Checks where the data folder is placed, how temporary names and random identifiers are formed,
 * and how whole files are written and read. The folder tests steer the choice through environment
 * variables held by local objects. The write tests look at the target's bytes and also at the
 * names left beside it, so a forgotten temporary file makes them fail. The read tests separate a
 * file that does not exist from one that is damaged, two answers that must not overlap.
 */
#include "state/ecriture.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "outils.h"
#include "state/dossier.h"

namespace kavro {
namespace {
namespace fs = std::filesystem;

// Searches inside the name, because the marker is followed by random hex digits and is not a
// suffix.
bool a_un_temporaire(const fs::path& dossier) {
  for (const auto& nom : essai::noms_dans(dossier))
    if (nom.find(".tmp-") != std::string::npos) return true;
  return false;
}

TEST(DossierDonnees, TableDesCas) {
  struct Cas {
    const char* variable;  // nullptr = unset
    std::optional<fs::path> base;
    fs::path attendu;
  };
  // A usable override is taken exactly as given, relative or with a trailing slash, and "Kavro" is
  // not appended. Only the fallback to the base adds it.
  const Cas cas[] = {
      {nullptr, fs::path("/home/u/.local/share"), "/home/u/.local/share/Kavro"},
      {"", fs::path("/home/u/.local/share"), "/home/u/.local/share/Kavro"},
      {"/x", fs::path("/home/u/.local/share"), "/x"},
      {"/x/", std::nullopt, "/x/"},
      {"rel", fs::path("/b"), "rel"},
      {"\xff\xfe", fs::path("/b"), "/b/Kavro"},  // not UTF-8: as if unset
  };
  for (const auto& c : cas) {
    essai::Variable variable("KAVRO_DATA_DIRECTORY", c.variable);
    EXPECT_EQ(dossier_donnees(c.base), c.attendu) << (c.variable ? c.variable : "(unset)");
  }
}

// Without a base, the runtime folder is tried before TMPDIR. Under TMPDIR a private level is put
// between the shared folder and "Kavro", and that level carries the protection.
TEST(DossierDonnees, SansBaseResteChezLUtilisateur) {
  essai::Variable variable("KAVRO_DATA_DIRECTORY", nullptr);
  {
    essai::Variable execution("XDG_RUNTIME_DIR", "/run/user/1000");
    EXPECT_EQ(dossier_donnees(std::nullopt), "/run/user/1000/Kavro");
  }
  essai::DossierTemporaire tmp;
  essai::Variable execution("XDG_RUNTIME_DIR", nullptr);
  essai::Variable temporaire("TMPDIR", tmp.chemin().c_str());
  fs::path dossier = dossier_donnees(std::nullopt);
  EXPECT_EQ(dossier.filename(), "Kavro");
  fs::path prive = dossier.parent_path();
  EXPECT_EQ(prive.parent_path(), tmp.chemin());
  struct stat etat {};
  // lstat describes the entry itself; stat would follow a link and report the mode and owner of
  // its target.
  ASSERT_EQ(::lstat(prive.c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0700u);
  EXPECT_EQ(etat.st_uid, ::getuid());
}

TEST(DossierDonnees, UnLienPlaceParUnAutreEstRefuse) {
  essai::DossierTemporaire tmp;
  essai::DossierTemporaire ailleurs;
  // Occupies the per-user name before the call. The test creates the link itself, so its owner is
  // the current user and an ownership check alone would not refuse it.
  fs::create_directory_symlink(ailleurs.chemin(), tmp / ("kavro-" + std::to_string(::getuid())));
  essai::Variable variable("KAVRO_DATA_DIRECTORY", nullptr);
  essai::Variable execution("XDG_RUNTIME_DIR", nullptr);
  essai::Variable temporaire("TMPDIR", tmp.chemin().c_str());
  fs::path dossier = dossier_donnees(std::nullopt);
  // The result must neither go through the planted name nor show the link's target as an already
  // resolved path.
  EXPECT_NE(dossier.parent_path(), tmp / ("kavro-" + std::to_string(::getuid())));
  EXPECT_EQ(dossier.string().find(ailleurs.chemin().string()), std::string::npos);
}

TEST(DossierDonnees, BaseLocale) {
  {
    essai::Variable xdg("XDG_DATA_HOME", "/donnees");
    EXPECT_EQ(base_donnees_locale(), fs::path("/donnees"));
  }
  // A relative XDG_DATA_HOME is ignored and HOME takes over. Once HOME is unset as well, no base
  // is left, which is the nullopt case that dossier_donnees accepts.
  essai::Variable xdg("XDG_DATA_HOME", "relatif");
  essai::Variable maison("HOME", "/home/u");
  EXPECT_EQ(base_donnees_locale(), fs::path("/home/u/.local/share"));
  essai::Variable sans_maison("HOME", nullptr);
  EXPECT_EQ(base_donnees_locale(), std::nullopt);
}

TEST(DossierDonnees, CreeEnPrive) {
  essai::DossierTemporaire tmp;
  fs::path dossier = tmp / "a/Kavro";
  ASSERT_FALSE(creer_dossier_donnees(dossier));
  EXPECT_EQ(fs::status(dossier).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(CheminTemporaire, RemplaceLExtension) {
  const std::string hex(32, 'a');
  struct Cas {
    fs::path cible;
    fs::path attendu;
  };
  // Only the last extension is replaced: "2025-03-07.json.prev" keeps its ".json". The folder
  // stays that of the target, since a rename is atomic only within one file system.
  for (const auto& c : {Cas{"/d/reglages.json", "/d/reglages.tmp-" + hex}, Cas{"/d/x", "/d/x.tmp-" + hex},
                        Cas{"/d/2025-03-07.json", "/d/2025-03-07.tmp-" + hex},
                        Cas{"2025-03-07.json.prev", "2025-03-07.json.tmp-" + hex}}) {
    EXPECT_EQ(chemin_temporaire(c.cible, hex), c.attendu);
  }
}

TEST(Aleatoire, FormesDesIdentifiants) {
  // Same layout as a version 4 UUID without hyphens: 12 + 1 + 3 + 1 + 15 = 32 digits, with the
  // 13th fixed to 4 and the 17th limited to 8, 9, a or b.
  EXPECT_TRUE(std::regex_match(hex_aleatoire_32(), std::regex("[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}")));
  EXPECT_TRUE(std::regex_match(uuid_v4_aleatoire(),
                               std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
  EXPECT_NE(uuid_v4_aleatoire(), uuid_v4_aleatoire());
}

TEST(EcritureAtomique, CreeLesDossiersEtEcritLesOctetsExacts) {
  essai::DossierTemporaire tmp;
  fs::path cible = tmp / "a/b/c.json";
  // The explicit length keeps the NUL and the "fin" after it; built from the bare literal, the
  // string would stop after 13 bytes.
  const std::string octets("{\n  \"x\" : 1\n}\0fin", 17);
  ASSERT_FALSE(ecrire_atomiquement(cible, octets));
  EXPECT_EQ(essai::lire_fichier(cible), octets);
  EXPECT_EQ(essai::noms_dans(tmp / "a/b"), std::vector<std::string>{"c.json"});
  EXPECT_EQ(fs::status(cible).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // Replacing keeps only the new contents.
  ASSERT_FALSE(ecrire_atomiquement(cible, "court"));
  EXPECT_EQ(essai::lire_fichier(cible), "court");
  // Empty contents are a valid write: the file stays and becomes empty.
  ASSERT_FALSE(ecrire_atomiquement(cible, ""));
  EXPECT_EQ(essai::lire_fichier(cible), "");
}

// Failures built without permissions, so that they also fail as root.
TEST(EcritureAtomique, UnEchecLaisseLAncienFichierEtAucunTemporaire) {
  essai::DossierTemporaire tmp;
  // The target is a non-empty folder: the rename is refused.
  fs::path dossier_cible = tmp / "cible.json";
  essai::ecrire_fichier(dossier_cible / "dedans.txt", "ancien");
  std::error_code erreur = ecrire_atomiquement(dossier_cible, "nouveau");
  EXPECT_TRUE(erreur);
  EXPECT_EQ(essai::lire_fichier(dossier_cible / "dedans.txt"), "ancien");
  // The refusal comes at the rename, after the temporary file has been written, so the failure
  // path has to delete it.
  EXPECT_FALSE(a_un_temporaire(tmp.chemin()));

  // A parent component is a regular file.
  essai::ecrire_fichier(tmp / "fichier", "je suis un fichier");
  erreur = ecrire_atomiquement(tmp / "fichier/sous/x.json", "x");
  EXPECT_EQ(erreur, std::errc::not_a_directory);
  EXPECT_EQ(essai::lire_fichier(tmp / "fichier"), "je suis un fichier");
  EXPECT_FALSE(a_un_temporaire(tmp.chemin()));
}

TEST(EcritureAtomique, EcrituresConcurrentesDonnentUnTamponComplet) {
  essai::DossierTemporaire tmp;
  fs::path cible = tmp / "meme.json";
  std::vector<std::string> tampons;
  // One letter per buffer: a file mixing two writes would equal none of the eight. The vector is
  // full before any thread starts, so the references the threads capture stay valid.
  for (char c = 'a'; c < 'a' + 8; ++c) tampons.emplace_back(200'000, c);
  std::vector<std::thread> fils;
  for (const auto& t : tampons)
    fils.emplace_back([&cible, &t] {
      for (int i = 0; i < 5; ++i) EXPECT_FALSE(ecrire_atomiquement(cible, t));
    });
  for (auto& f : fils) f.join();
  std::string final = essai::lire_fichier(cible);
  EXPECT_NE(std::find(tampons.begin(), tampons.end(), final), tampons.end());
  // Eight threads writing five times make 40 writes, and a single name may remain.
  EXPECT_EQ(essai::noms_dans(tmp.chemin()), std::vector<std::string>{"meme.json"});
}

TEST(LectureEntiere, DistingueIntrouvableDesAutresEchecs) {
  essai::DossierTemporaire tmp;
  auto absent = lire_fichier_entier(tmp / "absent.json", 1000);
  ASSERT_FALSE(absent);
  EXPECT_TRUE(est_introuvable(absent.error()));
  EXPECT_FALSE(est_abime(absent.error()));
  std::string gros(300'000, 'z');
  essai::ecrire_fichier(tmp / "gros", gros);
  // The limit is inclusive: a file of exactly that size is read, while the next test refuses 1001
  // bytes for a limit of 1000.
  EXPECT_EQ(lire_fichier_entier(tmp / "gros", gros.size()).value(), gros);
}

// What cannot be a file Kavro wrote is refused at once, never waited on or read
// to its end: a FIFO nobody writes to, an endless device, a folder, too many bytes.
TEST(LectureEntiere, CeQuiNEstPasUnFichierEstAbime) {
  essai::DossierTemporaire tmp;
  // Opening a FIFO for reading normally blocks until a writer appears, so a regression here would
  // show as a hung test and not as a failed check.
  ASSERT_EQ(::mkfifo((tmp / "fifo.json").c_str(), 0600), 0);
  // A device like this reports a size of 0, so comparing the reported size with the limit would
  // not stop the read.
  fs::create_symlink("/dev/zero", tmp / "zero.json");
  fs::create_directory(tmp / "dossier.json");
  essai::ecrire_fichier(tmp / "gros.json", std::string(1001, 'z'));
  for (const char* nom : {"fifo.json", "zero.json", "dossier.json", "gros.json"}) {
    SCOPED_TRACE(nom);
    auto lu = lire_fichier_entier(tmp / nom, 1000);
    // Must be an ASSERT: the lines below call error(), which is only valid when there is no value.
    ASSERT_FALSE(lu);
    EXPECT_TRUE(est_abime(lu.error()));
    EXPECT_FALSE(est_introuvable(lu.error()));
  }
}

}  // namespace
}  // namespace kavro
