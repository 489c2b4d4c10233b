#include "engine/capteurs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/capteurs_entrees_factice.h"
#include "platform/fake/capteurs_inactivite_factice.h"
#include "platform/fake/fils_factice.h"
#include "platform/fake/horloge_factice.h"
#include "state/outils.h"

namespace kavro {
namespace {

using O = std::optional<double>;

struct CasEntree {
  GenreEntree genre;
  bool injecte;
  // Expected record after one input at t = 10.
  O souris, souris_physique, souris_injectee, touche_enfoncee, touche_relachee, enfoncee_physique,
      relachee_physique, clavier_injecte;
  uint64_t clics, touches, logicielles;
};

class NoterEntree : public testing::TestWithParam<CasEntree> {};

TEST_P(NoterEntree, MetAJourLesBonsChamps) {
  const auto& c = GetParam();
  EntreesBrutes e;
  noter_entree(e, c.genre, c.injecte, 10.0);
  EXPECT_EQ(e.souris, c.souris);
  EXPECT_EQ(e.souris_physique, c.souris_physique);
  EXPECT_EQ(e.souris_injectee, c.souris_injectee);
  EXPECT_EQ(e.touche_enfoncee, c.touche_enfoncee);
  EXPECT_EQ(e.touche_relachee, c.touche_relachee);
  EXPECT_EQ(e.touche_enfoncee_physique, c.enfoncee_physique);
  EXPECT_EQ(e.touche_relachee_physique, c.relachee_physique);
  EXPECT_EQ(e.clavier_injecte, c.clavier_injecte);
  EXPECT_EQ(e.clics, c.clics);
  EXPECT_EQ(e.touches, c.touches);
  EXPECT_EQ(e.entrees_logicielles, c.logicielles);
  EXPECT_EQ(e.changements_app, 0u);
}

const O a = 10.0, n = std::nullopt;  // at t = 10 / absent
INSTANTIATE_TEST_SUITE_P(
    HuitCas, NoterEntree,
    testing::Values(CasEntree{GenreEntree::mouvement, false, a, a, n, n, n, n, n, n, 0, 0, 0},
                    CasEntree{GenreEntree::mouvement, true, a, n, a, n, n, n, n, n, 0, 0, 1},
                    CasEntree{GenreEntree::clic, false, a, a, n, n, n, n, n, n, 1, 0, 0},
                    CasEntree{GenreEntree::clic, true, a, n, a, n, n, n, n, n, 0, 0, 1},
                    CasEntree{GenreEntree::touche_enfoncee, false, n, n, n, a, n, a, n, n, 0, 1, 0},
                    CasEntree{GenreEntree::touche_enfoncee, true, n, n, n, a, n, n, n, a, 0, 0, 1},
                    CasEntree{GenreEntree::touche_relachee, false, n, n, n, n, a, n, a, n, 0, 0, 0},
                    CasEntree{GenreEntree::touche_relachee, true, n, n, n, n, a, n, n, a, 0, 0, 1}));

TEST(NoterEntree, UneToucheTenueCompteChaqueRepetition) {
  EntreesBrutes e;
  for (double s : {1.0, 1.5, 2.0}) noter_entree(e, GenreEntree::touche_enfoncee, false, s);
  EXPECT_EQ(e.touches, 3u);
  EXPECT_EQ(e.touche_enfoncee, 2.0);
  EXPECT_EQ(e.touche_enfoncee_physique, 2.0);
}

TEST(ClasserEntree, Table) {
  using T = EntreeBrute::Type;
  using R = std::optional<std::pair<GenreEntree, bool>>;
  struct Cas {
    EntreeBrute e;
    R attendu;
  };
  for (const auto& [e, attendu] : std::vector<Cas>{
           {{T::mouvement, 0, false, false}, R({GenreEntree::mouvement, false})},
           {{T::mouvement, 0, true, false}, std::nullopt},
           {{T::bouton_enfonce, 1, false, false}, R({GenreEntree::clic, false})},
           {{T::bouton_enfonce, 3, false, true}, R({GenreEntree::clic, true})},
           {{T::bouton_enfonce, 8, false, false}, R({GenreEntree::clic, false})},
           {{T::bouton_enfonce, 4, false, false}, R({GenreEntree::mouvement, false})},
           {{T::bouton_enfonce, 7, false, false}, R({GenreEntree::mouvement, false})},
           {{T::bouton_relache, 1, false, false}, std::nullopt},
           {{T::touche_enfoncee, 38, false, true}, R({GenreEntree::touche_enfoncee, true})},
           {{T::touche_relachee, 38, false, false}, R({GenreEntree::touche_relachee, false})},
       })
    EXPECT_EQ(classer_entree(e), attendu) << static_cast<int>(e.type) << " " << e.bouton;
}

std::vector<std::optional<bool>> traduire(std::vector<EvenementSession> suite) {
  std::atomic<bool> verrou{false};
  std::vector<std::optional<bool>> r;
  for (auto e : suite) r.push_back(traduire_evenement(e, verrou));
  return r;
}

TEST(TraduireEvenement, Suites) {
  using E = EvenementSession;
  using V = std::vector<std::optional<bool>>;
  const auto N = std::nullopt;
  EXPECT_EQ(traduire({E::verrouillage, E::ecran_eteint, E::ecran_allume, E::deverrouillage}), (V{false, false, N, true}));
  EXPECT_EQ(traduire({E::verrouillage, E::veille, E::reveil, E::deverrouillage}), (V{false, false, N, true}));
  EXPECT_EQ(traduire({E::veille, E::reveil}), (V{false, true}));
  EXPECT_EQ(traduire({E::ecran_attenue}), (V{N}));
  EXPECT_EQ(traduire({E::deconnexion, E::session_active, E::fermeture}), (V{false, true, false}));
  // Switching away from a locked session and back: still locked, nothing until the unlock.
  EXPECT_EQ(traduire({E::verrouillage, E::deconnexion, E::session_active, E::deverrouillage}),
            (V{false, false, N, true}));
  EXPECT_EQ(traduire({E::verrouillee_au_depart, E::ecran_allume, E::deverrouillage}), (V{N, N, true}));
}

class FilCapteurs : public testing::Test {
 protected:
  Resultat<std::shared_ptr<EtatCapteurs>> demarrer() {
    return demarrer_capteurs({&fils, &horloge, source, inactivite, [this] { ++pertes; }});
  }
  FilsFactice fils;
  HorlogeFactice horloge{1000.0};
  std::shared_ptr<SourceCapteursFactice> source = std::make_shared<SourceCapteursFactice>();
  std::shared_ptr<InactiviteFactice> inactivite = std::make_shared<InactiviteFactice>();
  int pertes = 0;
};

TEST_F(FilCapteurs, LeFilNoteLesEntreesEtSignaleLesChangements) {
  using T = EntreeBrute::Type;
  source->ajouter_evenement(EvenementSession::veille);  // before any reaction: dropped
  source->ajouter_entree({T::bouton_enfonce, 1, false, false});
  source->ajouter_entree({T::bouton_relache, 1, false, false});
  source->ajouter_entree({T::touche_enfoncee, 20, false, true});
  auto etat = demarrer();
  ASSERT_TRUE(etat);
  EXPECT_EQ(fils.noms(), std::vector<std::string>{"kavro-capteurs"});
  std::vector<bool> signaux;
  (*etat)->installer_reaction([&](bool actif) { signaux.push_back(actif); });
  ASSERT_TRUE(fils.executer("kavro-capteurs"));
  auto& e = (*etat)->entrees.valeur;
  EXPECT_EQ(e.souris_physique, 1000.0);
  EXPECT_EQ(e.clavier_injecte, 1000.0);
  EXPECT_EQ((*etat)->prendre_compteurs(), (CompteursEntrees{1, 0, 0, 1}));
  EXPECT_EQ((*etat)->prendre_compteurs(), (CompteursEntrees{}));
  EXPECT_EQ(signaux, (std::vector<bool>{false}));  // the reaction was installed before the thread ran
  EXPECT_EQ(pertes, 0);
}

TEST_F(FilCapteurs, SignalSansReactionEstPerdu) {
  EtatCapteurs etat;
  etat.signaler_activite(false);  // nothing installed: nothing happens
  std::vector<bool> signaux;
  etat.installer_reaction([&](bool a) { signaux.push_back(a); });
  etat.signaler_activite(true);
  etat.installer_reaction([&](bool a) { signaux.push_back(!a); });
  etat.signaler_activite(true);
  EXPECT_EQ(signaux, (std::vector<bool>{true, false}));
}

TEST_F(FilCapteurs, AffichagePerduPasseParLaSortie) {
  source->finir_par(FinEcoute::affichage_perdu);
  ASSERT_TRUE(demarrer());
  fils.executer("kavro-capteurs");
  EXPECT_EQ(pertes, 1);
}

TEST_F(FilCapteurs, FilRefuseArreteLeDemarrage) {
  fils.refuser("kavro-capteurs");
  auto etat = demarrer();
  ASSERT_FALSE(etat);
  EXPECT_EQ(etat.error(), "fil des capteurs");
}

TEST_F(FilCapteurs, InactiviteSystemeRetombeAZero) {
  auto etat = demarrer();
  ASSERT_TRUE(etat);
  EXPECT_EQ((*etat)->secondes_inactif_systeme(), 0.0);
  inactivite->regler(12.5);
  EXPECT_EQ((*etat)->secondes_inactif_systeme(), 12.5);
  EtatCapteurs sans_affichage;
  EXPECT_EQ(sans_affichage.secondes_inactif_systeme(), 0.0);
}

TEST(Wayland, UneLigneSeulementSousWayland) {
  EXPECT_FALSE(message_wayland("x11"));
  EXPECT_FALSE(message_wayland(""));
  for (const auto& [langue, debut] : {std::pair{"en", "kavro: Wayland session: "}, {"fr", "kavro: session Wayland : "}}) {
    essai::LangueChoisie choisie(langue);
    auto m = message_wayland("wayland");
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->starts_with(debut)) << *m;
    EXPECT_EQ(m->find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace kavro
