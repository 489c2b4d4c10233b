/*
 * Tests the text exchanged between pages and the program in both directions: reply envelopes,
 * incoming commands and window operations, event scripts and the script given to each page.
 * Incoming text must come out as a command or an operation, or as an error when it is malformed,
 * too deep or too large. Outgoing text is parsed back as JSON and compared with the original
 * value, and is checked to be plain ASCII where it could otherwise carry characters that a script
 * treats specially.
 */
#include "app/pont.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/configuration.h"
#include "app/fichiers_locaux.h"
#include "outils/pile.h"

namespace kavro {
namespace {

// The parameter is unsigned because plain char may be signed: a byte such as 0xC3 would then be
// negative and pass the comparison.
bool ascii(const std::string& texte) {
  return std::all_of(texte.begin(), texte.end(), [](unsigned char c) { return c < 0x80; });
}

TEST(Pont, ReplyEnvelopeKeepsValuesAndRejectionsUnchanged) {
  const Json objet_erreur = {{"erreur", "reseau"}, {"raison", "timeout"}, {"statut", 0}, {"inconnue", false}};
  struct Cas {
    std::string enveloppe;
    bool ok;
    Json valeur;
  };
  const Cas cas[] = {
      {enveloppe_resolue(42), true, 42},
      {enveloppe_resolue(nullptr), true, nullptr},
      {enveloppe_resolue(Json{{"statut", "ACTIVE"}, {"app", "Éditeur \u2028 ligne"}}), true,
       Json{{"statut", "ACTIVE"}, {"app", "Éditeur \u2028 ligne"}}},
      {enveloppe_rejetee("Command inconnue not found"), false, "Command inconnue not found"},
      {enveloppe_rejetee(objet_erreur), false, objet_erreur},
  };
  for (const auto& c : cas) {
    EXPECT_TRUE(ascii(c.enveloppe)) << c.enveloppe;
    Json lu = Json::parse(c.enveloppe);
    EXPECT_EQ(lu["ok"], c.ok);
    // This has to come before the next check: operator[] on a non-const object adds a missing key
    // as null. For the resolved null, the value comparison alone could not tell an absent "v" from
    // a null one.
    EXPECT_EQ(lu.contains("v"), c.ok);
    EXPECT_EQ(lu[c.ok ? "v" : "e"], c.valeur) << c.enveloppe;
  }
}

TEST(Pont, MessagesFromPages) {
  auto commande = lire_message_pont(R"({"cmd":"etat_compteur","args":{"a":1}})");
  ASSERT_TRUE(commande.has_value());
  auto* appel = std::get_if<AppelCommande>(&*commande);
  ASSERT_NE(appel, nullptr);
  EXPECT_EQ(appel->nom, "etat_compteur");
  EXPECT_EQ(appel->args, (Json{{"a", 1}}));

  // An absent "args" and a null one both become an empty object, so a command handler can look up
  // members without a special case.
  for (std::string texte : {R"({"cmd":"quitter"})", R"({"cmd":"quitter","args":null})"}) {
    auto sans_args = lire_message_pont(texte);
    ASSERT_TRUE(sans_args.has_value());
    EXPECT_EQ(std::get<AppelCommande>(*sans_args).args, Json::object()) << texte;
  }

  // The bar in the name is what makes this an operation: the part before it becomes the family and
  // the part after it the name.
  auto operation = lire_message_pont(R"({"cmd":"window|minimize","args":{}})");
  ASSERT_TRUE(operation.has_value());
  auto* op = std::get_if<AppelOperation>(&*operation);
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->famille, "window");
  EXPECT_EQ(op->nom, "minimize");
}

TEST(Pont, BadMessagesAreRefused) {
  for (std::string texte : {"", "pas du json", "{\"cmd\":", "[1,2]", "\"cmd\"", "{}",
                            R"({"cmd":12})", R"({"cmd":""})", R"({"args":{}})"}) {
    auto lu = lire_message_pont(texte);
    EXPECT_FALSE(lu.has_value()) << texte;
  }
}

// A page's message is read on the main thread (8 MiB of stack): deep arguments are
// refused, never copied level by level.
TEST(Pont, DeeplyNestedArgumentsAreRefused) {
  const int profondeur = 200'000;
  // The brackets are balanced, so the text is valid JSON and its depth is the reason for refusing
  // it.
  const std::string texte =
      R"({"cmd":"etat_compteur","args":)" + std::string(profondeur, '[') + std::string(profondeur, ']') + "}";
  const auto lu = essais::sur_une_pile(8 << 20, [&] { return lire_message_pont(texte); });
  ASSERT_FALSE(lu.has_value());
  // Said as too deep, not as a text that is no JSON object.
  EXPECT_EQ(lu.error(), "invalid bridge message: nested too deep");
}

// {"cmd":"<commande>","args":{"<cle>":"xxx…"}} of exactly `taille` bytes.
std::string message_de_taille(const std::string& commande, const std::string& cle, std::size_t taille) {
  // Builds the fixed parts first and fills the rest with x. For "api", "corps" and 40 bytes, the
  // start takes 30 and the end 3, which leaves 7. The size must cover the fixed parts, since the
  // subtraction is unsigned and would wrap to a huge count.
  std::string message = R"({"cmd":")" + commande + R"(","args":{")" + cle + R"(":")";
  const std::string fin = "\"}}";
  message.append(taille - message.size() - fin.size(), 'x');
  return message + fin;
}

// A message larger than its command can need is refused before it is read; the
// commands that carry an image may send one as large as a picked banner.
TEST(Pont, MessagesAreBoundedByWhatTheirCommandNeeds) {
  // The tests take both bounds from the header, so the pairs at the limit and one byte over follow
  // a change of either. Sending 2 * un_mio supposes that the image bound is at least twice the
  // ordinary one.
  const std::size_t un_mio = taille_message_pont_max, image = taille_message_image_max;
  struct Cas {
    const char* nom;
    std::string texte;
    bool lu;
  } cas[] = {
      {"a command at 1 MiB", message_de_taille("etat_compteur", "a", un_mio), true},
      {"a command one byte over", message_de_taille("etat_compteur", "a", un_mio + 1), false},
      {"a picked image past 1 MiB through api", message_de_taille("api", "corps", 2 * un_mio), true},
      {"a card past 1 MiB", message_de_taille("enregistrer_image", "png", 2 * un_mio), true},
      {"an image one byte over its bound", message_de_taille("enregistrer_image", "png", image + 1), false},
      {"api one byte over", message_de_taille("api", "corps", image + 1), false},
      {"a name that only begins like api", message_de_taille("api2", "corps", un_mio + 1), false},
      // Its name read only after its arguments: the image bound is not for it.
      {"api, its arguments first", R"({"args":{"corps":")" + std::string(un_mio, 'x') + R"("},"cmd":"api"})",
       false},
  };
  for (const auto& c : cas) {
    auto lu = lire_message_pont(c.texte);
    EXPECT_EQ(lu.has_value(), c.lu) << c.nom;
    // The error text is compared as well, so an oversized message that failed for another reason
    // would not pass.
    if (!lu) {
      EXPECT_EQ(lu.error(), "invalid bridge message: too large") << c.nom;
    }
  }
}

TEST(Pont, EventScriptCarriesNameAndPayloadAsJsonOnly) {
  const Json charge = {{"texte", "</script><script>alert(1)</script>\"'\\ \u2028\u2029 é"}, {"n", 3}};
  std::string script = script_evenement("lien-clan", charge);
  EXPECT_TRUE(ascii(script));
  const std::string debut = "window.__KAVRO__&&window.__KAVRO__._emit(";
  ASSERT_TRUE(script.starts_with(debut));
  ASSERT_TRUE(script.ends_with(")"));
  // The arguments are exactly one JSON array's members: name, then payload.
  Json arguments = Json::parse("[" + script.substr(debut.size(), script.size() - debut.size() - 1) + "]");
  EXPECT_EQ(arguments, (Json::array({"lien-clan", charge})));
}

TEST(Pont, PageScriptNamesItsWindowAndTheFileOrigin) {
  std::string script = script_pont("rouge-3");
  EXPECT_NE(script.find("label: \"rouge-3\""), std::string::npos);
  EXPECT_NE(script.find(std::string("\"") + std::string(origine_fichiers) + "\""), std::string::npos);
  // The placeholder word must not survive in the script given to a page.
  EXPECT_EQ(script.find("ETIQUETTE"), std::string::npos);
  // A label cannot break out of its string.
  EXPECT_NE(script_pont("a\"b").find("label: \"a\\\"b\""), std::string::npos);
}

}  // namespace
}  // namespace kavro
