/*
 * Loads and saves day files in a temporary folder, with a fake clock and with read, write and wait
 * functions that a test can replace to cause failures. Most tests put files in place, call
 * charger_journee or enregistrer_journee, then look at up to three files: the day file, its .prev
 * copy holding an earlier day, and the .abime copy that keeps bytes which could not be used. The
 * rule behind them is that no stored bytes are lost without a copy when they can't be read. The
 * remaining tests cover which keys and folder names are accepted, and the listing and counting of
 * days.
 */
#include "state/jours.h"

#include <sys/mount.h>
#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

#include "outils.h"
#include "platform/fake/horloge_factice.h"
#include "state/ecriture.h"
#include "state/empreinte.h"

namespace kavro {
namespace {
namespace fs = std::filesystem;

constexpr const char* CLE = "2025-03-07";

// The seconds act as a label: comparing them tells which save a file or a load came from.
Journee jour_de(const char* cle, int64_t secondes) {
  Journee j = journee_vide(cle);
  j.seconds = secondes;
  return j;
}

// Gives each test its own folder, storage settings and clock. The clock starts at 1741338000 and
// that number ends up in the name of a file set aside, so tests can spell the name out in full.
class Jours : public ::testing::Test {
 protected:
  Jours() : rangement(rangement_jours(tmp.chemin(), "guest")), horloge(1741338000.0) {
    // Records each wait instead of sleeping, so retries cost no time and can be counted.
    rangement.attendre = [this](std::chrono::milliseconds d) { attentes.push_back(d); };
  }
  fs::path compte() const { return tmp / "days/accounts/guest"; }
  fs::path fichier(const std::string& nom) const { return compte() / nom; }
  // Counts the reads of the day file; the first `echecs` fail with `erreur`.
  void lecteur_qui_echoue(int echecs, std::errc erreur) {
    // The counter moves only for the day file, because && stops before it for other names; .prev
    // is read normally. With echecs at 3, calls one to three fail, the fourth reads, and lectures
    // ends at 4. The arguments are captured by value since the function outlives this call.
    rangement.lire = [this, echecs, erreur](const fs::path& chemin) -> std::expected<std::string, std::error_code> {
      if (chemin.filename() == std::string(CLE) + ".json" && lectures++ < echecs)
        return std::unexpected(std::make_error_code(erreur));
      return lire_fichier_entier(chemin, TAILLE_JOURNEE_MAX);
    };
  }

  // Must stay declared before rangement: members are built in this order, and rangement takes its
  // path from tmp.
  essai::DossierTemporaire tmp;
  RangementJours rangement;
  HorlogeFactice horloge;
  std::vector<std::chrono::milliseconds> attentes;
  int lectures = 0;
};

// A missing file is an ordinary new day, not a failure to retry: one read, no wait. With 0
// failures the reader only counts. The load also creates the account folder.
TEST_F(Jours, SansFichierLeJourVideApresUneLecture) {
  lecteur_qui_echoue(0, std::errc::io_error);
  EXPECT_EQ(charger_journee(rangement, CLE, horloge), journee_vide(CLE));
  EXPECT_EQ(lectures, 1);
  EXPECT_TRUE(attentes.empty());
  EXPECT_TRUE(fs::is_directory(compte()));
}

TEST_F(Jours, UnFichierAbimeEstMisDeCoteEtLaCopiePrecedenteServie) {
  // Well-formed text, but for another day than the file name says, which counts as damage just
  // like broken JSON.
  const std::string abime = texte_canonique(jour_de("2025-03-08", 9));
  essai::ecrire_fichier(fichier("2025-03-07.json"), abime);
  essai::ecrire_fichier(fichier("2025-03-07.json.prev"), texte_canonique(jour_de(CLE, 5)));
  EXPECT_EQ(charger_journee(rangement, CLE, horloge), jour_de(CLE, 5));
  EXPECT_FALSE(fs::exists(fichier("2025-03-07.json")));
  EXPECT_EQ(essai::lire_fichier(fichier("2025-03-07.json.abime-1741338000")), abime);
  EXPECT_TRUE(attentes.empty());  // no retry for an unreadable text
}

// A day file that is no regular file, or larger than any day, is set aside at
// once like a damaged one (no retry, nothing waited on), and the .prev copy serves.
TEST_F(Jours, UnFichierQuiNEnEstPasUnEstMisDeCote) {
  for (const auto& c : essai::fichiers_qui_n_en_sont_pas(TAILLE_JOURNEE_MAX)) {
    SCOPED_TRACE(c.nom);
    // The clock does not move between cases, so each one would use the same .abime name. Starting
    // from an empty folder keeps one case's leftovers from satisfying the next.
    fs::remove_all(compte());
    fs::create_directories(compte());
    c.creer(fichier("2025-03-07.json"));
    essai::ecrire_fichier(fichier("2025-03-07.json.prev"), texte_canonique(jour_de(CLE, 5)));
    EXPECT_EQ(charger_journee(rangement, CLE, horloge), jour_de(CLE, 5));
    EXPECT_TRUE(attentes.empty());
    // symlink_status looks at the entry itself; following a link would report a dangling one as
    // absent.
    EXPECT_EQ(fs::symlink_status(fichier("2025-03-07.json")).type(), fs::file_type::not_found);
    EXPECT_NE(fs::symlink_status(fichier("2025-03-07.json.abime-1741338000")).type(), fs::file_type::not_found);
    // The next save writes a real day file.
    ASSERT_FALSE(enregistrer_journee(rangement, jour_de(CLE, 6), horloge));
    EXPECT_EQ(charger_journee(rangement, CLE, horloge), jour_de(CLE, 6));
  }
}

// The .prev copy must carry the right date as well. When it does not, the load falls back to the
// empty day and leaves the copy alone.
TEST_F(Jours, UneCopiePrecedenteDUnAutreJourNeSertPasEtResteIntacte) {
  const std::string autre = texte_canonique(jour_de("2025-03-06", 5));
  essai::ecrire_fichier(fichier("2025-03-07.json"), "{pas du json");
  essai::ecrire_fichier(fichier("2025-03-07.json.prev"), autre);
  EXPECT_EQ(charger_journee(rangement, CLE, horloge), journee_vide(CLE));
  EXPECT_EQ(essai::lire_fichier(fichier("2025-03-07.json.prev")), autre);
}

// The name has a resolution of one second, so both files get the suffix 1741338000 and the later
// one takes the place of the earlier.
TEST_F(Jours, DeuxMisesDeCoteDansLaMemeSecondeLaSecondeRemplace) {
  essai::ecrire_fichier(fichier("2025-03-07.json"), "premier");
  charger_journee(rangement, CLE, horloge);
  essai::ecrire_fichier(fichier("2025-03-07.json"), "second");
  charger_journee(rangement, CLE, horloge);
  EXPECT_EQ(essai::lire_fichier(fichier("2025-03-07.json.abime-1741338000")), "second");
}

// Three failed reads, each followed by a wait of 100 ms, then a fourth that succeeds.
TEST_F(Jours, UneLectureQuiEchoueUnMomentEstReprise) {
  essai::ecrire_fichier(fichier("2025-03-07.json"), texte_canonique(jour_de(CLE, 42)));
  lecteur_qui_echoue(3, std::errc::device_or_resource_busy);
  EXPECT_EQ(charger_journee(rangement, CLE, horloge), jour_de(CLE, 42));
  EXPECT_EQ(lectures, 4);
  EXPECT_EQ(attentes, std::vector<std::chrono::milliseconds>(3, std::chrono::milliseconds(100)));
}

// A file that exists but never reads: five reads, the .prev copy, the file left in
// place, and the next save keeps its bytes aside instead of overwriting them.
TEST_F(Jours, UnFichierIlisibleNEstJamaisEcrase) {
  const std::string original = texte_canonique(jour_de(CLE, 7200));
  essai::ecrire_fichier(fichier("2025-03-07.json"), original);
  essai::ecrire_fichier(fichier("2025-03-07.json.prev"), texte_canonique(jour_de(CLE, 5)));
  // 1000 is far above the number of attempts, so the day file can't be read through rangement at
  // all. essai::lire_fichier does not go through this function and can still check the bytes.
  lecteur_qui_echoue(1000, std::errc::permission_denied);
  EXPECT_EQ(charger_journee(rangement, CLE, horloge), jour_de(CLE, 5));
  EXPECT_EQ(lectures, 5);
  // One wait fewer than reads: nothing is waited for after the last attempt.
  EXPECT_EQ(attentes.size(), 4u);
  EXPECT_EQ(essai::lire_fichier(fichier("2025-03-07.json")), original);

  // The save returns a std::error_code, which is false on success, hence ASSERT_FALSE for a save
  // that must work.
  ASSERT_FALSE(enregistrer_journee(rangement, jour_de(CLE, 6), horloge));
  EXPECT_EQ(essai::lire_fichier(fichier("2025-03-07.json.abime-1741338000")), original);
  EXPECT_EQ(essai::lire_fichier(fichier("2025-03-07.json")), texte_canonique(jour_de(CLE, 6)));
  // The .prev copy was not replaced by an unreadable file's copy.
  EXPECT_EQ(essai::lire_fichier(fichier("2025-03-07.json.prev")), texte_canonique(jour_de(CLE, 5)));
}

// Writing over a file that was never read would destroy 7200 counted seconds. When the file can't
// be moved away first, the save must return an error and leave it as it is. The target name is
// taken by a folder that is not empty, onto which a file can't be renamed.
TEST_F(Jours, SansPouvoirMettreDeCoteLEnregistrementEstRefuse) {
  const std::string original = texte_canonique(jour_de(CLE, 7200));
  essai::ecrire_fichier(fichier("2025-03-07.json"), original);
  essai::ecrire_fichier(fichier("2025-03-07.json.abime-1741338000/occupe"), "x");  // the rename must fail
  lecteur_qui_echoue(1000, std::errc::io_error);
  charger_journee(rangement, CLE, horloge);
  EXPECT_TRUE(enregistrer_journee(rangement, jour_de(CLE, 6), horloge));
  EXPECT_EQ(essai::lire_fichier(fichier("2025-03-07.json")), original);
}

TEST_F(Jours, EnregistrerGardeLaVersionPrecedente) {
  ASSERT_FALSE(enregistrer_journee(rangement, jour_de(CLE, 1), horloge));
  // Comparing the complete list of names also proves that a first save makes no .prev and leaves
  // no temporary file.
  EXPECT_EQ(essai::noms_dans(compte()), std::vector<std::string>{"2025-03-07.json"});
  EXPECT_EQ(essai::lire_fichier(fichier("2025-03-07.json")), texte_canonique(jour_de(CLE, 1)));
  ASSERT_FALSE(enregistrer_journee(rangement, jour_de(CLE, 2), horloge));
  EXPECT_EQ(essai::lire_fichier(fichier("2025-03-07.json.prev")), texte_canonique(jour_de(CLE, 1)));
  EXPECT_EQ(charger_journee(rangement, CLE, horloge), jour_de(CLE, 2));
}

// The counter saves every 15 s: a day that did not change is not written again, unless
// its file was changed or removed meanwhile.
TEST_F(Jours, LeMemeJourNEstPasReecritSurLeFichierQuIlALaisse) {
  ASSERT_FALSE(enregistrer_journee(rangement, jour_de(CLE, 1), horloge));
  ASSERT_FALSE(enregistrer_journee(rangement, jour_de(CLE, 2), horloge));
  // Two saves came first so that both files exist; their times show whether the third save touched
  // either.
  const auto ecrit = fs::last_write_time(fichier("2025-03-07.json"));
  const auto prev = fs::last_write_time(fichier("2025-03-07.json.prev"));
  ASSERT_FALSE(enregistrer_journee(rangement, jour_de(CLE, 2), horloge));
  EXPECT_EQ(fs::last_write_time(fichier("2025-03-07.json")), ecrit);
  EXPECT_EQ(fs::last_write_time(fichier("2025-03-07.json.prev")), prev);
  // If the unchanged day had been rotated, .prev would now hold 2 and the older version, 1, would
  // be gone.
  EXPECT_EQ(essai::lire_fichier(fichier("2025-03-07.json.prev")), texte_canonique(jour_de(CLE, 1)));

  struct Cas {
    const char* quoi;
    std::function<void()> entre_deux;
  };
  // In each case the day to save is the same as the last one saved, so comparing days alone would
  // skip the write. The first text is itself a readable day, and keeping it would leave an empty
  // day in place of the 2 seconds.
  const std::vector<Cas> cas = {
      {"changed by another program", [&] { essai::ecrire_fichier(fichier("2025-03-07.json"), "{\"date\":\"2025-03-07\"}"); }},
      {"removed", [&] { fs::remove(fichier("2025-03-07.json")); }},
      {"touched", [&] { fs::last_write_time(fichier("2025-03-07.json"), ecrit - std::chrono::hours(1)); }},
  };
  for (const auto& c : cas) {
    c.entre_deux();
    ASSERT_FALSE(enregistrer_journee(rangement, jour_de(CLE, 2), horloge)) << c.quoi;
    EXPECT_EQ(essai::lire_fichier(fichier("2025-03-07.json")), texte_canonique(jour_de(CLE, 2))) << c.quoi;
    EXPECT_EQ(charger_journee(rangement, CLE, horloge), jour_de(CLE, 2)) << c.quoi;
  }
}

// A full disk: every write fails. The save says so, the day file keeps what the last
// save wrote and .prev stays a sound day; the next save once there is room writes.
TEST_F(Jours, DisquePleinLeFichierEtSaCopieRestentSains) {
  ASSERT_FALSE(enregistrer_journee(rangement, jour_de(CLE, 10), horloge));
  ASSERT_FALSE(enregistrer_journee(rangement, jour_de(CLE, 20), horloge));
  std::error_code panne = std::make_error_code(std::errc::no_space_on_device);
  // panne is captured by reference: while it holds an error each write fails with it, and once
  // cleared the real writer runs.
  rangement.ecrire = [&panne](const fs::path& chemin, std::string_view octets) {
    return panne ? panne : ecrire_atomiquement(chemin, octets);
  };
  // Fails twice in a row, because the second attempt starts from the files left by the first.
  for (int secondes : {30, 40}) EXPECT_EQ(enregistrer_journee(rangement, jour_de(CLE, secondes), horloge), panne);
  EXPECT_EQ(essai::lire_fichier(fichier("2025-03-07.json")), texte_canonique(jour_de(CLE, 20)));
  // .prev already holds 20, the same as the day file: the rotation took place before the write
  // failed. It must therefore hold a complete day at that point too.
  EXPECT_EQ(lire_fichier_journee(fichier("2025-03-07.json.prev"), CLE), jour_de(CLE, 20));
  EXPECT_EQ(essai::noms_dans(compte()), (std::vector<std::string>{"2025-03-07.json", "2025-03-07.json.prev"}));

  panne.clear();
  ASSERT_FALSE(enregistrer_journee(rangement, jour_de(CLE, 40), horloge));
  EXPECT_EQ(charger_journee(rangement, CLE, horloge), jour_de(CLE, 40));
  EXPECT_EQ(lire_fichier_journee(fichier("2025-03-07.json.prev"), CLE), jour_de(CLE, 20));
}

// The same on a real full file system, when this test may mount one: the rotation
// used to leave a cut, empty .prev there.
TEST_F(Jours, DisquePleinReelAucuneCopieCoupee) {
  const fs::path petit = tmp / "petit";
  fs::create_directories(petit);
  // Mounting needs rights that the test may not have, so a refusal skips the test instead of
  // failing it.
  if (::mount("tmpfs", petit.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "no tmpfs can be mounted here";
  // Unmounts on every way out, including an ASSERT that returns early. As a local object it is
  // destroyed before the fixture's temporary folder is removed. MNT_DETACH lets the unmount go
  // through even if something is still in use.
  struct Demonter {
    fs::path p;
    ~Demonter() { ::umount2(p.c_str(), MNT_DETACH); }
  } demonter{petit};
  // Separate settings rooted in the small file system; the fixture's own still point at the normal
  // folder.
  RangementJours r = rangement_jours(petit, "guest");
  ASSERT_FALSE(enregistrer_journee(r, jour_de(CLE, 10), horloge));
  // Fill what is left.
  {
    std::ofstream remplissage(petit / "remplissage", std::ios::binary);
    const std::string bloc(4096, 'x');
    // write returns the stream, which turns false at the first block that does not fit, and that
    // ends the loop.
    while (remplissage.write(bloc.data(), bloc.size())) {
    }
  }
  Journee grand = jour_de(CLE, 20);
  // Makes the text more than 10 kB long, so it can't squeeze into the little that the filling may
  // leave.
  for (int i = 0; i < 500; ++i) grand.apps["application " + std::to_string(i)] = i;
  EXPECT_TRUE(enregistrer_journee(r, grand, horloge));
  const fs::path dossier = petit / "days/accounts/guest";
  EXPECT_EQ(lire_fichier_journee(dossier / "2025-03-07.json", CLE), jour_de(CLE, 10));
  // A full disk may prevent the copy from being made at all. What matters is that a copy which
  // exists is whole.
  if (fs::exists(dossier / "2025-03-07.json.prev")) {
    EXPECT_EQ(lire_fichier_journee(dossier / "2025-03-07.json.prev", CLE), jour_de(CLE, 10));
  }
  fs::remove(petit / "remplissage");
  ASSERT_FALSE(enregistrer_journee(r, grand, horloge));
  EXPECT_EQ(charger_journee(r, CLE, horloge), grand);
}

// A folder (or any other non-file) put where today's file was while Kavro runs: it is
// set aside as at a load and the day is written anew; .prev keeps the last sound day.
TEST_F(Jours, UnDossierALaPlaceDuFichierEstMisDeCote) {
  ASSERT_FALSE(enregistrer_journee(rangement, jour_de(CLE, 10), horloge));
  ASSERT_FALSE(enregistrer_journee(rangement, jour_de(CLE, 20), horloge));
  fs::remove(fichier("2025-03-07.json"));
  // Writing a file below the day file's path turns that path into a folder.
  essai::ecrire_fichier(fichier("2025-03-07.json/dedans"), "x");
  ASSERT_FALSE(enregistrer_journee(rangement, jour_de(CLE, 30), horloge));
  EXPECT_EQ(essai::lire_fichier(fichier("2025-03-07.json.abime-1741338000/dedans")), "x");
  EXPECT_EQ(charger_journee(rangement, CLE, horloge), jour_de(CLE, 30));
  // Still 10: day 20 was removed by hand, and the folder that took its place is not copied to
  // .prev.
  EXPECT_EQ(lire_fichier_journee(fichier("2025-03-07.json.prev"), CLE), jour_de(CLE, 10));
}

// One bad session (no "seconds") no longer loses a past day: the rest is read, the
// original is kept beside it, the day file then holds what was read, and the day's
// totals are the stored ones.
TEST_F(Jours, UneSessionAbimeeNEmportePasLeJour) {
  const std::string original =
      R"({"date":"2025-03-07","seconds":3600,"apps":{"Code":3600},"tasks":{},"idleEvents":0,"sessions":[)"
      R"({"start":1741330000,"end":1741331800,"seconds":1800,"endReason":"manual"},)"
      R"({"start":1741332000,"end":1741333800,"endReason":"manual"}],"sites":{},"wasted":0,"wastedSites":{}})";
  essai::ecrire_fichier(fichier("2025-03-07.json"), original);
  Journee attendue = jour_de(CLE, 3600);
  attendue.apps["Code"] = 3600;
  // Only the complete session remains. The total stays at 3600 as stored and is not recomputed
  // from the 1800 seconds of that session.
  attendue.sessions.push_back(Session{1741330000, 1741331800, 1800, "manual", std::nullopt});
  EXPECT_EQ(charger_journee(rangement, CLE, horloge), attendue);
  EXPECT_EQ(essai::lire_fichier(fichier("2025-03-07.json.abime-1741338000")), original);
  EXPECT_EQ(essai::lire_fichier(fichier("2025-03-07.json")), texte_canonique(attendue));

  // With the clock moved by 10, a second setting aside would get its own name ending in
  // 1741338010. Its absence shows that the rewritten file now reads as an ordinary day.
  horloge.avancer(10);
  EXPECT_EQ(charger_journee(rangement, CLE, horloge), attendue);
  EXPECT_FALSE(fs::exists(fichier("2025-03-07.json.abime-1741338010")));
}

// The key becomes a file name, so one that climbs out of the folder, is empty or is no calendar
// date is refused by the save. The load returns an empty day under that key.
TEST_F(Jours, CleQuiNEstPasUnJourRefusee) {
  for (const char* cle : {"../reglages", "2025-02-30", "..", "2025-03-07/../../x", ""}) {
    Journee j = journee_vide(cle);
    // Makes the day differ from the empty one, so a load that found it saved somewhere would be
    // noticed.
    j.seconds = 1;
    EXPECT_EQ(enregistrer_journee(rangement, j, horloge), std::errc::invalid_argument) << cle;
    EXPECT_EQ(charger_journee(rangement, cle, horloge), journee_vide(cle)) << cle;
  }
  // Walks the whole temporary folder and not just the account's, as a bad key could have placed a
  // file higher up.
  for (const auto& entree : fs::recursive_directory_iterator(tmp.chemin()))
    EXPECT_FALSE(entree.is_regular_file()) << entree.path();
}

// A name that could lead elsewhere falls back to the guest folder, while one of 64 letters is used
// as it stands.
TEST_F(Jours, NomDeDossierDeCompteSur) {
  for (const char* nom : {"..", "../../etc", "", "a/b"}) {
    rangement.dossier_compte = nom;
    EXPECT_EQ(dossier_compte(rangement), compte()) << nom;
  }
  rangement.dossier_compte = std::string(64, 'a');
  EXPECT_EQ(dossier_compte(rangement), tmp / "days/accounts" / std::string(64, 'a'));
}

// A name counts only if it is a real, zero-padded date followed by exactly .json in lower case.
// The result is sorted, whatever order the files were created in.
TEST_F(Jours, ListeDesJoursEnregistres) {
  for (const char* nom : {"2025-03-07.json", "2025-03-07.json.prev", "2025-3-7.json", "notes.json", "2025-03-05.json",
                          "2025-13-99.json", "2025-03-06.json.abime-1741338000", "2025-03-08.tmp-0123", "2025-03-09.JSON",
                          "envoyes.json"})
    essai::ecrire_fichier(fichier(nom), "x");
  // Listed below although it is a folder: the listing goes by name alone.
  fs::create_directories(fichier("2025-01-01.json"));
  EXPECT_EQ(jours_enregistres(rangement), (std::vector<std::string>{"2025-01-01", "2025-03-05", "2025-03-07"}));
  // An account with no folder yet gives an empty list.
  rangement.dossier_compte = "neuf";
  EXPECT_TRUE(jours_enregistres(rangement).empty());
}

// Gives the n days before the key, oldest first and without the key itself: 3 days before
// 2025-03-01 start at 2025-02-26. A malformed key, zero or a negative n gives an empty list. Near
// the start of year 0000 the list is cut short, so 3 days before 0000-01-02 gives just one.
TEST(JoursPrecedents, TableDesCas) {
  struct Cas {
    const char* cle;
    int n;
    std::vector<std::string> attendu;
  };
  const Cas cas[] = {
      {"2025-03-01", 3, {"2025-02-26", "2025-02-27", "2025-02-28"}},
      {"2024-03-01", 2, {"2024-02-28", "2024-02-29"}},
      {"2025-01-01", 1, {"2024-12-31"}},
      {"2025/03/01", 3, {}},
      {"2025-03-01", 0, {}},
      {"2025-03-01", -2, {}},
      {"0000-01-02", 3, {"0000-01-01"}},
  };
  for (const auto& c : cas) EXPECT_EQ(jours_precedents(c.cle, c.n), c.attendu) << c.cle << " " << c.n;
  EXPECT_EQ(jours_precedents("2025-03-07", 28).size(), 28u);
}

}  // namespace
}  // namespace kavro
