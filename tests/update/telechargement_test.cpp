#include <gtest/gtest.h>
#include <sys/file.h>
#include <fcntl.h>

#include "update/outils_maj.h"
#include "update/serveur_archive.h"
#include "update/telechargement.h"

namespace kavro::test {
namespace {

namespace fs = std::filesystem;

const std::string etag = "\"v1\"";

// Incompressible bytes, so that a part is a real part.
std::string octets_aleatoires(size_t n) {
  std::string s(n, '\0');
  uint64_t x = 0x9e3779b97f4a7c15ULL;
  for (auto& c : s) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    c = static_cast<char>(x);
  }
  return s;
}

// A download folder of a temporary root holding the first `deja` bytes of `archive`.
class Reprise : public ::testing::Test {
 protected:
  Reprise() : archive(octets_aleatoires(300'000)), sha256(sha256_hex(archive)) {}

  DossierTelechargement dossier_avec(size_t deja, const std::string& sha_attendu, const std::string& validateur) {
    auto d = DossierTelechargement::creer(racine.chemin());
    EXPECT_TRUE(d);
    ecrire_texte(d->chemin() / (std::string(nom_archive_maj) + ".partiel"), archive.substr(0, deja));
    ecrire_texte(d->chemin() / "attendu.json",
                 nlohmann::json{{"sha256", sha_attendu}, {"validateur", validateur}, {"total", archive.size()}}.dump());
    return std::move(*d);
  }

  DossierTemporaire racine;
  std::string archive, sha256;
};

TEST_F(Reprise, LeServeurDecideDeLaSuite) {
  const size_t moitie = archive.size() / 2;
  struct Cas {
    const char* nom;
    std::string sha_du_morceau;  // what the part was made for
    ServeurArchive::Script script;
    std::vector<std::string> plages;  // the Range header of each request
  };
  auto entier = [&](const RequeteArchive&, ConnexionArchive& c) { repondre(c, 200, archive, {"ETag: " + etag}); };
  std::vector<Cas> cas = {
      {"the rest as asked", sha256,
       [&](const RequeteArchive& r, ConnexionArchive& c) {
         if (r.entete("if-range") == etag && debut_plage(r)) repondre_plage(c, archive, *debut_plage(r));
         else repondre(c, 500, "");
       },
       {fmt::format("bytes={}-", moitie)}},
      {"ranges refused: the whole file", sha256, entier, {fmt::format("bytes={}-", moitie)}},
      {"another start than asked: asked again from the first byte", sha256,
       [&](const RequeteArchive& r, ConnexionArchive& c) {
         if (debut_plage(r)) repondre_plage(c, archive, 10);
         else repondre(c, 200, archive);
       },
       {fmt::format("bytes={}-", moitie), ""}},
      {"416: asked again from the first byte", sha256,
       [&](const RequeteArchive& r, ConnexionArchive& c) {
         if (debut_plage(r)) repondre(c, 416, "");
         else repondre(c, 200, archive);
       },
       {fmt::format("bytes={}-", moitie), ""}},
      {"a part of another update: never continued (the validator is not even UTF-8)", std::string(64, 'a'),
       [&](const RequeteArchive&, ConnexionArchive& c) { repondre(c, 200, archive, {"ETag: \"\xff\xfe\""}); },
       {""}},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.nom);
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
    EXPECT_EQ(suivi.back(), std::make_pair(uint64_t(archive.size()), std::optional<uint64_t>(archive.size())));
    EXPECT_FALSE(fs::exists(dossier.chemin() / "attendu.json"));
    dossier.jeter();
  }
}

TEST_F(Reprise, UnToutQuiNeSeHachePasEstOublie) {
  ServeurArchive serveur([&](const RequeteArchive& r, ConnexionArchive& c) {
    repondre_plage(c, archive, debut_plage(r).value_or(0));
  });
  std::string abime = archive;
  abime[10] ^= 1;
  auto dossier = dossier_avec(1000, sha256, etag);
  ecrire_texte(dossier.chemin() / (std::string(nom_archive_maj) + ".partiel"), abime.substr(0, 1000));
  auto r = telecharger_archive(dossier, serveur.base() + "/a.tar.gz", sha256, "essai", LimitesTelechargement{});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().texte, "The download could not be verified; your app has been kept.");
  EXPECT_EQ(dossier.octets_gardes(), 0u) << "the next try starts from the first byte";
}

TEST_F(Reprise, UneArchiveTropGrandeEstArreteeDesLEntete) {
  ServeurArchive serveur([&](const RequeteArchive&, ConnexionArchive& c) { repondre(c, 200, archive); });
  auto dossier = DossierTelechargement::creer(racine.chemin());
  ASSERT_TRUE(dossier);
  auto r = telecharger_archive(*dossier, serveur.base() + "/a.tar.gz", sha256, "essai",
                               LimitesTelechargement{.taille_max = 1000});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().detail, "the update archive is larger than 0 MiB");
  EXPECT_EQ(dossier->octets_gardes(), 0u);
}

// A redirect's own body is not the archive; plain http does not leave this computer.
TEST_F(Reprise, LesRedirectionsSuiventLaRegleDuClient) {
  ServeurArchive serveur([&](const RequeteArchive& r, ConnexionArchive& c) {
    if (r.chemin() == "/a.tar.gz") repondre(c, 302, "not the archive", {"Location: /v2/a.tar.gz"});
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
  EXPECT_EQ(serveur.recues().size(), 3u);
}

TEST(Nettoyage, LesDossiersSansProcessusOuDePlusDUnJourPartent) {
  DossierTemporaire racine;
  const fs::path r = racine.chemin();
  auto tenu = DossierTelechargement::creer(r);
  auto tenu_ancien = DossierTelechargement::creer(r);
  ASSERT_TRUE(tenu && tenu_ancien);
  ecrire_texte(r / "kavro-update-abandonne/Kavro-Linux-x86_64.tar.gz.partiel", "moitie");
  ecrire_texte(r / "kavro-update-abandonne/verrou", "");
  ecrire_texte(r / "kavro-update-sans-verrou/x", "");
  ecrire_texte(r / "autre/x", "");
  fs::create_directory_symlink(r / "autre", r / "kavro-update-lien");
  // Used two days ago, still held: gone as well.
  const auto avant_hier = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(tenu_ancien->chemin(), avant_hier);
  fs::last_write_time(tenu_ancien->chemin() / "verrou", avant_hier);

  nettoyer_telechargements(r, std::chrono::system_clock::now());

  std::vector<std::string> restants;
  for (auto& e : fs::directory_iterator(r)) restants.push_back(e.path().filename().string());
  std::sort(restants.begin(), restants.end());
  std::vector<std::string> attendus{"autre", "kavro-update-lien", tenu->chemin().filename().string()};
  std::sort(attendus.begin(), attendus.end());
  EXPECT_EQ(restants, attendus);
  EXPECT_TRUE(fs::exists(r / "autre/x")) << "a link is never followed";
}

// The whole update over a server that stops in the middle of the archive and
// stays silent: the try ends after the silence, keeps what came, and the next
// try asks for the rest and installs.
class ArchiveInterrompue : public BancMaj {
 protected:
  ArchiveInterrompue()
      : serveur([this](const RequeteArchive& r, ConnexionArchive& c) {
          if (r.chemin().starts_with("/version-linux")) return repondre(c, 200, manifeste_en_json(manifeste).dump());
          if (!debut_plage(r)) {
            const size_t moitie = archive.size() / 2;
            c.ecrire(entete_reponse(200, {fmt::format("Content-Length: {}", archive.size()), "ETag: " + etag}));
            c.ecrire(std::string_view(archive).substr(0, moitie));
            c.se_taire();
            return;
          }
          if (r.entete("if-range") != etag) return repondre(c, 200, archive, {"ETag: " + etag});
          repondre_plage(c, archive, *debut_plage(r), {"ETag: " + etag});
        }) {
    std::vector<EntreeArchive> entrees = entrees_version("1.24.0");
    entrees.push_back({"share/bruit", EntreeArchive::fichier, octets_aleatoires(200'000), 0644});
    manifeste = publier("1.24.0", entrees);
    (void)modifier_reglages(*coeur, [&](Reglages& r) { r.serverUrl = serveur.base(); });
    contexte.silence_telechargement = std::chrono::seconds(2);
  }
  std::vector<std::string> dossiers_de_telechargement() const {
    std::vector<std::string> r;
    for (auto& e : fs::directory_iterator(racine))
      if (e.path().filename().string().starts_with("kavro-update-")) r.push_back(e.path().filename().string());
    return r;
  }

  Manifeste manifeste;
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
  ASSERT_EQ(demandes.size(), 2u);
  EXPECT_EQ(demandes[0].entete("range"), "");
  EXPECT_EQ(demandes[1].entete("range"), fmt::format("bytes={}-", archive.size() / 2));
  EXPECT_EQ(demandes[1].entete("if-range"), etag);
  EXPECT_EQ(demandes[1].entete("user-agent"), "Kavro-Linux/1.23.1");
  EXPECT_EQ(cible_courante(), "versions/1.24.0");
  EXPECT_EQ(lire_texte(racine / "versions/1.24.0/share/bruit"), octets_aleatoires(200'000)) << "the archive was whole";
  EXPECT_TRUE(dossiers_de_telechargement().empty());
}

}  // namespace
}  // namespace kavro::test
