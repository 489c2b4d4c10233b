/*
 * Checks how the interface language is chosen and how texts and system errors are put into it. The
 * environment gives a preferred language, reduced to "fr" or "en"; a choice by the user goes
 * before it, and the look-ups then use the result. Both are state of the whole process: the
 * system's language is settled once, while the user's choice can change at any time. A test that
 * makes a choice must therefore clear it with an empty one, by hand or through `LangueChoisie`.
 */
#include "state/traduction.h"

#include <cerrno>
#include <set>

#include <gtest/gtest.h>

#include "outils.h"

namespace kavro {
namespace {

// French needs a first entry that starts with "fr" in either case; everything else, an empty list
// or entry included, is English. A French entry in second place changes nothing.
TEST(Langue, SeulLaPremiereCompte) {
  struct Cas {
    std::vector<std::string> preferees;
    const char* langue;
  };
  const Cas cas[] = {
      {{"fr-CA"}, "fr"},     {{"FR-fr"}, "fr"},         {{"fr_FR.UTF-8"}, "fr"}, {{"fr"}, "fr"},
      {{"Fr"}, "fr"},        {{"en-GB"}, "en"},         {{"de-DE"}, "en"},       {{"it-IT"}, "en"},
      {{"C"}, "en"},         {{"f"}, "en"},             {{}, "en"},              {{"de-DE", "fr-FR"}, "en"},
      {{"", "fr-FR"}, "en"}, {{"fr-FR", "en-US"}, "fr"},
  };
  for (const auto& c : cas) EXPECT_EQ(choisir_langue(c.preferees), c.langue) << ::testing::PrintToString(c.preferees);
}

// At most one language comes out. The first entry of LANGUAGE goes before the others, but when it
// is empty, as in ":fr", the locale variables decide, with LC_MESSAGES ahead of LANG.
TEST(Langue, PreferencesDeLEnvironnement) {
  struct Cas {
    const char *language, *lc_all, *lc_messages, *lang;
    std::vector<std::string> attendu;
  };
  const Cas cas[] = {
      {"fr_FR:en_US", "de_DE.UTF-8", nullptr, "en_US.UTF-8", {"fr_FR"}},
      {"", nullptr, "fr_CA.UTF-8", "en_US.UTF-8", {"fr_CA.UTF-8"}},
      {":fr", "C", nullptr, nullptr, {"C"}},
      {nullptr, nullptr, nullptr, "fr_BE.UTF-8", {"fr_BE.UTF-8"}},
      {nullptr, nullptr, nullptr, nullptr, {}},
  };
  for (const auto& c : cas) {
    // All four are set or unset for each row, so the environment of the machine running the tests
    // can't leak in. Their destructors put it back after the check.
    essai::Variable a("LANGUAGE", c.language), b("LC_ALL", c.lc_all), m("LC_MESSAGES", c.lc_messages),
        l("LANG", c.lang);
    EXPECT_EQ(langues_preferees_systeme(), c.attendu);
  }
}

// Whatever the table can't answer with a plain text gives the key itself: an unknown key, a
// language it lacks, a plural object or a number.
TEST(Langue, TableDeTraduction) {
  const auto table = nlohmann::json::parse(R"({
    "en": {"ACTIVE": "ACTIVE", "Only English": "Only English", "%lld days": {"one": "%lld day", "other": "%lld days"}},
    "fr": {"ACTIVE": "EN COURS", "%lld days": {"one": "%lld jour", "other": "%lld jours"}, "Nombre": 3}
  })");
  struct Cas {
    const char* langue;
    const char* cle;
    const char* attendu;
  };
  const Cas cas[] = {
      {"fr", "ACTIVE", "EN COURS"},         {"en", "ACTIVE", "ACTIVE"},
      {"fr", "Only English", "Only English"}, {"fr", "Unknown key", "Unknown key"},
      {"fr", "%lld days", "%lld days"},     {"fr", "Nombre", "Nombre"},
      {"de", "ACTIVE", "ACTIVE"},
  };
  for (const auto& c : cas) EXPECT_EQ(traduire_dans(table, c.langue, c.cle), c.attendu) << c.cle;
  // A null table, with no languages at all, must behave the same way.
  EXPECT_EQ(traduire_dans(nlohmann::json(), "fr", "ACTIVE"), "ACTIVE");
}

TEST(Langue, TableEmbarquee) {
  const auto& table = table_traductions();
  ASSERT_TRUE(table.is_object());
  // Needed before the look-ups below: on a const object, operator[] with a missing key is
  // undefined behaviour.
  ASSERT_TRUE(table.contains("en") && table.contains("fr"));
  std::set<std::string> en, fr;
  for (const auto& [cle, _] : table["en"].items()) en.insert(cle);
  for (const auto& [cle, _] : table["fr"].items()) fr.insert(cle);
  // Both languages must have the same keys, because a missing translation raises no error and
  // would just show the English text.
  EXPECT_EQ(en, fr);
  struct Ligne {
    const char* cle;
    const char* francais;
  };
  const Ligne natives[] = {
      {"Downloading…", "Téléchargement…"},
      {"Installing…", "Installation…"},
      {"Relaunching…", "Relance…"},
      {"The update server could not serve this download. Please try again.",
       "Le serveur de mise à jour n'a pas pu fournir le fichier. Réessaie."},
      {"This update is not signed by Kavro, so it was refused. Your installed app has been kept.",
       "Cette mise à jour n'est pas signée par Kavro, elle a donc été refusée. Ton app actuelle est conservée."},
      {"NO SESSION", "AUCUNE SESSION"},
      {"ACTIVE", "EN COURS"},
      {"IDLE", "INACTIF"},
      {"PAUSED", "EN PAUSE"},
      {"MEETING", "EN RÉUNION"},
      {"SCROLLING", "SUR LES RÉSEAUX"},
      // Every update failure the pages show has its French too.
      {"The download could not be verified; your app has been kept.",
       "Le téléchargement n'a pas pu être vérifié ; ton app actuelle est conservée."},
      {"Kavro is up to date", "Kavro est à jour"},
  };
  for (const auto& l : natives) {
    EXPECT_EQ(traduire_dans(table, "fr", l.cle), l.francais);
    // The English text is its own key, so rewording it means renaming the key in both languages.
    EXPECT_EQ(traduire_dans(table, "en", l.cle), l.cle);
  }
  const char* non_traduit = "A text of no table";
  EXPECT_EQ(traduire_dans(table, "fr", non_traduit), non_traduit);
}

// The first call settles the system's language, and later preferences are ignored. Another test in
// the same process may have made that call already, so the checks compare with `premiere` rather
// than assume French.
TEST(Langue, ChoisieUneFoisPourLeProcessus) {
  fixer_langues_preferees({"fr-FR"});
  const std::string premiere = langue_ui();
  fixer_langues_preferees({"en-US"});
  EXPECT_EQ(langue_ui(), premiere);
  EXPECT_EQ(est_francais(), premiere == "fr");
  EXPECT_EQ(traduire("ACTIVE"), premiere == "fr" ? "EN COURS" : "ACTIVE");
}

TEST(Langue, LeChoixDeLUtilisateurPasseAvantLeSysteme) {
  // Clears a choice left behind, so that `systeme` really is the system's language.
  choisir_langue_utilisateur("");
  const std::string systeme = langue_ui();
  // "de" has no translation and gives the system's language, not the choice before it. The second
  // "fr" shows that a choice still takes effect after that.
  for (const auto& [choix, attendue] : std::vector<std::pair<std::string, std::string>>{
           {"fr", "fr"}, {"en", "en"}, {"de", systeme}, {"fr", "fr"}, {"", systeme}}) {
    choisir_langue_utilisateur(choix);
    EXPECT_EQ(langue_ui(), attendue) << choix;
    EXPECT_EQ(est_francais(), attendue == "fr") << choix;
    EXPECT_EQ(traduire("IDLE"), attendue == "fr" ? "INACTIF" : "IDLE") << choix;
  }
  choisir_langue_utilisateur("");
}

// Before the settings are loaded (a start that fails), the language chosen in the
// settings file is taken; any file that does not say one leaves the system's.
TEST(Langue, LeChoixDuFichierDeReglagesAvantSaLecture) {
  choisir_langue_utilisateur("");
  const std::string systeme = langue_ui();
  essai::DossierTemporaire dossier;
  const auto fichier = dossier.chemin() / "reglages.json";
  // 200 nested arrays, well formed but naming no language: the reader must come back from it and
  // leave the system's.
  const std::string profond = std::string(200, '[') + std::string(200, ']');
  struct Cas {
    const char* nom;
    std::optional<std::string> texte;  // none: no file
    std::string attendue;
  };
  const Cas cas[] = {
      {"French", R"({"serverUrl":"","ecrans":{"langue":"fr","dev":true}})", "fr"},
      {"English", R"({"ecrans":{"langue":"en"}})", "en"},
      {"automatic", R"({"ecrans":{"langue":null}})", systeme},
      {"another language", R"({"ecrans":{"langue":"de"}})", systeme},
      {"not an object", R"({"ecrans":"fr"})", systeme},
      {"damaged", R"({"ecrans":{"langue":"fr")", systeme},
      {"too deep", profond, systeme},
      {"no file", std::nullopt, systeme},
  };
  for (const auto& c : cas) {
    // Without this the choice of the row before would remain, and after "French" a file that says
    // nothing would seem to give French.
    choisir_langue_utilisateur("");
    // Removing a file that isn't there is no error, so the first pass goes through too.
    std::filesystem::remove(fichier);
    if (c.texte) essai::ecrire_fichier(fichier, *c.texte);
    choisir_langue_depuis_reglages(fichier);
    EXPECT_EQ(langue_ui(), c.attendue) << c.nom;
  }
  choisir_langue_utilisateur("");
}

// A system error is named in the language chosen: the common ones by the table,
// any other by its symbol in a translated sentence; "what: why" takes the
// language's colon.
TEST(Langue, LesErreursDuSystemeDansLaLangue) {
  struct Cas {
    int erreur;
    const char *anglais, *francais;
  };
  // The accents are written as UTF-8 bytes. The literal is cut before "crire" because a
  // hexadecimal escape takes in every hex digit that follows, and "c" is one.
  const Cas cas[] = {
      {ENOSPC, "the disk is full", "le disque est plein"},
      {EROFS, "the file system is read-only", "le syst\xC3\xA8me de fichiers est en lecture seule"},
      {EACCES, "Kavro may not write there", "Kavro n'a pas le droit d'y \xC3\xA9" "crire"},
      {ENOENT, "no such file or folder", "ce fichier ou ce dossier n'existe pas"},
      {ENOTDIR, "a part of the path is not a folder", "une partie du chemin n'est pas un dossier"},
      {ELOOP, "too many links in a row", "trop de liens \xC3\xA0 la suite"},
      {EDOM, "a system error (EDOM)", "une erreur du syst\xC3\xA8me (EDOM)"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.erreur);
    // Each pass makes and drops its own choice, so every error is checked in both languages.
    for (auto [langue, attendu] : {std::pair{"en", c.anglais}, {"fr", c.francais}}) {
      essai::LangueChoisie choisie(langue);
      EXPECT_EQ(traduire_errno(c.erreur), attendu);
      // The bare number and the error code must lead to the same sentence.
      EXPECT_EQ(traduire_erreur(std::error_code(c.erreur, std::system_category())), attendu);
    }
  }
  {
    // The block ends this choice before the French one begins. The destructor clears the choice
    // rather than restoring the one before, so nested objects would leave the checks after it in
    // the system's language.
    essai::LangueChoisie anglais("en");
    EXPECT_EQ(erreur_sur("/v/x", EROFS), "/v/x: the file system is read-only");
  }
  essai::LangueChoisie francais("fr");
  EXPECT_EQ(erreur_sur("/v/x", EROFS), "/v/x : le syst\xC3\xA8me de fichiers est en lecture seule");
  // A value holding the marker is never filled in turn.
  EXPECT_EQ(traduire_avec_valeurs("%@: %@", {"a%@", "b"}), "a%@ : b");
  // With fewer values than markers, the markers left over stay in the text.
  EXPECT_EQ(traduire_avec_valeurs("%@: %@", {"seul"}), "seul : %@");
}

// Every line the core writes on standard error is a key of the table with its French.
TEST(Langue, LesLignesDErreurOntLeurFrancais) {
  const auto& table = table_traductions();
  int lignes = 0;
  for (const auto& [cle, _] : table["en"].items()) {
    if (!cle.starts_with("kavro: ")) continue;
    ++lignes;
    const std::string francais = traduire_dans(table, "fr", cle);
    EXPECT_TRUE(francais.starts_with("kavro: ")) << francais;
    // A missing translation would return the key itself, so a different text proves there is a
    // French one.
    EXPECT_NE(francais, cle);
  }
  // Keeps the loop from passing on a table where no key has the prefix.
  EXPECT_GE(lignes, 6);
  for (const auto& [langue, attendue] : {std::pair{"en", "kavro: automatic update failed: boom"},
                                         {"fr", "kavro: mise \xC3\xA0 jour automatique rat\xC3\xA9""e : boom"}}) {
    essai::LangueChoisie choisie(langue);
    EXPECT_EQ(traduire_avec("kavro: automatic update failed: %@", "boom"), attendue);
  }
}

}  // namespace
}  // namespace kavro
