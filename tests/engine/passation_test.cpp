/*
 * Checks how a running session is carried over a restart: the counter's state is packed into a
 * handover, written as JSON, read back and applied to a new counter. The first two tests exercise
 * the format alone, without a counter. The Reprise tests that resume a session take the handover
 * from one counter, then build another over the same clock, stored days and settings. compteur()
 * destroys the counter it built before, so the handover and any save must be taken from the old
 * one first; references to it dangle afterwards.
 */
#include <gtest/gtest.h>

#include "engine/passation.h"
#include "outils_compteur.h"
#include "state/outils.h"

namespace kavro::test {
namespace {

// The values agree with each other: the single interval lasts 1773136700 - 1773136000 = 700 s, the
// same as secondes. The fractional times check that parts of a second survive the round trip.
Passation exemple() {
  Passation h;
  h.jour = "2026-03-10";
  h.a = 1773136800.5;
  h.debut = 1773136000.25;
  h.secondes = 700;
  h.intervalles = {{1773136000, 1773136700}};
  h.debutPause = std::nullopt;
  h.verrouilleA = 1773136790;
  h.travaille = true;
  h.app = "Code";
  h.site = "github.com";
  h.tache = "Rapport";
  h.tampon = {Credit{"Code", std::string("github.com"), "Rapport", "2026-03-10", 1773136699.5}};
  return h;
}

// Dereferences the raw parse unchecked, so the text must at least be well-formed JSON. Refusals
// are then expected from lire_passation, including the one for a repeated key.
Resultat<Passation> relire(const std::string& texte) { return lire_passation(*lire_brut(texte)); }

TEST(Passation, EcritureEtRelecture) {
  const Passation h = exemple();
  const Json j = passation_en_json(h);
  std::vector<std::string> cles;
  for (const auto& [k, v] : j.items()) cles.push_back(k);
  // The written key order must match the field numbers, because the array form below has only
  // positions to go by. An unknown name gets 16, one past the last field number, 15.
  for (std::size_t i = 0; i < cles.size(); ++i) EXPECT_EQ(champ_passation(cles[i]), int(i));
  EXPECT_EQ(cles.size(), 16u);
  EXPECT_EQ(champ_passation("autre"), 16);
  EXPECT_EQ(j["tampon"][0].dump(),
            R"({"app":"Code","site":"github.com","tache":"Rapport","date":1773136699.5,"jour":"2026-03-10"})");
  auto relu = relire(j.dump());
  ASSERT_TRUE(relu) << relu.error();
  EXPECT_EQ(*relu, h);
}

TEST(Passation, FormesAccepteesEtRefusees) {
  const Json objet = passation_en_json(exemple());
  Json tableau = Json::array();
  for (const auto& [k, v] : objet.items()) tableau.push_back(v);
  // Fields are dropped from the end so that the remaining values keep their positions. Without
  // index 15, the buffer, the array is still accepted; without index 14 as well it is refused.
  Json quinze = tableau;
  quinze.erase(15);
  Json quatorze = quinze;
  quatorze.erase(14);
  Json sans_tache = objet;
  sans_tache.erase("tache");
  Json sans_app = objet;
  sans_app.erase("app");
  Json cle_inconnue = objet;
  cle_inconnue["plus"] = 1;
  Json debut_texte = objet;
  debut_texte["debut"] = "x";
  struct Cas {
    std::string nom, texte;
    bool accepte;
    std::string erreur;  // part of the error text
  };
  const std::string doublon = R"({"jour":"a","jour":"b"})";
  // An empty erreur matches any error text, since find("") returns 0, so "nombre" checks only that
  // the value is refused. The last case leaves out the site and the buffer and is still accepted,
  // with its interval given as a bare pair.
  const std::vector<Cas> cas = {
      {"objet", objet.dump(), true, ""},
      {"tableau de 16", tableau.dump(), true, ""},
      {"tableau de 15", quinze.dump(), true, ""},
      {"tableau de 14", quatorze.dump(), false, "struct Passation with 16 elements"},
      {"sans tache", sans_tache.dump(), true, ""},
      {"sans app", sans_app.dump(), false, "app"},
      {"cle inconnue", cle_inconnue.dump(), true, ""},
      {"mauvais type", debut_texte.dump(), false, "debut"},
      {"cle repetee", doublon, false, "duplicate"},
      {"nombre", "12", false, ""},
      {"credit de 4", R"({"jour":"2026-03-10","a":1,"debut":1,"secondes":0,"intervalles":[],"pause":false,
        "verrouille":false,"travaille":false,"app":"x","tache":"","tampon":[["a",null,"",1]]})",
       false, "struct Credit with 5 elements"},
      {"intervalles en paires", R"({"jour":"j","a":1,"debut":1,"secondes":2,"intervalles":[[1,3]],"pause":false,
        "verrouille":false,"travaille":false,"app":"x","tache":""})",
       true, ""},
  };
  for (const auto& k : cas) {
    auto r = relire(k.texte);
    EXPECT_EQ(r.has_value(), k.accepte) << k.nom;
    if (!r) {
      EXPECT_NE(r.error().find(k.erreur), std::string::npos) << k.nom << ": " << r.error();
    }
  }
  // Accepted texts with a field missing get an empty value for it: no task name here, no buffered
  // samples below.
  EXPECT_EQ(relire(sans_tache.dump())->tache, "");
  EXPECT_EQ(relire(quinze.dump())->tampon.size(), 0u);
}

using Reprise = FixtureCompteur;

// The restart gap counts as work when the user was working at the handover: 100 s counted plus 40
// s away gives 140 s, as one unbroken interval from t0.
TEST_F(Reprise, RedemarrageDeQuaranteSecondesEnTravaillant) {
  const double t0 = utc(2026, 3, 10, 10);
  auto& avant = compteur(t0);
  avant.ouvrir_session(false);
  avant.app = "Code";
  travailler(100);
  auto h = construire_passation(avant);
  ASSERT_TRUE(h);
  EXPECT_TRUE(h->travaille);
  avant.sauver_journee();  // the exit writes the "interrupted" copy
  ASSERT_EQ(jours.jours["2026-03-10"].sessions.size(), 1u);

  // Going through text turns the handover into a plain nlohmann::json, which sorts object keys by
  // name, so the reader cannot rely on the written order here.
  reglages.reglages.ecrans[std::string(cle_passation)] = nlohmann::json::parse(passation_en_json(*h).dump());
  auto& apres = compteur(t0 + 140);  // 40 s after the handover
  essai::LangueChoisie francais("fr");
  const auto ligne = restaurer_passation(apres, reglages, false);
  // The two escapes are the UTF-8 bytes of "à"; the expected text is French because of the
  // language chosen just above.
  EXPECT_EQ(ligne, "kavro: session d'avant la mise \xC3\xA0 jour reprise");
  // The handover is removed once used, so a later start cannot credit the same gap again.
  EXPECT_FALSE(reglages.reglages.ecrans.contains(std::string(cle_passation)));
  EXPECT_TRUE(apres.en_session);
  EXPECT_EQ(apres.debut, t0);
  EXPECT_EQ(apres.secondes, 140);
  EXPECT_EQ(apres.etat, EtatActivite::actif);
  EXPECT_TRUE(apres.jour.sessions.empty());  // the interrupted copy is gone
  EXPECT_EQ(apres.jour.seconds, 140);
  EXPECT_EQ(apres.intervalles, (std::vector<Intervalle>{{int64_t(t0), int64_t(t0) + 140}}));
}

TEST_F(Reprise, LaisseeQuandTropAncienneOuDUnAutreJour) {
  struct Cas {
    double ecart;
    double t_lecture;
  };
  const double t0 = utc(2026, 3, 10, 23, 59, 58);
  // The ages are 600 s, 22 s and -6 s. At 22 s the handover is younger than the 40 s accepted
  // above, but 23:59:58 + 22 s is 00:00:20 on the next day. At -6 s the clock reads earlier than
  // the handover. ecart only labels a failure.
  for (const Cas& k : std::vector<Cas>{{600, t0 + 600}, {22, t0 + 22}, {-6, t0 - 6}}) {
    auto& avant = compteur(t0);
    avant.ouvrir_session(false);
    travailler(1);
    // travailler moved the clock on by 1 s; putting it back dates the handover at exactly t0, so
    // the ages in the table hold.
    horloge.regler(t0);
    auto h = construire_passation(avant);
    ASSERT_TRUE(h);
    auto& apres = compteur(k.t_lecture);
    EXPECT_FALSE(reprendre_passation(apres, *h, false)) << k.ecart;
    EXPECT_FALSE(apres.en_session);
  }
}

TEST_F(Reprise, SansTravailAucuneSecondeCreditee) {
  const double t0 = utc(2026, 3, 10, 10);
  auto& avant = compteur(t0);
  avant.ouvrir_session(false);
  travailler(10);
  avant.mettre_en_pause(true);
  horloge.avancer(100);
  auto h = construire_passation(avant);
  ASSERT_TRUE(h);
  EXPECT_FALSE(h->travaille);
  avant.sauver_journee();
  // The save writes the pause still under way into the stored day. The resumed counter must drop
  // that copy, as checked below, because the same pause goes on from debutPause.
  ASSERT_TRUE(jours.jours["2026-03-10"].pauses);

  auto& apres = compteur(t0 + 130);
  ASSERT_TRUE(reprendre_passation(apres, *h, false));
  EXPECT_TRUE(apres.pause);
  EXPECT_EQ(apres.debutPause, t0 + 10);
  EXPECT_EQ(apres.etat, EtatActivite::en_pause);
  // The 100 s of pause before the handover and the 20 s of restart add nothing: only the 10 s
  // worked remain.
  EXPECT_EQ(apres.secondes, 10);
  EXPECT_TRUE(!apres.jour.pauses || apres.jour.pauses->empty());
  EXPECT_EQ(apres.jour.seconds, 10);
}

TEST_F(Reprise, VerrouilleeSansEcranDeVerrouAuDemarrage) {
  const double t0 = utc(2026, 3, 10, 10);
  auto& avant = compteur(t0);
  avant.ouvrir_session(false);
  travailler(60);
  avant.noter_verrouillage(0);  // locked at t0 + 60
  horloge.avancer(100);
  auto h = construire_passation(avant);
  ASSERT_TRUE(h);
  EXPECT_TRUE(h->verrouille);
  EXPECT_FALSE(h->travaille);
  // Restarted 30 s later, the lock mark is 130 s old and the screen is unlocked.
  auto& apres = compteur(t0 + 190);
  // True means that the handover was applied, not that a session is running: here the session is
  // restored and closed at once, with the reason "locked".
  ASSERT_TRUE(reprendre_passation(apres, *h, false));
  EXPECT_FALSE(apres.en_session);
  ASSERT_EQ(apres.jour.sessions.size(), 1u);
  EXPECT_EQ(apres.jour.sessions[0].endReason, "locked");
  EXPECT_FALSE(apres.verrouille);
  // The same restart while the lock screen shows keeps the session, locked.
  auto& verrouille = compteur(t0 + 190);
  ASSERT_TRUE(reprendre_passation(verrouille, *h, true));
  EXPECT_TRUE(verrouille.en_session);
  EXPECT_TRUE(verrouille.verrouille);
  EXPECT_EQ(verrouille.verrouilleA, t0 + 60);
}

// Only 10 s separate the handover from the new counter, on the same day, so the session already
// open is the one reason to refuse. That session keeps its own start, t0 + 20.
TEST_F(Reprise, LaisseeQuandUneSessionTourneDeja) {
  const double t0 = utc(2026, 3, 10, 10);
  auto& avant = compteur(t0);
  avant.ouvrir_session(false);
  travailler(10);
  auto h = construire_passation(avant);
  auto& apres = compteur(t0 + 20);
  apres.ouvrir_session(false);
  EXPECT_FALSE(reprendre_passation(apres, *h, false));
  EXPECT_EQ(apres.debut, t0 + 20);
  reglages.reglages.ecrans[std::string(cle_passation)] = nlohmann::json::parse(passation_en_json(*h).dump());
  // Storing the handover directly in the record does not count as a write. With the counter at
  // zero, the single write expected below is the removal of the key, which happens even when the
  // handover is not resumed.
  reglages.ecritures = 0;
  essai::LangueChoisie anglais("en");
  EXPECT_EQ(restaurer_passation(apres, reglages, false), "kavro: session from before the update left (too old)");
  EXPECT_EQ(reglages.ecritures, 1);
}

TEST_F(Reprise, AucunePassationSansSessionOuPendantLOff) {
  auto& c = compteur();
  EXPECT_FALSE(construire_passation(c));
  c.passer_off(false);
  EXPECT_FALSE(construire_passation(c));
  // An unreadable handover is removed without any line.
  reglages.reglages.ecrans[std::string(cle_passation)] = "n'importe quoi";
  EXPECT_EQ(restaurer_passation(c, reglages, false), std::nullopt);
  EXPECT_FALSE(reglages.reglages.ecrans.contains(std::string(cle_passation)));
}

}  // namespace
}  // namespace kavro::test
