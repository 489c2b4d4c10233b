/*
 * Checks the JSON text that keeps cursors and events between runs. texte_memoire and
 * memoire_depuis_texte must undo each other, and charger_memoire does the reading from a file. A
 * text that is damaged or of another version gives a wholly empty memory, never a partial one,
 * while unknown extra members are ignored.
 */
#include "agents/memoire_tokens.h"

#include <gtest/gtest.h>

#include "outils_tokens.h"
#include "platform/types.h"

namespace kavro {
namespace {

// Pairs a cursor with all fields set and a default one, and adds a fractional time, a negative
// timestamp and the byte extremes 0 and 255. The damage test searches for these values in the
// text, so changing one here means changing it there.
Memoire memoire_exemple() {
  Memoire m;
  Curseur complet{4096, 5000, 1748781296.123456789, 77, "sess", 123456, std::vector<uint8_t>{0, 10, 255, 34}};
  m.cursors.emplace("/home/u/.codex/sessions/a.jsonl", complet);
  m.cursors.emplace("/home/u/.claude/projects/p/b.jsonl", Curseur{});
  m.events.emplace("claude:msg_1", Evenement{1748781296, Fournisseur::claude, 20066});
  m.events.emplace("codex:s:2025-06-01T12:34:56Z:100", Evenement{-5, Fournisseur::codex, 100});
  return m;
}

TEST(MemoireTokens, UnAllerRetourRendLaMemeMemoire) {
  const Memoire m = memoire_exemple();
  EXPECT_EQ(memoire_depuis_texte(texte_memoire(m)), m);
}

// Pins the member order and the lack of spaces. A missing running total is written as null, and
// the checkpoint as a list of numbers.
TEST(MemoireTokens, LeTexteEstCompactEtDansLOrdreFixe) {
  Memoire m;
  m.cursors.emplace("/a.jsonl", Curseur{10, 20, 1.5, 3, "s", std::nullopt, std::vector<uint8_t>{65}});
  m.events.emplace("claude:x", Evenement{7, Fournisseur::claude, 9});
  EXPECT_EQ(texte_memoire(m),
            R"({"version":1,"cursors":{"/a.jsonl":{"offset":10,"size":20,"modified":1.5,"inode":3,"session":"s",)"
            R"("cumulative":null,"checkpoint":[65]}},"events":{"claude:x":{"timestamp":7,"provider":"claude","count":9}}})");
}

TEST(MemoireTokens, UnCheminQuiNEstPasEnUtf8EstEcritAvecDesRemplacements) {
  Memoire m;
  m.cursors.emplace("/a\xff.jsonl", Curseur{});
  auto texte = texte_memoire(m);
  EXPECT_TRUE(Json::accept(texte));
  // The bad byte comes back as U+FFFD, so after a reload this cursor is found under the altered
  // name and not under the real path.
  EXPECT_EQ(memoire_depuis_texte(texte).cursors.count("/a\xEF\xBF\xBD.jsonl"), 1u);
}

TEST(MemoireTokens, UnFichierAbimeOuEtrangerDonneUneMemoireVide) {
  const std::string bon = texte_memoire(memoire_exemple());
  // Changes the first match only. If de is not in the text, replace throws std::out_of_range, so a
  // case cannot pass on an undamaged text.
  auto remplacer = [&](const std::string& de, const std::string& par) {
    std::string t = bon;
    t.replace(t.find(de), de.size(), par);
    return t;
  };
  // Each text has a single defect. Some are still valid JSON but break a field's range or type,
  // such as 256 in a checkpoint of bytes, or give version twice.
  const std::string cas[] = {
      "",
      "nope",
      bon + " x",
      bon.substr(0, bon.size() - 1),
      remplacer(R"("version":1)", R"("version":2)"),
      remplacer(R"("version":1)", R"("version":"1")"),
      remplacer(R"("version":1,)", ""),
      remplacer(R"("offset":4096)", R"("offset":-1)"),
      remplacer(R"("inode":77,)", ""),
      remplacer(R"("session":"sess")", R"("session":5)"),
      [&] {
        std::string t = bon;
        // Adds the 11 characters of "modified": to reach the value, then cuts up to the next
        // comma, so the test need not know how the double is printed.
        auto debut = t.find(R"("modified":)") + 11;
        return t.replace(debut, t.find(',', debut) - debut, R"("x")");
      }(),
      remplacer(R"("checkpoint":[0,10,255,34])", R"("checkpoint":[0,256])"),
      remplacer(R"("cumulative":123456)", R"("cumulative":-3)"),
      remplacer(R"("provider":"claude")", R"("provider":"gemini")"),
      remplacer(R"("count":100)", R"("count":1.5)"),
      "[]",
      remplacer(R"("checkpoint":[0,10,255,34])", R"("checkpoint":[0,{}])"),
      remplacer(R"("checkpoint":[0,10,255,34])", R"("checkpoint":[0,[1]])"),
      remplacer(R"("checkpoint":[0,10,255,34])", R"("checkpoint":"abc")"),
      remplacer(R"("cursors":{)", R"("cursors":{"/x":5,)"),
      remplacer(R"("events":{)", R"("events":{"k":[],)"),
      remplacer(R"("version":1,)", R"("version":1,"version":1,)"),
  };
  for (const auto& texte : cas) EXPECT_EQ(memoire_depuis_texte(texte), Memoire{}) << texte;
  // Blanks around the value, and members Kavro does not know, are fine.
  EXPECT_EQ(memoire_depuis_texte("\n " + bon + " \n"), memoire_exemple());
  EXPECT_EQ(memoire_depuis_texte(remplacer(R"("version":1,)", R"("version":1,"autre":{"x":[1,{"y":[]}]},)")),
            memoire_exemple());
  EXPECT_EQ(memoire_depuis_texte(remplacer(R"("count":100)", R"("count":100,"note":[{}])")), memoire_exemple());
}

// A missing file is the normal first run, so it gives an empty memory and not an error.
TEST(MemoireTokens, UnFichierManquantDonneUneMemoireVide) {
  essais::DossierTemporaire dossier;
  EXPECT_EQ(charger_memoire(dossier.chemin() / "absent.json"), Memoire{});
  essais::ecrire(dossier.chemin() / "m.json", texte_memoire(memoire_exemple()));
  EXPECT_EQ(charger_memoire(dossier.chemin() / "m.json"), memoire_exemple());
}

}  // namespace
}  // namespace kavro
