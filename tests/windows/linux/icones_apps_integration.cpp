// Program icons from a desktop entry and the hicolor theme of a temporary
// XDG_DATA_DIRS, read through GTK under X, then written as the pages' ICO file.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/linux/icones_apps_linux.h"
#include "windows/icones_apps.h"

namespace kavro {
namespace {

namespace fs = std::filesystem;

void ecrire(const fs::path& chemin, const std::string& texte) {
  fs::create_directories(chemin.parent_path());
  std::ofstream(chemin) << texte;
}

class IconesAppsLinux : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modele = (fs::temp_directory_path() / "kavro-xdg-XXXXXX").string();
    racine = ::mkdtemp(modele.data());
    // The program: any executable file of ours.
    programme = racine / "bin" / "kavro-essai";
    fs::create_directories(programme.parent_path());
    fs::copy_file("/bin/true", programme);
    ecrire(racine / "applications" / "kavro-essai.desktop",
           "[Desktop Entry]\nType=Application\nName=Essai\nExec=" + programme.string() + " %U\nIcon=kavro-essai\n");
    ecrire(racine / "applications" / "sans-icone.desktop", "[Desktop Entry]\nType=Application\nName=Nue\nExec=/bin/sh\n");
    ecrire(racine / "icons" / "hicolor" / "index.theme",
           "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
    // A 48 px icon, half-transparent orange: the theme scales it to 64 px.
    GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 48, 48);
    gdk_pixbuf_fill(p, 0xFF800080);
    fs::create_directories(racine / "icons" / "hicolor" / "48x48" / "apps");
    ASSERT_TRUE(gdk_pixbuf_save(p, (racine / "icons/hicolor/48x48/apps/kavro-essai.png").c_str(), "png", nullptr,
                                nullptr));
    g_object_unref(p);

    // Ours first; the system's after it for the MIME database the image loaders need.
    ::setenv("XDG_DATA_DIRS", (racine.string() + ":/usr/share").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (racine / "maison").c_str(), 1);
    if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no X display: run under xvfb-run";
  }
  void TearDown() override { fs::remove_all(racine); }

  // Asks from a task thread while this thread runs the main loop, as in the program.
  std::optional<ImageIcone> demander(const std::string& entree, const std::string& chemin) {
    auto icones = creer_icones_apps();
    std::optional<ImageIcone> image;
    std::atomic<bool> fini = false;
    std::thread tache([&] {
      image = icones->icone(entree, chemin);
      fini = true;
    });
    while (!fini) g_main_context_iteration(nullptr, FALSE);
    tache.join();
    return image;
  }

  fs::path racine, programme;
};

TEST_F(IconesAppsLinux, LEntreeDonneUneIconeDe64) {
  for (auto [entree, chemin] : {std::pair<std::string, std::string>{"kavro-essai.desktop", ""},
                                {"", programme.string()}}) {
    SCOPED_TRACE(entree.empty() ? "by the executable" : "by the entry id");
    auto image = demander(entree, chemin);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->largeur, 64u);
    ASSERT_EQ(image->hauteur, 64u);
    ASSERT_EQ(image->pixels.size(), 64u * 64 * 4);
    // Blue, green, red, alpha of a pixel in the middle.
    const size_t milieu = (32 * 64 + 32) * 4;
    EXPECT_EQ(image->pixels[milieu + 0], 0x00);
    EXPECT_EQ(image->pixels[milieu + 1], 0x80);
    EXPECT_EQ(image->pixels[milieu + 2], 0xFF);
    EXPECT_EQ(image->pixels[milieu + 3], 0x80);

    auto ico = icone_d_app(image->largeur, image->hauteur, image->pixels);
    EXPECT_EQ(static_cast<uint8_t>(ico[6]), 64);
    EXPECT_EQ(static_cast<uint8_t>(ico[7]), 64);
    EXPECT_EQ(ico.size(), 62u + 64 * 64 * 4 + 64 * 8);
  }
}

TEST_F(IconesAppsLinux, SansEntreeNiIconeRien) {
  EXPECT_FALSE(demander("absente.desktop", "/usr/bin/env"));
  EXPECT_FALSE(demander("sans-icone.desktop", ""));
}

}  // namespace
}  // namespace kavro
