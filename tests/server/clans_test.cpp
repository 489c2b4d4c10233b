// Clans against the fake server: the list and the selection, create and join,
// the preview, the invitation code of a download or of the server, and links.
#include "server/clans.h"

#include <fcntl.h>

#include "banc.h"
#include "server/liens_clan.h"

namespace kavro::test {
namespace {

// Nanoseconds in one second: invitation_telechargee takes its instant in nanoseconds, while
// instant_test counts seconds.
constexpr int64_t ns = 1'000'000'000;

// The result is the code in capitals, or an empty string when the text holds none. The cases fix
// the accepted length at 4 to 16 letters or digits: "ab1" and the 17-letter row fail, the
// 16-letter row passes.
TEST(CodeDeLien, LiensEtCodes) {
  // A kavro link needs join, c or clan before the code; a final slash is accepted, a further path
  // segment is not. For http and https the host is free but the code must follow a c segment, and
  // the query and fragment are ignored.
  const std::vector<std::pair<std::string, std::string>> cas = {
      {"ab12", "AB12"},
      {"  ab12\t", "AB12"},
      {"kavro://join/ab12", "AB12"},
      {"kavro://c/AB12", "AB12"},
      {"kavro://clan/ab12", "AB12"},
      {"KAVRO://JOIN/ab12", "AB12"},
      {"kavro://join/ab12/", "AB12"},
      {"https://any.example/c/ab12", "AB12"},
      {"https://any.example/C/ab12", "AB12"},
      {"http://kavro.app/fr/c/ab12?from=mail#top", "AB12"},
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
      // No code.
      {"kavro://ab12", ""},
      {"kavro://join/ab12/more", ""},
      {"kavro://other/ab12", ""},
      {"kavro://", ""},
      {"kavro:///ab12", ""},
      {"https://any.example/ab12", ""},
      {"https://any.example/c/ab1", ""},
      {"https://any.example/c/ab-12", ""},
      {"ftp://any.example/c/ab12", ""},
      {"ABCDEFGHIJKLMNOPQ", ""},
      {"ab1", ""},
      {"", ""},
      {"not a link", ""},
  };
  for (auto& [texte, code] : cas) EXPECT_EQ(code_de_lien(texte), code) << texte;
}

// The prefix is matched with its exact case and the extension only as .exe or .EXE. A copy mark, "
// (1)" or "-2", is dropped when it holds digits; with anything else in its place the whole name is
// refused. No code is nullopt here, not the empty string of code_de_lien.
TEST(Installateurs, NomsDesInvitations) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cas = {
      {"Kavro-Setup-ab12cd.exe", "AB12CD"},
      {"Kavro-Setup-AB12CD (1).exe", "AB12CD"},
      {"Kavro-Setup-AB12CD-2.EXE", "AB12CD"},
      {"Kavro-Setup-abcd.exe", "ABCD"},
      {"Kavro-Setup-ABCDEFGHIJKLMNOP.exe", "ABCDEFGHIJKLMNOP"},
      {"Kavro-Setup-ABC.exe", std::nullopt},
      {"Kavro-Setup-ABCDEFGHIJKLMNOPQ.exe", std::nullopt},
      {"Kavro-Setup-ABCD (x).exe", std::nullopt},
      {"Kavro-Setup-ABCD ().exe", std::nullopt},
      {"Kavro-Setup-ABCD-.exe", std::nullopt},
      {"Kavro-Setup-ABCD copy.exe", std::nullopt},
      {"Kavro-Setup-ABCD.Exe", std::nullopt},
      {"kavro-setup-ABCD.exe", std::nullopt},
      {"Kavro-Setup-ABCD.tar.gz", std::nullopt},
      {"Kavro-Setup-.exe", std::nullopt},
  };
  for (auto& [nom, code] : cas) EXPECT_EQ(code_de_l_installateur(nom), code) << nom;
}

// Adds to the server bench a queue of gestures that can be read back and a download folder whose
// files get chosen ages.
class ClansTest : public BancServeur {
 protected:
  ClansTest() { serveur->gestes.preparer(*serveur); }

  // Gives the event names still queued, in queue order, so a test can check both which gestures
  // were made and how many.
  std::vector<std::string> gestes() {
    std::vector<std::string> r;
    for (auto& [g, t] : serveur->gestes.en_attente()) r.push_back(g.evenement);
    return r;
  }
  // Writes a small file, then dates it il_y_a seconds before instant_test; a negative value puts
  // it in the future. Writing comes first because it would otherwise reset the modification time.
  // Whole seconds are used, so two files of the same age tie exactly.
  void telecharge(const std::string& nom, double il_y_a) {
    auto chemin = telechargements / nom;
    ecrire_texte(chemin, "MZ");
    const double t = instant_test - il_y_a;
    // utimensat takes the access time first and the modification time second; both get the same
    // value.
    timespec temps[2];
    temps[0].tv_sec = temps[1].tv_sec = time_t(t);
    temps[0].tv_nsec = temps[1].tv_nsec = 0;
    ::utimensat(AT_FDCWD, chemin.c_str(), temps, 0);
  }
  std::filesystem::path telechargements = dossier.chemin() / "Downloads";
};

TEST_F(ClansTest, InvitationTelechargeeSurHorlogeFactice) {
  // The clock is an argument, so the ages below hold whatever the time of the machine running the
  // test.
  const InstantFichier maintenant = int64_t(instant_test) * ns;
  // The first four files are recent but their names give no code. The fifth has a good name and is
  // 259200 s old, past the 172800 s limit.
  telecharge("Kavro-Setup-ABC.exe", 60);
  telecharge("Kavro-Setup-ABCD (x).exe", 60);
  telecharge("Kavro-Setup-ABCD.Exe", 60);
  telecharge("kavro-setup-ABCD.exe", 60);
  telecharge("Kavro-Setup-VIEUX1.exe", 3 * 86400);
  EXPECT_EQ(invitation_telechargee(telechargements, maintenant), std::nullopt);

  telecharge("Kavro-Setup-abcd.exe", 3600);
  EXPECT_EQ(invitation_telechargee(telechargements, maintenant), "ABCD");
  telecharge("Kavro-Setup-LIMITE.exe", 172800);  // exactly 48 h: too old
  // At 1800 s this beats the 3600 s file: the newest valid name wins, not the first one found.
  telecharge("Kavro-Setup-RECENT (2).exe", 1800);
  EXPECT_EQ(invitation_telechargee(telechargements, maintenant), "RECENT");
  telecharge("Kavro-Setup-FUTUR.exe", -600);  // written "later than now" still counts, and is newest
  EXPECT_EQ(invitation_telechargee(telechargements, maintenant), "FUTUR");
  telecharge("Kavro-Setup-ZZZZ.exe", -600);  // same time: the code that sorts last
  EXPECT_EQ(invitation_telechargee(telechargements, maintenant), "ZZZZ");
  // A missing folder counts as no invitation, not as an error.
  EXPECT_EQ(invitation_telechargee(dossier.chemin() / "absent", maintenant), std::nullopt);
}

TEST_F(ClansTest, InvitationEnAttente) {
  // The hook points the search at the folder of the test.
  serveur->liens.dossier_telechargements = [this] { return std::optional(telechargements); };
  telecharge("Kavro-Setup-abcd.exe", 3600);
  EXPECT_EQ(invitation_en_attente(*serveur), (Json{{"code", "ABCD"}}));
  EXPECT_TRUE(web.recues().empty()) << "a download needs no server call";

  // With the folder gone there is no download left to prefer, so the server is asked. Its answer
  // goes through the same reading as a link, hence WXYZ from a lowercase link.
  std::filesystem::remove_all(telechargements);
  web.invitation("kavro://join/wxyz");
  EXPECT_EQ(invitation_en_attente(*serveur), (Json{{"code", "WXYZ"}}));
  auto q = web.recues("invite-waiting").at(0);
  EXPECT_EQ(q.brute, "/invite-waiting?sure=1");
  EXPECT_EQ(q.entete("Authorization"), "");
  // One letter is too short for a code, so the answer is null, just as when the server has no
  // invitation at all.
  web.invitation("w");
  EXPECT_EQ(invitation_en_attente(*serveur), nullptr);
  web.invitation(std::nullopt);
  EXPECT_EQ(invitation_en_attente(*serveur), nullptr);
}

TEST_F(ClansTest, ListeEtSelection) {
  connecter();
  const Json loups = {{"id", "k1"}, {"name", "Loups"}, {"code", "LOUP"}};
  const Json ours = {{"id", "k2"}, {"name", "Ours"}, {"code", "OURS"}};
  web.donner_clan("A1", loups);
  web.donner_clan("A1", ours);
  (void)modifier_reglages(*coeur, [](Reglages& r) { r.selectedClanId = "k2"; });
  // Set before the load, so that the check below can see the load clear it.
  coeur->demande_clan.remplacer(Json{{"pending", true}});

  // Writing the settings gives the file a new inode, so an equal inode shows that nothing was
  // written. It is read after the selection above is stored, which is itself a write.
  auto avant = inode_reglages();
  auto liste = charger_clans(*serveur);
  ASSERT_TRUE(liste);
  EXPECT_EQ(*liste, (std::vector<Json>{loups, ours}));
  EXPECT_EQ(coeur->clans.copie(), *liste);
  EXPECT_EQ(inode_reglages(), avant) << "a selection still listed is not written again";
  EXPECT_FALSE(coeur->demande_clan.copie()) << "a non-empty list ends the pending request";
  EXPECT_EQ(clan_choisi(*coeur), ours);

  // An object instead of a list is an error: the list and the selection stay.
  web.repondre("GET", "clans", ReponseFactice::json(200, {{"oops", 1}}));
  ASSERT_FALSE(charger_clans(*serveur));
  EXPECT_EQ(coeur->clans.copie(), (std::vector<Json>{loups, ours}));
  EXPECT_EQ(lire_reglages(*coeur).selectedClanId, "k2");
  EXPECT_EQ(inode_reglages(), avant);

  // An empty list: the selection cleared and written.
  web.repondre("GET", "clans", ReponseFactice::json(200, Json::array()));
  ASSERT_TRUE(charger_clans(*serveur));
  EXPECT_TRUE(coeur->clans.copie().empty());
  // An empty string means no selection; k2 could not stay, being absent from the new list.
  EXPECT_EQ(lire_reglages(*coeur).selectedClanId, "");
  EXPECT_NE(inode_reglages(), avant);
  EXPECT_EQ(clan_choisi(*coeur), std::nullopt);

  // No selection: the settings are not rewritten at every reload, and the
  // first listed clan is the one followed.
  avant = inode_reglages();
  // The prepared empty answer served for one request only, so this load gets both clans again.
  ASSERT_TRUE(charger_clans(*serveur));
  EXPECT_EQ(inode_reglages(), avant);
  // The first clan is a choice made on reading: the stored selection is still empty.
  EXPECT_EQ(clan_choisi(*coeur), loups);

  // A failure changes nothing.
  web.repondre("GET", "clans", ReponseFactice::json(503, {{"error", "down"}}));
  auto echec = charger_clans(*serveur);
  ASSERT_FALSE(echec);
  EXPECT_EQ(statut_refus(echec.error()), 503);
  EXPECT_EQ(coeur->clans.copie().size(), 2u);
  // The reload works again once the 503 is used up, and gives the list as a JSON array.
  EXPECT_EQ(relire_clans(*serveur), Json::array({loups, ours}));
  web.repondre("GET", "clans", ReponseFactice::json(503, {{"error", "down"}}));
  EXPECT_EQ(relire_clans(*serveur).error()["statut"], 503);
  EXPECT_FALSE(coeur->derniere_erreur.copie()) << "a reload does not record its error";
}

TEST_F(ClansTest, RetenirClan) {
  coeur->clans.remplacer({Json{{"id", "k1"}, {"v", 1}}, Json{{"id", "k2"}}});
  // An entry with the same id is removed and the new one goes to the end: k1, k2 becomes k2, k1
  // with v at 2. The clan kept this way also becomes the selection.
  retenir_clan(*serveur, Json{{"id", "k1"}, {"v", 2}});
  EXPECT_EQ(coeur->clans.copie(), (std::vector<Json>{Json{{"id", "k2"}}, Json{{"id", "k1"}, {"v", 2}}}));
  EXPECT_EQ(lire_reglages(*coeur).selectedClanId, "k1");
  // Without an id there is nothing to replace or select: the clan is appended, making three, and
  // k1 stays selected.
  retenir_clan(*serveur, Json{{"name", "sans id"}});
  EXPECT_EQ(coeur->clans.copie().size(), 3u);
  EXPECT_EQ(lire_reglages(*coeur).selectedClanId, "k1");
}

TEST_F(ClansTest, CreerEtRejoindre) {
  connecter();
  // Spaces and line ends around the name are cut before sending; the space inside it stays.
  auto cree = creer_clan(*serveur, "  Les Loups \n");
  ASSERT_TRUE(cree);
  EXPECT_EQ(web.recues("clan").at(0).json(), (Json{{"lang", "en"}, {"name", "Les Loups"}}));
  EXPECT_EQ((*cree)["name"], "Les Loups");
  EXPECT_EQ(lire_reglages(*coeur).selectedClanId, (*cree)["id"]);

  web.repondre("POST", "clan", ReponseFactice::json(403, {{"error", "Invite first"}, {"reason", "clan_needs_invites"}}));
  auto refus = creer_clan(*serveur, "Autres");
  // The refusal carries the text and reason of the server with the HTTP status, and its text is
  // also kept as the last error.
  EXPECT_EQ(refus.error(), (Json{{"erreur", "Invite first"}, {"raison", "clan_needs_invites"}, {"statut", 403},
                                 {"inconnue", false}}));
  EXPECT_EQ(coeur->derniere_erreur.copie(), "Invite first");

  // The kept code is forgotten even when the join fails.
  (void)modifier_reglages(*coeur, [](Reglages& r) { r.pendingClanCode = "FERME"; });
  // The code is sent as typed, without capitals, and the server knows no such clan.
  auto inconnu = rejoindre_clan(*serveur, "nope");
  EXPECT_EQ(inconnu.error()["statut"], 404);
  EXPECT_EQ(lire_reglages(*coeur).pendingClanCode, "");
  EXPECT_EQ(web.recues("clan-join").at(0).json(), (Json{{"code", "nope"}, {"request", true}}));

  const Json ferme = {{"id", "k9"}, {"name", "Ours"}, {"code", "FERME"}};
  // The second argument closes the clan, so joining it gives a pending request instead of a
  // membership.
  web.ajouter_clan(ferme, false);
  // Copied before the request, to show that waiting for an answer adds no clan to the list.
  const auto liste_avant = coeur->clans.copie();
  auto attente = rejoindre_clan(*serveur, "ferme");
  ASSERT_TRUE(attente);
  EXPECT_EQ(*attente, (Json{{"attente", {{"pending", true}, {"clan", {{"id", "k9"}, {"name", "Ours"}}}}}}));
  // The waiting answer is stored as it came; demande_en_cours then takes the id and name out of
  // it.
  EXPECT_EQ(coeur->demande_clan.copie(), (*attente)["attente"]);
  EXPECT_EQ(coeur->clans.copie(), liste_avant);
  EXPECT_EQ(demande_en_cours(*coeur), (DemandeRetenue{"k9", "Ours"}));

  const Json ouvert = {{"id", "k8"}, {"name", "Cerfs"}, {"code", "CERF"}};
  web.ajouter_clan(ouvert);
  EXPECT_EQ(rejoindre_clan(*serveur, "CERF"), (Json{{"clan", ouvert}}));
  EXPECT_EQ(coeur->clans.copie().back(), ouvert);
  EXPECT_EQ(lire_reglages(*coeur).selectedClanId, "k8");

  // The value of pending decides, not its presence: with false the whole answer is taken as the
  // joined clan.
  web.repondre("POST", "clan-join", ReponseFactice::json(200, {{"pending", false}, {"id", "k7"}}));
  EXPECT_EQ(rejoindre_clan(*serveur, "X"), (Json{{"clan", {{"pending", false}, {"id", "k7"}}}}));
  // Four joins were tried and three gestures queued: the 404 left none, while the pending request
  // counts as sent. Creating a clan queues nothing either.
  EXPECT_EQ(gestes(), (std::vector<std::string>{"join-sent", "join-sent", "join-sent"}));
}

TEST_F(ClansTest, DemandeEnCoursSousSesTroisFormes) {
  // A nested clan object wins over clanId, so the first row gives a and not b. A missing name
  // becomes an empty one, and a clan that is not an object gives no request.
  const std::vector<std::pair<Json, std::optional<DemandeRetenue>>> cas = {
      {{{"pending", true}, {"clan", {{"id", "a"}, {"name", "A"}}}, {"clanId", "b"}}, DemandeRetenue{"a", "A"}},
      {{{"pending", true}, {"clanId", "b"}, {"clanName", "B"}}, DemandeRetenue{"b", "B"}},
      {{{"pending", true}, {"id", "c"}}, DemandeRetenue{"c", ""}},
      {{{"pending", true}, {"clan", "x"}}, std::nullopt},
  };
  for (auto& [demande, attendue] : cas) {
    coeur->demande_clan.remplacer(demande);
    EXPECT_EQ(demande_en_cours(*coeur), attendue) << demande;
  }
}

TEST_F(ClansTest, Apercu) {
  web.ajouter_clan({{"id", "k1"}, {"name", "Loups"}, {"code", "LOUP"}});
  EXPECT_EQ(apercu_clan(*serveur, "LOUP"),
            (Json{{"code", "LOUP"}, {"trouve", true}, {"clan", {{"id", "k1"}, {"name", "Loups"}, {"code", "LOUP"}}}}));
  // Here inconnu is false because the server did answer that no clan has this code. It turns true
  // below, when the server offers no previews and nothing can be said of the code.
  EXPECT_EQ(apercu_clan(*serveur, "ZZZZ"), (Json{{"code", "ZZZZ"}, {"trouve", false}, {"inconnu", false}}));
  web.apercus_offerts(false);
  EXPECT_EQ(apercu_clan(*serveur, "LOUP"), (Json{{"code", "LOUP"}, {"trouve", false}, {"inconnu", true}}));
  web.repondre("GET", "clan-preview", ReponseFactice::json(500, {{"error", "boom"}}));
  EXPECT_EQ(apercu_clan(*serveur, "LOUP"),
            (Json{{"code", "LOUP"}, {"trouve", false}, {"erreur", "boom"}, {"statut", 500}}));
  (void)modifier_reglages(*coeur, [](Reglages& r) { r.serverUrl = adresse_fermee(); });
  // Nothing listens at this address, so there is no HTTP status. The text depends on the
  // transport, hence the check that it is merely not empty.
  Json transport = apercu_clan(*serveur, "LOUP");
  EXPECT_EQ(transport["trouve"], false);
  EXPECT_EQ(transport["statut"], nullptr);
  EXPECT_FALSE(transport["erreur"].get<std::string>().empty());
}

TEST_F(ClansTest, LienHorsConnexionGardeLeCode) {
  // Nobody is signed in, so the code is only stored, in capitals, with garde set to tell the
  // caller so.
  EXPECT_EQ(resoudre_lien_clan(*serveur, "KAVRO://join/ab12"), (Json{{"code", "AB12"}, {"garde", true}}));
  EXPECT_EQ(lire_reglages(*coeur).pendingClanCode, "AB12");
  // The file itself is read too, since the code has to outlast the running program.
  EXPECT_NE(lire_texte(dossier.chemin() / "reglages.json").find("\"pendingClanCode\": \"AB12\""), std::string::npos);
  EXPECT_TRUE(web.recues().empty());
  EXPECT_TRUE(gestes().empty());
  EXPECT_EQ(lien_en_cours(*serveur), nullptr);
  EXPECT_EQ(resoudre_code_garde(*serveur), std::nullopt) << "signed out: nothing fetched";
}

TEST_F(ClansTest, LienConnecteDonneLApercuUneFois) {
  connecter();
  web.ajouter_clan({{"id", "k1"}, {"name", "Loups"}, {"code", "ZZ99"}});
  auto r = resoudre_lien_clan(*serveur, "kavro://c/zz99");
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)["trouve"], true);
  auto q = web.recues("clan-preview").at(0);
  EXPECT_EQ(q.brute, "/clan-preview?code=ZZ99");
  EXPECT_EQ(q.entete("Authorization"), "") << "the preview is public";
  EXPECT_EQ(gestes(), (std::vector<std::string>{"invite-opened"}));

  EXPECT_EQ(ouvrir_lien(*serveur, "no code here"), nullptr);
  // Reading the result also removes it, which is why the same call gives null on the next line.
  EXPECT_EQ(lien_en_cours(*serveur), *r) << "a text without a code leaves the kept result";
  EXPECT_EQ(lien_en_cours(*serveur), nullptr);
  EXPECT_EQ(ouvrir_lien(*serveur, "https://x.org/c/nope"), (Json{{"code", "NOPE"}, {"trouve", false}, {"inconnu", false}}));
}

TEST_F(ClansTest, CodeGardeApresConnexion) {
  connecter();
  web.ajouter_clan({{"id", "k1"}, {"name", "Loups"}, {"code", "AB12"}});
  (void)modifier_reglages(*coeur, [](Reglages& r) { r.pendingClanCode = " ab12 "; });
  // The stored text is trimmed and put in capitals for the lookup alone; the settings keep it as
  // it was written.
  auto r = resoudre_code_garde(*serveur);
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)["code"], "AB12");
  EXPECT_EQ((*r)["trouve"], true);
  EXPECT_EQ(lire_reglages(*coeur).pendingClanCode, " ab12 ") << "kept until joined or forgotten";
  // The preview is also left for lien_en_cours, as after an opened link.
  EXPECT_EQ(lien_en_cours(*serveur), *r);
}

}  // namespace
}  // namespace kavro::test
