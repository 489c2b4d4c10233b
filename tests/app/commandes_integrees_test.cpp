/*
 * Drives the application's commands, window events and second launches against fake platform
 * parts. The fixture builds the windows, then the application on top of them; invoquer sends a
 * command, runs the tasks that are ready and hands back the answer. Effects are read from the fake
 * shell: its emissions, and the journal each window keeps of the calls made on it. The bar's open
 * flag and offset live outside the fixture, so they are reset around the tests.
 */
#include <gtest/gtest.h>

#include "app/application_kavro.h"
#include "app/drapeaux.h"
#include "platform/fake/coquille_factice.h"
#include "platform/fake/executeur_factice.h"
#include "platform/fake/fils_factice.h"
#include "platform/fake/horloge_factice.h"

namespace kavro {
namespace {

// The application before setup: only the commands that need no shared state.
class Integrees : public ::testing::Test {
 protected:
  void SetUp() override {
    barre_ouverte = false;
    decalage_barre = 0;
  }
  void TearDown() override { decalage_barre = 0; }
  // The windows exist before the application is built, and the menu is shown so that a test can
  // see it hidden or closed. With false the shell has no window at all.
  void creer(bool avec_fenetres = true) {
    if (avec_fenetres) {
      co().creer_fenetre({.etiquette = "principale", .page = "index.html", .taille = {1200, 760}});
      co().creer_fenetre({.etiquette = "barre", .page = "barre.html", .taille = {240, 48}});
      co().creer_fenetre({.etiquette = "menu", .page = "menu.html", .taille = {300, 400}});
      co().fenetre("menu")->montrer();
    }
    Services s;
    s.coquille = c_.get();
    s.executeur = &executeur;
    s.fils = &fils;
    s.horloge = &horloge;
    // Read through the fixture at each call, so a test sets the text scale by changing the field.
    s.echelle_texte = [this] { return echelle_texte; };
    app = std::make_unique<ApplicationKavro>(s);
  }
  // Returns nothing when no answer came by the time the ready tasks have run, which differs from
  // an answer of null. The slot is shared with the callback, so a later answer would still have
  // somewhere to go. A rejection fails the test.
  std::optional<Json> invoquer(const std::string& nom, Json args = Json::object()) {
    auto r = std::make_shared<std::optional<Json>>();
    EXPECT_TRUE(app->traiter_commande({nom, std::move(args), "barre", [r](Json v) { *r = v; },
                                       [](Json v) { ADD_FAILURE() << v; }}));
    executeur.executer_prets();
    return *r;
  }

  // The application holds raw pointers to these fakes. Members are destroyed in reverse order, so
  // app, declared last, goes before them at the end of a test.
  std::unique_ptr<CoquilleFactice> c_ = std::make_unique<CoquilleFactice>();
  CoquilleFactice& co() { return *c_; }
  ExecuteurFactice executeur;
  FilsFactice fils;
  HorlogeFactice horloge;
  double echelle_texte = 1.0;
  std::unique_ptr<ApplicationKavro> app;
};

TEST_F(Integrees, FenetresEtRelais) {
  creer();
  EXPECT_EQ(invoquer("ouvrir_page", {{"page", "settings"}}), Json(nullptr));
  auto* principale = co().fenetre_factice("principale");
  EXPECT_EQ(principale->journal, (std::vector<std::string>{"restaurer", "montrer", "focaliser"}));
  EXPECT_EQ(co().fenetre("menu"), nullptr) << "the menu window is closed, not just hidden";
  EXPECT_EQ(invoquer("musique_etat", {{"etat", {{"joue", true}, {"piste", 3}}}}), Json(nullptr));
  invoquer("musique_commande", {{"commande", "volume"}, {"valeur", 0.5}});
  invoquer("musique_commande", {{"commande", "pause"}});
  auto e = co().emissions();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].cible, "principale");
  EXPECT_EQ(e[0].nom, "ouvrir-page");
  EXPECT_EQ(e[0].charge, "settings");
  // An empty target here, whereas the music commands below are addressed to the main window alone.
  EXPECT_EQ(e[1].cible, "");
  EXPECT_EQ(e[1].nom, "musique");
  EXPECT_EQ(e[1].charge, (Json{{"joue", true}, {"piste", 3}}));
  EXPECT_EQ(e[2].cible, "principale");
  EXPECT_EQ(e[2].charge, (Json{{"commande", "volume"}, {"valeur", 0.5}}));
  // A command sent without valeur is relayed with an explicit null, so the page always finds the
  // key.
  EXPECT_EQ(e[3].charge, (Json{{"commande", "pause"}, {"valeur", nullptr}}));

  EXPECT_EQ(invoquer("quitter"), Json(nullptr));
  EXPECT_EQ(co().sortie_demandee, 0);
  EXPECT_EQ(invoquer("micro_allume"), Json(false)) << "before the first reading";
}

// A missing window is no error: the commands still answer null, since a rejection would fail
// inside invoquer, and nothing is emitted.
TEST_F(Integrees, SansFenetrePrincipaleRienNeSePasse) {
  creer(false);
  EXPECT_EQ(invoquer("ouvrir_page", {{"page", "settings"}}), Json(nullptr));
  EXPECT_EQ(invoquer("ouvrir_kavro"), Json(nullptr));
  EXPECT_EQ(invoquer("taille_barre", {{"largeur", 200}, {"hauteur", 40}}), Json(nullptr));
  EXPECT_TRUE(co().emissions().empty());
}

TEST_F(Integrees, ZonesDeLaBarre) {
  creer();
  invoquer("zones_barre", {{"zones", Json::parse("[[0,0,100,40],[120.5,2,30,30]]")}, {"ouvert", true}});
  EXPECT_EQ(app->zones().copie(), (std::vector<std::array<double, 4>>{{0, 0, 100, 40}, {120.5, 2, 30, 30}}));
  EXPECT_TRUE(barre_ouverte);
  // Each call replaces the whole list of zones, so an empty array clears it.
  invoquer("zones_barre", {{"zones", Json::array()}});
  EXPECT_TRUE(app->zones().copie().empty());
  EXPECT_FALSE(barre_ouverte) << "no ouvert reads as false";
  // Opened again first: the flag is already false here, and the null in the next call could not be
  // seen to change it.
  invoquer("zones_barre", {{"zones", Json::array()}, {"ouvert", true}});
  invoquer("zones_barre", {{"zones", Json::array()}, {"ouvert", nullptr}});
  EXPECT_FALSE(barre_ouverte);
}

// The size is the page's size times text scale times display scale, rounded up and at least 1:
// 200.2 x 1.5 = 300.3 gives 301. The bar is centred, and the expected positions fit a monitor 1920
// wide: (1920 - 301) / 2 = 809.5 gives 809. The offset becomes a negative y. A width of 5e9 stops
// at the largest 32-bit unsigned value.
TEST_F(Integrees, TailleDeLaBarre) {
  struct Cas {
    const char* nom;
    double largeur, hauteur, texte, ecran;
    int32_t decalage;
    Taille taille;
    Point position;
  } cas[] = {
      {"0 x 0", 0, 0, 1.0, 1.0, 0, {1, 1}, {959, 0}},
      {"text scale 1.5", 200.2, 40, 1.5, 1.0, 0, {301, 60}, {809, 0}},
      {"display 2", 100, 20, 1.0, 2.0, 0, {200, 40}, {860, 0}},
      {"slid up 30", 240, 48, 1.0, 1.0, 30, {240, 48}, {840, -30}},
      {"wider than the monitor", 5e9, 10, 1.0, 1.0, 0, {4294967295u, 10}, {-2147483648 + 0, 0}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new shell for each row, so the bar starts again from 240 x 48. Its display scale can only
    // be set after creer, which makes the window.
    c_ = std::make_unique<CoquilleFactice>();
    echelle_texte = c.texte;
    creer();
    auto* barre = co().fenetre_factice("barre");
    barre->echelle_ecran = c.ecran;
    decalage_barre = c.decalage;
    EXPECT_EQ(invoquer("taille_barre", {{"largeur", c.largeur}, {"hauteur", c.hauteur}}), Json(nullptr));
    EXPECT_EQ(barre->taille(), c.taille);
    // The lowest 32-bit value in the table is a marker, not an expected position: for that row any
    // x left of zero will do.
    if (c.position.x == -2147483648) EXPECT_LT(barre->position()->x, 0);
    else EXPECT_EQ(barre->position(), c.position);
  }
}

TEST_F(Integrees, TailleInchangeeDeplaceQuandMeme) {
  creer();
  auto* barre = co().fenetre_factice("barre");
  // The bar was created at this very size, so no resize is recorded, but it is still put back in
  // place.
  invoquer("taille_barre", {{"largeur", 240}, {"hauteur", 48}});
  EXPECT_EQ(barre->journal, (std::vector<std::string>{"deplacer"}));
  barre->ecran_ = std::nullopt;
  barre->journal.clear();
  invoquer("taille_barre", {{"largeur", 250}, {"hauteur", 48}});
  EXPECT_EQ(barre->journal, (std::vector<std::string>{"taille"})) << "no monitor: resized, not moved";
}

// Only the main window's close request returns true, and that window is hidden instead of closed.
// The menu hides when it loses the focus; the bar ignores both events.
TEST_F(Integrees, EvenementsDesFenetres) {
  creer();
  co().fenetre("principale")->montrer();
  EXPECT_TRUE(app->reagir_fenetre("principale", EvenementFenetre::FermetureDemandee));
  EXPECT_FALSE(co().fenetre("principale")->visible());
  EXPECT_NE(co().fenetre("principale"), nullptr) << "hidden, not closed";
  EXPECT_FALSE(app->reagir_fenetre("menu", EvenementFenetre::FocusPerdu));
  EXPECT_FALSE(co().fenetre("menu")->visible());
  co().fenetre("barre")->montrer();
  EXPECT_FALSE(app->reagir_fenetre("barre", EvenementFenetre::FermetureDemandee));
  EXPECT_FALSE(app->reagir_fenetre("barre", EvenementFenetre::FocusPerdu));
  EXPECT_TRUE(co().fenetre("barre")->visible());
  EXPECT_FALSE(app->reagir_fenetre("principale", EvenementFenetre::FocusPerdu));
}

TEST_F(Integrees, SecondeInstanceEtLiens) {
  struct Cas {
    const char* nom;
    std::vector<std::string> arguments;
    std::optional<std::string> lien;  // passed to the resolution
    bool evenement;
  } cas[] = {
      {"path only", {"/usr/bin/kavro"}, std::nullopt, false},
      {"at sign-in", {"/usr/bin/kavro", "--au-demarrage"}, std::nullopt, false},
      {"capitals", {"/usr/bin/kavro", "KAVRO://c/ABC"}, "KAVRO://c/ABC", true},
      {"two links", {"/usr/bin/kavro", "kavro://c/UN", "kavro://c/DEUX"}, "kavro://c/UN", true},
      {"empty link", {"/usr/bin/kavro", "kavro://"}, "kavro://", false},
      {"kelvin sign", {"/usr/bin/kavro", "\xE2\x84\xAA" "avro://c/K"}, "\xE2\x84\xAA" "avro://c/K", true},
      {"too short", {"/usr/bin/kavro", "kavro:/"}, std::nullopt, false},
      {"path like a link", {"/tmp/kavro://x"}, std::nullopt, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    c_ = std::make_unique<CoquilleFactice>();
    creer();
    std::vector<std::string> resolus;
    app->resoudre_lien = [&](const std::string& lien) -> std::optional<Json> {
      resolus.push_back(lien);
      // The bare prefix is 8 bytes long, so the empty link is asked about but resolves to nothing
      // and no event follows.
      if (lien.size() <= 8) return std::nullopt;
      return Json{{"code", lien.substr(10)}};
    };
    auto* principale = co().fenetre_factice("principale");
    app->seconde_instance(c.arguments, "/home");
    EXPECT_TRUE(principale->visible());
    // Drained in this order: the resolution is an executor task, and what it leaves for the main
    // thread can only run after it.
    executeur.executer_prets();
    co().executer_principal();
    EXPECT_EQ(resolus.size(), c.lien ? 1u : 0u);
    if (c.lien && !resolus.empty()) {
      EXPECT_EQ(resolus[0], *c.lien);
    }
    auto e = co().emissions();
    ASSERT_EQ(e.size(), c.evenement ? 1u : 0u);
    if (c.evenement) {
      EXPECT_EQ(e[0].cible, "principale");
      EXPECT_EQ(e[0].nom, "lien-clan");
      // Bringing the window up is three journal entries (restore, show, focus): three at the
      // launch and three with the result.
      EXPECT_EQ(principale->journal.size(), 6u) << "brought up again when the result is ready";
    }
  }
}

TEST_F(Integrees, UnLienRelanceAvantSaReponseNeFaitQuUneDemande) {
  creer();
  int resolutions = 0;
  app->resoudre_lien = [&](const std::string& lien) -> std::optional<Json> {
    ++resolutions;
    return Json{{"lien", lien}};
  };
  // The executor does not run between these launches, so all twelve find the first request still
  // waiting.
  for (int i = 0; i < 12; ++i) app->seconde_instance({"/usr/bin/kavro", "kavro://c/ABCD"}, "/home");
  app->seconde_instance({"/usr/bin/kavro", "kavro://c/WXYZ"}, "/home");
  executeur.executer_prets();
  co().executer_principal();
  EXPECT_EQ(resolutions, 2);
  EXPECT_EQ(co().emissions().size(), 2u);
  // Counts the network tasks too: a repeated link must be dropped before it is queued, not when
  // its task runs.
  EXPECT_EQ(executeur.taches_reseau.load(), 2);
  // Once answered, the same link asks again.
  app->seconde_instance({"/usr/bin/kavro", "kavro://c/ABCD"}, "/home");
  executeur.executer_prets();
  EXPECT_EQ(resolutions, 3);
}

}  // namespace
}  // namespace kavro
