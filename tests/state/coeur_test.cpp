/*
 * Checks the shared state object through the free functions that read and change it: settings,
 * session identity, day folders and send locks. The fixture gives a test its own temporary folder
 * and fake clock, then builds a Coeur on them with the chosen token, code and account folder.
 * Several tests change state and then read it back from disk, so that memory and files are held to
 * the same result. The last test exercises the Garde lock wrapper alone, from several threads.
 */
#include "state/coeur.h"

#include <thread>

#include <gtest/gtest.h>

#include "outils.h"
#include "platform/fake/horloge_factice.h"
#include "state/dossier.h"
#include "state/empreinte.h"

namespace kavro {
namespace {
namespace fs = std::filesystem;

class CoeurTest : public ::testing::Test {
 protected:
  // With the default arguments the result is a signed-out guest. tmp and horloge belong to the
  // fixture, so they outlive the Coeur that a test keeps in a local variable.
  std::unique_ptr<Coeur> coeur(std::string jeton = "", std::string code = "", std::string dossier = "guest") {
    Reglages r;
    r.deviceId = "d";
    r.code = std::move(code);
    r.dossierCompte = std::move(dossier);
    return std::make_unique<Coeur>(tmp.chemin(), r, std::move(jeton), horloge);
  }
  essai::DossierTemporaire tmp;
  std::shared_ptr<HorlogeFactice> horloge = std::make_shared<HorlogeFactice>(1741338000.0);
};

TEST_F(CoeurTest, ValeursDeDepart) {
  auto c = coeur("t", "c", "compte");
  EXPECT_EQ(c->dossier, tmp.chemin());
  EXPECT_EQ(c->dossier_copie, tmp.chemin());
  EXPECT_EQ(c->generation.load(), 0u);
  EXPECT_TRUE(c->compte_change.load());
  EXPECT_FALSE(c->envoi_en_cours.load());
  EXPECT_EQ(dossier_compte_courant(*c), tmp / "days/accounts/compte");
  EXPECT_FALSE(c->journee_courante.copie());
  EXPECT_FALSE(c->resultat_envoi.copie());
  EXPECT_TRUE(c->table_compte.copie().is_object());
}

TEST_F(CoeurTest, ConnecteSeulementAvecJetonEtCode) {
  struct Cas {
    const char* jeton;
    const char* code;
    bool connecte;
  };
  for (auto cas : {Cas{"", "", false}, Cas{"t", "", false}, Cas{"", "c", false}, Cas{"t", "c", true}}) {
    auto c = coeur(cas.jeton, cas.code);
    EXPECT_EQ(est_connecte(*c), cas.connecte) << cas.jeton << "/" << cas.code;
  }
}

TEST_F(CoeurTest, IdentiteSuitLaGeneration) {
  auto c = coeur("t", "c");
  IdentiteSession avant = identite_session(*c);
  EXPECT_EQ(avant, (IdentiteSession{"t", 0, std::string(ADRESSE_SERVEUR_DEFAUT)}));
  // Sign-out then sign-in again with the same token.
  c->generation.fetch_add(1);
  c->jeton.remplacer("");
  c->generation.fetch_add(1);
  c->jeton.remplacer("t");
  IdentiteSession apres = identite_session(*c);
  // The token is "t" both times, so only the generation, 0 then 2, tells the two sessions apart.
  EXPECT_NE(apres, avant);
  EXPECT_EQ(apres.generation, 2u);
  EXPECT_EQ(apres.jeton, avant.jeton);
}

TEST_F(CoeurTest, ChaqueChangementDeReglagesEstEcritSousLeVerrou) {
  auto c = coeur();
  std::vector<std::thread> fils;
  for (int i = 0; i < 4; ++i)
    fils.emplace_back([&] {
      // Four threads adding 1 five times must give 20. Each lambda reads n and writes it back, so
      // a read and a write made outside a single lock could lose an addition.
      for (int k = 0; k < 5; ++k)
        modifier_reglages(*c, [](Reglages& r) { r.ecrans["n"] = r.ecrans.value("n", 0) + 1; });
    });
  for (auto& f : fils) f.join();
  Reglages r = lire_reglages(*c);
  EXPECT_EQ(r.ecrans["n"], 20);
  // Fails if an older snapshot reaches the disk after a newer one.
  EXPECT_EQ(essai::lire_fichier(chemin_reglages(tmp.chemin())), texte_reglages(r));
}

TEST_F(CoeurTest, EffacerLeClanEnAttenteEcritLeFichier) {
  auto c = coeur();
  modifier_reglages(*c, [](Reglages& r) { r.pendingClanCode = "ab12"; });
  effacer_clan_en_attente(*c);
  EXPECT_EQ(lire_reglages(*c).pendingClanCode, "");
  auto relu = reglages_depuis_texte(essai::lire_fichier(chemin_reglages(tmp.chemin())));
  ASSERT_TRUE(relu);
  EXPECT_EQ(relu->pendingClanCode, "");
}

// After a change of account, the next load reads that account's stored day: the
// counter must never start from an empty day that would overwrite it.
TEST_F(CoeurTest, ChangementDeCompteDonneLeJourStockeDuCompte) {
  auto c = coeur();
  Journee invite = journee_vide("2025-03-07");
  invite.seconds = 10;
  ASSERT_FALSE(enregistrer_journee(*c, invite));
  Journee du_compte = journee_vide("2025-03-07");
  du_compte.seconds = 5000;
  // The other account's day is stored through its own RangementJours, while c still works in the
  // guest folder.
  RangementJours autre = rangement_jours(tmp.chemin(), std::string(64, 'b'));
  ASSERT_FALSE(enregistrer_journee(autre, du_compte, *horloge));

  // The current day starts out empty, so it is filled first; otherwise the check after the switch
  // would prove nothing.
  c->journee_courante.remplacer(invite);
  changer_dossier_jours(*c, std::string(64, 'b'));
  EXPECT_FALSE(c->journee_courante.copie());
  EXPECT_EQ(lire_journee(*c, "2025-03-07"), du_compte);
  EXPECT_EQ(jours_enregistres(*c), std::vector<std::string>{"2025-03-07"});

  changer_dossier_jours(*c, "guest");
  EXPECT_EQ(lire_journee(*c, "2025-03-07"), invite);
}

TEST_F(CoeurTest, UnVerrouParJourCreeAuPremierUsage) {
  auto c = coeur();
  auto a = verrou_envoi(*c, "2025-03-07");
  // Two different locks for one day would not exclude each other. The repeated request adds no
  // entry, so three calls leave two locks.
  EXPECT_EQ(verrou_envoi(*c, "2025-03-07"), a);
  EXPECT_NE(verrou_envoi(*c, "2025-03-06"), a);
  EXPECT_EQ(c->verrous_envoi.copie().size(), 2u);
}

TEST(Garde, AvecRendLeResultatSousLeVerrou) {
  Garde<std::vector<int>> g;
  std::vector<std::thread> fils;
  for (int i = 0; i < 4; ++i)
    fils.emplace_back([&] {
      for (int k = 0; k < 1000; ++k) g.avec([](auto& v) { v.push_back(1); });
    });
  for (auto& f : fils) f.join();
  EXPECT_EQ(g.avec([](const auto& v) { return v.size(); }), 4000u);
}

}  // namespace
}  // namespace kavro
