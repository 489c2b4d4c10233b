// The AI-wait watcher woken by hand on fake clocks: agents scripted through
// session files and rollouts in temporary folders, a fake process table and a
// fake window in front.
#include <gtest/gtest.h>

#include "agents/attente_ia.h"
#include "app/repartiteur.h"
#include "engine/outils_compteur.h"
#include "outils_tokens.h"
#include "platform/fake/capteurs_fenetre_factice.h"
#include "platform/fake/executeur_factice.h"
#include "platform/fake/processus_factice.h"

namespace kavro {
namespace {

namespace fs = std::filesystem;
using essais::DossierTemporaire;
using essais::dater;
using essais::ecrire;

// Runs the watcher without threads or real time: a test writes session files, then calls reveil or
// pendant to let it look. What the watcher sends lands in emissions with its instant, and the
// alert's starts and ends land in signaux.
class AttenteIa : public test::FixtureCompteur {
 protected:
  void SetUp() override {
    FixtureCompteur::SetUp();
    // The day matches the 2025/03/07 folder that codex() writes to, so the two must change
    // together.
    compteur(test::utc(2025, 3, 7, 9));
    // The lambdas read the fixture's fields at each call, so a test can change permise or partage
    // midway and the next call sees it.
    veilleur = std::make_unique<VeilleurAttenteIa>(EntreesAttenteIa{
        .etat = etat,
        .dossiers = {dossier.chemin() / "claude", dossier.chemin() / "codex"},
        .processus = &processus,
        .fenetre = fenetre,
        .horloge = &horloge,
        .monotone = [this] { return mono; },
        .compteur = [this] { return partage; },
        .alerte_permise = [this] { return permise; },
        .emettre = [this](const Json& vue) { emissions.push_back({mono, vue}); },
    });
    etat->ecouter([this](bool alerte) { signaux.push_back(alerte); });
  }

  // Claude Code session <pid> with that status, its process alive under `parent`
  // and started when the file says.
  void session(uint32_t pid, const std::string& statut, int64_t parent = 1) {
    processus.ajouter(pid, parent, 7000 + pid);
    ecrire(dossier.chemin() / "claude" / "sessions" / (std::to_string(pid) + ".json"),
           fmt::format(R"({{"pid":{},"procStart":"{}","sessionId":"s{}","kind":"interactive","status":"{}"}})", pid,
                       7000 + pid, pid, statut));
  }
  // One more event of a Codex rollout of today.
  void codex(const std::string& type) {
    const auto chemin = dossier.chemin() / "codex" / "sessions" / "2025" / "03" / "07" / "rollout-1.jsonl";
    ecrire(chemin, R"({"type":"event_msg","payload":{"type":")" + type + "\"}}\n", true);
    // The file's real write time would be far from the fake clock, so it is dated by that clock.
    dater(chemin, int64_t(horloge.maintenant()));
  }
  // One turn of the task: its wait, then a wake.
  void reveil() {
    // The wait is asked for before the clocks move, and both move by the same amount, so an
    // emission made during the wake carries the instant at which that wait ended.
    const double d = std::chrono::duration<double>(veilleur->attente()).count();
    mono += d;
    horloge.avancer(d);
    veilleur->reveil();
  }
  void pendant(double secondes) {
    // The small margin keeps rounding in the summed waits from adding one wake too many. Only
    // whole waits are run, so the time passed can exceed the time asked for.
    const double fin = mono + secondes - 1e-9;
    while (mono < fin) reveil();
  }
  void travailler() {
    std::lock_guard garde(c->verrou);
    c->ouvrir_session(false);
  }
  int64_t secondes_agents() {
    std::lock_guard garde(c->verrou);
    return c->jour.agentSeconds.value_or(0);
  }

  struct Emission {
    double instant;
    Json vue;
  };
  static Json vue(std::vector<std::string> outils, bool nouveau) {
    Json v = Json::object();
    v["outils"] = outils;
    v["nombre"] = outils.size();
    v["nouveau"] = nouveau;
    return v;
  }

  DossierTemporaire dossier;
  TableProcessusFactice processus;
  std::shared_ptr<SourceFenetreFactice> fenetre = std::make_shared<SourceFenetreFactice>();
  std::shared_ptr<EtatAttenteIa> etat = std::make_shared<EtatAttenteIa>();
  // Empty unless a test sets it, so by default the watcher is given no counter.
  std::shared_ptr<Compteur> partage;
  double mono = 1000;
  bool permise = true;
  std::vector<Emission> emissions;
  std::vector<bool> signaux;
  // Declared last so that it is destroyed first, while the process table it points to still
  // exists.
  std::unique_ptr<VeilleurAttenteIa> veilleur;
};

TEST_F(AttenteIa, UnAgentDejaEnAttenteAuDemarrageNAppellePas) {
  session(100, "idle");
  pendant(10);
  EXPECT_TRUE(emissions.empty());

  // A call needs a change from working to waiting, so "busy" must be seen by a wake before "idle"
  // is written.
  session(100, "busy");
  pendant(2);
  session(100, "idle");
  pendant(2);
  ASSERT_EQ(emissions.size(), 1u);
  EXPECT_EQ(emissions[0].vue, vue({"claude"}, true));
  // Comparing the text as well fixes the order of the keys.
  EXPECT_EQ(emissions[0].vue.dump(), R"({"outils":["claude"],"nombre":1,"nouveau":true})");
  EXPECT_EQ(signaux, std::vector<bool>{true});
}

TEST_F(AttenteIa, DeuxAgentsDansUnScanPuisUnTroisiemeProlongeLAlerte) {
  session(100, "busy");
  session(101, "busy");
  codex("task_started");
  reveil();
  EXPECT_EQ(veilleur->attente(), attente_sans_alerte);

  session(100, "idle");
  session(101, "waiting");
  reveil();
  ASSERT_EQ(emissions.size(), 1u);
  EXPECT_EQ(emissions[0].vue, vue({"claude", "claude"}, true));
  const double premier = emissions[0].instant;
  EXPECT_EQ(veilleur->attente(), attente_pendant_alerte);

  // The third agent finishes 2.75 s into the alert and is seen within about 5 s, before the 6 s
  // run out. Any later, an ending would come between the two calls.
  pendant(3 - 0.25);
  codex("task_complete");
  pendant(0.25);
  pendant(2);  // the next scan
  ASSERT_EQ(emissions.size(), 2u);
  EXPECT_EQ(emissions[1].vue, vue({"claude", "claude", "codex"}, true));
  const double troisieme = emissions[1].instant;
  EXPECT_GT(troisieme - premier, 2.9);

  pendant(10);
  ASSERT_EQ(emissions.size(), 3u);
  EXPECT_TRUE(emissions[2].vue.is_null());
  // While an alert is on, the watcher wakes every 0.25 s, so the end can come up to one wake late.
  EXPECT_NEAR(emissions[2].instant, troisieme + duree_alerte, 0.26) << "6 s after the last one, not the first";
  EXPECT_EQ(signaux, (std::vector<bool>{true, false}));
  EXPECT_EQ(veilleur->attente(), attente_sans_alerte);
}

TEST_F(AttenteIa, UnStatutInconnuGardeLeDernier) {
  session(100, "busy");
  reveil();
  session(100, "idle");
  reveil();
  ASSERT_EQ(emissions.size(), 1u);

  // The watcher does not know this status and keeps the agent as waiting. If it counted as work,
  // the "idle" written further down would raise a second call.
  session(100, "compacting");
  pendant(2);
  EXPECT_EQ(emissions.size(), 1u) << "still waiting, nothing to say";
  {
    std::lock_guard garde(etat->verrou);
    ASSERT_EQ(etat->agents.size(), 1u);
    EXPECT_EQ(etat->statuts.at("claude:s100"), StatutAgent::attend);
  }
  session(100, "idle");
  pendant(10);
  ASSERT_EQ(emissions.size(), 2u) << "1 after 1 raises nothing; the alert ends";
  EXPECT_TRUE(emissions[1].vue.is_null());
}

TEST_F(AttenteIa, UnTourInterrompuRetireSansAlerte) {
  codex("task_started");
  reveil();
  codex("turn_aborted");
  pendant(10);
  EXPECT_TRUE(emissions.empty());

  codex("task_started");
  pendant(2);
  codex("task_complete");
  pendant(2);
  ASSERT_EQ(emissions.size(), 1u);
  // At most about 4 s have passed since the call, so the null that follows comes from the aborted
  // turn and not from the alert running out.
  codex("turn_aborted");
  pendant(2);
  ASSERT_EQ(emissions.size(), 2u);
  EXPECT_TRUE(emissions[1].vue.is_null()) << "left the waiting list at once";
  std::lock_guard garde(etat->verrou);
  EXPECT_TRUE(etat->agents.empty());
}

TEST_F(AttenteIa, UnAgentQuiDisparaitQuitteLesListes) {
  session(100, "busy");
  session(101, "busy");
  reveil();
  session(100, "idle");
  session(101, "idle");
  reveil();
  ASSERT_EQ(emissions.size(), 1u);
  // Two ways to disappear are tried together: agent 100 loses its file, while agent 101 keeps its
  // file but loses its process.
  fs::remove(dossier.chemin() / "claude" / "sessions" / "100.json");
  processus.retirer(101);  // its process ended
  pendant(2);
  ASSERT_EQ(emissions.size(), 2u);
  EXPECT_TRUE(emissions[1].vue.is_null());
  std::lock_guard garde(etat->verrou);
  EXPECT_TRUE(etat->statuts.empty());
}

TEST_F(AttenteIa, LaPreferenceFausseEteintLAlerteMaisLeTempsCompte) {
  // The fixture already owns the counter, so this pointer gets a deleter that does nothing; the
  // default one would destroy the counter twice.
  partage = std::shared_ptr<Compteur>(c.get(), [](Compteur*) {});
  travailler();
  session(100, "busy");
  session(101, "busy");
  reveil();
  session(100, "idle");
  reveil();
  ASSERT_EQ(emissions.size(), 1u);

  permise = false;
  reveil();
  ASSERT_EQ(emissions.size(), 2u);
  EXPECT_TRUE(emissions[1].vue.is_null());
  EXPECT_EQ(signaux, (std::vector<bool>{true, false}));
  {
    std::lock_guard garde(etat->verrou);
    EXPECT_TRUE(etat->agents.empty() && etat->statuts.empty() && !etat->echeance);
  }

  // The alert's lists were just emptied, yet agent time must go on: 101 is still busy and adds
  // about 60 seconds in 60.
  const int64_t avant = secondes_agents();
  pendant(60);
  EXPECT_NEAR(double(secondes_agents() - avant), 60, 2) << "agent 101 keeps working";
  // The two agents swap roles. Agent 101 going from busy to idle would raise a call if the
  // preference allowed it.
  session(100, "busy");
  session(101, "idle");
  pendant(60);
  EXPECT_EQ(emissions.size(), 2u) << "no alert while it is off";
}

TEST_F(AttenteIa, LaFenetreDUnAncetreDevantFinitLAlerte) {
  // The agent (500) runs in a shell (400) inside a terminal (300).
  processus.ajouter(300, 1);
  processus.ajouter(400, 300);
  // The parent is passed at each call for this agent, since the default of 1 would take it out of
  // the terminal's descent.
  session(500, "busy", 400);
  fenetre->devant(FenetreVue{.fenetre = 1, .pid = 77, .chemin = "/usr/bin/kavro"});
  reveil();
  session(500, "idle", 400);
  reveil();
  ASSERT_EQ(emissions.size(), 1u);

  // Process 300 is two steps above the agent (500, 400, 300), so the match must climb past the
  // direct parent.
  fenetre->devant(FenetreVue{.fenetre = 2, .pid = 300, .chemin = "/usr/bin/xterm"});
  reveil();
  ASSERT_EQ(emissions.size(), 2u);
  EXPECT_TRUE(emissions[1].vue.is_null());
  EXPECT_NEAR(emissions[1].instant - emissions[0].instant, 0.25, 1e-9);
  EXPECT_EQ(veilleur->attente(), attente_sans_alerte);

  // A window in front that is not the agent's lets the alert run its 6 s.
  session(500, "busy", 400);
  // The agent must be seen working again before its next "idle" can call.
  pendant(2);
  fenetre->devant(FenetreVue{.fenetre = 3, .pid = 600, .chemin = "/usr/bin/gedit"});
  session(500, "idle", 400);
  pendant(2);
  ASSERT_EQ(emissions.size(), 3u);
  pendant(10);
  ASSERT_EQ(emissions.size(), 4u);
  EXPECT_NEAR(emissions[3].instant - emissions[2].instant, duree_alerte, 0.26);
}

TEST_F(AttenteIa, CommandesDesPages) {
  ExecuteurFactice executeur;
  auto repartiteur = creer_repartiteur(executeur);
  repartiteur->gerer("EtatAttenteIa");
  std::vector<Json> emis;
  enregistrer_commandes_attente_ia(*repartiteur, etat, [this] { return mono; },
                                   [&emis](const Json& v) { emis.push_back(v); });
  auto invoquer = [&](const std::string& nom) {
    std::optional<Json> reponse;
    // The handler only queues the work on the fake executor, and executer_prets runs it. The error
    // callback discards its value, so a refused command leaves the reply empty.
    EXPECT_TRUE(repartiteur->traiter({nom, Json::object(), "barre", [&](Json v) { reponse = v; }, [](Json) {}}));
    executeur.executer_prets();
    return reponse;
  };
  EXPECT_EQ(invoquer("attente_ia"), Json(nullptr));

  session(100, "busy");
  reveil();
  session(100, "idle");
  reveil();
  // The same agent was announced with "nouveau" true; a page that asks later gets the current
  // state, with false.
  EXPECT_EQ(invoquer("attente_ia"), vue({"claude"}, false));

  EXPECT_EQ(invoquer("eteindre_attente_ia"), Json(nullptr));
  // The command emits through the function given at registration, so its null lands in emis and
  // not in emissions.
  EXPECT_EQ(emis, std::vector<Json>{Json(nullptr)});
  EXPECT_EQ(signaux, (std::vector<bool>{true, false}));
  EXPECT_EQ(invoquer("attente_ia"), Json(nullptr));
  std::lock_guard garde(etat->verrou);
  EXPECT_TRUE(etat->echeance) << "the alert's end and the statuses stay";
  EXPECT_EQ(etat->statuts.size(), 1u);
}

// A session file may name any running process: the first one, with no start time
// to tell whether it is the agent's. It is not watched: no call, no agent time.
TEST_F(AttenteIa, UneSessionQuiNeMontrePasSonProcessusNEstPasSuivie) {
  partage = std::shared_ptr<Compteur>(c.get(), [](Compteur*) {});
  processus.ajouter(1, 0);
  auto premier = [&](const std::string& statut) {
    ecrire(dossier.chemin() / "claude" / "sessions" / "1.json",
           R"({"pid":1,"sessionId":"init","kind":"interactive","status":")" + statut + "\"}");
  };
  // With the session open and a counter shared, agent time could be counted, so the zero checked
  // below comes from the agent being left out.
  travailler();
  premier("busy");
  pendant(60);
  premier("idle");
  pendant(10);
  EXPECT_TRUE(emissions.empty());
  EXPECT_TRUE(signaux.empty());
  EXPECT_EQ(secondes_agents(), 0);

  // The same steps from a session that shows its process do call.
  session(100, "busy");
  pendant(4);
  session(100, "idle");
  pendant(2);
  ASSERT_EQ(emissions.size(), 1u);
  EXPECT_EQ(emissions[0].vue, vue({"claude"}, true));
  // Counting works for an agent whose start time matches, which shows that the zero above was not
  // due to the setup.
  EXPECT_GT(secondes_agents(), 0);
}

}  // namespace
}  // namespace kavro
