/*
 * Tests whether decider_maj installs an update now, waits for a stated reason, or gives up. The
 * answer comes from the update state, the manifest, the counter's situation and two settings:
 * majEssais counts the attempts and majVue keeps when a version was first seen, each as
 * "version|number". An entry that cannot be read or names another version counts as nothing. The
 * last tests cover clearing what an update left in the settings and saving the session to hand
 * over.
 */
#include <gtest/gtest.h>

#include "update/decision_maj.h"
#include "update/outils_maj.h"
#include "update/registre_maj.h"

namespace kavro::test {
namespace {

class Decision : public BancMaj {
 protected:
  Decision() { etat.disponible = true; }
  DecisionMaj decider(const Manifeste& m = Manifeste{.version = "1.24.0"}, bool en_cours = false) {
    return decider_maj(contexte, etat, m, en_cours);
  }
  // Merges: keys not named keep their value, so marks left by an earlier step remain unless
  // overwritten.
  void ecrans_avant(const nlohmann::json& valeurs) {
    (void)modifier_reglages(*coeur, [&](Reglages& r) { r.ecrans.update(valeurs); });
  }
  EtatMaj etat;
};

const DecisionMaj installer{GenreDecision::installer, ""};
DecisionMaj attendre(const char* raison) { return {GenreDecision::attendre, raison}; }

TEST_F(Decision, TableDesCas) {
  const Manifeste libre{.version = "1.24.0"};
  // A minVersion above the installed 1.23.1 makes the update mandatory: it then passes a session
  // or a start building up, but not a call, the red screen or an install already running.
  const Manifeste obligatoire{.version = "1.24.0", .minVersion = "1.24.0"};
  using S = SituationCompteur;
  const S travaille{.secondesInactif = 10, .sessionEnCours = true};
  struct {
    const char* nom;
    S situation;
    Manifeste manifeste;
    bool erreur = false, en_cours = false;
    uint32_t essais = 0;
    DecisionMaj attendu;
  } cas[] = {
      {"no session, nothing building up", S{}, libre, false, false, 0, installer},
      {"no session, a start building up", S{.demarrage = true}, libre, false, false, 0, attendre("demarrage")},
      {"no session, a start building up, mandatory", S{.demarrage = true}, obligatoire, false, false, 0, installer},
      {"a session during an off period", S{.sessionEnCours = true, .off = true}, libre, false, false, 0, installer},
      {"working", travaille, libre, false, false, 0, attendre("session")},
      {"working, mandatory", travaille, obligatoire, false, false, 0, installer},
      {"idle 119 s", S{.secondesInactif = 119, .sessionEnCours = true}, libre, false, false, 0, attendre("session")},
      {"idle 120 s", S{.secondesInactif = 120, .sessionEnCours = true}, libre, false, false, 0, installer},
      {"paused", S{.sessionEnCours = true, .enPause = true}, libre, false, false, 0, installer},
      {"suspended", S{.sessionEnCours = true, .suspendu = true}, libre, false, false, 0, installer},
      {"free but a start building up", S{.sessionEnCours = true, .enPause = true, .demarrage = true}, libre, false,
       false, 0, attendre("demarrage")},
      {"a call, even mandatory", S{.appel = true}, obligatoire, false, false, 0, attendre("appel")},
      {"the red screen", S{.sessionEnCours = true, .rouge = true}, obligatoire, false, false, 0, attendre("rouge")},
      {"an install running", S{}, libre, false, true, 0, attendre("installation")},
      {"two attempts", S{}, libre, false, false, 2, installer},
      {"three attempts", S{}, obligatoire, false, false, 3, {GenreDecision::trop_d_essais, ""}},
      {"an error", S{}, obligatoire, true, true, 3, {GenreDecision::rien, ""}},
  };
  // The clock stands still over the rows, so the majVue written by a waiting row never gets an
  // hour old and cannot turn a later wait into an install. The last row sets an error, a running
  // install and three attempts together: the answer rien shows that the error wins.
  for (auto& c : cas) {
    SCOPED_TRACE(c.nom);
    situation = c.situation;
    etat.erreur = c.erreur ? std::optional<std::string>("refused") : std::nullopt;
    ecrans_avant({{"majEssais", "1.24.0|" + std::to_string(c.essais)}});
    EXPECT_EQ(decider(c.manifeste, c.en_cours), c.attendu);
  }
  etat.disponible = false;
  situation = {};
  EXPECT_EQ(decider(obligatoire), (DecisionMaj{GenreDecision::rien, ""}));
}

TEST_F(Decision, UneMiseAJourConnueDepuisUneHeurePasseLaSession) {
  situation = SituationCompteur{.secondesInactif = 5, .sessionEnCours = true};
  EXPECT_EQ(decider(), attendre("session"));
  EXPECT_EQ(ecrans()["majVue"], "1.24.0|" + std::to_string(int64_t(instant_test))) << "first seen now";

  // 3540 s, then 60 s more: at exactly 3600 s the session no longer holds the update back.
  horloge->avancer(59 * 60);
  EXPECT_EQ(decider(), attendre("session"));
  horloge->avancer(60);
  EXPECT_EQ(decider(), installer);
  EXPECT_EQ(ecrans()["majVue"], "1.24.0|" + std::to_string(int64_t(instant_test))) << "kept while the version stays";

  // Another version starts the hour again.
  EXPECT_EQ(decider(Manifeste{.version = "1.25.0"}), attendre("session"));
  // The clock has moved on by an hour, hence + 3600: this is the new version's own first sight,
  // not the old one's.
  EXPECT_EQ(ecrans()["majVue"], "1.25.0|" + std::to_string(int64_t(instant_test) + 3600));
}

TEST_F(Decision, PremiereVueLueOuReecrite) {
  situation = SituationCompteur{.sessionEnCours = true};
  const std::string il_y_a_deux_heures = std::to_string(int64_t(instant_test) - 7200);
  struct {
    nlohmann::json vue;
    bool longtemps;
  } cas[] = {
      {"1.24.0|" + il_y_a_deux_heures, true}, {"1.24.0|+" + il_y_a_deux_heures, true},
      {"1.24.0|-5", true},                   {"1.24.0|x", false},
      {"1.24.0|", false},                    {"1.24.0 |" + il_y_a_deux_heures, false},
      {"1.24.0|99999999999999999999", false}, {42, false},
      {"1.24.0|+-5", false},
  };
  // A mark that is read is over an hour old and installs, even "-5", a time long past. "+-5", a
  // space after the version or a number beyond 64 bits is not read, and the session makes it wait.
  for (auto& c : cas) {
    SCOPED_TRACE(c.vue.dump());
    ecrans_avant({{"majVue", c.vue}});
    EXPECT_EQ(decider().genre, c.longtemps ? GenreDecision::installer : GenreDecision::attendre);
    if (!c.longtemps) {
      // An unreadable mark is replaced by the present time; left as it was, the hour would never
      // start.
      EXPECT_EQ(ecrans()["majVue"], "1.24.0|" + std::to_string(int64_t(instant_test)));
    }
  }
  // No session, or an error: the mark is not read nor written.
  ecrans_avant({{"majVue", "autre|1"}});
  situation = {};
  (void)decider();
  EXPECT_EQ(ecrans()["majVue"], "autre|1");
}

TEST(EssaisMaj, LectureEtComptage) {
  struct {
    nlohmann::json valeur;
    uint32_t essais;
  } cas[] = {{"1.24.0|3", 3},          {"1.24.0|+2", 2},         {"1.24.0|x", 0},          {"1.25.0|3", 0},
             {"1.24.0|4294967295", 4294967295u}, {"1.24.0|4294967296", 0}, {"1.24.0|-1", 0}, {"1.24.0|", 0},
             {"1.24.0|3|4", 0},        {"1.24.0|++3", 0},        {"1.24.0| 3", 0},        {5, 0},
             {nullptr, 0}};
  // The count is 32 bits wide: 4294967295 is read, and one more does not fit and gives 0. A minus
  // sign is refused here, unlike in majVue.
  for (auto& c : cas) {
    nlohmann::json ecrans = {{"majEssais", c.valeur}};
    EXPECT_EQ(essais_maj(ecrans, "1.24.0"), c.essais) << c.valeur;
  }
  EXPECT_EQ(essais_maj(nlohmann::json::object(), "1.24.0"), 0u);

  // The seven attempts belong to 1.23.9, so counting for 1.24.0 starts at 1, not 8.
  nlohmann::json ecrans = {{"majEssais", "1.23.9|7"}};
  compter_essai_maj(ecrans, "1.24.0");
  EXPECT_EQ(ecrans["majEssais"], "1.24.0|1");
  compter_essai_maj(ecrans, "1.24.0");
  compter_essai_maj(ecrans, "1.24.0");
  EXPECT_EQ(ecrans["majEssais"], "1.24.0|3");
}

TEST_F(Decision, MajVueEfface) {
  ecrans_avant({{"majArrivee", {{"version", "1.23.1"}, {"a", 1}}}, {"majEssais", "1.24.0|3"}, {"majVue", "1.24.0|1"}});
  // The arrival is held twice, in the settings and in the shared state; maj_vue must clear both,
  // or the serialised state would still carry it.
  fixer_arrivee_maj(Arrivee{.version = "1.23.1", .a = 1});
  maj_vue(contexte);
  EXPECT_FALSE(ecrans().contains("majArrivee"));
  EXPECT_FALSE(ecrans().contains("majEssais"));
  EXPECT_TRUE(ecrans().contains("majVue"));
  EXPECT_TRUE(serialiser_etat_maj(copier_etat_maj())["arrivee"].is_null());
  // Read from the file itself: a change made only in memory would be lost at the next start.
  auto fichier = reglages_depuis_texte(lire_texte(dossier.chemin() / "reglages.json"));
  ASSERT_TRUE(fichier);
  EXPECT_FALSE(fichier->ecrans.contains("majEssais")) << "saved to the file";
}

TEST_F(Decision, PassationSauveeOuRetiree) {
  sauver_passation(contexte);
  EXPECT_EQ(ecrans()["majSession"], (nlohmann::json{{"jour", jour_test}, {"secondes", 42}}));
  // With nothing to hand over, the entry saved just before must go, or an outdated session would
  // stay in the settings.
  contexte.passation = [] { return std::optional<Json>(); };
  sauver_passation(contexte);
  EXPECT_FALSE(ecrans().contains("majSession"));
}

}  // namespace
}  // namespace kavro::test
