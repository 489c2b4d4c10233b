// What the updater tells the pages and standard error after a failure: an
// archive refused for what it holds is not tried again, a folder Kavro may not
// write is told apart from a full disk, a copy that cannot update itself never
// asks the server, and every detail is in the language chosen.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

#include "state/outils.h"
#include "state/traduction.h"
#include "update/decision_maj.h"
#include "update/outils_maj.h"
#include "update/registre_maj.h"
#include "update/verification_maj.h"

namespace kavro::test {
namespace {

namespace fs = std::filesystem;

class EtatsMaj : public BancMaj {
 protected:
  size_t archives_demandees() { return web.recues(std::string(nom_archive_maj)).size(); }
};

TEST_F(EtatsMaj, UneArchiveRefuseeNEstPasRetentee) {
  std::vector<EntreeArchive> dehors = entrees_version("1.24.0");
  dehors.push_back({"../evade", EntreeArchive::fichier, "x"});
  const Manifeste m = publier("1.24.0", dehors);
  ASSERT_TRUE(chercher_maj(contexte).value());

  auto r = installer_maj(contexte);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().texte, texte_maj::contenu_refuse);
  EtatMaj e = copier_etat_maj();
  EXPECT_EQ(e.archiveRefusee, (ArchiveRefusee{"1.24.0", sha256, "contenu"}));
  EXPECT_TRUE(e.disponible) << "still the release offered";
  const Json dit_aux_pages = {{"version", "1.24.0"}, {"raison", "contenu"}};
  EXPECT_EQ(serialiser_etat_maj(e)["archiveRefusee"], dit_aux_pages);
  EXPECT_EQ(ecrans()["majRefus"], (Json{{"version", "1.24.0"}, {"sha256", sha256}, {"raison", "contenu"}}));
  ASSERT_EQ(archives_demandees(), 1u);

  // A restart: the state is made anew, the refusal comes back from the settings.
  auto redemarrer = [&] {
    reinitialiser_etat_maj();
    reprendre_archive_refusee(contexte);
  };
  redemarrer();
  EXPECT_EQ(copier_etat_maj().archiveRefusee, (ArchiveRefusee{"1.24.0", sha256, "contenu"}));
  // The first check of the new run finds the same release: the pages are told it was refused, as before.
  ASSERT_TRUE(chercher_maj(contexte).value());
  EXPECT_EQ(serialiser_etat_maj(copier_etat_maj())["archiveRefusee"], dit_aux_pages);
  // Neither the automatic task nor the user downloads it again.
  EXPECT_EQ(decider_maj(contexte, copier_etat_maj(), m, false).genre, GenreDecision::rien);
  r = installer_maj(contexte);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().texte, texte_maj::contenu_refuse);
  // Nor does a run that starts without a manifest and checks first when asked.
  redemarrer();
  r = installer_maj(contexte);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().texte, texte_maj::contenu_refuse);
  EXPECT_EQ(archives_demandees(), 1u);
  EXPECT_EQ(cible_courante(), "versions/1.23.1");

  // The same version published again with a sound archive is another release: offered and installed.
  publier("1.24.0", entrees_version("1.24.0"));
  ASSERT_TRUE(chercher_maj(contexte).value());
  EXPECT_FALSE(copier_etat_maj().archiveRefusee);
  EXPECT_FALSE(ecrans().contains("majRefus")) << "forgotten for good";
  EXPECT_EQ(serialiser_etat_maj(copier_etat_maj())["archiveRefusee"], Json(nullptr));
  ASSERT_TRUE(installer_maj(contexte));
  EXPECT_EQ(cible_courante(), "versions/1.24.0");
}

// What the settings keep of a refusal is read back only when it is whole.
TEST(RefusGarde, SeulementEntier) {
  const Json entier = {{"version", "1.24.0"}, {"sha256", "ab"}, {"raison", "abimee"}};
  EXPECT_EQ(lire_archive_refusee(entier), (ArchiveRefusee{"1.24.0", "ab", "abimee"}));
  EXPECT_EQ(archive_refusee_en_json(*lire_archive_refusee(entier)), entier);
  for (const Json& faux : {Json("1.24.0"), Json{{"version", "1.24.0"}, {"sha256", "ab"}},
                           Json{{"version", "1.24.0"}, {"sha256", 3}, {"raison", "contenu"}},
                           Json{{"version", "1.24.0"}, {"sha256", "ab"}, {"raison", "autre"}}})
    EXPECT_FALSE(lire_archive_refusee(faux)) << faux.dump();
}

TEST_F(EtatsMaj, UneCopieQuiNeSeMetPasAJourNeDemandeRienAuServeur) {
  publier("1.24.0", entrees_version("1.24.0"));
  ecrire_texte(dossier.chemin() / "build/CMakeCache.txt", "");
  for (const fs::path& executable : {fs::path(dossier.chemin() / "build/src/kavro"), fs::path("/usr/bin/kavro")}) {
    SCOPED_TRACE(executable.string());
    reinitialiser_etat_maj();
    contexte.executable = executable;
    auto trouve = chercher_maj(contexte);
    ASSERT_TRUE(trouve);
    EXPECT_FALSE(*trouve);
    // Nothing learnt, nothing said wrong: the pages say why it does not update.
    const EtatMaj e = copier_etat_maj();
    EXPECT_FALSE(e.enLigne);
    EXPECT_FALSE(e.erreur);
    EXPECT_FALSE(e.derniereVerification);
    auto installe = installer_maj(contexte);
    ASSERT_FALSE(installe);
    EXPECT_NE(installe.error().texte, traduire(texte_maj::deja_a_jour)) << "never \"up to date\"";
    EXPECT_EQ(installe.error(), *erreur_sans_maj(executable));
  }
  EXPECT_TRUE(web.recues("version-linux").empty());
  EXPECT_TRUE(web.recues(std::string(nom_archive_maj)).empty());
}

TEST(EcritureMaj, UnDossierInterditNEstPasUnDisquePlein) {
  struct Cas {
    int erreur;
    std::string_view texte;
  };
  const Cas cas[] = {
      {EROFS, texte_maj::ecriture_interdite},  {EACCES, texte_maj::ecriture_interdite},
      {EPERM, texte_maj::ecriture_interdite},  {ENOSPC, texte_maj::ecriture},
      {EDQUOT, texte_maj::ecriture},           {EIO, texte_maj::ecriture},
  };
  essai::LangueChoisie anglais("en");
  for (const auto& c : cas) {
    SCOPED_TRACE(c.erreur);
    const ErreurMaj e = erreur_ecriture("/r/versions", c.erreur);
    EXPECT_EQ(e.texte, c.texte);
    EXPECT_EQ(e.detail, "/r/versions: " + traduire_errno(c.erreur));
  }
}

// Runs `corps` in a child that sees `dossier` read-only (a bind mount in a mount
// namespace of its own); its exit code, or none where no such namespace can be made.
std::optional<int> avec_dossier_en_lecture_seule(const fs::path& dossier, const std::function<int()>& corps) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(77);
    if (uid != 0) {
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    const char* d = dossier.c_str();
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(d, d, nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, d, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      ::_exit(77);
    ::_exit(corps());
  }
  int statut = 0;
  while (::waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(statut) || WEXITSTATUS(statut) == 77) return std::nullopt;
  return WEXITSTATUS(statut);
}

TEST_F(EtatsMaj, UnDossierDesVersionsEnLectureSeuleEstDitCommeTel) {
  publier("1.24.0", entrees_version("1.24.0"));
  const auto code = avec_dossier_en_lecture_seule(racine / "versions", [&] {
    essai::LangueChoisie francais("fr");
    auto r = installer_maj(contexte);
    if (r) return 2;
    std::fprintf(stderr, "%s\n", r.error().ligne().c_str());
    const bool interdite = r.error().texte == traduire(texte_maj::ecriture_interdite);
    const bool dit = r.error().detail.find(" : le syst\xC3\xA8me de fichiers est en lecture seule") != std::string::npos;
    return interdite && dit && copier_etat_maj().erreur == r.error().texte ? 0 : 1;
  });
  if (!code) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(*code, 0);
  EXPECT_EQ(cible_courante(), "versions/1.23.1");
}

// The standard-error line of a failed automatic update is French to its end.
TEST_F(EtatsMaj, LeDetailDUneLigneEstDansLaLangue) {
  std::vector<EntreeArchive> par_un_lien = entrees_version("1.24.0");
  par_un_lien.push_back({"lib/x", EntreeArchive::fichier, "x"});
  const Manifeste m = publier("1.24.0", par_un_lien);
  modifier_etat_maj([&](EtatMaj& e) { e.disponible = true; });
  essai::LangueChoisie francais("fr");
  auto r = installer_mise_a_jour(contexte, m, true);
  ASSERT_FALSE(r);
  const std::string ligne = ligne_maj_ratee(r.error().ligne());
  EXPECT_NE(ligne.find("(l'archive de la mise \xC3\xA0 jour a \xC3\xA9t\xC3\xA9 refus\xC3\xA9" "e : "),
            std::string::npos)
      << ligne;
  EXPECT_EQ(ligne.find("\xE2\x80\x99"), std::string::npos) << "one apostrophe in a line: " << ligne;
  EXPECT_NE(ligne.find("(un nom \xC3\xA0 travers un lien))"), std::string::npos) << ligne;
  EXPECT_EQ(ligne.find("refused"), std::string::npos) << ligne;
}

}  // namespace
}  // namespace kavro::test
