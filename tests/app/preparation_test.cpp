/*
 * Starts the whole application on fake platform services and checks what preparer does: the order
 * of its steps, which failures stop it, what it restores from the settings file, and what
 * commands, timers and exit do afterwards. A test usually writes reglages.json, calls creer and
 * preparer, then sends commands or advances the fake clocks and reads windows, emissions, the
 * counter or the file. Background work runs when a test drives the fake executor, main loop or
 * threads. The data folder, the language and the update flags are shared by the process or set
 * through its environment, so they must be put back between tests.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "app/application_kavro.h"
#include "app/drapeaux.h"
#include "update/erreur_maj.h"
#include "update/etat_maj.h"
#include "app/lecteurs_compteur.h"
#include "engine/passation.h"
#include "platform/fake/association_liens_factice.h"
#include "platform/fake/capteurs_entrees_factice.h"
#include "platform/fake/capteurs_micro_factice.h"
#include "platform/fake/coffre_factice.h"
#include "platform/fake/coquille_factice.h"
#include "platform/fake/demarrage_auto_factice.h"
#include "platform/fake/executeur_factice.h"
#include "platform/fake/fils_factice.h"
#include "platform/fake/horloge_factice.h"
#include "platform/fake/lecteur_bureau_factice.h"
#include "platform/fake/plateau_factice.h"
#include "platform/fake/processus_factice.h"
#include "platform/fatal.h"
#include "state/dossier.h"
#include "state/reglages.h"
#include "state/temps.h"
#include "state/traduction.h"

namespace kavro {
namespace {

namespace fs = std::filesystem;

// A whole fake platform around one application, with its data folder in a
// temporary directory.
class Demarrage : public ::testing::Test {
 protected:
  void SetUp() override {
    // Day keys are computed from the fake clock, so the time zone is fixed to keep the expected
    // day the same on any machine. tzset makes the C library take the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    dossier = fs::temp_directory_path() / ("kavro-prep-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dossier);
    // Set before an application is created, so that its settings and journal go to the temporary
    // folder and not to the user's own.
    setenv("KAVRO_DATA_DIRECTORY", dossier.c_str(), 1);
    unsetenv("KAVRO_PAGE_DEPART");
    // A fatal error becomes an exception that a test can catch. TearDown takes this handler out
    // again.
    remplacer_fin_fatale([](std::string_view m) { throw ErreurFatale(std::string(m)); });
    // The arrival and the installing flag are global and would otherwise carry over from a test
    // that ran earlier in the process.
    fixer_arrivee_maj(std::nullopt);
    maj_en_installation = false;
    // The three windows exist before the application does, and a test gets at them by label. Their
    // sizes are the base for the expected positions: the bar is 240 wide and 48 high.
    coquille.creer_fenetre({.etiquette = "principale", .page = "index.html", .taille = {1200, 760}});
    coquille.creer_fenetre({.etiquette = "barre", .page = "barre.html", .taille = {240, 48}});
    coquille.creer_fenetre({.etiquette = "menu", .page = "menu.html", .taille = {300, 400}});
    coquille.fenetre("menu")->montrer();
    source->finir_par(FinEcoute::indisponible);
  }
  void TearDown() override {
    remplacer_fin_fatale({});
    unsetenv("KAVRO_DATA_DIRECTORY");
    unsetenv("KAVRO_PAGE_DEPART");
    fixer_arrivee_maj(std::nullopt);
    maj_en_installation = false;
    // The error-code form is used so that a failed removal does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(dossier, ec);
  }

  // Most services are plain pointers to members of the fixture, which therefore has to outlive the
  // application. A test that needs another service changes the returned copy before building the
  // application itself.
  Services services() {
    Services s;
    s.coquille = &coquille;
    s.executeur = &executeur;
    s.fils = &fils;
    s.horloge = &horloge;
    s.coffre = &coffre;
    s.demarrage_auto = &demarrage;
    s.association_liens = &liens;
    s.plateau = &plateau;
    s.source_capteurs = source;
    s.source_micro = micro;
    s.processus = processus;
    return s;
  }
  ApplicationKavro& creer() {
    // The new application is built before the assignment destroys the old one, so a reference from
    // an earlier creer() must not be used after this. The fakes and the data folder are kept,
    // which lets a test play a second start.
    app = std::make_unique<ApplicationKavro>(services());
    return *app;
  }
  // Writes reglages.json before the start with these `ecrans` members.
  void reglages_avant(const Json& ecrans) {
    // The file is rewritten whole, so nothing from an earlier case of the same test remains in it.
    Reglages r;
    r.deviceId = "appareil";
    r.ecrans = ecrans;
    fs::create_directories(dossier);
    std::ofstream(dossier / "reglages.json") << texte_reglages(r);
  }
  Json ecrans_du_fichier() {
    std::ifstream in(dossier / "reglages.json");
    std::string texte((std::istreambuf_iterator<char>(in)), {});
    // Read with the program's own parser. An unreadable file fails the test here and gives null,
    // so a later check that a key is absent cannot hide the problem.
    auto r = reglages_depuis_texte(texte);
    EXPECT_TRUE(r) << texte;
    return r ? Json(r->ecrans) : Json();
  }
  std::string aujourdhui() { return cle_jour_de(maintenant_secondes(horloge), horloge); }

  struct Page {
    std::optional<Json> resolu, rejete;
  };
  Page invoquer(const std::string& nom, Json args = Json::object()) {
    // The two callbacks share ownership of the page, so an answer that comes after this function
    // returns still has somewhere to write. The caller gets a copy and would not see it.
    auto page = std::make_shared<Page>();
    bool traite = app->traiter_commande(
        {nom, std::move(args), "principale", [page](Json v) { page->resolu = v; }, [page](Json v) { page->rejete = v; }});
    EXPECT_TRUE(traite) << nom;
    // Runs the work that is already due, so a command that answers from the executor has done so
    // before the copy is taken. If both members are still empty, no answer came.
    executeur.executer_prets();
    return *page;
  }
  std::vector<CoquilleFactice::Emission> emissions_nommees(const std::string& nom) {
    std::vector<CoquilleFactice::Emission> r;
    for (auto& e : coquille.emissions())
      if (e.nom == nom) r.push_back(e);
    return r;
  }

  fs::path dossier;
  CoquilleFactice coquille;
  ExecuteurFactice executeur;
  FilsFactice fils;
  HorlogeFactice horloge{1'741'338'000.0};  // 2025-03-07 09:00 UTC
  CoffreFactice coffre;
  DemarrageAutoFactice demarrage;
  AssociationLiensFactice liens;
  PlateauFactice plateau;
  std::shared_ptr<SourceCapteursFactice> source = std::make_shared<SourceCapteursFactice>();
  std::shared_ptr<SourceMicroFactice> micro = std::make_shared<SourceMicroFactice>();
  std::shared_ptr<TableProcessusFactice> processus = std::make_shared<TableProcessusFactice>();
  // Declared after the fakes because members are destroyed in reverse order: the application goes
  // first, while the services it points to still exist.
  std::unique_ptr<ApplicationKavro> app;
  const std::vector<std::string> arguments{"/usr/bin/kavro"};
};

// Compares the complete journal, so adding, dropping or moving a step in preparer fails here and
// the list must be updated with it. The token thread is started once per process, so its place in
// the thread list supposes that no earlier start has already made it.
TEST_F(Demarrage, LesEtapesDansLeurOrdre) {
  auto& a = creer();
  ASSERT_TRUE(a.preparer(arguments));
  EXPECT_EQ(a.journal(),
            (std::vector<std::string>{"dossier", "tokens", "reglages", "jeton", "coeur", "serveur", "arrivee", "etat_maj",
                                      "tache_maj", "tache_annonce", "schema", "principale montree", "plateau", "barre montree", "capteurs",
                                      "alarme", "compteur", "avis", "restauration", "lecteurs", "passation",
                                      "veille", "tache_expiree", "boucle", "veille_clan", "attente_ia", "veille_ia",
                                      "micro", "liens"}));
  EXPECT_EQ(liens.schemas, (std::vector<std::string>{"kavro"}));
  // The per-second loop starts after the counter, the handover and the lock reaction.
  EXPECT_EQ(fils.noms(), (std::vector<std::string>{"kavro-tokens", "kavro-capteurs", "kavro-compteur", "kavro-attente",
                                                   "kavro-veille-ia", "kavro-micro"}));
  EXPECT_TRUE(fs::exists(dossier / "reglages.json")) << "the arrival check always writes the settings";
  EXPECT_TRUE(plateau.rouge) << "the tray starts with the red image";
  EXPECT_EQ(plateau.info_bulle, "Kavro");
}

// The bar follower as setup wires it: the page's zones become the bar's input
// shape, and a left press the sensor thread reads outside them closes the panel.
TEST_F(Demarrage, LaBarreSuitSesZonesEtLesClicsDuFilDesCapteurs) {
  LecteurBureauFactice bureau;
  Services s = services();
  s.lecteur_bureau = &bureau;
  // Time is held at 100 for the follower, so the deadline of 106 set further down stays 6 s ahead
  // however far the shell's own clock is advanced.
  s.monotone = [] { return 100.0; };
  app = std::make_unique<ApplicationKavro>(s);
  // Queued before the start; the press is consumed when the body of the sensor thread is run by
  // hand below.
  source->ajouter_entree({.type = EntreeBrute::Type::bouton_enfonce, .bouton = 1});
  ASSERT_TRUE(app->preparer(arguments));
  auto* barre = coquille.fenetre_factice("barre");
  EXPECT_EQ(barre->forme, std::vector<Rect>{}) << "no zone yet: clicks go through";

  invoquer("zones_barre", {{"zones", Json::parse("[[0,0,100,40]]")}, {"ouvert", true}});
  // The command's answer is not enough: the shape reaches the window once the main loop has run.
  coquille.executer_principal();
  EXPECT_EQ(barre->forme, (std::vector<Rect>{{0, 0, 100, 40}}));

  // The point (300, 600) is outside the zone of 100 by 40 declared above. It must be set before
  // the thread body runs, since that is when the press is matched with a position.
  bureau.pointeur_ = LecteurBureau::Pointeur{{300, 600}, true};
  ASSERT_TRUE(fils.executer("kavro-capteurs"));
  coquille.executer_principal();
  EXPECT_EQ(emissions_nommees("barre-fermer").size(), 1u);
  EXPECT_FALSE(barre_ouverte.load());

  // Over a full-screen program the bar slides away; an AI agent that begins to wait brings it back.
  bureau.devant = FenetreDevant{false, "mpv", true, {0, 0, 1920, 1080}, false};
  bureau.signaler_devant();
  coquille.avancer(std::chrono::seconds(1));
  // -48 is the bar's own height above the top edge, so it is wholly out of sight.
  EXPECT_EQ(barre->position()->y, -48);
  {
    auto etat = app->attente_ia();
    // The agent and its deadline are written together under the lock, which the end of the block
    // releases before signaler is called.
    std::lock_guard garde(etat->verrou);
    etat->agents.push_back(AgentEnAttente{});
    etat->echeance = 106.0;
  }
  app->attente_ia()->signaler(true);
  coquille.avancer(std::chrono::seconds(1));
  EXPECT_EQ(barre->position()->y, 0);
}

TEST_F(Demarrage, AuDemarrageSansEtatSauve) {
  auto& a = creer();
  const std::vector<std::string> args{"/usr/bin/kavro", "--au-demarrage"};
  ASSERT_TRUE(a.preparer(args));
  // No setting asks for this: the --au-demarrage argument alone keeps the main window hidden,
  // while the bar and tray appear as usual.
  EXPECT_FALSE(coquille.fenetre("principale")->visible());
  EXPECT_TRUE(coquille.fenetre("barre")->visible());
  EXPECT_TRUE(coquille.fenetre_factice("barre")->discrete_);
  EXPECT_TRUE(plateau.cree);
  EXPECT_EQ(lire_jeton(*a.coeur()), "");
  EXPECT_EQ(lire_reglages(*a.coeur()).serverUrl, ADRESSE_SERVEUR_DEFAUT);
  ASSERT_TRUE(a.compteur());
  EXPECT_FALSE(a.compteur()->en_session);
}

// The positions centre the main window on a 1920 by 1080 monitor: at 1.25 it is 1500 by 950, so x
// is (1920 - 1500) / 2 = 210 and y is (1080 - 950) / 2 = 65. At 1.005 the height 763.8 rounds to
// 764 while the zoom stays at 1. The same windows serve all three cases, so each size must come
// from the base size and not from the previous case. The bar's 840 is (1920 - 240) / 2 at each
// scale.
TEST_F(Demarrage, FenetresPlaceesALEchelleDuTexte) {
  struct {
    double echelle;
    double zoom;
    Taille taille;
    Point position;
  } cas[] = {{1.0, 1.0, {1200, 760}, {360, 160}},
             {1.005, 1.0, {1206, 764}, {357, 158}},
             {1.25, 1.25, {1500, 950}, {210, 65}}};
  for (auto& c : cas) {
    SCOPED_TRACE(c.echelle);
    Services s = services();
    // The scale is captured by value because the application is kept by the fixture and outlives
    // this table.
    s.echelle_texte = [e = c.echelle] { return e; };
    app = std::make_unique<ApplicationKavro>(s);
    ASSERT_TRUE(app->preparer(arguments));
    auto* principale = coquille.fenetre_factice("principale");
    auto* barre = coquille.fenetre_factice("barre");
    EXPECT_EQ(principale->zoom_, c.zoom);
    EXPECT_EQ(barre->zoom_, c.zoom);
    EXPECT_EQ(principale->taille(), c.taille);
    EXPECT_EQ(principale->position(), c.position);
    EXPECT_EQ(barre->position(), (Point{840, 0})) << "top centre of its monitor";
  }
}

// Two kinds of failure: a tray that cannot be created comes back as preparer's error, while a
// sensor thread that cannot start ends in the fatal handler.
TEST_F(Demarrage, EchecsDesEtapes) {
  {
    SCOPED_TRACE("tray");
    plateau.erreur_creation = "no tray";
    auto& a = creer();
    auto r = a.preparer(arguments);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "no tray");
    // Cleared so that the next block gets past the tray and fails on the sensors.
    plateau.erreur_creation.reset();
  }
  {
    SCOPED_TRACE("sensors");
    fils.refuser("kavro-capteurs");
    auto& a = creer();
    try {
      (void)a.preparer(arguments);
      // Reached when preparer returns normally; without it a missing fatal error would pass
      // unnoticed.
      ADD_FAILURE() << "no fatal error";
    } catch (const ErreurFatale& e) {
      EXPECT_STREQ(e.what(), "fil des capteurs");
    }
  }
}

TEST_F(Demarrage, UnLienAuLancementArriveALaPagePrincipale) {
  auto& a = creer();
  // Two links are given and the first one is used. Its scheme is in capitals and its code in small
  // letters, so the test also covers a scheme matched without regard to case and a code turned
  // into AB12.
  const std::vector<std::string> args{"/usr/bin/kavro", "--au-demarrage", "KAVRO://join/ab12", "kavro://c/autre"};
  ASSERT_TRUE(a.preparer(args));
  EXPECT_FALSE(coquille.fenetre("principale")->visible());
  // preparer has returned with the window still hidden; the link is delivered, and the window
  // shown, when the executor and then the main loop have run.
  executeur.executer_prets();
  coquille.executer_principal();
  auto e = emissions_nommees("lien-clan");
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].cible, "principale");
  EXPECT_EQ(e[0].charge, (Json{{"code", "AB12"}, {"garde", true}}));
  EXPECT_TRUE(coquille.fenetre("principale")->visible());
  EXPECT_EQ(lire_reglages(*a.coeur()).pendingClanCode, "AB12");

  // A second launch whose link holds no code brings the window up and sends nothing.
  coquille.fenetre("principale")->cacher();
  a.seconde_instance({"/usr/bin/kavro", "kavro://other/ab12"}, "/");
  executeur.executer_prets();
  coquille.executer_principal();
  // Emissions were not cleared after the first link, so a count still at one means that the second
  // launch sent none.
  EXPECT_EQ(emissions_nommees("lien-clan").size(), 1u);
  EXPECT_TRUE(coquille.fenetre("principale")->visible());
}

TEST_F(Demarrage, LaVeilleDuClanReprendSaMemoire) {
  reglages_avant({{"clanNotices", {{"lastRequestId", 12}, {"lockinIds", {4, 5}}}}});
  auto& a = creer();
  ASSERT_TRUE(a.preparer(arguments));
  // No clan note: acting on the status note is the AI-activity prompt's start.
  {
    // The note is placed under its lock, and the block ends before the command that consumes it is
    // invoked.
    std::lock_guard garde(a.veille_ia()->verrou);
    a.veille_ia()->avis = NoteClan{.gauche = "Claude", .nom = "ai-working", .creee = 0, .duree = 600};
  }
  EXPECT_EQ(invoquer("clan_y_aller").resolu, Json(nullptr));
  EXPECT_TRUE(a.compteur()->en_session);
  EXPECT_FALSE(a.veille_ia()->avis);
  // Signed out, rounds run and change nothing.
  executeur.avancer(std::chrono::seconds(30));
  // The remembered ids must survive rounds made without a session token: writing back an empty
  // memory would lose what had already been seen.
  EXPECT_EQ(ecrans_du_fichier()["clanNotices"], (Json{{"lastRequestId", 12}, {"lockinIds", {4, 5}}}));
}

TEST_F(Demarrage, LeMicroManquantNArretePasLeDemarrage) {
  // Unlike the sensor and counter threads, a refused microphone thread is not fatal. The journal
  // still reaches its last step, and the command answers false instead of failing.
  fils.refuser("kavro-micro");
  auto& a = creer();
  ASSERT_TRUE(a.preparer(arguments));
  EXPECT_EQ(a.journal().back(), "liens");
  EXPECT_EQ(invoquer("micro_allume").resolu, Json(false));
}

TEST_F(Demarrage, JetonDeSession) {
  // A missing secret, an empty one and one that is not UTF-8 (the byte FF never occurs in it) all
  // give an empty token and let the start go on.
  struct {
    std::optional<std::string> secret;
    std::string jeton;
  } cas[] = {{std::nullopt, ""}, {"", ""}, {std::string("\xff\xfe"), ""}, {"abc.def", "abc.def"}};
  for (auto& c : cas) {
    // The fake vault is kept from one case to the next, so the previous secret has to go first or
    // the missing case would read it.
    coffre.effacer("Kavro/session");
    if (c.secret) coffre.ecrire("Kavro/session", *c.secret);
    auto& a = creer();
    ASSERT_TRUE(a.preparer(arguments));
    EXPECT_EQ(lire_jeton(*a.coeur()), c.jeton);
  }
}

TEST_F(Demarrage, ArriveeAutomatiqueCacheLaFenetreEtSeVoitDansEtatMaj) {
  const int64_t t = maintenant_secondes(horloge);
  // An automatic update that arrived 60 s ago hides the window although --au-demarrage is not
  // given. The record is also published in the update state, with its time unchanged.
  reglages_avant({{"majArrivee", {{"version", "1.23.1"}, {"notes", "N"}, {"notesFr", "F"}, {"a", t - 60}, {"auto", true}}},
                  {"vieille", 1}});
  auto& a = creer();
  ASSERT_TRUE(a.preparer(arguments));
  EXPECT_FALSE(coquille.fenetre("principale")->visible());
  auto etat = invoquer("etat_maj").resolu;
  ASSERT_TRUE(etat);
  EXPECT_EQ((*etat)["arrivee"]["a"], t - 60);
  EXPECT_EQ((*etat)["versionActuelle"], "1.23.1");
}

TEST_F(Demarrage, ArriveeDeVingtCinqHeuresRetireeDuFichier) {
  const int64_t t = maintenant_secondes(horloge);
  // The same kind of record as in the previous test, but 25 hours old: it is removed from the file
  // and no longer hides the window.
  reglages_avant({{"majArrivee", {{"version", "1.23.1"}, {"a", t - 25 * 3600}, {"auto", true}}}});
  auto& a = creer();
  ASSERT_TRUE(a.preparer(arguments));
  EXPECT_FALSE(ecrans_du_fichier().contains("majArrivee"));
  EXPECT_TRUE(coquille.fenetre("principale")->visible());
}

TEST_F(Demarrage, ModeChronoIconeGardeLaBarreCachee) {
  reglages_avant({{"modeChrono", "icone"}});
  auto& a = creer();
  ASSERT_TRUE(a.preparer(arguments));
  EXPECT_FALSE(coquille.fenetre("barre")->visible());
  auto j = a.journal();
  // The journal names the step differently when the bar is kept hidden, so the usual "barre
  // montree" entry should not be expected in this mode.
  EXPECT_NE(std::find(j.begin(), j.end(), "barre cachee"), j.end());
}

TEST_F(Demarrage, ValeursRestaureesDansLeCompteur) {
  const double t = horloge.maintenant();
  // Stored values beyond their limits are brought back, not refused: a streak of 7 becomes 3, and
  // a soft delay of seven days becomes 1800 s from now. The off period lies within bounds and is
  // kept exactly.
  reglages_avant({{"redDelayQuickStreak", 7}, {"redDelayRaised", true}, {"redDelaySoftUntil", int64_t(t) + 7 * 86400},
                  {"workOffSince", t - 600}, {"workOffUntil", t + 3600}, {"workOffUntilTomorrow", true}});
  auto& a = creer();
  ASSERT_TRUE(a.preparer(arguments));
  auto& c = *a.compteur();
  EXPECT_EQ(c.serie_rapide, 3);
  EXPECT_TRUE(c.releve);
  EXPECT_EQ(c.doux_jusqua, int64_t(t) + 1800);
  ASSERT_TRUE(c.off_jusqua);
  EXPECT_EQ(*c.off_jusqua, t + 3600);
  EXPECT_TRUE(c.off_demain);
  EXPECT_EQ(c.etat, EtatActivite::aucune_session);
}

TEST_F(Demarrage, PeriodeOffEchueOuIncompleteAuDemarrage) {
  const double t = horloge.maintenant();
  {
    SCOPED_TRACE("over");
    // This period ended 60 s before the start, so it is not restored and its three keys leave the
    // file together.
    reglages_avant({{"workOffSince", t - 7200}, {"workOffUntil", t - 60}, {"workOffUntilTomorrow", false}});
    auto& a = creer();
    ASSERT_TRUE(a.preparer(arguments));
    EXPECT_FALSE(a.compteur()->off_jusqua);
    Json e = ecrans_du_fichier();
    EXPECT_FALSE(e.contains("workOffSince") || e.contains("workOffUntil") || e.contains("workOffUntilTomorrow")) << e;
  }
  {
    SCOPED_TRACE("start missing");
    // Without its start the period cannot be restored, but the key is left in the file, unlike in
    // the finished case.
    reglages_avant({{"workOffUntil", t + 3600}});
    auto& a = creer();
    ASSERT_TRUE(a.preparer(arguments));
    EXPECT_FALSE(a.compteur()->off_jusqua);
    EXPECT_TRUE(ecrans_du_fichier().contains("workOffUntil"));
  }
}

// The handover an update leaves in the settings, `ecart` seconds ago.
Json passation(const std::string& jour, double maintenant, double ecart) {
  // Describes a session of 600 s that ended `ecart` seconds ago, with one interval covering all of
  // it. For a gap of 40 s it runs from now - 640 to now - 40.
  Passation p;
  p.jour = jour;
  p.a = maintenant - ecart;
  p.debut = maintenant - ecart - 600;
  p.secondes = 600;
  p.intervalles = {Intervalle{int64_t(p.debut), int64_t(p.a)}};
  p.travaille = true;
  p.app = "Code";
  p.tache = "écrire";
  return passation_en_json(p);
}

TEST_F(Demarrage, ReprisDeSessionApresUneMiseAJour) {
  const double t = horloge.maintenant();
  // The line is said in the language chosen in the settings.
  struct Cas {
    const char* nom;
    Json valeur;  // null = no key
    const char* langue;
    std::string ligne;
    bool en_session;
    int64_t secondes;
  } cas[] = {
      {"40 s", passation(aujourdhui(), t, 40), "fr", "kavro: session d'avant la mise à jour reprise\n", true, 640},
      {"200 s", passation(aujourdhui(), t, 200), "en", "kavro: session from before the update resumed\n", true, 720},
      {"301 s", passation(aujourdhui(), t, 301), "fr",
       "kavro: session d'avant la mise à jour laissée (trop ancienne)\n", false, 0},
      {"another day", passation("2025-03-06", t, 40), "en",
       "kavro: session from before the update left (too old)\n", false, 0},
      {"not a handover", Json("n'importe quoi"), "fr", "", false, 0},
      {"absent", nullptr, "fr", "", false, 0},
  };
  // The time spent updating is added to the 600 s already worked, up to 120 s: a gap of 40 s gives
  // 640, and a gap of 200 s gives 720. At 301 s the session is left. The case from another day has
  // a gap of just 40 s, so the day alone is what rejects it.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Json ecrans = Json{{"langue", c.langue}};
    // The key is written only for a value that is not null, so the last case really starts without
    // it.
    if (!c.valeur.is_null()) ecrans["majSession"] = c.valeur;
    reglages_avant(ecrans);
    auto& a = creer();
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(a.preparer(arguments));
    // The whole error output is compared, so the cases with an empty line also check that nothing
    // is printed.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.ligne);
    EXPECT_EQ(a.compteur()->en_session, c.en_session);
    if (c.en_session) {
      EXPECT_EQ(a.compteur()->secondes, c.secondes);
      EXPECT_EQ(a.compteur()->app, "Code");
    }
    // The key is consumed at the start whether the session was resumed, left or unreadable, so a
    // later start cannot apply it again.
    EXPECT_FALSE(ecrans_du_fichier().contains("majSession"));
  }
  // The chosen language is global, so it is cleared for the tests that follow.
  choisir_langue_utilisateur("");
}

TEST_F(Demarrage, SortieSauveLaSessionInterrompue) {
  auto& a = creer();
  ASSERT_TRUE(a.preparer(arguments));
  {
    // The session is opened under the counter's lock, and the lock is released before the clock
    // moves and the exit handler runs.
    std::lock_guard g(a.compteur()->verrou);
    a.compteur()->ouvrir_session(false);
  }
  horloge.avancer(90);
  a.reagir_sortie();
  Journee jour = lire_journee(*a.coeur(), aujourdhui());
  ASSERT_EQ(jour.sessions.size(), 1u);
  EXPECT_EQ(jour.sessions[0].endReason, "interrupted");
  EXPECT_FALSE(ecrans_du_fichier().contains("majSession")) << "no update is being installed";

  // The same exit is played again with an update in progress: the handover is written this time,
  // with the same day as the journal.
  maj_en_installation = true;
  a.reagir_sortie();
  Json e = ecrans_du_fichier();
  ASSERT_TRUE(e.contains("majSession"));
  auto p = lire_passation(e["majSession"]);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->jour, aujourdhui());
  EXPECT_TRUE(a.compteur()->en_session) << "saving does not close the live session";
}

TEST_F(Demarrage, SortieHorsDuFilPrincipalAttendLeCompteurJusquASaBorne) {
  auto& a = creer();
  ASSERT_TRUE(a.preparer(arguments));
  {
    std::lock_guard g(a.compteur()->verrou);
    a.compteur()->ouvrir_session(false);
  }
  // Read after the session is opened, so whatever that already saved is part of the comparison.
  const Journee avant = lire_journee(*a.coeur(), aujourdhui());
  horloge.avancer(90);
  using namespace std::chrono_literals;
  // Another thread holds the counter past the bound: nothing is written.
  std::promise<void> pris, rendre;
  std::thread autre([&] {
    std::lock_guard g(a.compteur()->verrou);
    pris.set_value();
    rendre.get_future().wait();
  });
  pris.get_future().wait();
  // The counter stays taken longer than 50 ms, so the call has to give up and leave the saved day
  // as it was.
  a.sauver_journee_avant(std::chrono::steady_clock::now() + 50ms);
  EXPECT_EQ(lire_journee(*a.coeur(), aujourdhui()).sessions, avant.sessions);
  rendre.set_value();
  autre.join();

  // The lock is free by now, so the long bound is not waited out; it just keeps a slow machine
  // from failing the test.
  a.sauver_journee_avant(std::chrono::steady_clock::now() + 60s);
  Journee jour = lire_journee(*a.coeur(), aujourdhui());
  ASSERT_EQ(jour.sessions.size(), 1u);
  EXPECT_EQ(jour.sessions[0].endReason, "interrupted");
  EXPECT_EQ(jour.sessions[0].end, maintenant_secondes(horloge));
  // The attempt is made from another thread because the calling thread is the one that holds the
  // lock, and a std::mutex must not be tried again by its owner.
  EXPECT_FALSE(std::async(std::launch::async, [&] { return a.compteur()->verrou.try_lock(); }).get())
      << "the counter stays taken until the process ends";
  // The save left the lock with this thread. It is released here because the process goes on, and
  // a mutex must not be destroyed while it is held.
  a.compteur()->verrou.unlock();
}

TEST_F(Demarrage, SortieSansSessionNAjouteAucuneSession) {
  auto& a = creer();
  ASSERT_TRUE(a.preparer(arguments));
  // Even with an update being installed, an exit without a session leaves neither a journal entry
  // nor a handover.
  maj_en_installation = true;
  a.reagir_sortie();
  EXPECT_TRUE(lire_journee(*a.coeur(), aujourdhui()).sessions.empty());
  EXPECT_FALSE(ecrans_du_fichier().contains("majSession"));
}

TEST_F(Demarrage, VerrouEtReveilArriventAuCompteur) {
  // The flag is global, so it is lowered first; otherwise the check that locking does not raise it
  // could see an older value.
  maj_a_verifier = false;
  auto& a = creer();
  ASSERT_TRUE(a.preparer(arguments));
  {
    std::lock_guard g(a.compteur()->verrou);
    a.compteur()->ouvrir_session(false);
  }
  // No input seen yet: the system's idle time (none here) stands for both.
  horloge.avancer(30);
  a.capteurs()->signaler_activite(false);
  EXPECT_TRUE(a.compteur()->verrouille);
  ASSERT_TRUE(a.compteur()->verrouilleA);
  // The lock is dated at the moment of the signal, 30 s after the session was opened, and not at
  // the session's start.
  EXPECT_EQ(*a.compteur()->verrouilleA, horloge.maintenant());
  EXPECT_FALSE(maj_a_verifier.load());
  a.capteurs()->signaler_activite(true);
  EXPECT_FALSE(a.compteur()->verrouille);
  EXPECT_FALSE(a.compteur()->verrouilleA);
  // exchange reads the flag and lowers it in one step, so no request for a check is left behind.
  EXPECT_TRUE(maj_a_verifier.exchange(false)) << "the update task checks soon after a wake-up";
}

TEST_F(Demarrage, CommandesDeMiseAJour) {
  reinitialiser_etat_maj();
  // Written by hand because reglages_avant sets no server address, and this test needs one where a
  // request would fail at once.
  Reglages r;
  r.deviceId = "appareil";
  r.serverUrl = "http://127.0.0.1:9";  // nothing listens there
  r.ecrans = {{"majArrivee", {{"version", "1.23.1"}, {"a", 1}}}, {"majEssais", "1.24.0|2"}};
  fs::create_directories(dossier);
  std::ofstream(dossier / "reglages.json") << texte_reglages(r);
  auto& a = creer();
  ASSERT_TRUE(a.preparer(arguments));

  EXPECT_EQ(invoquer("maj_vue").resolu, Json(nullptr));
  EXPECT_FALSE(ecrans_du_fichier().contains("majArrivee"));
  EXPECT_FALSE(ecrans_du_fichier().contains("majEssais"));

  // The tests run from the build folder, where nothing can be installed: a check
  // asks nothing (the address, where nothing listens, would have failed it), and
  // an install says why.
  auto verification = invoquer("verifier_maj");
  ASSERT_TRUE(verification.resolu);
  EXPECT_EQ(verification.resolu->at("installation"), "construction");
  EXPECT_EQ(verification.resolu->at("erreur"), Json(nullptr));
  EXPECT_EQ(verification.resolu->at("derniereVerification"), Json(nullptr));
  auto installation = invoquer("installer_maj");
  ASSERT_TRUE(installation.rejete);
  // The rejection is compared through traduire, so the test holds whatever the current language
  // is.
  EXPECT_EQ(*installation.rejete, Json(traduire(texte_maj::dossier_construction)));
  reinitialiser_etat_maj();
}

TEST_F(Demarrage, PageDeDepartApresTroisSecondes) {
  setenv("KAVRO_PAGE_DEPART", "settings", 1);
  auto& a = creer();
  // Starting hidden makes the later visibility meaningful: it is the page request, and not the
  // start, that shows the window.
  const std::vector<std::string> args{"/usr/bin/kavro", "--au-demarrage"};
  ASSERT_TRUE(a.preparer(args));
  EXPECT_FALSE(coquille.fenetre("principale")->visible());
  // 2900 ms and then 100 ms bracket the three seconds: nothing is sent before the limit, and one
  // event is sent when it is reached.
  executeur.avancer(std::chrono::milliseconds(2900));
  coquille.executer_principal();
  EXPECT_TRUE(emissions_nommees("ouvrir-page").empty());
  executeur.avancer(std::chrono::milliseconds(100));
  coquille.executer_principal();
  EXPECT_TRUE(coquille.fenetre("principale")->visible());
  auto e = emissions_nommees("ouvrir-page");
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].cible, "principale");
  EXPECT_EQ(e[0].charge, "settings");
}

TEST_F(Demarrage, PreferencesChangeesEmisesEtGardees) {
  reglages_avant({{"majSession", "x"}});
  auto& a = creer();
  ASSERT_TRUE(a.preparer(arguments));
  // Emissions from the start are dropped, so the three counted below match the three changes.
  coquille.oublier_emissions();
  struct {
    const char* nom;
    Json valeur;
  } changements[] = {
      {"sons", false},
      {"fond", {{"couleur", "#102030"}, {"liste", {1, 2.5, nullptr, "x"}}}},
      {"absente", nullptr},
  };
  for (auto& c : changements) {
    // Deleting the file before each call makes its presence afterwards a proof that this call
    // wrote it, even for a null value under a name that was not stored.
    fs::remove(dossier / "reglages.json");
    EXPECT_EQ(invoquer("changer_preference", {{"nom", c.nom}, {"valeur", c.valeur}}).resolu, Json(nullptr));
    EXPECT_TRUE(fs::exists(dossier / "reglages.json")) << "written on every call";
  }
  auto emises = emissions_nommees("preference");
  ASSERT_EQ(emises.size(), 3u);
  EXPECT_EQ(emises[0].cible, "");
  // The nested value holds an integer, a fraction, a null and a string, and must come through the
  // event, the preferences and the file unchanged.
  EXPECT_EQ(emises[1].charge, (Json{{"nom", "fond"}, {"valeur", changements[1].valeur}}));
  EXPECT_EQ(emises[2].charge, (Json{{"nom", "absente"}, {"valeur", nullptr}}));

  Json prefs = *invoquer("preferences").resolu;
  EXPECT_EQ(prefs["sons"], false);
  EXPECT_EQ(prefs["fond"], changements[1].valeur);
  EXPECT_FALSE(prefs.contains("absente"));
  Json fichier = ecrans_du_fichier();
  EXPECT_EQ(fichier["sons"], false);
  EXPECT_EQ(Json(fichier["fond"]), changements[1].valeur);

  // A null value removes the preference instead of storing null, and the second start below
  // confirms that it did not come back.
  invoquer("changer_preference", {{"nom", "sons"}, {"valeur", nullptr}});
  EXPECT_FALSE(invoquer("preferences").resolu->contains("sons"));

  // The next start reads them back.
  auto& suivante = creer();
  ASSERT_TRUE(suivante.preparer(arguments));
  Json relues = *invoquer("preferences").resolu;
  EXPECT_EQ(relues["fond"], changements[1].valeur);
  EXPECT_FALSE(relues.contains("sons"));
}

TEST_F(Demarrage, LaLangueChoisieSuitLaPreferenceDesLeTexteSuivant) {
  choisir_langue_utilisateur("");
  // The system language is read with no choice set, as the expected result when the preference is
  // null or a language that is not offered, such as "de".
  const std::string systeme = langue_ui();
  auto& a = creer();
  ASSERT_TRUE(a.preparer(arguments));
  struct {
    Json valeur;
    std::string langue;
  } cas[] = {{"fr", "fr"}, {"en", "en"}, {"fr", "fr"}, {nullptr, systeme}, {"fr", "fr"}, {"de", systeme}};
  for (auto& c : cas) {
    invoquer("changer_preference", {{"nom", "langue"}, {"valeur", c.valeur}});
    EXPECT_EQ(langue_ui(), c.langue) << c.valeur;
    EXPECT_EQ(traduire("PAUSED"), c.langue == "fr" ? "EN PAUSE" : "PAUSED") << c.valeur;
  }
  // The stored choice holds from the next start's first text on.
  invoquer("changer_preference", {{"nom", "langue"}, {"valeur", "fr"}});
  // Clears the choice held in memory, so the French seen after the second start must come from the
  // settings file.
  choisir_langue_utilisateur("");
  auto& suivante = creer();
  ASSERT_TRUE(suivante.preparer(arguments));
  EXPECT_EQ(langue_ui(), "fr");
  choisir_langue_utilisateur("");
}

TEST_F(Demarrage, ModeChronoChangeLaBarre) {
  auto& a = creer();
  ASSERT_TRUE(a.preparer(arguments));
  // Just the exact text "icone" hides the bar; another spelling, a null or a number shows it. The
  // rows that hide it stand between the others, so each visible result is a real change.
  struct {
    Json valeur;
    bool visible;
  } cas[] = {{"icone", false}, {"barre", true}, {"icone", false}, {"Icone", true},
             {"icone", false}, {nullptr, true}, {"icone", false}, {3, true}};
  for (auto& c : cas) {
    invoquer("changer_preference", {{"nom", "modeChrono"}, {"valeur", c.valeur}});
    EXPECT_EQ(coquille.fenetre("barre")->visible(), c.visible) << c.valeur;
  }
  // Another key with the same value leaves the bar alone.
  invoquer("changer_preference", {{"nom", "autre"}, {"valeur", "icone"}});
  EXPECT_TRUE(coquille.fenetre("barre")->visible());
}

TEST_F(Demarrage, CommandesDuCompteurAvantEtApresLeDemarrage) {
  auto& a = creer();
  // Even with a handler registered, the command is rejected until the counter exists. After the
  // start the answer is an object with a status, so this handler's "vu" has been replaced.
  a.repartiteur().enregistrer("etat_compteur", [](const Json&) -> Reponse { return Json("vu"); });
  auto avant = invoquer("etat_compteur");
  ASSERT_TRUE(avant.rejete) << "the counter does not exist yet";
  ASSERT_TRUE(a.preparer(arguments));
  auto apres = invoquer("etat_compteur");
  ASSERT_TRUE(apres.resolu);
  EXPECT_EQ((*apres.resolu)["statut"], "NO SESSION");
  auto session = invoquer("demarrer_session");
  ASSERT_TRUE(session.resolu);
  EXPECT_EQ((*session.resolu)["sessionEnCours"], true);
  EXPECT_TRUE(a.compteur()->en_session);
}

TEST_F(Demarrage, LesCommandesDIconesEtDeMusiqueRepondent) {
  auto& a = creer();
  ASSERT_TRUE(a.preparer(arguments));
  // Answered without any network: a name that is no site, an app never seen, a track that does not exist.
  EXPECT_EQ(invoquer("icone_site", {{"nom", "Terminal"}}).resolu, Json(nullptr));
  EXPECT_EQ(invoquer("icone_app", {{"nom", "Terminal"}}).resolu, Json(nullptr));
  EXPECT_EQ(invoquer("musique_piste", {{"nom", "inconnue"}}).rejete, Json("unknown track"));
}

TEST_F(Demarrage, LaBoucleQuiNeDemarrePasEstFatale) {
  // The thread that runs the per-second loop is required: its refusal goes to the fatal handler
  // and not into preparer's returned error.
  fils.refuser("kavro-compteur");
  auto& a = creer();
  try {
    (void)a.preparer(arguments);
    ADD_FAILURE() << "no fatal error";
  } catch (const ErreurFatale& e) {
    EXPECT_STREQ(e.what(), "fil du compteur");
  }
}

TEST_F(Demarrage, LesJetonsManquantsNArretentPasLeDemarrage) {
  // The token thread is started once per process: an earlier test may have
  // started it already, so only the outcome is checked here.
  fils.refuser("kavro-tokens");
  auto& a = creer();
  ASSERT_TRUE(a.preparer(arguments));
  EXPECT_EQ(a.journal().back(), "liens");
  EXPECT_TRUE(invoquer("tokens_du_pc").resolu);
}

// Reads a Compteur built directly from ports, without the application. The journal port returns an
// empty day for any key and saving reports success, so the fields set below are what the two
// readers see.
TEST(LecteursCompteur, OccupeEtApercu) {
  HorlogeFactice horloge;
  PortsCompteur ports{.horloge = &horloge,
                      .lire_journee = [](const std::string& cle) {
                        Journee j;
                        j.date = cle;
                        return j;
                      },
                      .enregistrer_journee = [](const Journee&) { return std::error_code(); },
                      .alarme = nullptr};
  Compteur c(ports, ReglagesCompteur{});
  EXPECT_FALSE(occupe(c));
  c.en_appel = true;
  EXPECT_TRUE(occupe(c)) << "a call without a session is busy";
  c.en_appel = false;
  c.en_session = true;
  EXPECT_TRUE(occupe(c));
  // An end of the off period 60 s in the future outweighs the open session, so the reader reports
  // not busy although en_session is still true.
  c.off_jusqua = horloge.maintenant() + 60;
  EXPECT_FALSE(occupe(c)) << "a session during an off period is not busy";
  c.en_reunion = true;
  c.progression_demarrage = 4;
  c.etat = EtatActivite::inactif;
  auto a = apercu_de(c);
  // The call flag was lowered earlier, so appelOuReunion comes from the meeting alone. The session
  // and the off period are reported side by side here, where occupe lets one cancel the other.
  EXPECT_TRUE(a.sessionEnCours && a.off && a.appelOuReunion && a.inactif && a.demarrageEnCours);
  EXPECT_FALSE(a.enPause || a.suspendu);
}

}  // namespace
}  // namespace kavro
