/*
 * Writes Claude and Codex logs into temporary folders, runs the token scan on them and checks the
 * events kept, the read offsets and the totals. An EtatTokens carries the roots, the memory and
 * the write function from one scan to the next, so the usual path is to write a file, scan, change
 * the file and scan again with the same state. Later tests cover how the log folders are found and
 * listed, how the thread is started, and the loop, which the test leaves by throwing from its
 * pause. Environment variables are set through Environnement, which puts the old values back.
 */
#include "agents/compteur_tokens.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <map>

#include "generateur_corpus.h"
#include "outils_tokens.h"
#include "platform/fake/fils_factice.h"
#include "platform/fake/horloge_factice.h"
#include "state/ecriture.h"

namespace kavro {
namespace {

using essais::ecrire;
using essais::ligne_claude;
using essais::ligne_codex;
using essais::ligne_meta;

// Formats in UTC, because the text ends in Z, with half a second added that event times in whole
// seconds drop: 1748781296 gives 2025-06-01T12:34:56.5Z.
std::string texte_instant(int64_t t) {
  time_t s = t;
  struct tm u {};
  gmtime_r(&s, &u);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.5Z", u.tm_year + 1900, u.tm_mon + 1, u.tm_mday, u.tm_hour,
                     u.tm_min, u.tm_sec);
}

// The memory file goes through the data folder's atomic write.
std::error_code ecriture_test(const std::filesystem::path& cible, std::string_view octets) {
  return ecrire_atomiquement(cible, octets);
}

// GoogleTest builds a new fixture for each test, so the folder and the memory start empty. Within
// one test the scans share etat, and that is what lets a second scan resume from the first one's
// cursors.
class CompteurTokens : public ::testing::Test {
 protected:
  void SetUp() override {
    etat.racines = {{codex(), Fournisseur::codex}, {claude(), Fournisseur::claude}};
    etat.chemin_memoire = dossier.chemin() / "donnees" / "token-usage-v1.json";
    etat.ecrire = ecriture_test;
  }
  std::filesystem::path claude() const { return dossier.chemin() / "claude" / "projects"; }
  std::filesystem::path codex() const { return dossier.chemin() / "codex" / "sessions"; }
  // The clock is the same for all scans of a test, so a second scan can differ from the first only
  // through the files or the state, not through time passing.
  TotauxJours scanner() { return tour_tokens(etat, double(maintenant)); }
  // ecart is in seconds before maintenant. The input count is 0, so the event's count is exactly
  // sortie. The newline belongs to the line: without it the scan takes the line as unfinished.
  std::string ligne(const std::string& id, int64_t ecart, int sortie) {
    return ligne_claude(id, texte_instant(maintenant - ecart), 0, sortie) + "\n";
  }
  std::set<std::string> cles() const {
    std::set<std::string> c;
    for (const auto& [cle, e] : etat.memoire.events) c.insert(cle);
    return c;
  }

  essais::DossierTemporaire dossier;
  EtatTokens etat;
  // Two hours ahead of the real clock, so files written during the test carry a modification time
  // in the scan's past. It is read once, so that all texts built from it agree.
  const int64_t maintenant = int64_t(time(nullptr)) + 7200;
};

// The cursor stops after the last newline, not at the end of the file. The first scan sees line a
// and 40 bytes of b, counts a alone and leaves the offset at the start of b, so that b can be read
// whole later.
TEST_F(CompteurTokens, UnAjoutNeFaitLireQueLesLignesCompletes) {
  const auto f = claude() / "p" / "s.jsonl";
  const std::string b = ligne("b", 50, 7);
  ecrire(f, ligne("a", 60, 5) + b.substr(0, 40));
  scanner();
  EXPECT_EQ(cles(), (std::set<std::string>{"claude:a"}));
  EXPECT_EQ(etat.memoire.cursors.at(f.string()).offset, ligne("a", 60, 5).size());
  // Appends the other part of b and its newline. The next scan starts again at the first byte of
  // b, not at byte 40 of it, and then the offset reaches the file size.
  ecrire(f, b.substr(40), true);
  scanner();
  EXPECT_EQ(cles(), (std::set<std::string>{"claude:a", "claude:b"}));
  EXPECT_EQ(etat.memoire.cursors.at(f.string()).offset, std::filesystem::file_size(f));
}

// Events are keyed by message id, so reading a file again from the start cannot count a message
// twice. Events whose lines have gone from the file stay in memory: the expected keys are the
// union of the old and new contents.
TEST_F(CompteurTokens, LesFichiersReecritsSontRelusSansDoubleCompte) {
  struct Cas {
    const char* nom;
    std::string avant, apres;
    // When true, the rewritten file gets its old modification time back, so the date gives no hint
    // of the change.
    bool meme_date;
    std::set<std::string> attendues;
  };
  // The ids are one letter and the counts one digit, so the lines have equal length. This is what
  // makes a + b and x + y the same size in the second case.
  const std::string a = ligne("a", 90, 5), b = ligne("b", 80, 6), c = ligne("c", 70, 7), d = ligne("d", 60, 8),
                    e = ligne("e", 50, 9);
  const Cas cas[] = {
      // Same bytes, a new time: read again from the start, counted once.
      {"meme_taille_nouvelle_date", a + b, a + b, false, {"claude:a", "claude:b"}},
      // Same size, other content.
      {"meme_taille_autre_contenu", a + b, ligne("x", 90, 5) + ligne("y", 80, 6), false,
       {"claude:a", "claude:b", "claude:x", "claude:y"}},
      // Truncated then grown past the old size: only the checkpoint shows it.
      {"tronque_puis_agrandi", a + b, c + d + e, true, {"claude:a", "claude:b", "claude:c", "claude:d", "claude:e"}},
      {"raccourci", a + b + c, d, false, {"claude:a", "claude:b", "claude:c", "claude:d"}},
  };
  int n = 0;
  for (const auto& cs : cas) {
    SCOPED_TRACE(cs.nom);
    // The memory is emptied and the root moved to a folder of its own for each case; otherwise
    // files left by earlier cases would be scanned again and add their keys.
    etat.memoire = {};
    etat.racines = {{claude() / fmt::format("cas{}", n), Fournisseur::claude}};
    const auto f = claude() / fmt::format("cas{}", n++) / "f.jsonl";
    ecrire(f, cs.avant);
    essais::dater(f, maintenant - 500);
    scanner();
    ecrire(f, cs.apres);  // truncates in place: the inode stays
    essais::dater(f, cs.meme_date ? maintenant - 500 : maintenant - 400);
    const auto totaux = scanner();
    EXPECT_EQ(cles(), cs.attendues);
    // The Claude total must cover the kept events too. In the shortened case the file holds only
    // d, yet the sum is 5 + 6 + 7 + 8 = 26.
    uint64_t somme = 0;
    for (const auto& [k, ev] : etat.memoire.events) somme += uint64_t(ev.count);
    EXPECT_EQ(sommes_tokens(totaux).first, somme);
    EXPECT_EQ(etat.memoire.cursors.at(f.string()).offset, cs.apres.size());
  }
}

// A line over longueur_ligne_max is dropped as a whole, and the lines before and after it still
// count.
TEST_F(CompteurTokens, UneLigneTropLongueEstSauteeEtLaLectureContinue) {
  const auto f = claude() / "p" / "long.jsonl";
  std::string longue = ligne_claude("geant", texte_instant(maintenant - 100), 0, 5);
  // The padding goes in as one more JSON field, so the line stays a well-formed message with a
  // count of 5. If "claude:geant" is missing, its length is the reason and not broken syntax.
  longue.insert(longue.find("\"role\""), "\"texte\":\"" + std::string(longueur_ligne_max, 'x') + "\",");
  ecrire(f, ligne("a", 200, 5) + longue + "\n" + ligne("b", 50, 6));
  scanner();
  EXPECT_EQ(cles(), (std::set<std::string>{"claude:a", "claude:b"}));
  // An over-long line still being written: its bytes are passed over, and the
  // rest of it, once complete, is never taken for a line of its own.
  const auto g = claude() / "p" / "long2.jsonl";
  ecrire(g, ligne("c", 40, 5) + longue);
  scanner();
  // Unlike a short unfinished line, whose start the cursor waits at, this one moves the cursor
  // forward before its newline has come, so the same bytes are not read again on the next scan.
  EXPECT_GE(etat.memoire.cursors.at(g.string()).offset, longueur_ligne_max);
  // The newline ends the long line and d follows it. The reader must remember that it is still
  // inside a skipped line, then start counting again right after this newline.
  ecrire(g, "\n" + ligne("d", 30, 6), true);
  scanner();
  EXPECT_EQ(cles(), (std::set<std::string>{"claude:a", "claude:b", "claude:c", "claude:d"}));
}

// Deleting a log does not take back the tokens already counted: the totals stay equal and the
// cursor stays in memory.
TEST_F(CompteurTokens, UnFichierSupprimeGardeSesEvenementsEtSonCurseur) {
  const auto f = claude() / "p" / "s.jsonl";
  ecrire(f, ligne("a", 60, 5));
  const auto avant = scanner();
  std::filesystem::remove(f);
  EXPECT_EQ(scanner(), avant);
  EXPECT_EQ(etat.memoire.cursors.count(f.string()), 1u);
}

// The session is part of a Codex key, written codex:session:time:total. The first file names its
// session in a meta line; the second has none, so its name without the extension, rollout-2, is
// used.
TEST_F(CompteurTokens, LaSessionCodexVientDeLaMetaSinonDuNomDeFichier) {
  const auto avec = codex() / "2025" / "06" / "01" / "rollout-1.jsonl";
  const auto sans = codex() / "rollout-2.jsonl";
  const std::string t = texte_instant(maintenant - 100);
  ecrire(avec, ligne_meta(t, "uuid-1") + "\n" + ligne_codex(t, 10, 10) + "\n");
  ecrire(sans, ligne_codex(t, 20, 20) + "\n");
  scanner();
  EXPECT_EQ(cles(), (std::set<std::string>{"codex:uuid-1:" + t + ":10", "codex:rollout-2:" + t + ":20"}));
}

TEST_F(CompteurTokens, LeRepereRelitDepuisLeDebutEnGardantLaSession) {
  // A Codex file whose session is known: rewritten in place and grown, the
  // checkpoint no longer matches, and the session stays for the new keys.
  const auto f = codex() / "rollout-x.jsonl";
  const std::string t1 = texte_instant(maintenant - 100), t2 = texte_instant(maintenant - 90);
  ecrire(f, ligne_meta(t1, "S") + "\n" + ligne_codex(t1, 10, 10) + "\n");
  essais::dater(f, maintenant - 500);
  scanner();
  // The new content has no meta line, so the session S can come only from the cursor. The line of
  // blanks makes the file longer than before while the date stays the same, which looks like a
  // plain append.
  ecrire(f, ligne_codex(t1, 10, 10) + "\n" + ligne_codex(t2, 35, 25) + "\n" + std::string(200, ' ') + "\n");
  essais::dater(f, maintenant - 500);
  scanner();
  // The 10-token event gets the key it already had and is not doubled. Had the session been lost,
  // the new keys would begin with codex:rollout-x.
  EXPECT_EQ(cles(), (std::set<std::string>{"codex:S:" + t1 + ":10", "codex:S:" + t2 + ":35"}));
  EXPECT_EQ(etat.memoire.events.at("codex:S:" + t2 + ":35").count, 25);
}

TEST_F(CompteurTokens, LaMemoireNEstReecriteQueSiElleChange) {
  ecrire(claude() / "p" / "s.jsonl", ligne("a", 60, 5));
  scanner();
  ASSERT_TRUE(std::filesystem::exists(etat.chemin_memoire));
  // Removing the file makes a needless write visible: the second scan finds nothing new, so the
  // file must not come back. The third scan has a new event and writes the whole memory again, not
  // just the addition.
  std::filesystem::remove(etat.chemin_memoire);
  scanner();
  EXPECT_FALSE(etat.bilan.memoire_ecrite);
  EXPECT_FALSE(std::filesystem::exists(etat.chemin_memoire));
  ecrire(claude() / "p" / "s.jsonl", ligne("b", 50, 5), true);
  scanner();
  EXPECT_EQ(charger_memoire(etat.chemin_memoire), etat.memoire);
}

TEST_F(CompteurTokens, UneEcritureRateeEstReessayeeAuTourSuivant) {
  ecrire(claude() / "p" / "s.jsonl", ligne("a", 60, 5));
  int appels = 0;
  // Only the first call fails. The second scan reads no new line, so it writes only if the state
  // remembers that the last write did not succeed.
  etat.ecrire = [&](const std::filesystem::path& p, std::string_view t) {
    if (++appels == 1) return std::make_error_code(std::errc::no_space_on_device);
    return ecriture_test(p, t);
  };
  scanner();
  EXPECT_FALSE(std::filesystem::exists(etat.chemin_memoire));
  scanner();
  EXPECT_EQ(charger_memoire(etat.chemin_memoire), etat.memoire);
}

// The window's lower bound is inclusive: an event exactly at limite_fenetre stays, one a second
// older is removed. No log exists here, so the pruning happens even when no file is read.
TEST_F(CompteurTokens, LesEvenementsSortisDeLaFenetreSontOublies) {
  Evenement vieux{limite_fenetre(maintenant) - 1, Fournisseur::claude, 5};
  Evenement limite{limite_fenetre(maintenant), Fournisseur::claude, 6};
  etat.memoire.events = {{"claude:vieux", vieux}, {"claude:limite", limite}};
  scanner();
  EXPECT_EQ(cles(), (std::set<std::string>{"claude:limite"}));
}

// Runs the same corpus through both parsers, which must give identical events.
class CorpusTokens : public ::testing::TestWithParam<Analyseur> {};

TEST_P(CorpusTokens, UnCorpusGenereDonneExactementSesEvenements) {
  essais::DossierTemporaire dossier;
  corpus::Parametres p;
  p.graine = 7;
  p.maintenant = int64_t(time(nullptr));
  p.octets_claude = 3 << 20;
  p.fichiers_claude = 30;
  p.projets = 4;
  p.octets_codex = 1 << 20;
  p.fichiers_codex = 8;
  p.echelle_lignes = 0.05;
  p.ligne_geante = false;
  corpus::Corpus c = corpus::generer(dossier.chemin() / "logs", p);

  EtatTokens etat;
  ajouter_sous_dossiers(etat.racines, c.dossier_claude, c.dossier_codex);
  etat.chemin_memoire = dossier.chemin() / "token-usage-v1.json";
  etat.ecrire = ecriture_test;
  etat.analyseur = GetParam();
  // Four hours after the corpus's own time, and so later than the p.maintenant + 3600 given to the
  // appends below. One clock then serves all the scans of this test.
  const double maintenant = double(p.maintenant) + 4 * 3600;
  const auto totaux = tour_tokens(etat, maintenant);
  // Guards the comparison that follows: a nearly empty corpus would match without proving much.
  ASSERT_GT(c.attendus.size(), 100u);
  EXPECT_EQ(essais::differences(etat.memoire.events, c.attendus), "");

  // Nothing changed: no file is read again, nothing is written.
  EXPECT_EQ(tour_tokens(etat, maintenant), totaux);
  EXPECT_EQ(etat.bilan.fichiers_lus, 0u);
  EXPECT_FALSE(etat.bilan.memoire_ecrite);

  // A restart from the memory file counts nothing twice.
  EtatTokens relance;
  // Takes over the roots, the path and the write function but starts with fresh counters; what it
  // knows of the logs comes from the memory file alone.
  relance.racines = etat.racines;
  relance.chemin_memoire = etat.chemin_memoire;
  relance.ecrire = ecriture_test;
  relance.memoire = charger_memoire(etat.chemin_memoire);
  EXPECT_EQ(tour_tokens(relance, maintenant), totaux);
  EXPECT_EQ(relance.bilan.fichiers_lus, 0u);

  // Appends to a Claude and a Codex file, and the end of the unfinished line.
  size_t indice_claude = 0, indice_codex = 0, indice_inacheve = 0;
  for (size_t i = 0; i < c.fichiers.size(); ++i) {
    // Picks one file of each kind, the last one met. The Codex check comes first, so
    // indice_inacheve can only be a Claude file and the three indices name different files.
    if (c.fichiers[i].fournisseur == Fournisseur::codex) indice_codex = i;
    else if (!c.fichiers[i].derniere_ligne_complete) indice_inacheve = i;
    else indice_claude = i;
  }
  corpus::ajouter_lignes(c, indice_claude, 50000, p.maintenant + 3600, 99);
  corpus::ajouter_lignes(c, indice_codex, 50000, p.maintenant + 3600, 100);
  essais::ecrire(c.fichiers[indice_inacheve].chemin, "\n", true);
  tour_tokens(relance, maintenant);
  // Exactly the three files touched are opened; the others are recognised as unchanged from the
  // cursors loaded from disk.
  EXPECT_EQ(relance.bilan.fichiers_lus, 3u);
  EXPECT_EQ(relance.memoire.events.count("claude:msg_inacheve"), 1u);
  // The finished line's event is not in c.attendus, so it is checked on its own and taken out
  // before the full comparison. The lines appended by ajouter_lignes are expected there.
  relance.memoire.events.erase("claude:msg_inacheve");
  EXPECT_EQ(essais::differences(relance.memoire.events, c.attendus), "");
}

// The lambda gives the test names the parser's name as a suffix, where GoogleTest would otherwise
// put an index.
INSTANTIATE_TEST_SUITE_P(Analyseurs, CorpusTokens, ::testing::Values(Analyseur::simdjson, Analyseur::nlohmann),
                         [](const auto& info) {
                           return info.param == Analyseur::simdjson ? std::string("simdjson") : std::string("nlohmann");
                         });

// ---- where the logs are

class Environnement {
 public:
  // A null valeur unsets the variable, while "" sets it to empty; the tests need to tell the two
  // apart. Only the first call for a name saves the old value, so setting HOME twice still
  // restores what was there before the first.
  void regler(const char* nom, const char* valeur) {
    if (!sauves_.contains(nom)) {
      const char* ancien = std::getenv(nom);
      // Copied into a string at once, because a later setenv or unsetenv may invalidate the
      // pointer getenv returned.
      sauves_[nom] = ancien ? std::optional<std::string>(ancien) : std::nullopt;
    }
    if (valeur) setenv(nom, valeur, 1);
    else unsetenv(nom);
  }
  // Restores at scope end, also when an assertion returns early. A variable that did not exist is
  // removed rather than left empty.
  ~Environnement() {
    for (auto& [nom, valeur] : sauves_) {
      if (valeur) setenv(nom.c_str(), valeur->c_str(), 1);
      else unsetenv(nom.c_str());
    }
  }

 private:
  // An empty optional means the variable was not set, which differs from a variable set to the
  // empty string.
  std::map<std::string, std::optional<std::string>> sauves_;
};

TEST(RacinesAgents, LesVariablesVidesComptentCommeAbsentes) {
  struct Cas {
    const char* claude;
    const char* codex;
    std::vector<std::string> attendus;
  };
  const Cas cas[] = {
      {nullptr, nullptr, {"/h/.codex/sessions", "/h/.codex/archived_sessions", "/h/.claude/projects"}},
      {"", "", {"/h/.codex/sessions", "/h/.codex/archived_sessions", "/h/.claude/projects"}},
      {"/c", "/x", {"/x/sessions", "/x/archived_sessions", "/c/projects"}},
  };
  for (const auto& c : cas) {
    // Made inside the loop, so the variables are back to their old values before the next case
    // saves them.
    Environnement env;
    env.regler("CLAUDE_CONFIG_DIR", c.claude);
    env.regler("CODEX_HOME", c.codex);
    std::vector<std::string> obtenus;
    for (const auto& r : racines_agents("/h", dossiers_wsl())) obtenus.push_back(r.dossier.string());
    EXPECT_EQ(obtenus, c.attendus);
    const auto racines = racines_agents("/h", {});
    // The indices rely on the fixed order: the two Codex folders first, then the Claude one.
    EXPECT_EQ(racines[0].fournisseur, Fournisseur::codex);
    EXPECT_EQ(racines[2].fournisseur, Fournisseur::claude);
  }
}

// With no home folder the result is an empty path, and joining to it gives relative folders, not
// ones under the root.
TEST(RacinesAgents, SansMaisonLesDossiersSontRelatifs) {
  Environnement env;
  env.regler("USERPROFILE", nullptr);
  env.regler("HOME", nullptr);
  env.regler("CLAUDE_CONFIG_DIR", nullptr);
  env.regler("CODEX_HOME", nullptr);
  EXPECT_EQ(dossier_maison(), std::filesystem::path());
  const auto racines = racines_agents(dossier_maison(), {});
  EXPECT_EQ(racines[0].dossier, std::filesystem::path(".codex/sessions"));
  EXPECT_EQ(racines[2].dossier, std::filesystem::path(".claude/projects"));
  env.regler("HOME", "/maison");
  EXPECT_EQ(dossier_maison(), std::filesystem::path("/maison"));
  // HOME is still /maison here, so this shows that USERPROFILE wins when both are set.
  env.regler("USERPROFILE", "/profil");
  EXPECT_EQ(dossier_maison(), std::filesystem::path("/profil"));
}

TEST(ParcourirJournaux, NeGardeQueLesJournauxRecentsEtVisibles) {
  essais::DossierTemporaire d;
  const auto r = d.chemin();
  // Well in the past, so files just written count as recent without being dated.
  const int64_t depuis = 1'700'000'000;
  for (const char* nom : {"a.jsonl", "sous/b.jsonl", "sous/c.json", "sous/d.JSONL", ".cache/e.jsonl", "sous/.f.jsonl",
                          "vieux.jsonl", "limite.jsonl"})
    ecrire(r / nom, "x\n");
  // One nanosecond before the bound is already too old; the next file, exactly on it, is kept.
  essais::dater(r / "vieux.jsonl", depuis - 1, 999'999'999);
  essais::dater(r / "limite.jsonl", depuis, 0);
  std::filesystem::create_directory_symlink(r / "sous", r / "lien");
  std::filesystem::create_symlink(r / "a.jsonl", r / "lien.jsonl");
  // A named pipe has the right extension but is not a regular file, and opening one for reading
  // can block until a writer appears.
  ASSERT_EQ(mkfifo((r / "tube.jsonl").c_str(), 0600), 0);
  std::vector<FichierJournal> liste;
  parcourir_journaux(r, depuis, liste);
  std::set<std::string> noms;
  for (const auto& f : liste) noms.insert(std::filesystem::relative(f.chemin, r).string());
  EXPECT_EQ(noms, (std::set<std::string>{"a.jsonl", "sous/b.jsonl", "limite.jsonl"}));
  liste.clear();
  // A missing root gives an empty list and no exception, as when an agent is not installed.
  parcourir_journaux(r / "absent", depuis, liste);
  EXPECT_TRUE(liste.empty());
}

// ---- the thread

TEST(DemarrerCompteurTokens, LanceLeFilNommeEtSaitEchouer) {
  FilsFactice fils;
  HorlogeFactice horloge;
  TotauxTokens totaux;
  EXPECT_TRUE(demarrer_compteur_tokens(fils, "/tmp/x", horloge, totaux));
  EXPECT_EQ(fils.noms(), std::vector<std::string>{"kavro-tokens"});
  FilsFactice refus;
  // Makes the fake refuse this thread name, so the failure path is reached: the function reports
  // false to its caller.
  refus.refuser("kavro-tokens");
  EXPECT_FALSE(demarrer_compteur_tokens(refus, "/tmp/x", horloge, totaux));
}

// Follows the loop through two rounds. The pause callback runs after a round has published its
// totals, so it is the place to check them, change the log and finally leave.
TEST(BoucleTokens, ChargeLaMemoirePublieEtRecommenceApresLaPause) {
  essais::DossierTemporaire d;
  Environnement env;
  // Both variables point into the temporary folder, so the loop finds the test's logs and not
  // those of the user running the test.
  env.regler("CLAUDE_CONFIG_DIR", (d.chemin() / "claude").c_str());
  env.regler("CODEX_HOME", (d.chemin() / "codex").c_str());
  const int64_t maintenant = int64_t(time(nullptr));
  HorlogeFactice horloge{double(maintenant)};
  const auto f = d.chemin() / "claude" / "projects" / "p" / "s.jsonl";
  ecrire(f, ligne_claude("a", texte_instant(maintenant - 30), 1, 2) + "\n");
  // A memory from an earlier run already knows another message.
  Memoire ancienne;
  ancienne.events["claude:ancien"] = Evenement{maintenant - 60, Fournisseur::claude, 10};
  ecriture_test(d.chemin() / "donnees" / "token-usage-v1.json", texte_memoire(ancienne));

  TotauxTokens totaux;
  // A type of its own, so the catch below swallows nothing but this planned exit.
  struct Fin {};
  std::vector<std::chrono::seconds> pauses;
  try {
    boucle_tokens(d.chemin() / "donnees", horloge, totaux, ecriture_test, [&](std::chrono::seconds s) {
      pauses.push_back(s);
      if (pauses.size() == 1) {
        // 10 from the earlier memory plus 1 + 2 from message a. The next round adds the 7 of
        // message b, which gives the 20 checked at the end.
        EXPECT_EQ(sommes_tokens(totaux.jours()), (PaireTokens{13, 0}));
        ecrire(f, ligne_claude("b", texte_instant(maintenant - 20), 0, 7) + "\n", true);
      } else {
        throw Fin{};
      }
    });
  } catch (const Fin&) {
  }
  EXPECT_EQ(pauses, (std::vector<std::chrono::seconds>{std::chrono::seconds(60), std::chrono::seconds(60)}));
  EXPECT_EQ(sommes_tokens(totaux.jours()), (PaireTokens{20, 0}));
  EXPECT_FALSE(totaux.quarts_du_jour(cle_date(date_locale_tokens(maintenant))).empty());
}

}  // namespace
}  // namespace kavro

namespace kavro {
namespace {

// Totals depend on the clock and the time zone as well as on the events, so they must be computed
// again when either moves, even if no log has changed.
TEST(TotauxAJour, SuiventLesEvenementsQuiArriventAEcheanceEtLeFuseau) {
  // Held by pointer so that it can be ended before the Tokyo zone begins, while etat lives on.
  auto utc = std::make_unique<essais::Fuseau>("UTC");
  // Has no roots: the events are put straight into memory, so only the clock and the zone change
  // between calls.
  EtatTokens etat;
  const int64_t t = 1748781296;  // 2025-06-01T12:34:56Z
  etat.memoire.events["claude:passe"] = {t - 60, Fournisseur::claude, 5};
  etat.memoire.events["codex:futur"] = {t + 3600, Fournisseur::codex, 7};
  etat.memoire.events["claude:nuit"] = {t + 11 * 3600, Fournisseur::claude, 1};  // 23:34:56Z
  EXPECT_EQ(tour_tokens(etat, double(t)), (TotauxJours{{"2025-06-01", {5, 0}}}));
  // Nothing changed on disk, but the future events come due.
  EXPECT_EQ(tour_tokens(etat, double(t + 3599)), (TotauxJours{{"2025-06-01", {5, 0}}}));
  // An event counts from its own second on: at t + 3599 the Codex one is still missing, at t +
  // 3600 it is in.
  EXPECT_EQ(tour_tokens(etat, double(t + 3600)), (TotauxJours{{"2025-06-01", {5, 7}}}));
  EXPECT_EQ(tour_tokens(etat, double(t + 12 * 3600)), (TotauxJours{{"2025-06-01", {6, 7}}}));
  // Another time zone places the same events on other days and quarters.
  utc.reset();
  essais::Fuseau tokyo("Asia/Tokyo");
  EXPECT_EQ(tour_tokens(etat, double(t + 12 * 3600)), (TotauxJours{{"2025-06-01", {5, 7}}, {"2025-06-02", {1, 0}}}));
  // 23:34:56Z is 08:34:56 on the next day in Tokyo. Quarters are numbered from midnight, so 8 * 4
  // + 2 = 34. The other two events fall at 21:33 and 22:34 and stay on June 1.
  EXPECT_EQ(totaux_a_jour(etat, t + 12 * 3600).quarts.at("2025-06-02"), (std::map<int, PaireTokens>{{34, {1, 0}}}));
}

}  // namespace
}  // namespace kavro
