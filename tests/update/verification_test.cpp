#include <gtest/gtest.h>

#include "update/outils_maj.h"
#include "update/verification_maj.h"

namespace kavro::test {
namespace {

class Verification : public BancMaj {
 protected:
  // A signed manifest of `version` on `serveur` (no archive needed to check).
  void offrir(ServeurFactice& serveur, const std::string& version) {
    const std::string sha(64, 'c');
    Manifeste m{.version = version, .sha256 = sha, .signature = cle.signer_maj(version, sha)};
    serveur.toujours("GET", "version-linux", ReponseFactice::json(200, manifeste_en_json(m)));
  }
  void route_directe_jusqua(int64_t instant) {
    serveur->secours.avec([&](EtatSecours& s) { s.direct_jusqua = instant; });
  }
};

TEST_F(Verification, MemeVersionRienADisponibleSansErreur) {
  offrir(web, "1.23.1");
  auto r = chercher_maj(contexte);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->has_value());
  EtatMaj e = copier_etat_maj();
  EXPECT_FALSE(e.disponible);
  ASSERT_TRUE(e.enLigne);
  EXPECT_EQ(e.enLigne->version, "1.23.1");
  EXPECT_FALSE(e.erreur);
  EXPECT_EQ(e.derniereVerification, int64_t(instant_test));
  EXPECT_FALSE(e.verificationEnCours);
  auto q = web.recues("version-linux");
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].entete("User-Agent"), "Kavro-Linux/1.23.1");
  EXPECT_EQ(lire_serveur_maj(), web.base());
}

TEST_F(Verification, PlusRecenteEtSigneeEstTrouvee) {
  offrir(web, "1.24.0");
  auto r = chercher_maj(contexte);
  ASSERT_TRUE(r && r->has_value());
  EXPECT_EQ((*r)->version, "1.24.0");
  EXPECT_TRUE(copier_etat_maj().disponible);
}

TEST_F(Verification, PlusRecenteMalSigneeEstRefuseeMaisGardee) {
  offrir(web, "1.24.0");
  contexte.cles = {CleEssai().publique()};
  auto r = chercher_maj(contexte);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), texte_refus_signature());
  EtatMaj e = copier_etat_maj();
  EXPECT_FALSE(e.disponible);
  EXPECT_EQ(e.erreur, texte_refus_signature());
  ASSERT_TRUE(e.enLigne);
  EXPECT_EQ(e.enLigne->version, "1.24.0");
}

TEST_F(Verification, ErreursDuServeur) {
  struct {
    const char* nom;
    ReponseFactice reponse;
    std::string debut_erreur;
  } cas[] = {
      {"404", ReponseFactice::json(404, {{"error", "no"}}), texte_serveur_maj_indisponible()},
      {"500", ReponseFactice{500, "oops"}, texte_serveur_maj_indisponible()},
      {"garbage", ReponseFactice{200, "<html>"}, "error decoding the update manifest"},
      {"no version", ReponseFactice::json(200, {{"notes", "x"}}), "error decoding the update manifest"},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.nom);
    reinitialiser_etat_maj();
    modifier_etat_maj([](EtatMaj& e) { e.enLigne = Manifeste{.version = "1.22.0"}; });
    web.toujours("GET", "version-linux", c.reponse);
    direct.toujours("GET", "version-linux", c.reponse);
    auto r = chercher_maj(contexte);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().starts_with(c.debut_erreur)) << r.error();
    EtatMaj e = copier_etat_maj();
    EXPECT_EQ(e.erreur, r.error());
    EXPECT_EQ(e.enLigne->version, "1.22.0") << "the last good manifest stays";
    EXPECT_FALSE(e.derniereVerification);
  }
}

TEST_F(Verification, RepliEntreLesDeuxHotes) {
  // The web host is configured; the direct route is open: the server host is asked first.
  route_directe_jusqua(int64_t(instant_test) + 100);
  direct.toujours("GET", "version-linux", ReponseFactice{503, ""});
  offrir(web, "1.23.1");
  ASSERT_TRUE(chercher_maj(contexte));
  EXPECT_EQ(direct.recues("version-linux").size(), 1u);
  EXPECT_EQ(web.recues("version-linux").size(), 1u);
  EXPECT_EQ(lire_serveur_maj(), web.base());

  // The window has closed: the web host first, then the server host.
  web.oublier();
  direct.oublier();
  route_directe_jusqua(int64_t(instant_test) - 1);
  web.toujours("GET", "version-linux", ReponseFactice{500, ""});
  offrir(direct, "1.23.1");
  ASSERT_TRUE(chercher_maj(contexte));
  EXPECT_EQ(web.recues("version-linux").size(), 1u);
  EXPECT_EQ(direct.recues("version-linux").size(), 1u);
  EXPECT_EQ(lire_serveur_maj(), direct.base());
}

TEST_F(Verification, UneAdressePersonnelleNaPasDeSecondEssai) {
  ServeurFactice perso;
  perso.toujours("GET", "version-linux", ReponseFactice{500, ""});
  offrir(web, "1.24.0");
  (void)modifier_reglages(*coeur, [&](Reglages& r) { r.serverUrl = perso.base(); });
  auto r = chercher_maj(contexte);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), texte_serveur_maj_indisponible());
  EXPECT_EQ(perso.recues("version-linux").size(), 1u);
  EXPECT_TRUE(web.recues().empty());
  EXPECT_TRUE(direct.recues().empty());
}

TEST_F(Verification, LesDeuxHotesEchouentLErreurDuPremier) {
  (void)modifier_reglages(*coeur, [&](Reglages& r) { r.serverUrl = adresse_fermee(); });
  hotes_serveur().hote_web = lire_reglages(*coeur).serverUrl;
  direct.toujours("GET", "version-linux", ReponseFactice{500, ""});
  auto r = chercher_maj(contexte);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error(), texte_serveur_maj_indisponible()) << "the connection error of the first try";
  EXPECT_EQ(direct.recues("version-linux").size(), 1u);
}

TEST_F(Verification, UneVerificationOuUneInstallationEnCoursRendRien) {
  offrir(web, "1.24.0");
  for (bool installation : {false, true}) {
    modifier_etat_maj([&](EtatMaj& e) {
      e.verificationEnCours = !installation;
      e.installationEnCours = installation;
      e.erreur = "avant";
    });
    auto r = chercher_maj(contexte);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->has_value());
    EXPECT_EQ(copier_etat_maj().erreur, "avant") << "state unchanged";
  }
  EXPECT_TRUE(web.recues().empty());
}

}  // namespace
}  // namespace kavro::test
