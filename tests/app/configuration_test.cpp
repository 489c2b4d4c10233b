#include "app/configuration.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

#include "app/fichiers_locaux.h"

namespace kavro {
namespace {

std::map<std::string, std::vector<std::string>> directives(std::string_view politique) {
  std::map<std::string, std::vector<std::string>> resultat;
  std::stringstream flux{std::string(politique)};
  std::string directive;
  while (std::getline(flux, directive, ';')) {
    std::istringstream mots(directive);
    std::string nom, source;
    mots >> nom;
    EXPECT_FALSE(resultat.contains(nom)) << "directive given twice: " << nom;
    while (mots >> source) resultat[nom].push_back(source);
  }
  return resultat;
}

bool contient(const std::vector<std::string>& sources, std::string_view source) {
  return std::find(sources.begin(), sources.end(), source) != sources.end();
}

TEST(Configuration, PolicyLetsPagesReachOnlyTheirOriginAndTheMusicScheme) {
  auto politique = directives(politique_securite);
  EXPECT_EQ(politique["default-src"], std::vector<std::string>{"'self'"});
  EXPECT_EQ(politique["style-src"], (std::vector<std::string>{"'self'", "'unsafe-inline'"}));
  EXPECT_FALSE(politique.contains("script-src")) << "added per page when served";

  // What a page builds for a music file is allowed as image and as media.
  std::string adresse = adresse_fichier_local("/home/u/.local/share/Kavro/musique/a.mp3");
  std::string schema = adresse.substr(0, adresse.find(':') + 1);
  EXPECT_TRUE(contient(politique["media-src"], schema));
  EXPECT_TRUE(contient(politique["img-src"], schema));
  // WebKitGTK plays no custom scheme: a track is read with fetch() and played from a blob.
  EXPECT_EQ(politique["connect-src"], (std::vector<std::string>{"'self'", schema}));
  EXPECT_TRUE(contient(politique["media-src"], "blob:"));
  for (auto src : {"data:", "blob:", "https:"}) EXPECT_TRUE(contient(politique["img-src"], src));
  for (const auto& [nom, sources] : politique)
    for (const auto& s : sources) EXPECT_TRUE(s.find("asset") == std::string::npos) << s;
}

TEST(Configuration, WindowsCreatedAtStart) {
  auto fenetres = fenetres_configurees();
  ASSERT_EQ(fenetres.size(), 2u);
  const auto* principale = fenetre_configuree("principale");
  const auto* barre = fenetre_configuree("barre");
  ASSERT_TRUE(principale && barre);
  EXPECT_EQ(fenetre_configuree("menu"), nullptr);
  // Both start hidden; the main window can never be sized below its minimum.
  EXPECT_FALSE(principale->visible || barre->visible);
  ASSERT_TRUE(principale->taille_minimale.has_value());
  EXPECT_GE(principale->taille.largeur, principale->taille_minimale->largeur);
  EXPECT_GE(principale->taille.hauteur, principale->taille_minimale->hauteur);
  // The bar never takes the focus, stays above and has no taskbar button.
  EXPECT_FALSE(barre->peut_prendre_focus || barre->focus_a_la_creation || barre->barre_des_taches);
  EXPECT_TRUE(barre->toujours_dessus && barre->transparente);
  EXPECT_EQ(configuration_liens().dump(), R"({"desktop":{"schemes":["kavro"]}})");
}

}  // namespace
}  // namespace kavro
