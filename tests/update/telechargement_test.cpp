/*
 * Checks the resumable download of the update archive: what is asked of the server when part of
 * the file is already on disk, what stays after a failure, and which leftover folders survive a
 * cleanup. The tests lay out a download folder by hand (the .partiel file, attendu.json, verrou),
 * run the real functions against a scripted server, then read the requests it received and the
 * files left. ArchiveInterrompue joins the pieces: a stopped download, the end of the process, the
 * cleanup at start, a new check and a second install.
 */
#include <gtest/gtest.h>
#include <sys/file.h>
#include <fcntl.h>

#include "update/outils_maj.h"
#include "update/serveur_archive.h"
#include "update/telechargement.h"
#include "update/verification_maj.h"

namespace kavro::test {
namespace {

namespace fs = std::filesystem;

// The quotes belong to an ETag's value in HTTP, so the constant can go into the header and be
// compared with If-Range as it stands.
const std::string etag = "\"v1\"";

// A download folder of a temporary root holding the first `deja` bytes of `archive`.
class Reprise : public ::testing::Test {
 protected:
  // The hash is computed from the member archive, which therefore has to be declared before
  // sha256: members are initialised in the order of their declaration.
  Reprise() : archive(octets_aleatoires(300'000)), sha256(sha256_hex(archive)) {}

  // Builds what an interrupted download leaves: the first bytes, and the record of the hash,
  // validator and total length they belong to. A sha_attendu other than the real hash makes a part
  // that belongs to another update.
  DossierTelechargement dossier_avec(size_t deja, const std::string& sha_attendu, const std::string& validateur) {
    auto d = DossierTelechargement::creer(racine.chemin());
    EXPECT_TRUE(d);
    ecrire_texte(d->chemin() / (std::string(nom_archive_maj) + ".partiel"), archive.substr(0, deja));
    ecrire_texte(d->chemin() / "attendu.json",
                 nlohmann::json{{"sha256", sha_attendu}, {"validateur", validateur}, {"total", archive.size()}}.dump());
    // *d is an lvalue inside its wrapper, so the move has to be written out; a plain return would
    // ask for a copy.
    return std::move(*d);
  }

  DossierTemporaire racine;
  std::string archive, sha256;
};

TEST_F(Reprise, LeServeurDecideDeLaSuite) {
  // 300,000 bytes give 150,000 here. Offsets count from 0, so "bytes=150000-" names the first
  // missing byte.
  const size_t moitie = archive.size() / 2;
  struct Cas {
    const char* nom;
    std::string sha_du_morceau;  // what the part was made for
    ServeurArchive::Script script;
    // An empty string stands for a request without a range.
    std::vector<std::string> plages;  // the Range header of each request
  };
  // Sends the whole file whatever was asked. The body must replace the kept half: added after it,
  // the file would have 450,000 bytes and the wrong hash.
  auto entier = [&](const RequeteArchive&, ConnexionArchive& c) { repondre(c, 200, archive, {"ETag: " + etag}); };
  std::vector<Cas> cas = {
      {"the rest as asked", sha256,
       [&](const RequeteArchive& r, ConnexionArchive& c) {
         // The script checks the request itself: without the saved validator in If-Range and a
         // range, it answers 500 and the case fails.
         if (r.entete("if-range") == etag && debut_plage(r)) repondre_plage(c, archive, *debut_plage(r));
         else repondre(c, 500, "");
       },
       {fmt::format("bytes={}-", moitie)}},
      {"ranges refused: the whole file", sha256, entier, {fmt::format("bytes={}-", moitie)}},
      {"another start than asked: asked again from the first byte", sha256,
       [&](const RequeteArchive& r, ConnexionArchive& c) {
         // The answer starts at byte 10 though 150000 was asked. Appended to the part, its bytes
         // would sit at the wrong offset, so the client has to look at the start the server
         // announces.
         if (debut_plage(r)) repondre_plage(c, archive, 10);
         else repondre(c, 200, archive);
       },
       {fmt::format("bytes={}-", moitie), ""}},
      {"416: asked again from the first byte", sha256,
       [&](const RequeteArchive& r, ConnexionArchive& c) {
         // 416 means that the range cannot be served. The kept part is given up, and the second
         // request carries no range.
         if (debut_plage(r)) repondre(c, 416, "");
         else repondre(c, 200, archive);
       },
       {fmt::format("bytes={}-", moitie), ""}},
      {"a part of another update: never continued (the validator is not even UTF-8)", std::string(64, 'a'),
       [&](const RequeteArchive&, ConnexionArchive& c) { repondre(c, 200, archive, {"ETag: \"\xff\xfe\""}); },
       {""}},
  };
  // The last case's ETag holds bytes that are not UTF-8. By default nlohmann's dump() throws on
  // such a string, so recording the validator must not be what breaks the download.
  for (auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // Each case has its own server, so recues() lists the requests of that case alone.
    ServeurArchive serveur(c.script);
    auto dossier = dossier_avec(moitie, c.sha_du_morceau, etag);
    std::vector<std::pair<uint64_t, std::optional<uint64_t>>> suivi;
    auto r = telecharger_archive(dossier, serveur.base() + "/a.tar.gz", sha256, "essai", LimitesTelechargement{},
                                 [&](uint64_t recus, std::optional<uint64_t> total) { suivi.emplace_back(recus, total); });
    ASSERT_TRUE(r) << r.error().ligne();
    EXPECT_EQ(*r, dossier.archive());
    EXPECT_EQ(lire_texte(*r), archive);
    std::vector<std::string> plages;
    for (auto& q : serveur.recues()) plages.push_back(q.entete("range"));
    EXPECT_EQ(plages, c.plages);
    ASSERT_FALSE(suivi.empty());
    // Progress counts the kept bytes too: the last call says 300,000 of 300,000 even when only
    // 150,000 came over the network.
    EXPECT_EQ(suivi.back(), std::make_pair(uint64_t(archive.size()), std::optional<uint64_t>(archive.size())));
    EXPECT_EQ(dossier.sha256_attendu(), sha256) << "a later run knows what the folder holds";
    // The cases share one root, so each folder is removed before the next is made.
    dossier.jeter();
  }
}

TEST_F(Reprise, UnToutQuiNeSeHachePasEstOublie) {
  ServeurArchive serveur([&](const RequeteArchive& r, ConnexionArchive& c) {
    repondre_plage(c, archive, debut_plage(r).value_or(0));
  });
  std::string abime = archive;
  // One bit is flipped in byte 10, within the 1,000 bytes kept. The server sends a correct rest,
  // so the length comes out right and only the hash of the whole shows the damage.
  abime[10] ^= 1;
  auto dossier = dossier_avec(1000, sha256, etag);
  // Replaces the good part written by dossier_avec; attendu.json still names the right hash, so
  // the part looks fit to be continued.
  ecrire_texte(dossier.chemin() / (std::string(nom_archive_maj) + ".partiel"), abime.substr(0, 1000));
  auto r = telecharger_archive(dossier, serveur.base() + "/a.tar.gz", sha256, "essai", LimitesTelechargement{});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().texte, "The download could not be verified; your app has been kept.");
  // If the damaged part stayed, later tries would continue it and fail in the same way.
  EXPECT_EQ(dossier.octets_gardes(), 0u) << "the next try starts from the first byte";
}

TEST_F(Reprise, UneArchiveTropGrandeEstArreteeDesLEntete) {
  ServeurArchive serveur([&](const RequeteArchive&, ConnexionArchive& c) { repondre(c, 200, archive); });
  auto dossier = DossierTelechargement::creer(racine.chemin());
  ASSERT_TRUE(dossier);
  auto r = telecharger_archive(*dossier, serveur.base() + "/a.tar.gz", sha256, "essai",
                               LimitesTelechargement{.taille_max = 1000});
  ASSERT_FALSE(r);
  // The limit is 1000 bytes and the message counts whole MiB: 1000 / 1048576 rounds down to 0.
  EXPECT_EQ(r.error().detail, "the update archive is larger than 0 MiB");
  EXPECT_EQ(dossier->octets_gardes(), 0u);
}

// A redirect's own body is not the archive; plain http does not leave this computer.
TEST_F(Reprise, LesRedirectionsSuiventLaRegleDuClient) {
  // The last branch takes the paths not named above, here /ailleurs.tar.gz. Names under .invalid
  // never resolve, so following that redirect would end in a different error from the one expected
  // below.
  ServeurArchive serveur([&](const RequeteArchive& r, ConnexionArchive& c) {
    if (r.chemin() == "/a.tar.gz") repondre(c, 302, "not the archive", {"Location: /v2/a.tar.gz"});
    else if (r.chemin() == "/boucle.tar.gz") repondre(c, 302, "", {"Location: /boucle.tar.gz"});
    else if (r.chemin() == "/v2/a.tar.gz") repondre(c, 200, archive);
    else repondre(c, 301, "", {"Location: http://other.invalid/a.tar.gz"});
  });
  auto suivie = DossierTelechargement::creer(racine.chemin());
  ASSERT_TRUE(suivie);
  auto r = telecharger_archive(*suivie, serveur.base() + "/a.tar.gz", sha256, "essai", LimitesTelechargement{});
  ASSERT_TRUE(r) << r.error().ligne();
  EXPECT_EQ(lire_texte(*r), archive);
  suivie->jeter();

  auto refusee = DossierTelechargement::creer(racine.chemin());
  ASSERT_TRUE(refusee);
  r = telecharger_archive(*refusee, serveur.base() + "/ailleurs.tar.gz", sha256, "essai", LimitesTelechargement{});
  ASSERT_FALSE(r);
  // Not a name lookup's failure: nothing was tried there.
  EXPECT_EQ(r.error().detail, "HTTP 301");
  // Two requests for the redirect that was followed (/a.tar.gz, then /v2/a.tar.gz) and one for the
  // refused one: 2 + 1 = 3.
  EXPECT_EQ(serveur.recues().size(), 3u);

  // A server that sends the download to itself without end: said as such, not as out of reach.
  r = telecharger_archive(*refusee, serveur.base() + "/boucle.tar.gz", sha256, "essai", LimitesTelechargement{});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().texte, texte_maj::redirections);
  EXPECT_EQ(r.error().detail, "the server sent too many redirects");
}

TEST(Nettoyage, LesDossiersSansProcessusOuDePlusDUnJourPartent) {
  DossierTemporaire racine;
  const fs::path r = racine.chemin();
  // This process holds both folders, so only their age tells them apart.
  auto tenu = DossierTelechargement::creer(r);
  auto tenu_ancien = DossierTelechargement::creer(r);
  ASSERT_TRUE(tenu && tenu_ancien);
  // No process holds this folder or sans-verrou: here the lock file exists but nobody has locked
  // it, there it is missing. This part also has no attendu.json to say what it belongs to, so it
  // cannot be kept for a next try.
  ecrire_texte(r / "kavro-update-abandonne/Kavro-Linux-x86_64.tar.gz.partiel", "moitie");
  ecrire_texte(r / "kavro-update-abandonne/verrou", "");
  ecrire_texte(r / "kavro-update-sans-verrou/x", "");
  ecrire_texte(r / "autre/x", "");
  // The link has the prefix of a download folder but leads to one that has not. The cleanup must
  // leave the link in place and its target untouched.
  fs::create_directory_symlink(r / "autre", r / "kavro-update-lien");
  // Used two days ago, still held: gone as well.
  const auto avant_hier = fs::file_time_type::clock::now() - std::chrono::hours(48);
  // The folder and its lock file are both set back 48 hours, so neither shows a recent use.
  fs::last_write_time(tenu_ancien->chemin(), avant_hier);
  fs::last_write_time(tenu_ancien->chemin() / "verrou", avant_hier);

  nettoyer_telechargements(r, std::chrono::system_clock::now());

  std::vector<std::string> restants;
  for (auto& e : fs::directory_iterator(r)) restants.push_back(e.path().filename().string());
  // directory_iterator gives no fixed order and the name of tenu is not known in advance, so both
  // lists are sorted before they are compared.
  std::sort(restants.begin(), restants.end());
  std::vector<std::string> attendus{"autre", "kavro-update-lien", tenu->chemin().filename().string()};
  std::sort(attendus.begin(), attendus.end());
  EXPECT_EQ(restants, attendus);
  EXPECT_TRUE(fs::exists(r / "autre/x")) << "a link is never followed";
}

// What a process that ended in the middle of a download leaves: the folder, its
// part and what the part must become; its lock went with the process.
fs::path laisser_un_telechargement(const fs::path& racine, const std::string& partie, const std::string& sha256) {
  auto d = DossierTelechargement::creer(racine);
  EXPECT_TRUE(d);
  ecrire_texte(d->chemin() / (std::string(nom_archive_maj) + ".partiel"), partie);
  // No total is written here, unlike in dossier_avec; the part has to be usable without it.
  ecrire_texte(d->chemin() / "attendu.json", nlohmann::json{{"sha256", sha256}, {"validateur", etag}}.dump());
  // d is destroyed on return and its hold on the folder goes with it, but the folder stays on
  // disk.
  return d->chemin();
}

// A download left by an earlier run is kept for the next try: the last used
// one that holds part of an archive, whatever its age; every other goes.
TEST(Nettoyage, LeDernierTelechargementLaisseEstRepris) {
  DossierTemporaire racine;
  const fs::path r = racine.chemin();
  const std::string sha_a(64, 'a'), sha_b(64, 'b');
  const fs::path ancien = laisser_un_telechargement(r, "debut", sha_a);
  const fs::path dernier = laisser_un_telechargement(r, "debut", sha_b);
  // vide has no bytes to continue, and illisible is about to get a record without a usable hash.
  // Both are newer than dernier, so a choice by date alone would keep the wrong folder.
  const fs::path vide = laisser_un_telechargement(r, "", sha_a);
  const fs::path illisible = laisser_un_telechargement(r, "debut", sha_a);
  ecrire_texte(illisible / "attendu.json", R"({"sha256": "pas une empreinte"})");
  // The last used, though three days ago.
  for (auto [dossier, heures] : {std::pair{ancien, 96}, std::pair{dernier, 72}}) {
    const auto quand = fs::file_time_type::clock::now() - std::chrono::hours(heures);
    for (auto& e : fs::directory_iterator(dossier)) fs::last_write_time(e.path(), quand);
    fs::last_write_time(dossier, quand);
  }

  nettoyer_telechargements(r, std::chrono::system_clock::now());

  std::vector<fs::path> restants;
  for (auto& e : fs::directory_iterator(r)) restants.push_back(e.path());
  EXPECT_EQ(restants, std::vector<fs::path>{dernier});
  EXPECT_FALSE(DossierTelechargement::prendre(dernier)) << "held by this process now";
  // The cleanup already holds this folder, which is why prendre fails above; this call hands that
  // hold over when the hash is the one recorded.
  auto repris = reprendre_telechargement(r, sha_b);
  ASSERT_TRUE(repris);
  EXPECT_EQ(repris->chemin(), dernier);
  EXPECT_EQ(repris->octets_gardes(), 5u);
  repris->jeter();
}

// The whole update over a server that stops in the middle of the archive and
// stays silent: the try ends after the silence, keeps what came, and the next
// try asks for the rest and installs.
class ArchiveInterrompue : public BancMaj {
 protected:
  ArchiveInterrompue()
      : serveur([this](const RequeteArchive& r, ConnexionArchive& c) {
          if (r.chemin().starts_with("/version-linux")) {
            // The script and servir_manifeste take the same lock, since a test changes the
            // manifest while the server is running.
            std::lock_guard garde(verrou_manifeste);
            if (!manifeste_servi) return repondre(c, 500, "");
            return repondre(c, 200, manifeste_en_json(*manifeste_servi).dump());
          }
          if (!debut_plage(r)) {
            const size_t moitie = archive.size() / 2;
            // The full length is announced but only half is sent, so the client knows that bytes
            // are missing and waits for them until its limit of silence is reached.
            c.ecrire(entete_reponse(200, {fmt::format("Content-Length: {}", archive.size()), "ETag: " + etag}));
            c.ecrire(std::string_view(archive).substr(0, moitie));
            c.se_taire();
            return;
          }
          // As HTTP has it, a validator that does not match brings the whole file instead of the
          // range.
          if (r.entete("if-range") != etag) return repondre(c, 200, archive, {"ETag: " + etag});
          repondre_plage(c, archive, *debut_plage(r), {"ETag: " + etag});
        }) {
    std::vector<EntreeArchive> entrees = entrees_version("1.24.0");
    // Random bytes do not compress, so this entry keeps the archive large and its first half a
    // real part to resume.
    entrees.push_back({"share/bruit", EntreeArchive::fichier, octets_aleatoires(200'000), 0644});
    manifeste = publier("1.24.0", entrees);
    manifeste_servi = manifeste;
    (void)modifier_reglages(*coeur, [&](Reglages& r) { r.serverUrl = serveur.base(); });
    // Two seconds keep the test short. The sentence shown to the user speaks of 30 seconds
    // whatever is set here.
    contexte.silence_telechargement = std::chrono::seconds(2);
  }
  std::vector<std::string> dossiers_de_telechargement() const {
    std::vector<std::string> r;
    for (auto& e : fs::directory_iterator(racine))
      if (e.path().filename().string().starts_with("kavro-update-")) r.push_back(e.path().filename().string());
    return r;
  }

  // The end of this process: its hold on the kept download goes, the folder stays.
  void finir_le_processus() { (void)reprendre_telechargement(racine, sha256); }
  void servir_manifeste(std::optional<Manifeste> m) {
    std::lock_guard garde(verrou_manifeste);
    manifeste_servi = std::move(m);
  }

  Manifeste manifeste;
  std::mutex verrou_manifeste;
  std::optional<Manifeste> manifeste_servi;  // none: the server fails
  // Declared last, so the manifest and the lock used by its script are built before the server and
  // destroyed after it.
  ServeurArchive serveur;
};

TEST_F(ArchiveInterrompue, LeProchainEssaiDemandeLaSuiteEtInstalle) {
  auto premier = installer_maj(contexte);
  ASSERT_FALSE(premier);
  EXPECT_EQ(premier.error().texte,
            "The download stopped: nothing came for 30 seconds. The next try picks up where it stopped.");
  EXPECT_EQ(copier_etat_maj().erreur, premier.error().texte);
  auto gardes = dossiers_de_telechargement();
  ASSERT_EQ(gardes.size(), 1u) << "what came is kept";
  EXPECT_EQ(fs::file_size(racine / gardes[0] / (std::string(nom_archive_maj) + ".partiel")), archive.size() / 2);
  EXPECT_EQ(cible_courante(), "versions/1.23.1");

  auto second = installer_maj(contexte);
  ASSERT_TRUE(second) << second.error().ligne();
  auto demandes = serveur.recues("/" + std::string(nom_archive_maj));
  // Exactly two archive requests: the first without a range, the second from the first missing
  // byte. The ETag goes along, so an archive replaced in the meantime would come back whole and
  // not be joined to the old half.
  ASSERT_EQ(demandes.size(), 2u);
  EXPECT_EQ(demandes[0].entete("range"), "");
  EXPECT_EQ(demandes[1].entete("range"), fmt::format("bytes={}-", archive.size() / 2));
  EXPECT_EQ(demandes[1].entete("if-range"), etag);
  EXPECT_EQ(demandes[1].entete("user-agent"), "Kavro-Linux/1.23.1");
  EXPECT_EQ(cible_courante(), "versions/1.24.0");
  // octets_aleatoires must give the same bytes for the same size, since the expected content is
  // made anew here.
  EXPECT_EQ(lire_texte(racine / "versions/1.24.0/share/bruit"), octets_aleatoires(200'000)) << "the archive was whole";
  EXPECT_TRUE(dossiers_de_telechargement().empty());
}

// Killed at half: the next run takes the folder over at start, its first
// check finds the same release, and its try asks only for the rest.
TEST_F(ArchiveInterrompue, LaSuiteApresUnRedemarrage) {
  ASSERT_FALSE(installer_maj(contexte));
  finir_le_processus();
  // State in memory does not outlive a process, so it is cleared too; otherwise the check below
  // could lean on what the first run had found.
  reinitialiser_etat_maj();
  ASSERT_EQ(dossiers_de_telechargement().size(), 1u);

  // The order is that of a start: the cleanup takes hold of the folder left behind, and only then
  // does a check decide whether it stays.
  nettoyer_telechargements(racine, std::chrono::system_clock::now());
  ASSERT_EQ(dossiers_de_telechargement().size(), 1u) << "kept at start";
  auto trouve = chercher_maj(contexte);
  ASSERT_TRUE(trouve && *trouve) << "the same release is offered";
  auto r = installer_maj(contexte);
  ASSERT_TRUE(r) << r.error().ligne();

  auto demandes = serveur.recues("/" + std::string(nom_archive_maj));
  ASSERT_EQ(demandes.size(), 2u);
  EXPECT_EQ(demandes[1].entete("range"), fmt::format("bytes={}-", archive.size() / 2));
  EXPECT_EQ(demandes[1].entete("if-range"), etag);
  EXPECT_EQ(cible_courante(), "versions/1.24.0");
  EXPECT_EQ(lire_texte(racine / "versions/1.24.0/share/bruit"), octets_aleatoires(200'000)) << "the archive was whole";
  EXPECT_TRUE(dossiers_de_telechargement().empty()) << "installed: gone";
}

// What a check says decides whether a download left by an earlier run stays.
TEST_F(ArchiveInterrompue, LaPartieLaisseeSuitLaReleaseOfferte) {
  CleEssai autre_cle;
  Manifeste autre_release = manifeste;
  autre_release.sha256 = std::string(64, 'c');
  // Signed with the bench's own key, so this release is a valid offer; only its hash differs from
  // that of the part.
  autre_release.signature = cle.signer_maj(manifeste.version, *autre_release.sha256);
  Manifeste pas_plus_neuve = manifeste;
  pas_plus_neuve.version = "1.23.1";
  Manifeste mal_signee = manifeste;
  // Version and hash match the part, but another key signed them. A refused release does not keep
  // its download, even when the bytes would fit.
  mal_signee.signature = autre_cle.signer_maj(manifeste.version, sha256);
  struct {
    const char* nom;
    std::optional<Manifeste> servi;
    // A part stays when the offered release has its hash or when nothing was learned: a server
    // that fails does not prove that the release is gone.
    bool reste;
  } cas[] = {
      {"the same release", manifeste, true},
      {"the server fails: nothing known", std::nullopt, true},
      {"another release of the same version", autre_release, false},
      {"no newer version", pas_plus_neuve, false},
      {"the release refused (another signature)", mal_signee, false},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.nom);
    reinitialiser_etat_maj();
    // A folder still held from the round before would answer for this one, so that hold is dropped
    // along with the state.
    oublier_archive_gardee();
    const fs::path laisse = laisser_un_telechargement(racine, archive.substr(0, 1000), sha256);
    nettoyer_telechargements(racine, std::chrono::system_clock::now());
    ASSERT_TRUE(fs::exists(laisse));
    servir_manifeste(c.servi);
    (void)chercher_maj(contexte);
    EXPECT_EQ(fs::exists(laisse), c.reste);
    // The files on disk and the hold in memory must agree. The hold taken here ends with the
    // temporary.
    EXPECT_EQ(reprendre_telechargement(racine, sha256).has_value(), c.reste);
  }
}

}  // namespace
}  // namespace kavro::test
