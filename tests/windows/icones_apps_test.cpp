// Application icons: the ICO layout, the order of the sources (icon file,
// program icon, web app table), and the file names of the cache.
#include "windows/icones_apps.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/fake/icones_apps_factice.h"
#include "state/ecriture.h"
#include "state/texte.h"

namespace kavro {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A plain square of cote × cote pixels, 4 bytes each, all with the same alpha, so a test chooses
// only the size and the transparency.
ImageIcone carre(uint32_t cote, uint8_t alpha) {
  ImageIcone i{cote, cote, {}};
  for (uint32_t p = 0; p < cote * cote; ++p) i.pixels.insert(i.pixels.end(), {10, 20, 30, alpha});
  return i;
}

// Reads a little-endian number, starting from its highest byte. The cast to uint8_t matters where
// char is signed: a byte of 0x80 or more would otherwise be extended with ones and spoil the upper
// bits.
uint32_t lire32(const std::string& o, size_t i) {
  uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<uint8_t>(o[i + k]);
  return v;
}

// Answers every site request with the same PNG, and counts them.
struct SitesFactices : AccesIcones {
  // The counter is held by reference because a new client is made for each use, and the count must
  // outlive them.
  explicit SitesFactices(int& n) : demandes(n) {}
  Resultat<ReponseHttp> obtenir(const std::string& url, std::size_t) override {
    ++demandes;
    // The home page and other addresses fail, so a site icon can be found here only at the last,
    // well-known address.
    if (!url.ends_with("/favicon.ico")) return std::unexpected("not found");
    return ReponseHttp{.statut = 200, .corps = "\x89PNG\r\n\x1a\n" + std::string(100, 'p'), .adresse_finale = url};
  }
  int& demandes;
};

TEST(FichierIco, UneImageDeDeuxSurDeuxAvecSaTransparence) {
  // Four RGBA pixels with four different alphas, so that a swapped row, a swapped channel or a
  // lost alpha would show in the comparison.
  const std::vector<uint8_t> pixels = {1, 2, 3, 0x80, 4, 5, 6, 0xFF, 7, 8, 9, 0x00, 10, 11, 12, 0x40};
  // The s suffix applies to the whole run of joined literals and keeps their length. Without it
  // the text would stop at the first zero byte, which is the very first one here.
  const std::string attendu =
      "\x00\x00\x01\x00\x01\x00"                  // reserved, icon, one image
      "\x02\x02\x00\x00\x01\x00\x20\x00"          // 2×2, no palette, 1 plane, 32 bits
      "\x40\x00\x00\x00\x16\x00\x00\x00"          // 40 + 16 + 8 bytes, image at 22
      "\x28\x00\x00\x00\x02\x00\x00\x00\x04\x00\x00\x00"  // header 40, width 2, height 2 × 2
      "\x01\x00\x20\x00"s + std::string(24, '\0') +        // 1 plane, 32 bits, then zeros
      "\x01\x02\x03\x80\x04\x05\x06\xFF\x07\x08\x09\x00\x0A\x0B\x0C\x40"s +  // pixels as given
      std::string(8, '\0');                                                  // 2 mask rows of 4 bytes
  EXPECT_EQ(icone_d_app(2, 2, pixels), attendu);
}

TEST(FichierIco, UneImageDe256SeNoteZeroDansLeRepertoire) {
  // A directory entry has one byte for each dimension, so 256 is written as 0. The image header
  // that starts at byte 22 still holds the real width at 26 and the doubled height at 30. A mask
  // row takes 256 / 8 = 32 bytes, hence 256 * 32 in the size, and the file adds the 22 bytes
  // before the image.
  auto image = carre(256, 255);
  auto o = icone_d_app(256, 256, image.pixels);
  EXPECT_EQ(o[6], '\0');
  EXPECT_EQ(o[7], '\0');
  EXPECT_EQ(lire32(o, 26), 256u);
  EXPECT_EQ(lire32(o, 30), 512u);
  EXPECT_EQ(lire32(o, 14), 40u + 256 * 256 * 4 + 256 * 32);
  EXPECT_EQ(o.size(), 62u + 256 * 256 * 4 + 256 * 32);
  EXPECT_EQ(type_image(o), "image/x-icon");
}

// If two such names shared a file, one application would be shown with the other's icon. The name
// must also be the same on every call, or the cached file would not be found again.
TEST(FichierIco, LesNomsSansLettreNiChiffreNeSePartagentPasUnFichier) {
  EXPECT_EQ(fichier_icone_app("Visual Studio Code"), "app-visualstudiocode.ico");
  const auto japonais = fichier_icone_app("\xE3\x83\xA1\xE3\x83\xA2");  // "メモ"
  const auto russe = fichier_icone_app("\xD0\x9F\xD0\xBE\xD1\x87\xD1\x82\xD0\xB0");  // "Почта"
  EXPECT_NE(japonais, russe);
  EXPECT_EQ(japonais, fichier_icone_app("\xE3\x83\xA1\xE3\x83\xA2"));
  EXPECT_TRUE(japonais.starts_with("app-_"));
  EXPECT_NE(fichier_icone_app("..."), fichier_icone_app("-"));
}

TEST(FichierIco, LesAppsWebConnues) {
  // The table is matched exactly: lower case or a trailing space finds nothing, while two names
  // may lead to one domain.
  EXPECT_EQ(domaine_d_app("Gmail"), "mail.google.com");
  EXPECT_EQ(domaine_d_app("Google Agenda"), domaine_d_app("Google Calendar"));
  EXPECT_EQ(domaine_d_app("gmail"), std::nullopt);
  EXPECT_EQ(domaine_d_app("Slack "), std::nullopt);
}

// Each test has its own folder and its own fakes. The context is rebuilt for every request, so
// what lasts from one request to the next is the files on disk and these members.
class IconesDApps : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so it needs a modifiable string and not a
    // literal.
    std::string modele = (fs::temp_directory_path() / "kavro-icones-apps-XXXXXX").string();
    racine = ::mkdtemp(modele.data());
  }
  void TearDown() override { fs::remove_all(racine); }

  ContexteIconesApps contexte() {
    return {.sites = {racine / "icones", [this] { return std::make_unique<SitesFactices>(demandes_sites); }, nullptr},
            .app_vue = [this](const std::string& nom) -> std::optional<AppVue> {
              auto i = vues.find(nom);
              return i == vues.end() ? std::nullopt : std::optional(i->second);
            },
            .icones = icones};
  }
  // Reads the cached icon file of an application, or gives nothing when none was written.
  std::optional<std::string> ico(const std::string& nom) {
    auto octets = lire_fichier_entier(racine / "icones" / fichier_icone_app(nom), taille_icone_max);
    if (!octets) return std::nullopt;
    return *octets;
  }

  fs::path racine;
  std::map<std::string, AppVue> vues;
  std::shared_ptr<IconesAppsFactice> icones = std::make_shared<IconesAppsFactice>();
  int demandes_sites = 0;
};

TEST_F(IconesDApps, LOrdreDesSources) {
  // The icon is given under the desktop file's name and not under the program's path, so this case
  // passes only if that name is used. "Terminal" has no such name and falls back to its path.
  vues["Text Editor"] = {"/usr/bin/gedit", "org.gnome.gedit.desktop"};
  vues["Terminal"] = {"/usr/bin/xterm", ""};
  vues["Slack"] = {"/usr/lib/slack/slack", ""};  // seen, but no desktop icon: the table
  icones->donner("org.gnome.gedit.desktop", carre(64, 200));
  icones->donner("/usr/bin/xterm", carre(48, 255));

  struct Cas {
    const char* nom;
    std::optional<bool> site;  // absent: null
  };
  // "Gmail" was never seen in front and is found by the table alone. "gmail" and "Inconnu" are in
  // neither place and give null.
  for (auto [nom, site] : {Cas{"Text Editor", false}, Cas{"Terminal", false}, Cas{"Slack", true},
                           Cas{"Gmail", true}, Cas{"gmail", std::nullopt}, Cas{"Inconnu", std::nullopt}}) {
    SCOPED_TRACE(nom);
    Json r = icone_app(contexte(), nom);
    if (!site) {
      EXPECT_EQ(r, Json(nullptr));
      continue;
    }
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["site"], *site);
    const auto adresse = r["adresse"].get<std::string>();
    EXPECT_TRUE(adresse.starts_with(*site ? "data:image/png;base64," : "data:image/x-icon;base64,")) << adresse;
  }
  // One request for each application seen. Names that were not seen ask for no program icon.
  EXPECT_EQ(icones->demandes(), 3);  // gedit, xterm, slack
  EXPECT_EQ(lire32(*ico("Terminal"), 26), 48u);
  // An icon that comes from a site is not written under the application's file name.
  EXPECT_FALSE(ico("Slack"));

  // The icon files serve from now on, with no program icon read again, also for a
  // name no longer seen in front.
  vues.clear();
  EXPECT_EQ(icone_app(contexte(), "Text Editor")["site"], false);
  EXPECT_EQ(icone_app(contexte(), "Terminal")["site"], false);
  EXPECT_EQ(icones->demandes(), 3);
}

TEST_F(IconesDApps, UneIconeSansTransparenceDevientOpaque) {
  vues["A"] = {"/bin/a", ""};
  vues["B"] = {"/bin/b", ""};
  // Alpha 0 on every pixel would draw nothing, so it is taken as missing transparency and becomes
  // 255. An alpha of 0x7F is real and stays as it is.
  icones->donner("/bin/a", carre(2, 0));
  icones->donner("/bin/b", carre(2, 0x7F));
  ASSERT_TRUE(icone_app(contexte(), "A").is_object());
  ASSERT_TRUE(icone_app(contexte(), "B").is_object());
  auto a = *ico("A"), b = *ico("B");
  for (size_t p = 0; p < 4; ++p) {
    // Pixels start at byte 62, after the 22 bytes of directory and the 40 of the header, and alpha
    // is the fourth byte of each.
    EXPECT_EQ(static_cast<uint8_t>(a[62 + 4 * p + 3]), 255);
    EXPECT_EQ(static_cast<uint8_t>(b[62 + 4 * p + 3]), 0x7F);
  }
}

TEST_F(IconesDApps, UneTailleHorsLimitesNEstPasUneIcone) {
  vues["Grand"] = {"/bin/grand", ""};
  // One more than 256, the largest side the icon directory can describe. The name is not in the
  // table either, so the answer is null and no file is written.
  icones->donner("/bin/grand", carre(257, 255));
  EXPECT_EQ(icone_app(contexte(), "Grand"), Json(nullptr));
  EXPECT_FALSE(ico("Grand"));
}

TEST_F(IconesDApps, DeuxNomsNonAsciiDonnentDeuxFichiers) {
  vues["\xE3\x83\xA1\xE3\x83\xA2"] = {"/bin/memo", ""};
  vues["\xD0\x9F\xD0\xBE\xD1\x87\xD1\x82\xD0\xB0"] = {"/bin/pochta", ""};
  // Different sizes tell the two files apart: with a shared file, both widths read below would be
  // the same.
  icones->donner("/bin/memo", carre(4, 1));
  icones->donner("/bin/pochta", carre(8, 1));
  ASSERT_TRUE(icone_app(contexte(), "\xE3\x83\xA1\xE3\x83\xA2").is_object());
  ASSERT_TRUE(icone_app(contexte(), "\xD0\x9F\xD0\xBE\xD1\x87\xD1\x82\xD0\xB0").is_object());
  EXPECT_EQ(lire32(*ico("\xE3\x83\xA1\xE3\x83\xA2"), 26), 4u);
  EXPECT_EQ(lire32(*ico("\xD0\x9F\xD0\xBE\xD1\x87\xD1\x82\xD0\xB0"), 26), 8u);
}

}  // namespace
}  // namespace kavro
