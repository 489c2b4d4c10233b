#include "engine/applications.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/capteurs.h"
#include "platform/fake/capteurs_fenetre_factice.h"

namespace kavro {
namespace {

struct CasNom {
  FenetreVue vue;
  std::optional<std::string> description;
  std::string nom;
};

class NomAffiche : public testing::TestWithParam<CasNom> {};

TEST_P(NomAffiche, SuitLaTableLaDescriptionPuisLeFichier) {
  const auto& c = GetParam();
  EXPECT_EQ(decrire_app(c.vue, c.description, false).nom, c.nom) << c.vue.chemin;
}

FenetreVue vue(std::string chemin, std::string classe = {}, std::string instance = {}) {
  FenetreVue v;
  v.chemin = std::move(chemin);
  v.classe = std::move(classe);
  v.instance = std::move(instance);
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    Cas, NomAffiche,
    testing::Values(
        CasNom{vue("C:\\Program Files\\Microsoft Office\\WINWORD.EXE"), "Word 2031", "Microsoft Word"},
        CasNom{vue("C:\\Adobe\\Photoshop.exe"), "Adobe Photoshop 2031", "Adobe Photoshop 2031"},
        CasNom{vue("C:\\Adobe\\Photoshop.exe"), std::nullopt, "Adobe Photoshop"},
        CasNom{vue("C:\\Users\\a\\AppData\\Local\\Programs\\Opera GX\\opera.exe"), std::nullopt, "Opera GX"},
        CasNom{vue("C:\\Program Files\\Opera\\opera.exe"), std::nullopt, "Opera"},
        CasNom{vue("D:\\tools\\MyTool.exe"), "   ", "MyTool"},
        CasNom{vue("D:\\tools\\Other.EXE"), std::nullopt, "Other"},
        CasNom{vue("D:\\tools\\.exe"), std::nullopt, "Unknown"},
        CasNom{vue("D:\\tools\\helper.exe"), " Helper Tool ", "Helper Tool"},
        CasNom{vue("C:\\Zoom\\bin\\Zoom.exe"), std::nullopt, "zoom.us"},
        CasNom{vue("C:\\WhatsApp\\WhatsApp.exe"), std::nullopt, "\u200EWhatsApp"},
        // On Linux the binary name or the window class finds the same row.
        CasNom{vue("/opt/google/chrome/chrome", "Google-chrome"), "Google Chrome (desktop)", "Google Chrome"},
        CasNom{vue("/usr/share/code/code", "Code"), std::nullopt, "Code"},
        CasNom{vue("/usr/lib/jvm/java-17/bin/java", "jetbrains-idea-ce", "jetbrains-idea-ce"), "java", "IntelliJ IDEA"},
        CasNom{vue("/usr/lib/electron/electron", "", "Slack"), std::nullopt, "Slack"},
        CasNom{vue("/usr/bin/telegram-desktop", "TelegramDesktop"), "Telegram Desktop", "Telegram"},
        CasNom{vue("/usr/bin/gedit", "Gedit"), "Text Editor", "Text Editor"},
        CasNom{vue("/usr/bin/xterm", "XTerm"), std::nullopt, "xterm"},
        // A browser the known-app list does not name keeps its desktop name.
        CasNom{vue("/usr/lib/chromium/chromium", "Chromium"), "Chromium", "Chromium"}));

TEST(Drapeaux, AppelJeuNavigateurVerrou) {
  auto discord = decrire_app(vue("C:\\Discord\\DiscordPTB.exe"), std::nullopt, false);
  EXPECT_TRUE(discord.appel);
  EXPECT_FALSE(est_app_d_appel(discord.chemin));

  EXPECT_TRUE(decrire_app(vue("D:\\SteamLibrary\\steamapps\\common\\Game\\game.exe"), {}, false).jeu);
  EXPECT_TRUE(decrire_app(vue("/home/a/.steam/steam/steamapps/common/Game/game.x86_64"), {}, false).jeu);
  EXPECT_FALSE(decrire_app(vue("D:\\steamapps\\common\\UE\\UnrealEditor-Win64.exe"), {}, false).jeu);
  EXPECT_FALSE(decrire_app(vue("D:\\steamapps\\common\\R\\RobloxStudioBeta.exe"), {}, false).jeu);
  EXPECT_TRUE(decrire_app(vue("C:\\Steam\\steam.exe"), {}, false).jeu);

  auto chrome = decrire_app(vue("/opt/google/chrome/chrome"), {}, false);
  EXPECT_EQ(chrome.famille, FamilleNavigateur::chromium);
  EXPECT_EQ(code_famille_app(chrome.famille), 1);
  EXPECT_EQ(code_famille_app(decrire_app(vue("/usr/lib/firefox/firefox"), {}, false).famille), 2);
  // chromium is a browser for the site reader, but not a row of the known-app list.
  EXPECT_EQ(decrire_app(vue("/usr/lib/chromium/chromium"), {}, false).famille, FamilleNavigateur::aucune);

  // The program's own windows go by the name "Kavro", whatever their file or desktop entry says.
  auto soi = vue("/usr/bin/kavro");
  EXPECT_TRUE(decrire_app(soi, {}, false).est_soi);
  EXPECT_EQ(decrire_app(soi, {}, false).nom, "Kavro");
  EXPECT_EQ(decrire_app(soi, std::string("Kavro Work Tracker"), false).nom, "Kavro");
  auto autre = vue("/usr/bin/xterm");
  EXPECT_FALSE(decrire_app(autre, {}, false).est_soi);
  autre.de_ce_processus = true;
  EXPECT_TRUE(decrire_app(autre, {}, false).est_soi);
  EXPECT_EQ(decrire_app(autre, {}, false).nom, "Kavro");

  EXPECT_TRUE(decrire_app(vue("C:\\Windows\\LockApp.exe"), {}, false).ecran_verrou);
  EXPECT_FALSE(decrire_app(vue("/usr/bin/xterm"), {}, false).ecran_verrou);
  EXPECT_TRUE(decrire_app(vue("/usr/bin/xterm"), {}, true).ecran_verrou);
}

TEST(Predicats, AppelsEtNavigateurs) {
  struct Cas {
    std::string nom;
    bool appel, navigateur;
  };
  for (const auto& c : std::vector<Cas>{{"zoom.exe", true, false},
                                         {"zoom", true, false},
                                         {"discord.exe", false, false},
                                         {"MSTeams_8wekyb3d8bbwe", true, false},
                                         {"MicrosoftTeams_8wekyb3d8bbwe", true, false},
                                         {"msteams.exe", false, false},
                                         {"teams-for-linux", true, false},
                                         {"C:\\x\\arc.exe", false, true},
                                         {"chromium", false, true},
                                         {"msedgewebview2.exe", false, true},
                                         {"librewolf", false, false},
                                         {"/usr/lib/firefox-esr/firefox-esr", false, true},
                                         {"gedit", false, false}}) {
    EXPECT_EQ(est_app_d_appel(c.nom), c.appel) << c.nom;
    EXPECT_EQ(est_navigateur(c.nom), c.navigateur) << c.nom;
  }
}

TEST(Table, ClesEtNomsLinuxUniques) {
  std::set<std::string> vus;
  for (auto nom : {"chrome.exe", "firefox.exe", "code.exe", "zoom.exe", "steam.exe", "taskmgr.exe"})
    ASSERT_NE(ligne_d_app(nom), nullptr) << nom;
  // Every Windows key and Linux binary name finds its own row: no name is shadowed.
  for (auto cle : {"chrome.exe", "msedge.exe", "brave.exe", "arc.exe", "vivaldi.exe", "opera.exe", "comet.exe",
                   "duckduckgo.exe", "firefox.exe", "zen.exe", "olk.exe", "teams.exe", "whatsapp.root.exe",
                   "xboxpcapp.exe", "chromium.exe", "sigmaos.exe", "librewolf.exe", "msedgewebview2.exe"}) {
    auto ligne = ligne_d_app(cle);
    ASSERT_NE(ligne, nullptr) << cle;
    EXPECT_EQ(ligne->cle, cle);
    for (auto b : ligne->binaires) EXPECT_EQ(ligne_d_app(b), ligne) << b;
    EXPECT_TRUE(vus.insert(cle).second);
  }
}

TEST(Chemins, Normalisation) {
  EXPECT_EQ(nom_exe("C:\\A\\B\\ Chrome.EXE "), "chrome.exe");
  EXPECT_EQ(nom_exe("/usr/bin/Code"), "code");
  EXPECT_EQ(chemin_normalise("/Home/A/Jeu"), "\\home\\a\\jeu");
  EXPECT_EQ(fichier_normalise("/Home/A/Jeu "), "jeu ");
  EXPECT_EQ(fichier_normalise("Jeu"), "jeu");
}

class LectureDevant : public testing::Test {
 protected:
  FenetreVue fenetre(std::string chemin, std::string classe = {}) {
    auto v = vue(std::move(chemin), std::move(classe));
    v.fenetre = 42;
    v.pid = 7;
    return v;
  }
  CompteursEntrees compteurs() { return etat.prendre_compteurs(); }
  EtatCapteurs etat;
  SourceFenetreFactice source;
};

TEST_F(LectureDevant, CompteLesChangementsDeProcessusSeulement) {
  source.devant(fenetre("/usr/bin/gedit"));
  ASSERT_TRUE(lire_app_devant(etat, source));  // first sight: no switch
  ASSERT_TRUE(lire_app_devant(etat, source));  // same process: no switch
  EXPECT_EQ(compteurs().changements_app, 0u);
  source.devant(fenetre("/usr/bin/xterm"));
  lire_app_devant(etat, source);
  source.devant(fenetre("/usr/bin/gedit"));
  lire_app_devant(etat, source);
  EXPECT_EQ(compteurs().changements_app, 2u);
}

TEST_F(LectureDevant, LitLaDescriptionUneFoisParChemin) {
  source.decrire("/usr/bin/gedit", "Text Editor");
  source.entree("/usr/bin/gedit", "org.gnome.gedit.desktop");
  source.devant(fenetre("/usr/bin/gedit"));
  auto app = lire_app_devant(etat, source);
  ASSERT_TRUE(app);
  EXPECT_EQ(app->nom, "Text Editor");
  EXPECT_EQ(app->fenetre, 42u);
  EXPECT_EQ(app->pid, 7);
  source.decrire("/usr/bin/gedit", "Changed");
  EXPECT_EQ(lire_app_devant(etat, source)->nom, "Text Editor");
  EXPECT_EQ(source.lectures_de_description(), 1);
  // A program without a desktop name is not asked again either.
  source.devant(fenetre("/usr/bin/xterm"));
  lire_app_devant(etat, source);
  lire_app_devant(etat, source);
  EXPECT_EQ(source.lectures_de_description(), 2);
  // The desktop entry the name came from is kept beside the path, for the app icons.
  EXPECT_EQ(etat.apps_vues.valeur.at("Text Editor"), (AppVue{"/usr/bin/gedit", "org.gnome.gedit.desktop"}));
  EXPECT_EQ(etat.apps_vues.valeur.at("xterm"), (AppVue{"/usr/bin/xterm", ""}));
}

TEST_F(LectureDevant, SansFenetreNiCheminRienNEstLu) {
  EXPECT_FALSE(lire_app_devant(etat, source));
  source.devant(fenetre(""));
  EXPECT_FALSE(lire_app_devant(etat, source));
  EXPECT_TRUE(etat.chemin_devant.valeur.empty());
}

TEST_F(LectureDevant, SessionVerrouilleeMarqueLEcranDeVerrouillage) {
  source.devant(fenetre("/usr/bin/xterm"));
  etat.session_verrouillee = true;
  EXPECT_TRUE(lire_app_devant(etat, source)->ecran_verrou);
}

}  // namespace
}  // namespace kavro
