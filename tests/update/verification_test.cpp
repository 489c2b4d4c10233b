/*
 * Checks how the app asks for the newest release: which host comes first and when the second is
 * tried, how a reply is judged by size, JSON, version and signature, and what ends up in the
 * shared update state. A test scripts the fake servers web and direct, calls chercher_maj, then
 * compares the result, the requests received and a copy of the state. That state lives on between
 * calls, so the loops over cases set it up again in each round.
 */
#include <gtest/gtest.h>

#include "state/traduction.h"
#include "update/outils_maj.h"
#include "update/verification_maj.h"

namespace kavro::test {
namespace {

class Verification : public BancMaj {
 protected:
  // A signed manifest of `version` on `serveur` (no archive needed to check).
  void offrir(ServeurFactice& serveur, const std::string& version) {
    // The signature covers the version and the hash together. A check downloads no archive, so a
    // made-up hash of the right length is enough.
    const std::string sha(64, 'c');
    Manifeste m{.version = version, .sha256 = sha, .signature = cle.signer_maj(version, sha)};
    serveur.toujours("GET", "version-linux", ReponseFactice::json(200, manifeste_en_json(m)));
  }
  void route_directe_jusqua(int64_t instant) {
    // An instant later than the fake clock's opens the direct route, and an earlier one closes it.
    serveur->secours.avec([&](EtatSecours& s) { s.direct_jusqua = instant; });
  }
};

TEST_F(Verification, MemeVersionRienADisponibleSansErreur) {
  offrir(web, "1.23.1");
  auto r = chercher_maj(contexte);
  ASSERT_TRUE(r);
  // A success that holds no manifest: the check worked and there is nothing to install. A failure
  // would leave r itself without a value.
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
  // The manifest is signed with the bench's key, while the app now accepts only a newly made one;
  // the version is newer and is refused all the same.
  contexte.cles = {CleEssai().publique()};
  auto r = chercher_maj(contexte);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().texte, texte_refus_signature());
  EtatMaj e = copier_etat_maj();
  EXPECT_FALSE(e.disponible);
  EXPECT_EQ(e.erreur, texte_refus_signature());
  // enLigne records what the server announced and disponible whether it may be installed, so
  // 1.24.0 shows in the first and not in the second.
  ASSERT_TRUE(e.enLigne);
  EXPECT_EQ(e.enLigne->version, "1.24.0");
}

// A manifest padded with blanks to exactly `taille` bytes.
std::string manifeste_de_taille(size_t taille) {
  std::string corps = R"({"version":"1.22.0"})";
  // The blanks go right after the opening brace, where JSON allows them, so nothing but the size
  // is unusual. taille must be at least the 20 bytes of the text, or the unsigned subtraction
  // wraps round; 65,536 gives 65,516 blanks.
  corps.insert(1, taille - corps.size(), ' ');
  return corps;
}

TEST_F(Verification, ErreursDuServeur) {
  const std::string illisible = "The update server sent something that is not an update.";
  // A failed check speaks of the check: nothing was being downloaded.
  const std::string sans_reponse = "The update server could not say whether there is an update. Please try again later.";
  struct {
    const char* nom;
    ReponseFactice reponse;
    std::string texte, detail;
  } cas[] = {
      {"404", ReponseFactice::json(404, {{"error", "no"}}), sans_reponse, "HTTP 404"},
      {"500", ReponseFactice{500, "oops"}, sans_reponse, "HTTP 500"},
      {"garbage", ReponseFactice{200, "<html>"}, illisible, "error decoding the update manifest"},
      {"no version", ReponseFactice::json(200, {{"notes", "x"}}), illisible, "error decoding the update manifest"},
      {"one byte above 64 KiB", ReponseFactice{200, manifeste_de_taille(64 * 1024 + 1)}, illisible,
       "the manifest is larger than 64 KiB"},
      {"a whole MiB", ReponseFactice{200, manifeste_de_taille(1 << 20)}, illisible, "the manifest is larger"},
      // Said as a loop, never as a server out of reach.
      {"a loop of redirects", ReponseFactice{302, "", {{"Location", "/version-linux"}}},
       std::string(texte_maj::redirections), "the server sent too many redirects"},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.nom);
    reinitialiser_etat_maj();
    // A manifest already known is put in place for each case, to show that a bad reply does not
    // wipe it.
    modifier_etat_maj([](EtatMaj& e) { e.enLigne = Manifeste{.version = "1.22.0"}; });
    web.toujours("GET", "version-linux", c.reponse);
    // Both hosts give the same bad reply, so a second try at the other one cannot turn the case
    // into a success.
    direct.toujours("GET", "version-linux", c.reponse);
    auto r = chercher_maj(contexte);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().texte, c.texte);
    // Only the beginning is compared: the case of a whole MiB gives just the first words of its
    // message.
    EXPECT_TRUE(r.error().detail.starts_with(c.detail)) << r.error().detail;
    EtatMaj e = copier_etat_maj();
    EXPECT_EQ(e.erreur, r.error().texte) << "the page is told the sentence, never the detail";
    EXPECT_EQ(e.enLigne->version, "1.22.0") << "the last good manifest stays";
    // Only a check that got a usable reply sets this time; a failed one leaves it empty.
    EXPECT_FALSE(e.derniereVerification);
  }
}

// Whoever follows the state hears the check start and end, failed or not, and
// nothing when a change leaves the reply as it was.
TEST_F(Verification, LeSuiviEntendLaVerificationCommencerEtFinir) {
  std::vector<Json> suivis;
  suivre_etat_maj([&](const Json& etat) { suivis.push_back(etat); });
  web.toujours("GET", "version-linux", ReponseFactice{500, "oops"});
  direct.toujours("GET", "version-linux", ReponseFactice{500, "oops"});
  ASSERT_FALSE(chercher_maj(contexte));
  // Two events, one for the start and one for the end: the error and the cleared flag arrive in a
  // single change.
  ASSERT_EQ(suivis.size(), 2u);
  EXPECT_EQ(suivis[0]["verificationEnCours"], true);
  EXPECT_EQ(suivis[1]["verificationEnCours"], false);
  EXPECT_EQ(suivis[1]["erreur"], traduire(texte_maj::verification_impossible));
  EXPECT_EQ(suivis[1], serialiser_etat_maj(copier_etat_maj()));

  modifier_etat_maj([](EtatMaj& e) { e.verificationEnCours = false; });
  EXPECT_EQ(suivis.size(), 2u) << "no change, nothing heard";

  offrir(web, "1.23.1");
  ASSERT_TRUE(chercher_maj(contexte));
  // Index 2 is the start of the second check. How many changes follow is left open, so the end
  // state is read from back().
  ASSERT_GT(suivis.size(), 3u);
  EXPECT_EQ(suivis[2]["verificationEnCours"], true);
  EXPECT_EQ(suivis.back()["erreur"], nullptr);
  EXPECT_EQ(suivis.back()["derniereVerification"], int64_t(instant_test));
  EXPECT_EQ(suivis.back()["verificationEnCours"], false);
  // The follower writes into suivis, a local variable, so it is taken off before the vector goes.
  suivre_etat_maj(nullptr);
}

TEST_F(Verification, UnManifesteDe64KioEstLu) {
  // 65,536 bytes is the limit itself and is still read, while one byte more is refused. 1.22.0 is
  // older than the running 1.23.1, so the check succeeds without offering it.
  web.toujours("GET", "version-linux", ReponseFactice{200, manifeste_de_taille(64 * 1024)});
  auto r = chercher_maj(contexte);
  ASSERT_TRUE(r) << r.error().ligne();
  EXPECT_EQ(copier_etat_maj().enLigne->version, "1.22.0");
}

TEST_F(Verification, RepliEntreLesDeuxHotes) {
  // The web host is configured; the direct route is open: the server host is asked first.
  route_directe_jusqua(int64_t(instant_test) + 100);
  direct.toujours("GET", "version-linux", ReponseFactice{503, ""});
  offrir(web, "1.23.1");
  ASSERT_TRUE(chercher_maj(contexte));
  EXPECT_EQ(direct.recues("version-linux").size(), 1u);
  EXPECT_EQ(web.recues("version-linux").size(), 1u);
  // This names the host that gave the manifest, not the one asked first.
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
  // web would offer 1.24.0 if it were asked, so a wrong second try would show up as a success.
  offrir(web, "1.24.0");
  (void)modifier_reglages(*coeur, [&](Reglages& r) { r.serverUrl = perso.base(); });
  auto r = chercher_maj(contexte);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().texte, traduire(texte_maj::verification_impossible));
  EXPECT_EQ(perso.recues("version-linux").size(), 1u);
  EXPECT_TRUE(web.recues().empty());
  EXPECT_TRUE(direct.recues().empty());
}

TEST_F(Verification, LesDeuxHotesEchouentLErreurDuPremier) {
  (void)modifier_reglages(*coeur, [&](Reglages& r) { r.serverUrl = adresse_fermee(); });
  // The closed address is made the web host; otherwise it would count as a personal address and
  // direct would not be tried.
  hotes_serveur().hote_web = lire_reglages(*coeur).serverUrl;
  direct.toujours("GET", "version-linux", ReponseFactice{500, ""});
  auto r = chercher_maj(contexte);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().texte, "Kavro could not reach the update server. Check your connection and try again.")
      << "the connection error of the first try";
  EXPECT_FALSE(r.error().detail.empty()) << "libcurl's text, for standard error";
  EXPECT_EQ(direct.recues("version-linux").size(), 1u);
}

TEST_F(Verification, UneVerificationOuUneInstallationEnCoursRendRien) {
  offrir(web, "1.24.0");
  for (bool installation : {false, true}) {
    // The first round sets only the check as running, the second only the install. "avant" is a
    // marker that a check going through would have cleared.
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
