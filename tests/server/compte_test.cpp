// Sign-up, sign-in, sign-out and account changes against the fake server.
#include "server/connexion.h"

#include "banc.h"
#include "server/deconnexion.h"
#include "server/envois.h"
#include "server/renvoi.h"
#include "state/empreinte.h"

namespace kavro::test {
namespace {

// Adds the path of the guest's days and a view of what the fake server has stored.
class CompteTest : public BancServeur {
 protected:
  std::filesystem::path invite() { return dossier.chemin() / "days" / "accounts" / "guest"; }
  // Gives the seconds by date for one account. Devices are merged by overwriting, not by adding,
  // so it suits tests where a single device sends. An account without days gives an empty object.
  Json jours_du_serveur(const std::string& code) {
    Json j = Json::object();
    // A local copy: looking up an unknown code below adds an empty entry here and not in the
    // server.
    auto stockes = web.jours_stockes();
    for (auto& [date, appareils] : stockes[code])
      for (auto& [appareil, corps] : appareils) j[date] = corps["seconds"];
    return j;
  }
};

TEST_F(CompteTest, InscriptionConnexionEnvoiRenvoiDeconnexion) {
  enregistrer(journee_comptee("2025-03-06", 100));  // counted as the guest
  enregistrer(journee_comptee(jour_test, 40));

  // Sign-up: a new account, today's day is sent, older days are not.
  Json args = {{"nom", "Ada"}, {"email", "new@x.org"}, {"motDePasse", "pw"}, {"conditions", true},
               {"porte", {{"porte", "maison"}, {"langue", "fr"}}}};
  // The call returns before any day is sent; the sends wait in the executor until the test runs
  // them.
  EXPECT_EQ(inscription(*serveur, args), reponse_connexion_succes());
  // The sign-up answers before the sends that follow it, which go on by themselves.
  EXPECT_TRUE(web.recues("sync").empty());
  EXPECT_GE(executeur.executer_prets(), 1);
  // The door's language goes to clanLang while lang stays that of the program. openHouse is the
  // text "true", whereas termsAccepted is a real boolean.
  auto corps = web.recues("register").at(0).json();
  EXPECT_EQ(corps, (Json{{"clanLang", "fr"}, {"email", "new@x.org"}, {"lang", "en"}, {"name", "Ada"},
                         {"openHouse", "true"}, {"password", "pw"}, {"termsAccepted", true}}));
  EXPECT_TRUE(est_connecte(*coeur));
  // This day is the lower limit for sends, which is why the 100 s of 2025-03-06 are missing from
  // the server below and only the 40 s of today arrive.
  EXPECT_EQ(lire_reglages(*coeur).tokensSinceDay, jour_test);
  EXPECT_EQ(coffre.lire(NOM_SECRET_SESSION), "jeton-1");
  EXPECT_EQ(jours_du_serveur("C1"), (Json{{jour_test, 40}}));
  EXPECT_EQ(lire_reglages(*coeur).dossierCompte, nom_dossier_compte(web.base(), "C1"));

  se_deconnecter(*serveur);
  // The request still carries the token, so it is prepared before the secret is forgotten.
  EXPECT_EQ(web.recues("logout").at(0).entete("Authorization"), "Bearer jeton-1");
  EXPECT_FALSE(coffre.lire(NOM_SECRET_SESSION));
  EXPECT_EQ(lire_reglages(*coeur).dossierCompte, "guest");

  // Sign-in to an existing account: the guest days come along and are sent
  // (this device has no sign-up day limit for that account).
  (void)modifier_reglages(*coeur, [](Reglages& r) { r.tokensSinceDay.clear(); });
  web.ajouter_compte("a@x.org", "mdp", "A1", "jeton-a");
  // A refused sign-in leaves the device signed out and keeps the server's text as the last error,
  // which the later success clears.
  EXPECT_EQ(connexion(*serveur, "a@x.org", "faux")["statut"], 401);
  EXPECT_FALSE(est_connecte(*coeur));
  EXPECT_EQ(coeur->derniere_erreur.copie(), "Wrong e-mail or password");
  // Counted before the sign-in, to show that it too answers before its sends are run.
  const auto synchros = web.recues("sync").size();
  EXPECT_EQ(connexion(*serveur, "a@x.org", "mdp"), reponse_connexion_succes());
  EXPECT_EQ(web.recues("sync").size(), synchros);
  EXPECT_GE(executeur.executer_prets(), 1);
  EXPECT_FALSE(coeur->derniere_erreur.copie());
  EXPECT_EQ(lire_reglages(*coeur).name, "Ada");
  // With the lower limit cleared above, the guest's older day goes out together with today.
  EXPECT_EQ(jours_du_serveur("A1"), (Json{{"2025-03-06", 100}, {jour_test, 40}}));

  // A past day changed: the next pass that resends sends it once.
  enregistrer(journee_comptee("2025-03-06", 250));
  // Empties the record of received requests, so that the counts below cover one pass at a time.
  web.oublier();
  // Set before each pass, since it is what asks for the past days to be looked at again.
  coeur->compte_change.store(true);
  renvoyer_journees(*serveur);
  EXPECT_EQ(jours_du_serveur("A1")["2025-03-06"], 250);
  // The seconds sent are noted on this side. In the second pass the note for 2025-03-06 equals the
  // counted 250, so that day is skipped.
  EXPECT_EQ(lire_envoyes_secondes(*serveur)["2025-03-06"], 250);
  web.oublier();
  coeur->compte_change.store(true);
  renvoyer_journees(*serveur);
  EXPECT_EQ(web.recues("sync").size(), 1u);  // today only

  se_deconnecter(*serveur);
  EXPECT_EQ(web.recues("logout").at(0).entete("Authorization"), "Bearer jeton-a");
  auto r = lire_reglages(*coeur);
  EXPECT_EQ(r.code, "");
  EXPECT_EQ(r.email, "");
  EXPECT_FALSE(est_connecte(*coeur));
  EXPECT_EQ(statut_envoi(*serveur), std::nullopt);
}

TEST_F(CompteTest, UneSessionInvalideNeChangeRien) {
  // Token and code must both be non-empty strings, and the token may hold no control character,
  // space or letter outside ASCII. The last token is built with its length, as a plain literal
  // would end at the NUL.
  const std::vector<Json> cas = {Json::array(), Json{{"token", "t"}}, Json{{"token", "t"}, {"code", ""}},
                                 Json{{"token", "t"}, {"code", 7}}, Json{{"token", ""}, {"code", "c"}},
                                 // A token that could not go into a request header.
                                 Json{{"token", "t\r\nX-Autre: 1"}, {"code", "c"}}, Json{{"token", "t u"}, {"code", "c"}},
                                 Json{{"token", "t\tu"}, {"code", "c"}}, Json{{"token", "jeton-\u00e9"}, {"code", "c"}},
                                 Json{{"token", std::string("t\0u", 3)}, {"code", "c"}}};
  for (auto& reponse : cas) {
    auto r = session_recue(*serveur, reponse);
    ASSERT_FALSE(r);
    // There is no status or reason, because the session is judged on the device and not refused by
    // the server.
    EXPECT_EQ(r.error(), (Json{{"erreur", std::string(texte_session_invalide)}, {"raison", nullptr}, {"statut", nullptr}, {"inconnue", false}}));
  }
  // Checked after the loop, so one bad answer that got through would show here.
  EXPECT_EQ(coeur->generation.load(), 0u);
  EXPECT_EQ(lire_jeton(*coeur), "");
  EXPECT_TRUE(web.recues().empty());
}

TEST_F(CompteTest, LesJoursInvitesCopiesSontSeulementDesJours) {
  // Two of these are proper day files. The others differ by name, by a further extension or by a
  // month and day without leading zeros, and must stay behind.
  for (auto nom : {"2026-03-01.json", "2026-03-02.json", "notes.json", "2026-03-01.json.prev", "2026-3-1.json"})
    ecrire_texte(invite() / nom, std::string("invite ") + nom);
  auto compte = dossier.chemin() / "days" / "accounts" / nom_dossier_compte(web.base(), "c");
  // The account already has this date, so the guest's file of the same name collides with it.
  ecrire_texte(compte / "2026-03-02.json", "compte");
  (void)modifier_reglages(*coeur, [](Reglages& r) { r.shareApps = false; });

  // A name that is not text does not spoil the session; it is stored as empty.
  ASSERT_TRUE(recevoir_session(*serveur, Json{{"token", "t"}, {"code", "c"}, {"name", 5}}));
  std::set<std::string> noms;
  for (auto& e : std::filesystem::directory_iterator(compte)) noms.insert(e.path().filename().string());
  EXPECT_TRUE(noms.contains("2026-03-01.json"));
  EXPECT_FALSE(noms.contains("notes.json") || noms.contains("2026-03-01.json.prev") || noms.contains("2026-3-1.json"));
  // On a collision the account's own day wins and the guest's is not copied over it.
  EXPECT_EQ(lire_texte(compte / "2026-03-02.json"), "compte");
  EXPECT_EQ(lire_texte(invite() / "2026-03-01.json"), "invite 2026-03-01.json");  // the guest keeps its files
  auto r = lire_reglages(*coeur);
  EXPECT_FALSE(r.shareApps);
  EXPECT_EQ(r.name, "");
  EXPECT_EQ(dossier_compte_courant(*coeur), compte);
  // Both addresses of the service give one account folder.
  EXPECT_EQ(nom_dossier_compte(web.base() + "/", "c"), nom_dossier_compte(direct.base(), "c"));
  // The folder name is a hash of the server host's address, a line feed and the account code, so
  // the web address has to be turned into the server one first.
  EXPECT_EQ(nom_dossier_compte(direct.base(), "c"), sha256_hex(direct.base() + "\nc"));
}

TEST_F(CompteTest, ChangerDeServeur) {
  connecter();
  struct Cas {
    std::string adresse;
    std::optional<std::string> erreur;
  };
  // Spaces and a final slash are removed before comparing. An address with a user, a query or a
  // fragment is refused like a wrong scheme, while plain http to this host has its own text.
  const std::vector<Cas> cas = {
      {" " + web.base() + "/ ", std::nullopt},
      {direct.base(), std::nullopt},  // the server host counts as the web host
      {"https://moi:pw@kavro.app", "Enter a valid server URL"},
      {"https://kavro.app/?a=1", "Enter a valid server URL"},
      {"https://kavro.app#x", "Enter a valid server URL"},
      {"ftp://kavro.app", "Enter a valid server URL"},
      {"http://kavro.app", std::string(texte_http_refuse)},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.adresse);
    auto r = changer_serveur(*serveur, c.adresse);
    if (c.erreur) {
      EXPECT_EQ(r.error()["erreur"], *c.erreur);
    } else {
      EXPECT_TRUE(r);
    }
    // Holds for accepted and refused rows alike: neither the same service nor a bad address ends
    // the session.
    EXPECT_TRUE(est_connecte(*coeur));
  }
  // A different host is a real change: the session ends, and the address is stored without its
  // final slash.
  EXPECT_TRUE(changer_serveur(*serveur, "https://autre.example/"));
  EXPECT_FALSE(est_connecte(*coeur));
  EXPECT_EQ(lire_reglages(*coeur).serverUrl, "https://autre.example");
  EXPECT_EQ(web.recues("logout").size(), 1u);  // told at the old address
}

TEST_F(CompteTest, ChangerDeNomEtDeMotDePasse) {
  EXPECT_EQ(changer_nom(*serveur, "Zoe"), Json(nullptr));  // signed out: nothing sent
  connecter();
  (void)modifier_reglages(*coeur, [](Reglages& r) { r.name = "Ada"; });
  // A name of spaces alone is treated as nothing to do: no error and no request.
  EXPECT_EQ(changer_nom(*serveur, "   "), Json(nullptr));
  EXPECT_TRUE(web.recues("me").empty());
  web.repondre("POST", "me", ReponseFactice::json(400, {{"error", "Name taken"}}));
  // The local name changes only after the server accepts, so Ada remains after this 400.
  auto refus = changer_nom(*serveur, "Zoe");
  EXPECT_EQ(refus.error()["statut"], 400);
  EXPECT_EQ(lire_reglages(*coeur).name, "Ada");
  EXPECT_EQ(coeur->derniere_erreur.copie(), "Name taken");
  // The prepared refusal is used up, so this one passes. The name is trimmed both in the request
  // and in the settings, and the last error is cleared.
  EXPECT_EQ(changer_nom(*serveur, "  Zoe "), Json(nullptr));
  EXPECT_EQ(lire_reglages(*coeur).name, "Zoe");
  EXPECT_EQ(web.recues("me").back().json(), (Json{{"name", "Zoe"}}));
  EXPECT_FALSE(coeur->derniere_erreur.copie());

  EXPECT_EQ(changer_mot_de_passe(*serveur, "a", "b"), Json(nullptr));
  EXPECT_EQ(web.recues("password").back().json(), (Json{{"current", "a"}, {"next", "b"}}));
}

TEST_F(CompteTest, SeReconnecterNeDeconnecteQueSiLeServeurRefuseLeCompte) {
  struct Cas {
    ReponseFactice reponse;
    bool deconnecte;
  };
  // A transport failure after a reconnect request goes to the server host at once, which answers.
  const std::vector<Cas> cas = {{{503, "oops"}, false}, {{401, "{}"}, true}, {{.couper = true}, false}};
  for (auto& c : cas) {
    SCOPED_TRACE(c.reponse.statut);
    // Signs in again for each row, as the 401 row ends the session.
    connecter();
    web.repondre("POST", "sync", c.reponse);
    // The result tells whether the call signed the device out, not whether the reconnection
    // worked.
    EXPECT_EQ(se_reconnecter(*serveur), c.deconnecte);
    EXPECT_EQ(est_connecte(*coeur), !c.deconnecte);
  }
  EXPECT_FALSE(se_reconnecter(*serveur));  // signed out
}

}  // namespace
}  // namespace kavro::test

namespace kavro::test {
namespace {

// When the store is missing or refuses, the session must still work, but from memory alone, with
// no trace on disk.
TEST_F(CompteTest, SansCoffreOuRefuseeLaSessionVitEnMemoireSeulement) {
  struct Cas {
    const char* nom;
    bool present;
    std::optional<std::string> refus;
  };
  const std::vector<Cas> cas = {{"no secret service", false, std::nullopt},
                                {"the store refuses", true, "The keyring is locked"}};
  for (auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new server for each row, as the line on stderr is expected once in each of them.
    serveur = std::make_unique<Serveur>(*coeur, executeur, &coffre);
    // The store is first made to work so that an earlier token can be put in it; only then does it
    // take the state of the row. In the other order this write would fail.
    coffre.present = true;
    coffre.refus_ecriture.reset();
    ASSERT_TRUE(coffre.ecrire(NOM_SECRET_SESSION, "jeton-d-avant"));
    coffre.present = c.present;
    coffre.refus_ecriture = c.refus;

    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(recevoir_session(*serveur, Json{{"token", "jeton-tres-secret"}, {"code", "c"}}));
    // The second session is there to show that the warning is not repeated.
    ASSERT_TRUE(recevoir_session(*serveur, Json{{"token", "jeton-tres-secret"}, {"code", "c"}}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string(ligne_session_en_memoire) + "\n");  // once
    EXPECT_TRUE(est_connecte(*coeur));
    EXPECT_EQ(lire_jeton(*coeur), "jeton-tres-secret");
    EXPECT_NE(coffre.lire(NOM_SECRET_SESSION), "jeton-tres-secret");
    // The next start must not come back signed in to the earlier session.
    if (c.present) {
      // The refusal covers writing only, so the old token can still be deleted, and it must be.
      EXPECT_EQ(coffre.lire(NOM_SECRET_SESSION), std::nullopt);
    }
    // Searches every regular file under the test folder, whatever its name, so a token written to
    // settings or a log there would be found.
    for (auto& e : std::filesystem::recursive_directory_iterator(dossier.chemin())) {
      if (e.is_regular_file()) {
        EXPECT_EQ(lire_texte(e.path()).find("jeton-tres-secret"), std::string::npos) << e.path();
      }
    }
    se_deconnecter(*serveur);
    EXPECT_EQ(lire_jeton(*coeur), "");
  }
}

}  // namespace
}  // namespace kavro::test

namespace kavro::test {
namespace {

// Each door gives the members added to the sign-up body, with "true" as text. An unknown door
// gives an empty object, so it adds nothing.
TEST(MembresPorte, ChaquePorteDonneSesMembresEnTexte) {
  struct Cas {
    Json porte;
    Json membres;
  };
  const std::vector<Cas> cas = {
      {{{"porte", "rejoindre"}, {"code", "AB12"}}, {{"clanCode", "AB12"}, {"joinRequest", "true"}}},
      {{{"porte", "creer"}, {"nom", "Loups"}, {"langue", "fr"}}, {{"clanName", "Loups"}, {"clanLang", "fr"}}},
      {{{"porte", "ouvert"}, {"id", "42"}}, {{"openClanId", "42"}}},
      {{{"porte", "maison"}, {"langue", "en"}}, {{"openHouse", "true"}, {"clanLang", "en"}}},
      {{{"porte", "autre"}}, Json::object()},
  };
  for (auto& c : cas) EXPECT_EQ(membres_porte(c.porte), c.membres) << c.porte.dump();
}

TEST_F(CompteTest, UneInscriptionRefuseeDonneLeStatutEtLaRaison) {
  // The Retry-After header comes back below as the number 30 in attendre.
  web.repondre("POST", "register", {409, R"({"error":"Taken","reason":"email_taken"})", {{"Retry-After", "30"}}});
  Json r = inscription(*serveur, {{"nom", "A"}, {"email", "e"}, {"motDePasse", "p"}, {"conditions", false}});
  EXPECT_EQ(r, (Json{{"ok", false}, {"erreur", "Taken"}, {"raison", "email_taken"}, {"statut", 409}, {"attendre", 30},
                     {"clan", nullptr}, {"clan_en_attente", nullptr}}));
  auto corps = web.recues("register").at(0).json();
  // Refused terms are left out rather than sent as false, and a visibility that was not given is
  // left out as well.
  EXPECT_FALSE(corps.contains("termsAccepted"));
  EXPECT_FALSE(corps.contains("globalVisible"));
  EXPECT_EQ(coeur->derniere_erreur.copie(), "Taken");
  EXPECT_FALSE(est_connecte(*coeur));

  web.repondre("POST", "register", ReponseFactice::json(200, {{"token", "t"}, {"code", "c"}, {"clan", {{"id", "9"}}}, {"pendingClan", 5}}));
  std::optional<Json> retenu;
  // Catches the clan that the sign-up hands over, so the test can compare it with the one in the
  // answer.
  serveur->liens.retenir_clan = [&](const Json& clan) { retenu = clan; };
  r = inscription(*serveur, {{"nom", "A"}, {"email", "e2"}, {"motDePasse", "p"}, {"conditions", true}, {"visible", false}});
  EXPECT_EQ(r["ok"], true);
  EXPECT_EQ(r["clan"], (Json{{"id", "9"}}));
  // A pendingClan of 5 is not an object and counts as none.
  EXPECT_TRUE(r["clan_en_attente"].is_null());
  EXPECT_EQ(retenu, (Json{{"id", "9"}}));
  // Unlike the terms, an explicit false for the visibility is sent.
  EXPECT_EQ(web.recues("register").at(1).json()["globalVisible"], false);
}

}  // namespace
}  // namespace kavro::test
