/*
 * Checks that the settings record survives loading, repair, writing and reading back. One table of
 * file contents drives a parameterized test, which compares the record returned, tells from the
 * file's date whether it was rewritten, and looks for a copy set aside. The tests after it take
 * cases the table can't hold: a folder, FIFO or link in place of the file, a text too large, a
 * blocked move, and the exact text written. Each test that touches the disk has its own temporary
 * folder, and a fake clock makes the name of the file set aside predictable.
 */
#include "state/reglages.h"

#include <algorithm>
#include <functional>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "outils.h"
#include "platform/fake/horloge_factice.h"

namespace kavro {
namespace {
namespace fs = std::filesystem;

// Handed to the loader as its identifier generator, so that records can be compared whole. The
// same digits are written out by hand in a row of the table and in the default text below: change
// them together.
constexpr const char* UUID_FIXE = "11111111-1111-4111-8111-111111111111";

// What the loader must return whenever it falls back to the defaults: a fresh record whose
// identifier comes from the injected generator.
Reglages defaut_avec_uuid() {
  Reglages r;
  r.deviceId = UUID_FIXE;
  return r;
}

// A complete record that differs from the defaults everywhere.
Reglages reglages_complets() {
  // A field added to the record needs a line here with a value other than its default. Left at the
  // default, a field lost in writing or reading would come back equal, and the full-file and
  // round-trip checks would still pass.
  Reglages r;
  r.serverUrl = "https://autre.example";
  r.deviceId = "22222222-2222-4222-8222-222222222222";
  r.code = "abc123";
  // The accent, the slash and the quotes make the writer and the reader agree on what is escaped.
  r.name = "Zoé / \"Z\"";
  r.email = "zoe@example.com";
  r.shareApps = false;
  r.pendingClanCode = "ab12";
  r.tokensSinceDay = "2025-03-01";
  r.dossierCompte = std::string(64, 'f');
  r.selectedClanId = "clan-7";
  r.autoStart = false;
  r.countKeyboard = false;
  r.soundEnabled = false;
  r.redScreenSilent = true;
  r.meetingDetection = false;
  r.distractingSites = "a.com\nb.com";
  r.currentTask = "Écrire";
  r.currentTaskDay = "2025-03-07";
  // Nested on purpose, with keys out of order, a fraction, a null and a negative number: free-form
  // content must come back with its types intact.
  r.ecrans = nlohmann::json::parse(R"({"modeChrono":"icone","majSession":{"b":1,"a":[1,2.5,null]},"x":-3})");
  return r;
}

// One row: what the file holds before the load, and what must be true after it. A row with
// `mis_de_cote` needs a `contenu`, because the test reads it to compare the copy set aside.
struct CasChargement {
  const char* nom;
  std::optional<std::string> contenu;  // nothing = no file
  // A function rather than a record, so that a row can name an existing builder or hold a short
  // lambda that changes a few fields.
  std::function<Reglages()> attendu;
  // A missing file counts as rewritten, since the loader has to create it.
  bool reecrit;
  bool mis_de_cote;
};

std::string avec(const std::string& debut, const std::string& fin) { return debut + fin; }

std::vector<CasChargement> cas_chargement() {
  const std::string complet = texte_reglages(reglages_complets());
  auto defaut = defaut_avec_uuid;
  // Repeated keys follow three rules. Inside `ecrans` the last one wins: {"k":1,"k":{"z":2,"z":3}}
  // gives k = {z: 3}. An unknown key may repeat and is ignored. A known key given twice makes the
  // file unreadable.
  return {
      {"sans fichier", std::nullopt, defaut, true, false},
      {"objet vide", "{}", defaut, true, false},
      {"fichier complet", complet, reglages_complets, false, false},
      {"complet entoure de blancs", " \n" + complet + "\n\t ", reglages_complets, false, false},
      {"partiel avec identifiant", R"({"deviceId":"11111111-1111-4111-8111-111111111111"})", defaut, false, false},
      {"identifiant vide", R"({"deviceId":"","code":"c"})",
       [] { Reglages r = defaut_avec_uuid(); r.code = "c"; return r; }, true, false},
      {"barre finale", R"({"deviceId":"d","code":"c","serverUrl":"https://kavro.app/"})",
       [] { Reglages r; r.deviceId = "d"; r.code = "c"; return r; }, true, false},
      {"blancs et barres", R"({"deviceId":"d","serverUrl":"  //https://x.example/// "})",
       [] { Reglages r; r.deviceId = "d"; r.serverUrl = "https://x.example"; return r; }, true, false},
      {"adresse blanche", R"({"deviceId":"d","serverUrl":"   "})",
       [] { Reglages r; r.deviceId = "d"; return r; }, true, false},
      {"adresse vide", R"({"deviceId":"d","serverUrl":""})", [] { Reglages r; r.deviceId = "d"; return r; }, true, false},
      {"adresse directe", R"({"deviceId":"d","serverUrl":"https://direct.kavro.app/"})",
       [] { Reglages r; r.deviceId = "d"; return r; }, true, false},
      {"dossier vide", R"({"deviceId":"d","dossierCompte":""})", [] { Reglages r; r.deviceId = "d"; return r; }, true, false},
      {"ecrans repete", R"({"deviceId":"d","ecrans":{"k":1,"k":{"z":2,"z":3}}})",
       [] { Reglages r; r.deviceId = "d"; r.ecrans = {{"k", {{"z", 3}}}}; return r; }, false, false},
      {"cle inconnue", R"({"deviceId":"d","inconnue":[1,{"a":null}],"inconnue":2})",
       [] { Reglages r; r.deviceId = "d"; return r; }, false, false},
      // Unreadable as a whole: every default back, file kept aside, then rewritten.
      {"booleen nul", avec(complet.substr(0, complet.size() - 1), R"(,"autoStart":null})"), defaut, true, true},
      {"booleen en texte", R"({"code":"c","soundEnabled":"false"})", defaut, true, true},
      {"texte en nombre", R"({"code":1})", defaut, true, true},
      {"ecrans tableau", R"({"code":"c","ecrans":[]})", defaut, true, true},
      {"cle connue repetee", R"({"code":"a","code":"b"})", defaut, true, true},
      {"marque d'ordre", "\xEF\xBB\xBF" + complet, defaut, true, true},
      {"utf8 invalide", "{\"code\":\"c\",\"name\":\"\xC3\x28\"}", defaut, true, true},
      {"utf8 invalide hors texte", "{\"code\":\"c\"} \xff", defaut, true, true},
      {"texte apres", avec(complet, " {}"), defaut, true, true},
      {"tableau", "[]", defaut, true, true},
      {"vide", "", defaut, true, true},
      {"syntaxe", R"({"code":"c",})", defaut, true, true},
  };
}

// Holds no state: the folder and the clock are made in the test body, so no row sees the files of
// another.
class ChargementReglages : public ::testing::TestWithParam<CasChargement> {};

TEST_P(ChargementReglages, DonneLeRecordEtReecritAuBesoin) {
  const auto& c = GetParam();
  essai::DossierTemporaire tmp;
  fs::path chemin = tmp / "reglages.json";
  // Two days back, so that a rewrite, which stamps the present time, can't be taken for an
  // untouched file even where file dates are coarse.
  const auto ancienne_date = fs::file_time_type::clock::now() - std::chrono::hours(48);
  if (c.contenu) {
    essai::ecrire_fichier(chemin, *c.contenu);
    fs::last_write_time(chemin, ancienne_date);
  }
  // The whole seconds of this clock end the name of the file set aside, checked further down.
  HorlogeFactice horloge(1741338000.0);
  Reglages r = charger_reglages(chemin, horloge, [] { return std::string(UUID_FIXE); });

  EXPECT_EQ(r, c.attendu());
  ASSERT_TRUE(fs::exists(chemin));
  // The date is compared rather than the content, because a needless rewrite of the same bytes
  // would otherwise go unseen.
  bool reecrit = !c.contenu || fs::last_write_time(chemin) != ancienne_date;
  EXPECT_EQ(reecrit, c.reecrit);
  if (reecrit) {
    // The file must hold the record just returned, generated identifier included, or the next
    // start would make another one.
    EXPECT_EQ(essai::lire_fichier(chemin), texte_reglages(r));
  } else {
    // Left alone means byte for byte: blanks around the object and unknown keys are still there.
    EXPECT_EQ(essai::lire_fichier(chemin), *c.contenu);
  }
  fs::path de_cote = tmp / "reglages.json.abime-1741338000";
  EXPECT_EQ(fs::exists(de_cote), c.mis_de_cote);
  if (c.mis_de_cote) {
    // The copy keeps the original bytes, so what the user had can still be recovered by hand.
    EXPECT_EQ(essai::lire_fichier(de_cote), *c.contenu);
  }
}

INSTANTIATE_TEST_SUITE_P(Fichiers, ChargementReglages, ::testing::ValuesIn(cas_chargement()),
                         [](const auto& info) {
                           std::string nom = info.param.nom;
                           // GoogleTest takes only letters, digits and underscores in these names,
                           // so "marque d'ordre" becomes "marque_d_ordre". Two rows must not end
                           // up with the same name, which it refuses.
                           for (char& ch : nom)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return nom;
                         });

// `ecrire_fichier` creates the parents of its target, so `chemin` itself becomes a folder here. It
// must be moved whole, content included, to leave its name free for the new file.
TEST(Reglages, UnFichierQuiNePeutPasEtreLuEstMisDeCote) {
  essai::DossierTemporaire tmp;
  fs::path chemin = tmp / "reglages.json";
  essai::ecrire_fichier(chemin / "dedans", "x");  // reading a folder fails with EISDIR
  HorlogeFactice horloge(1741338000.0);
  Reglages r = charger_reglages(chemin, horloge, [] { return std::string(UUID_FIXE); });
  EXPECT_EQ(r, defaut_avec_uuid());
  EXPECT_EQ(essai::lire_fichier(tmp / "reglages.json.abime-1741338000/dedans"), "x");
  EXPECT_EQ(essai::lire_fichier(chemin), texte_reglages(r));
}

// A FIFO, a link to an endless device, a file above 1 MiB: start-up never waits
// on them, sets them aside and goes on with the defaults.
TEST(Reglages, UnFichierQuiNEnEstPasUnEstMisDeCote) {
  for (const auto& c : essai::fichiers_qui_n_en_sont_pas(TAILLE_REGLAGES_MAX)) {
    SCOPED_TRACE(c.nom);
    essai::DossierTemporaire tmp;
    fs::path chemin = tmp / "reglages.json";
    c.creer(chemin);
    HorlogeFactice horloge(1741338000.0);
    Reglages r = charger_reglages(chemin, horloge, [] { return std::string(UUID_FIXE); });
    EXPECT_EQ(r, defaut_avec_uuid());
    // Only the presence of the entry is checked, and without following links: reading it back
    // would block on the FIFO and never end on the endless device.
    EXPECT_NE(fs::symlink_status(tmp / "reglages.json.abime-1741338000").type(), fs::file_type::not_found);
    EXPECT_EQ(essai::lire_fichier(chemin), texte_reglages(r));
  }
}

TEST(Reglages, UnTexteTropGrandNEstPasEcrit) {
  essai::DossierTemporaire tmp;
  fs::path chemin = tmp / "reglages.json";
  Reglages r = defaut_avec_uuid();
  // The writer returns an error code, which is false on success; hence ASSERT_FALSE for a save
  // that must work.
  ASSERT_FALSE(enregistrer_reglages(r, chemin));
  Reglages gros = r;
  // This value alone is as long as the limit, so its key, its quotes and the other fields carry
  // the text past it.
  gros.ecrans["copie"] = std::string(TAILLE_REGLAGES_MAX, 'x');
  EXPECT_EQ(enregistrer_reglages(gros, chemin), std::errc::file_too_large);
  // A refused save must leave the earlier file whole, neither emptied nor cut short.
  EXPECT_EQ(essai::lire_fichier(chemin), texte_reglages(r));
}

// The name for the copy is already taken by a folder that isn't empty. The loader still returns
// the defaults, but must not write them: the damaged file is then the only trace of the user's
// settings.
TEST(Reglages, SansPouvoirMettreDeCoteLeFichierNEstPasRemplace) {
  essai::DossierTemporaire tmp;
  fs::path chemin = tmp / "reglages.json";
  const std::string abime = R"({"code":"garde-moi","autoStart":null})";
  essai::ecrire_fichier(chemin, abime);
  essai::ecrire_fichier(tmp / "reglages.json.abime-1741338000/occupe", "x");  // the move must fail
  HorlogeFactice horloge(1741338000.0);
  Reglages r = charger_reglages(chemin, horloge, [] { return std::string(UUID_FIXE); });
  EXPECT_EQ(r, defaut_avec_uuid());
  EXPECT_EQ(essai::lire_fichier(chemin), abime);
}

// Without a generator the loader makes the identifier itself. In the 8-4-4-4-12 layout, index 14
// (8 + 1 + 4 + 1) is the version digit. The second load finds the value the first one saved.
TEST(Reglages, SansIdentifiantInjecteUnUuidV4EstFabrique) {
  essai::DossierTemporaire tmp;
  HorlogeFactice horloge;
  Reglages r = charger_reglages(tmp / "reglages.json", horloge);
  EXPECT_EQ(r.deviceId.size(), 36u);
  EXPECT_EQ(r.deviceId[14], '4');
  EXPECT_EQ(r.deviceId, charger_reglages(tmp / "reglages.json", horloge).deviceId);  // made once
}

// Pins the exact text: keys in the record's own order, two spaces of indent, no newline at the
// end.
TEST(Reglages, TexteDuRecordParDefaut) {
  const std::string attendu =
      "{\n"
      "  \"serverUrl\": \"https://kavro.app\",\n"
      "  \"deviceId\": \"11111111-1111-4111-8111-111111111111\",\n"
      "  \"code\": \"\",\n"
      "  \"name\": \"\",\n"
      "  \"email\": \"\",\n"
      "  \"shareApps\": true,\n"
      "  \"pendingClanCode\": \"\",\n"
      "  \"tokensSinceDay\": \"\",\n"
      "  \"dossierCompte\": \"guest\",\n"
      "  \"selectedClanId\": \"\",\n"
      "  \"autoStart\": true,\n"
      "  \"countKeyboard\": true,\n"
      "  \"soundEnabled\": true,\n"
      "  \"redScreenSilent\": false,\n"
      "  \"meetingDetection\": true,\n"
      "  \"distractingSites\": \"x.com, twitter.com, tiktok.com, instagram.com, facebook.com, threads.net, "
      "snapchat.com, youtube.com, reddit.com, twitch.tv, netflix.com, kick.com, primevideo.com\",\n"
      "  \"currentTask\": \"\",\n"
      "  \"currentTaskDay\": \"\",\n"
      "  \"ecrans\": {}\n"
      "}";
  EXPECT_EQ(texte_reglages(defaut_avec_uuid()), attendu);
  // The settings' default is the engine's list of 13, read from the data file the pages share.
  auto liste = liste_sites_distrayants(SITES_DISTRAYANTS_DEFAUT);
  ASSERT_EQ(liste.size(), 13u);
  EXPECT_EQ(liste.front(), "x.com");
  EXPECT_EQ(liste.back(), "primevideo.com");
  EXPECT_EQ(std::ranges::count(liste, "linkedin.com"), 0);
}

// Keys inside `ecrans` are sorted by byte value, so "B" (0x42) comes before "a" (0x61), and "a"
// before the longer "ab". The slash and the accent are written as they are, not escaped.
TEST(Reglages, EcransTriesParOctetsAChaqueNiveau) {
  Reglages r = defaut_avec_uuid();
  r.ecrans = {{"b", 1}, {"B", {{"z", "/é"}, {"a", nlohmann::json::object()}}}, {"a", true}, {"ab", nullptr}};
  std::string texte = texte_reglages(r);
  const std::string fin =
      "  \"ecrans\": {\n"
      "    \"B\": {\n"
      "      \"a\": {},\n"
      "      \"z\": \"/é\"\n"
      "    },\n"
      "    \"a\": true,\n"
      "    \"ab\": null,\n"
      "    \"b\": 1\n"
      "  }\n"
      "}";
  // Guards the subtraction below: with a shorter text the unsigned difference would wrap and
  // substr would throw.
  ASSERT_GE(texte.size(), fin.size());
  EXPECT_EQ(texte.substr(texte.size() - fin.size()), fin);
}

TEST(Reglages, AllerRetour) {
  Reglages r = reglages_complets();
  // A tab, a control character and a backslash need escapes in JSON; the accent and the emoji take
  // two and four bytes in UTF-8.
  r.name = std::string("tab\there \x01 \\ ") + "\u00e9\U0001F600";
  auto relu = reglages_depuis_texte(texte_reglages(r));
  ASSERT_TRUE(relu);
  EXPECT_EQ(*relu, r);
}

// Loading ignores an unknown key without touching the file; the key goes away at the next save.
TEST(Reglages, CleInconnueAbsenteApresEcriture) {
  essai::DossierTemporaire tmp;
  fs::path chemin = tmp / "reglages.json";
  essai::ecrire_fichier(chemin, R"({"deviceId":"d","vieille":1})");
  HorlogeFactice horloge;
  Reglages r = charger_reglages(chemin, horloge);
  ASSERT_FALSE(enregistrer_reglages(r, chemin));
  EXPECT_EQ(essai::lire_fichier(chemin).find("vieille"), std::string::npos);
  // Saving must leave 0600, though the file was first created here with the ordinary permissions
  // of the process.
  EXPECT_EQ(fs::status(chemin).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// Commas and white space both separate, in runs of any length, and names are lowered. The two
// spaces before "d.com" add no empty entry.
TEST(Reglages, SitesDistrayantsEnListe) {
  struct Cas {
    const char* texte;
    std::vector<std::string> attendu;
  };
  const Cas cas[] = {
      {"", {}},
      {" , ,\n", {}},
      {"A.com, b.COM", {"a.com", "b.com"}},
      {"a.com,b.com\nc.com  d.com", {"a.com", "b.com", "c.com", "d.com"}},
      {"\ta.com\t,", {"a.com"}},
  };
  for (const auto& c : cas) EXPECT_EQ(liste_sites_distrayants(c.texte), c.attendu) << c.texte;
}

// Only the boolean false turns a preference off: 0, "false" or a missing key leave it on. Likewise
// only the exact text "icone" gives the icon mode, and a value that is not an object gives
// neither.
TEST(Reglages, LectureDesClesDEcrans) {
  struct Cas {
    nlohmann::json ecrans;
    bool desactivee;
    bool icone;
  };
  const Cas cas[] = {
      {nlohmann::json::object(), false, false},
      {{{"attenteIA", false}, {"modeChrono", "icone"}}, true, true},
      {{{"attenteIA", 0}, {"modeChrono", "Icone"}}, false, false},
      {{{"attenteIA", "false"}, {"modeChrono", true}}, false, false},
      {{{"attenteIA", true}, {"modeChrono", "barre"}}, false, false},
      {nlohmann::json::array(), false, false},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(preference_desactivee(c.ecrans, "attenteIA"), c.desactivee) << c.ecrans.dump();
    EXPECT_EQ(mode_chrono_icone(c.ecrans), c.icone) << c.ecrans.dump();
  }
}

}  // namespace
}  // namespace kavro
