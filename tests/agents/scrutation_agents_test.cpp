// The agents' files read from temporary folders, with a fake process table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "agents/processus_agents.h"
#include "agents/scrutation_agents.h"
#include "outils/pile.h"
#include "outils_tokens.h"
#include "platform/fils.h"
#include "platform/fake/processus_factice.h"

namespace kavro {

// Declared in kavro, beside the type it prints, so that GoogleTest can find it when a list of
// agents differs.
inline void PrintTo(const AgentEnAttente& a, std::ostream* os) {
  *os << "{" << a.nom << ", pid " << (a.pid ? std::to_string(*a.pid) : "-") << ", "
      << nom_fournisseur(a.fournisseur) << ", " << int(a.statut) << "}";
}

namespace {

namespace fs = std::filesystem;
using essais::DossierTemporaire;
using essais::dater;
using essais::ecrire;

constexpr double maintenant = 1'741'338'000.0;  // 2025-03-07 09:00:00 UTC

// Gives each test its own agent folders, fake process table and cache, plus a fixed time passed to
// the scan. The cache lives as long as the test, so successive calls to scruter show what is kept
// from one scan to the next.
class Scrutation : public ::testing::Test {
 protected:
  void SetUp() override {
    // Codex folders are named by local date, so the zone must be fixed for "2025/03/07" to be
    // today at `maintenant`.
    setenv("TZ", "UTC", 1);
    tzset();
    dossiers = {dossier.chemin() / "claude", dossier.chemin() / "codex"};
  }
  void TearDown() override {
    unsetenv("TZ");
    tzset();
  }

  // A file written `age` seconds before now.
  fs::path fichier(const fs::path& chemin, const std::string& texte, double age = 10) {
    // Write first, date second: the write itself would set the last-write time to the real clock.
    // A negative age gives a file dated in the future.
    ecrire(chemin, texte);
    dater(chemin, int64_t(maintenant - age));
    return chemin;
  }
  fs::path session(const std::string& nom, const std::string& texte) {
    return fichier(dossiers.claude / "sessions" / nom, texte);
  }
  fs::path rollout(const std::string& jour, const std::string& nom, const std::string& texte, double age = 10) {
    return fichier(dossiers.codex / "sessions" / jour / nom, texte, age);
  }
  // Passing a later t moves the scan's clock without touching the files.
  std::vector<AgentEnAttente> scruter(double t = maintenant) { return scruter_agents(dossiers, processus, cache, t); }

  DossierTemporaire dossier;
  DossiersAgents dossiers;
  TableProcessusFactice processus;
  CacheJournaux cache;
};

// Builds the expected entry for a session file; the "claude:" prefix is added here, so callers
// pass the session id, or the pid as text when there is no usable id.
AgentEnAttente claude(std::string nom, uint32_t pid, StatutAgent statut, std::optional<uint64_t> debut = {}) {
  return {"claude:" + nom, pid, Fournisseur::claude, statut, debut};
}

// A session file yields an agent when its pid names a live process of the user with the same start
// time. Here pid 100 started at 5000, so procStart "5000" or 5000 matches, while "4999" means the
// id now belongs to something else. The zombie, the dead process and the other user's process have
// the right start time and are still refused.
TEST_F(Scrutation, FichiersDeSession) {
  processus.ajouter(1, 0, 12);  // the first process, the user's in a container
  processus.ajouter(100, 1, 5000);
  processus.ajouter(101, 1, 5000, 'Z');
  processus.ajouter(102, 1, 5000, 'S', false);  // another user's process
  processus.ajouter(103, 1, 5000, 'X');
  // A session of pid 100 that started at 5000, as Claude Code writes it.
  auto session_100 = [](std::string membres) {
    return R"({"pid":100,"procStart":"5000",)" + membres + "}";
  };
  // A missing or non-string sessionId falls back to the pid as the name, and an unfamiliar status
  // becomes inconnu without dropping the agent. Non-string kind and entrypoint are ignored, but
  // the sdk values remove the session. Among the pids, 4294967296 is one past uint32_t and would
  // become 0 if cut to 32 bits; -100 and 100.5 must not be turned into 100 either.
  struct Cas {
    std::string texte;
    std::vector<AgentEnAttente> attendu;
  } cas[] = {
      {session_100(R"("sessionId":"s1","kind":"interactive","entrypoint":"cli","status":"busy")"),
       {claude("s1", 100, StatutAgent::travaille, 5000)}},
      {session_100(R"("sessionId":"s1","status":"idle")"), {claude("s1", 100, StatutAgent::attend, 5000)}},
      {session_100(R"("sessionId":"s1","status":"waiting")"), {claude("s1", 100, StatutAgent::attend, 5000)}},
      {session_100(R"("sessionId":"s1","status":"compacting")"), {claude("s1", 100, StatutAgent::inconnu, 5000)}},
      {session_100(R"("status":"busy")"), {claude("100", 100, StatutAgent::travaille, 5000)}},
      {session_100(R"("sessionId":7,"kind":7,"entrypoint":null,"status":"busy")"),
       {claude("100", 100, StatutAgent::travaille, 5000)}},
      {session_100(R"("sessionId":"s1","kind":"sdk","status":"busy")"), {}},
      {session_100(R"("sessionId":"s1","entrypoint":"sdk-ts","status":"busy")"), {}},
      {session_100(R"("sessionId":"s1","entrypoint":"sdk","status":"busy")"), {}},
      {R"({"pid":104,"procStart":"5000","sessionId":"s1","status":"busy"})", {}},  // no such process
      {R"({"pid":101,"procStart":"5000","sessionId":"s1","status":"busy"})", {}},  // zombie
      {R"({"pid":103,"procStart":"5000","sessionId":"s1","status":"busy"})", {}},  // dead
      {R"({"pid":102,"procStart":"5000","sessionId":"s1","status":"busy"})", {}},  // not the user's
      {R"({"pid":4294967295,"procStart":"5000","sessionId":"s1","status":"busy"})", {}},
      {R"({"pid":4294967296,"procStart":"5000","sessionId":"s1","status":"busy"})", {}},
      {R"({"pid":0,"procStart":"5000","sessionId":"s1","status":"busy"})", {}},
      {R"({"pid":-100,"procStart":"5000","sessionId":"s1","status":"busy"})", {}},
      {R"({"pid":"100","procStart":"5000","sessionId":"s1","status":"busy"})", {}},
      {R"({"pid":100.5,"procStart":"5000","sessionId":"s1","status":"busy"})", {}},
      {R"({"procStart":"5000","sessionId":"s1","status":"busy"})", {}},
      // The process id was reused by another program: its start time differs.
      {R"({"pid":100,"sessionId":"s1","status":"busy","procStart":"4999"})", {}},
      {R"({"pid":100,"sessionId":"s1","status":"busy","procStart":5000})",
       {claude("s1", 100, StatutAgent::travaille, 5000)}},
      // Nothing shows that a running process is the agent's: no start time, or
      // one that is not a plain decimal number.
      {R"({"pid":100,"sessionId":"s1","status":"busy"})", {}},
      {R"({"pid":1,"sessionId":"s1","status":"busy"})", {}},
      {R"({"pid":100,"sessionId":"s1","status":"busy","procStart":"5000x"})", {}},
      {R"({"pid":100,"sessionId":"s1","status":"busy","procStart":"+5000"})", {}},
      {R"({"pid":100,"sessionId":"s1","status":"busy","procStart":null})", {}},
      {R"({"pid":100,"sessionId":"s1","status":"busy","procStart":-5000})", {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte);
    // Start each case from an empty Claude folder, so that the file just written is the one
    // session present.
    fs::remove_all(dossiers.claude);
    session("100.json", c.texte);
    EXPECT_EQ(scruter(), c.attendu);
  }
}

// Follows the choice between two sources through the states of the sessions folder: absent,
// present without any status, present with one status, and present without JSON files. The project
// logs are used in the first two states.
TEST_F(Scrutation, LesJournauxDeProjetNeRemplacentQueDesSessionsMuettes) {
  const auto journal = fichier(dossiers.claude / "projects" / "-home-moi-app" / "a.jsonl",
                               R"({"type":"user","message":{"content":"go"}})" "\n");
  // An agent known from a log has no process behind it: its name carries the log's path, and pid
  // and start time stay empty.
  const AgentEnAttente du_journal{"claude-log:" + journal.string(), std::nullopt, Fournisseur::claude,
                                  StatutAgent::travaille, std::nullopt};
  // No start time is given, so the table's default applies; the procStart of 1000 below relies on
  // it.
  processus.ajouter(100, 1);

  SCOPED_TRACE("no sessions folder: the project logs");
  EXPECT_EQ(scruter(), std::vector{du_journal});

  // An older release: session files without a status.
  session("100.json", R"({"pid":100,"sessionId":"s1"})");
  // Unreadable JSON counts like a file without a status: it neither fails the scan nor blocks the
  // fallback.
  session("101.json", "not json");
  EXPECT_EQ(scruter(), std::vector{du_journal});

  // As soon as one file has a status, the session files alone stand.
  session("102.json", R"({"pid":100,"procStart":1000,"sessionId":"s2","status":"idle"})");
  EXPECT_EQ(scruter(), std::vector{claude("s2", 100, StatutAgent::attend, 1000)});

  // A sessions folder with no JSON file at all: no fallback either.
  fs::remove_all(dossiers.claude / "sessions");
  // Neither file counts as a session: one has another extension, and ".json" is a bare dot name,
  // for which std::filesystem reports an empty extension. The folder exists, though, and that is
  // enough to rule out the project logs.
  fichier(dossiers.claude / "sessions" / "notes.txt", "{}");
  fichier(dossiers.claude / "sessions" / ".json", R"({"pid":100})");
  EXPECT_TRUE(scruter().empty());
}

// Pins both age limits from each side. A Claude log aged 1,800 s is kept and one aged 1,802 s is
// not; for Codex the pair is 21,600 s and 21,602 s. A date in the future does not exclude a log.
TEST_F(Scrutation, JournauxRecentsSeulement) {
  const std::string user = R"({"type":"user"})" "\n";
  const std::string fini = R"({"type":"event_msg","payload":{"type":"task_complete"}})" "\n";
  fichier(dossiers.claude / "projects" / "p" / "recent.jsonl", user, 1'800);
  fichier(dossiers.claude / "projects" / "p" / "vieux.jsonl", user, 1'802);
  fichier(dossiers.claude / "projects" / "p" / "futur.jsonl", user, -60);
  fichier(dossiers.claude / "projects" / "p" / "autre.json", user);
  fichier(dossiers.claude / "projects" / "p" / "sous" / "profond.jsonl", user);  // one level only
  // This rollout is six hours old, so at 09:00 it dates from 03:00 the same day.
  rollout("2025/03/07", "rollout-a.jsonl", fini, 21'600);
  rollout("2025/03/07", "rollout-b.jsonl", fini, 21'602);
  rollout("2025/03/06", "rollout-c.jsonl", fini);
  rollout("2025/03/05", "rollout-d.jsonl", fini);  // the day before yesterday
  rollout("2025/03/07", "rollout-e.jsonl.bak", fini);
  // A folder and a symbolic link with the right extension must both be skipped; following the link
  // would report rollout-a twice.
  fs::create_directories(dossiers.codex / "sessions" / "2025/03/07" / "dossier.jsonl");
  fs::create_symlink(dossiers.codex / "sessions" / "2025/03/07" / "rollout-a.jsonl",
                     dossiers.codex / "sessions" / "2025/03/07" / "lien.jsonl");

  std::vector<std::string> noms;
  for (const auto& a : scruter()) noms.push_back(a.nom.substr(a.nom.rfind('/') + 1));
  // This has to stop the test on a wrong count, because the sort below assumes that two entries
  // exist.
  ASSERT_EQ(noms.size(), 4u) << ::testing::PrintToString(noms);
  // Directory iteration has no defined order, so the two Claude logs are sorted before the
  // comparison. The two Codex entries are left as returned, since today before yesterday is part
  // of what is checked.
  std::sort(noms.begin(), noms.begin() + 2);
  EXPECT_EQ(noms, (std::vector<std::string>{"futur.jsonl", "recent.jsonl", "rollout-a.jsonl", "rollout-c.jsonl"}))
      << "Claude's logs first, then today's and yesterday's rollouts";
}

// At 23:30 UTC on the 7th it is already the 8th in Tokyo, nine hours ahead. The scan must
// therefore open the folders of the 8th and the 7th; with UTC dates it would open the 7th and the
// 6th.
TEST_F(Scrutation, LesDossiersCodexSuiventLaDateLocale) {
  // Replaces the zone set by SetUp; TearDown removes it again.
  setenv("TZ", "Asia/Tokyo", 1);  // 2025-03-08 08:30 there
  tzset();
  const double soir = 1'741'390'200.0;  // 2025-03-07 23:30 UTC
  const std::string fini = R"({"type":"event_msg","payload":{"type":"task_complete"}})" "\n";
  for (auto jour : {"2025/03/08", "2025/03/07", "2025/03/06"}) {
    // Written and dated by hand because the fixture's rollout helper counts the age from
    // `maintenant`, not from `soir`.
    ecrire(dossiers.codex / "sessions" / jour / "r.jsonl", fini);
    dater(dossiers.codex / "sessions" / jour / "r.jsonl", int64_t(soir - 10));
  }
  std::vector<std::string> noms;
  for (const auto& a : scruter(soir)) noms.push_back(a.nom);
  EXPECT_EQ(noms, (std::vector<std::string>{"codex:" + (dossiers.codex / "sessions/2025/03/08/r.jsonl").string(),
                                            "codex:" + (dossiers.codex / "sessions/2025/03/07/r.jsonl").string()}));
}

// The views point into `textes`, so the strings must outlive the result. In the loops below they
// belong to the case table, which does.
std::vector<std::string_view> lignes(const std::vector<std::string>& textes) {
  return {textes.begin(), textes.end()};
}

// The classifier works from the last line up and stops at the first line that decides. A question
// tool waiting for the user means attend, while another tool such as Bash means travaille; the
// same word as plain text content is not a question.
TEST(Classeurs, ClaudeCode) {
  const std::string question =
      R"({"type":"assistant","message":{"content":[{"type":"text"},{"type":"tool_use","name":"AskUserQuestion"}]}})";
  // After a turn_duration line, the agent still works if the pending count is a positive whole
  // number: 2 gives travaille, whereas 0, -1 and 1.5 give attend. A turn_duration marked "bg"
  // gives no status at all, and the user line before it is not consulted, so it is not one of the
  // lines passed over.
  struct Cas {
    std::vector<std::string> lignes;
    std::optional<StatutAgent> attendu;
  } cas[] = {
      {{R"({"type":"user"})"}, StatutAgent::travaille},
      {{R"({"type":"assistant","message":{"content":[{"type":"tool_use","name":"Bash"}]}})"}, StatutAgent::travaille},
      {{R"({"type":"assistant","message":{"content":"AskUserQuestion"}})"}, StatutAgent::travaille},
      {{question}, StatutAgent::attend},
      {{R"({"type":"system","subtype":"turn_duration"})"}, StatutAgent::attend},
      {{R"({"type":"system","subtype":"turn_duration","pendingBackgroundAgentCount":0})"}, StatutAgent::attend},
      {{R"({"type":"system","subtype":"turn_duration","pendingBackgroundAgentCount":-1})"}, StatutAgent::attend},
      {{R"({"type":"system","subtype":"turn_duration","pendingBackgroundAgentCount":1.5})"}, StatutAgent::attend},
      {{R"({"type":"system","subtype":"turn_duration","pendingBackgroundAgentCount":2})"}, StatutAgent::travaille},
      {{R"({"type":"user"})", R"({"type":"system","subtype":"turn_duration","sessionKind":"bg"})"}, std::nullopt},
      // Lines that decide nothing are passed over, from the last one up.
      {{question, R"({"type":"progress"})", R"({"type":"system","subtype":"other"})", "not json \"type\"",
        R"(["type"])", R"({"kind":"user"})"},
       StatutAgent::attend},
      {{R"({"type":"user"})", question}, StatutAgent::attend},
      {{R"({"type":"summary"})"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cas) {
    // back() on an empty vector is undefined, hence the test for the case without lines.
    SCOPED_TRACE(c.lignes.empty() ? "" : c.lignes.back());
    EXPECT_EQ(classer_claude(lignes(c.lignes)), c.attendu);
  }
}

// The status comes from the payload type of an event_msg line. Other event types, such as
// token_count, leave the search to go on upwards: task_started, token_count, agent_message still
// gives travaille. A response_item with payload type task_started must not be taken for an event,
// and a payload that is a string decides nothing.
TEST(Classeurs, Codex) {
  auto evenement = [](const std::string& type) {
    return R"({"timestamp":"2025-03-07T09:00:00Z","type":"event_msg","payload":{"type":")" + type + R"("}})";
  };
  struct Cas {
    std::vector<std::string> lignes;
    std::optional<StatutAgent> attendu;
  } cas[] = {
      {{evenement("task_started")}, StatutAgent::travaille},
      {{evenement("turn_started")}, StatutAgent::travaille},
      {{evenement("task_complete")}, StatutAgent::attend},
      {{evenement("turn_complete")}, StatutAgent::attend},
      {{evenement("task_started"), evenement("turn_aborted")}, StatutAgent::interrompu},
      {{evenement("task_started"), evenement("token_count"), evenement("agent_message")}, StatutAgent::travaille},
      {{evenement("task_complete"), R"({"type":"response_item","payload":{"type":"task_started"}})"},
       StatutAgent::attend},
      {{R"({"type":"event_msg","payload":"task_started"})"}, std::nullopt},
      {{R"(event_msg task_started {)"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.lignes.empty() ? "" : c.lignes.back());
    EXPECT_EQ(classer_codex(lignes(c.lignes)), c.attendu);
  }
}

// One line nested 20 000 deep ended the program: the scan's thread has 2 MiB of
// stack. Such a line says nothing; the lines before it still decide.
TEST(Classeurs, UneLigneTresProfondeNeTuePasLeScan) {
  // Builds balanced brackets, so the deep lines are valid JSON and depth is the sole reason to
  // pass them over. The cases with depth 30 show that ordinary nesting must still be read.
  auto imbrique = [](int profondeur) { return std::string(profondeur, '[') + std::string(profondeur, ']'); };
  const std::string codex_profond =
      R"({"type":"event_msg","payload":{"type":"task_started"},"x":)" + imbrique(20'000) + "}";
  const std::string claude_profond = R"({"type":"user","x":)" + imbrique(20'000) + "}";
  const std::string fini = R"({"type":"event_msg","payload":{"type":"task_complete"}})";
  const std::string question =
      R"({"type":"assistant","message":{"content":[{"type":"tool_use","name":"AskUserQuestion"}]}})";
  struct Cas {
    // The classifier is part of each case, so that both go through the same check on the same
    // stack.
    Classeur classeur;
    std::vector<std::string> lignes;
    std::optional<StatutAgent> attendu;
  } cas[] = {
      {classer_codex, {codex_profond}, std::nullopt},
      {classer_codex, {fini, codex_profond}, StatutAgent::attend},
      {classer_codex, {R"({"type":"event_msg","payload":{"type":"task_started"},"x":)" + imbrique(30) + "}"},
       StatutAgent::travaille},
      {classer_claude, {claude_profond}, std::nullopt},
      {classer_claude, {question, claude_profond}, StatutAgent::attend},
      {classer_claude, {R"({"type":"user","x":)" + imbrique(30) + "}"}, StatutAgent::travaille},
  };
  for (const auto& c : cas) {
    // The deep lines exceed 40,000 characters; the trace keeps the first 80.
    SCOPED_TRACE(c.lignes.back().substr(0, 80));
    // The call gets a stack of pile_par_defaut, because the test's own thread may have a larger
    // one on which deep recursion would go unnoticed.
    EXPECT_EQ(essais::sur_une_pile(pile_par_defaut, [&] { return c.classeur(lignes(c.lignes)); }), c.attendu);
  }
}

TEST_F(Scrutation, QueueDeJournalAuDelaDe256Kio) {
  // The tail starts inside the first line, exactly where a JSON object that would
  // say "working" begins: a partial line must not decide.
  const std::string cache_user = R"({"type":"user"})";
  const std::string dernier_debut = R"({"type":"progress","pad":")";
  // Sized so that the tail begins exactly at cache_user. This line takes longueur_queue - 15 - 2
  // bytes, as cache_user has 15; adding those 15 and the two newlines gives longueur_queue. The
  // 1,000 x before it are what lies outside the tail.
  const std::string dernier =
      dernier_debut + std::string(longueur_queue - cache_user.size() - 2 - dernier_debut.size() - 2, 'y') + "\"}";
  const std::string premier = std::string(1000, 'x') + cache_user;
  const auto chemin = fichier(dossiers.claude / "projects" / "p" / "long.jsonl", premier + "\n" + dernier + "\n");
  // Checks the arithmetic above: if the padding were off by one byte, the tail would start
  // elsewhere and the nullopt below would prove nothing.
  ASSERT_EQ(fs::file_size(chemin), 1000 + longueur_queue);
  EXPECT_EQ(statut_du_journal(chemin.string(), maintenant, 1'800, classer_claude, cache), std::nullopt);

  // The same tail in a file that fits: its first line is whole and decides.
  const auto court = fichier(dossiers.claude / "projects" / "p" / "court.jsonl", cache_user + "\n" + dernier + "\n");
  EXPECT_EQ(statut_du_journal(court.string(), maintenant, 1'800, classer_claude, cache), StatutAgent::travaille);

  // Only the tail is read: a deciding line before it says nothing.
  const auto grand = fichier(dossiers.claude / "projects" / "p" / "grand.jsonl",
                             cache_user + "\n" + std::string(longueur_queue, '#') + "\n" + R"({"type":"x"})" "\n");
  EXPECT_EQ(statut_du_journal(grand.string(), maintenant, 1'800, classer_claude, cache), std::nullopt);

  // Bytes that are not UTF-8 do not hide a deciding line.
  const auto abime = fichier(dossiers.claude / "projects" / "p" / "abime.jsonl",
                             R"({"type":"assistant","text":"caf)" "\xe9" R"(","message":{}})" "\n");
  EXPECT_EQ(statut_du_journal(abime.string(), maintenant, 1'800, classer_claude, cache), StatutAgent::travaille);
}

// A session file is read when it changes, not at every scan; one too large to be
// a session file is never read.
TEST_F(Scrutation, UnFichierDeSessionNEstLuQuAuChangement) {
  processus.ajouter(100, 1);
  const auto chemin = session("100.json", R"({"pid":100,"procStart":1000,"sessionId":"s1","status":"busy"})");
  EXPECT_EQ(scruter(), std::vector{claude("s1", 100, StatutAgent::travaille, 1000)});
  EXPECT_EQ(scruter(), std::vector{claude("s1", 100, StatutAgent::travaille, 1000)});
  // Two scans gave the same answer with one read, so the second came from the cache.
  EXPECT_EQ(cache.lectures, 1u);
  // "busy" and "idle" have the same length, so the size does not reveal this change. The file is
  // deliberately not dated again: the write moves its last-write time away from the fixed one.
  ecrire(chemin, R"({"pid":100,"procStart":1000,"sessionId":"s1","status":"idle"})");
  EXPECT_EQ(scruter(), std::vector{claude("s1", 100, StatutAgent::attend, 1000)});
  EXPECT_EQ(cache.lectures, 2u);

  // A huge file beside it: not read, so not counted as a session that says something.
  std::string gros = R"({"pid":100,"procStart":1000,"sessionId":"s2","status":"busy","x":")";
  // The padding alone reaches the limit, so with the members before it the file is over. Its
  // content would otherwise describe a valid busy session of pid 100.
  gros += std::string(taille_session_max, 'x') + "\"}";
  session("101.json", gros);
  EXPECT_EQ(scruter(), std::vector{claude("s1", 100, StatutAgent::attend, 1000)});
  EXPECT_EQ(cache.lectures, 2u);
  fs::remove(chemin);
  EXPECT_TRUE(scruter().empty());
  // Empty also means that the oversized file, which is still in the folder, has no entry.
  EXPECT_TRUE(cache.sessions.empty()) << "a session file gone leaves the cache";
}

TEST_F(Scrutation, UnJournalInchangeNEstPasRelu) {
  const std::string attend = R"({"type":"event_msg","payload":{"type":"task_complete"}})" "\n";
  const std::string reprend = R"({"type":"event_msg","payload":{"type":"task_started"}})" "\n";
  // The next step needs two contents of equal size and opposite meaning. One space makes up the
  // difference, and this check guards that assumption if the texts are edited.
  ASSERT_EQ(attend.size(), reprend.size() + 1);
  const auto chemin = rollout("2025/03/07", "r.jsonl", attend);
  // Gives nullopt unless the scan finds exactly one agent, so a vanished log and an unexpected
  // extra one both show up.
  auto statut = [&] {
    auto agents = scruter();
    return agents.size() == 1 ? std::optional(agents[0].statut) : std::nullopt;
  };
  EXPECT_EQ(statut(), StatutAgent::attend);
  EXPECT_EQ(cache.lectures, 1u);

  // Same size, same last-write time: the stored answer stands, nothing is read.
  ecrire(chemin, reprend + " ");
  // Restores the date that the write has just changed; without it the cache would rightly see a
  // new file.
  dater(chemin, int64_t(maintenant - 10));
  EXPECT_EQ(statut(), StatutAgent::attend);
  EXPECT_EQ(cache.lectures, 1u);

  // The content is the same as before this line: the date alone triggers the second read and
  // reveals the status.
  dater(chemin, int64_t(maintenant - 5));
  EXPECT_EQ(statut(), StatutAgent::travaille);
  EXPECT_EQ(cache.lectures, 2u);

  // A log that is gone leaves the cache.
  fs::remove(chemin);
  EXPECT_EQ(statut(), std::nullopt);
  EXPECT_TRUE(cache.entrees.empty());
}

// Every entry below a folder: its path and kind, and for a file its size,
// last-write time and contents.
std::map<std::string, std::string> empreinte(const fs::path& dossier) {
  // Keyed by path, so an added, removed or renamed entry shows as a difference as well as a
  // changed one. Access times are left out because reading a file may update them.
  std::map<std::string, std::string> r;
  for (const auto& e : fs::recursive_directory_iterator(dossier)) {
    // lstat describes a symbolic link itself and not its target.
    struct stat a {};
    lstat(e.path().c_str(), &a);
    r[e.path().string()] =
        S_ISREG(a.st_mode)
            ? fmt::format("{} {} {}.{} ", a.st_mode, a.st_size, a.st_mtim.tv_sec, a.st_mtim.tv_nsec) +
                  essais::lire(e.path())
            : fmt::format("{}", a.st_mode);
  }
  return r;
}

// Takes fingerprints around the scans for both sources: session files first, then the project logs
// once the one file with a status is removed. Any write, lock file or leftover under the agents'
// folders would change the map.
TEST_F(Scrutation, LesDossiersDesAgentsNeSontQueLus) {
  processus.ajouter(100, 1);
  session("100.json", R"({"pid":100,"procStart":1000,"sessionId":"s1","status":"idle"})");
  session("101.json", R"({"pid":101})");
  fichier(dossiers.claude / "projects" / "p" / "a.jsonl", R"({"type":"user"})" "\n");
  rollout("2025/03/07", "r.jsonl", R"({"type":"event_msg","payload":{"type":"task_complete"}})" "\n");
  const auto avant = empreinte(dossier.chemin());
  for (int i = 0; i < 3; ++i) scruter(maintenant + i);
  fs::remove(dossiers.claude / "sessions" / "100.json");
  const auto sans_session = empreinte(dossier.chemin());
  scruter();  // now the project logs
  EXPECT_EQ(empreinte(dossier.chemin()), sans_session);
  // The first fingerprint without the file deleted by the test must equal the second, which shows
  // that the three earlier scans changed nothing either.
  auto attendu = avant;
  attendu.erase((dossiers.claude / "sessions" / "100.json").string());
  EXPECT_EQ(sans_session, attendu);
}

// A process name may contain spaces and parentheses, so fields cannot be counted from the start of
// the line. In "42 (a b)) S 3" the last parenthesis gives state S and parent 3. The start time is
// field 22 of the line; a text ending right after it is accepted and one cut earlier is not. The
// owner is not in this text, so the last member stays false.
TEST(Processus, LeParentSeLitApresLaDerniereParenthese) {
  struct Cas {
    std::string texte;
    std::optional<InfosProcessus> attendu;
  } cas[] = {
      {"42 (bash) S 7 42 42 34816 42 4194560 1 2 3 4 5 6 7 8 20 0 1 0 123456 1000 10 0 0 0\n",
       InfosProcessus{'S', 7, 123456, false}},
      {"42 (a) (b) R 9 42 42 0 -1 4194560 1 2 3 4 5 6 7 8 20 0 1 0 77 1000 10\n", InfosProcessus{'R', 9, 77, false}},
      {"42 (x) Z 1 0 0 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 5", InfosProcessus{'Z', 1, 5, false}},
      {"42 (a b)) S 3 0 0 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 5", InfosProcessus{'S', 3, 5, false}},
      {"42 (bash) S 7 42 42", std::nullopt},      // cut before the start time
      {"42 (bash) S x 42 42 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 5", std::nullopt},
      {"42 bash S 7", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte);
    EXPECT_EQ(lire_stat_processus(c.texte), c.attendu);
  }
}

// descend_de climbs from the first id through its parents, and a process counts as its own
// descendant. Parent 0 ends the climb and is not accepted as an ancestor, although process 1 names
// it.
TEST(Processus, AncetresDeLaFenetreDevant) {
  TableProcessusFactice table;
  // An agent (500) in a shell (400) in a terminal (300), under the session (1).
  table.ajouter(500, 400);
  table.ajouter(400, 300);
  table.ajouter(300, 1);
  table.ajouter(1, 0);
  EXPECT_TRUE(descend_de(table, 500, 500));
  EXPECT_TRUE(descend_de(table, 500, 300));
  EXPECT_TRUE(descend_de(table, 500, 1));
  EXPECT_FALSE(descend_de(table, 500, 600));
  EXPECT_FALSE(descend_de(table, 300, 400)) << "a child is not an ancestor";
  EXPECT_FALSE(descend_de(table, 500, 0));

  // 16 processes at most: the agent and 15 ancestors.
  TableProcessusFactice chaine;
  // Each process is the child of the next id, so 1015 is 15 steps above 1000 and is found, while
  // 1016 is one step too far. The limit also bounds the walk if parent links ever formed a loop.
  for (uint32_t pid = 1000; pid < 1030; ++pid) chaine.ajouter(pid, pid + 1);
  EXPECT_TRUE(descend_de(chaine, 1000, 1015));
  EXPECT_FALSE(descend_de(chaine, 1000, 1016));
  EXPECT_FALSE(descend_de(chaine, 4'294'967'295u, 1)) << "beyond pid_t: nothing is read";
}

}  // namespace
}  // namespace kavro
