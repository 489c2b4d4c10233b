// The clan notice decision and its texts, as pure functions.
#include "server/avis_clan.h"

#include <gtest/gtest.h>

namespace kavro::clan {
namespace {

constexpr double T = 1741338000.0;  // 2025-03-07 09:00:00 UTC
constexpr const char* JOUR = "2025-03-07";
// French amounts use it both between groups of three digits and before the euro sign, so a plain
// space there would fail the comparison.
const std::string nbsp = "\u00A0";

TEST(TextesClan, DureesEtPremierMot) {
  // Seconds are cut down to whole minutes, never rounded up: 3599 s is "59 min". From 3600 s on,
  // hours appear with two-digit minutes, so 3900 s gives "1h05". A negative duration is shown as
  // zero.
  const std::vector<std::pair<int64_t, std::string>> durees = {
      {-5, "0 min"}, {59, "0 min"}, {60, "1 min"}, {3599, "59 min"}, {3600, "1h00"}, {3900, "1h05"}, {36000, "10h00"}};
  for (auto& [s, texte] : durees) EXPECT_EQ(texte_duree(s), texte) << s;
  // Words are split on spaces alone, so a tab stays inside the word. Leading spaces are skipped,
  // but a text made of nothing but spaces comes back unchanged.
  EXPECT_EQ(premier_mot("Ébène Sable"), "Ébène");
  EXPECT_EQ(premier_mot("  Ada  Lovelace"), "Ada");
  EXPECT_EQ(premier_mot("Ada\tLovelace"), "Ada\tLovelace");
  EXPECT_EQ(premier_mot("   "), "   ");
  EXPECT_EQ(premier_mot(""), "");
}

TEST(TextesClan, Mentions) {
  // Folding lowers the case, strips accents and expands ligatures, which lets a name match however
  // it is typed. The folded text can be longer than the source, so positions in one do not apply
  // to the other.
  EXPECT_EQ(plier_texte("ÉBÈNE Œuvre Straße"), "ebene oeuvre strasse");
  EXPECT_EQ(plier_texte("İ"), "i\u0307") << "full lower-casing may give several characters";
  // A mention is "@" plus the folded name, and the next character must not be a letter or a digit,
  // in any script. "_", punctuation and a no-break space do end the name. A failed match does not
  // stop the search: in "@ebenes puis @Ebene." the second one counts. The name is trimmed first,
  // and a blank one never matches, otherwise a lone "@" would mention everybody.
  const std::vector<std::tuple<std::string, std::string, bool>> cas = {
      {"salut @Ébène !", "ebene", true},
      {"@ébène, tu viens ?", "Ebene", true},
      {"@ebenes viens", "ebene", false},
      {"@ebene2", "ebene", false},
      {"@ebeneé", "ebene", false},
      {"@ebene_x", "ebene", true},
      {"@ebene", "ebene", true},
      {"@ebenes puis @Ebene.", "ebene", true},
      {"ebene sans arobase", "ebene", false},
      {"@STRASSE", "Straße", true},
      {"@ebene\u0663", "ebene", false},  // an Arabic-Indic digit is a digit
      {"@ebene\u00B2", "ebene", false},  // superscript two: a number
      {"@ebene\u00A0ok", "ebene", true},
      {"@ebene", "  ebene  ", true},
      {"@ ", "  ", false},
      {"@", "", false},
  };
  for (auto& [texte, nom, attendu] : cas) EXPECT_EQ(est_mentionne(texte, nom), attendu) << texte << " / " << nom;
}

TEST(TextesClan, Encaissements) {
  const int64_t maintenant = int64_t(T);
  // The default text starts with the cash prefix, so the rows that keep it vary just the id and
  // the time.
  auto message = [](int64_t id, int64_t cree, std::string texte = "💰 J'ai encaissé 50 €") {
    return MessageClan{id, cree, "Ébène Sable", std::move(texte)};
  };
  // A cash message needs an id above the last one seen, the "💰 " prefix with its space, and an age
  // under 600 s: 599 passes, 600 does not. A stamp 60 s ahead is tolerated for clock differences,
  // 120 s is not. Times in milliseconds are brought back to seconds, so (now - 90) * 1000 is 90 s
  // old.
  const std::vector<std::tuple<MessageClan, int64_t, bool>> cas = {
      {message(5, maintenant - 90), 4, true},
      {message(5, maintenant - 660), 4, false},
      {message(5, maintenant - 600), 4, false},
      {message(5, maintenant - 599), 4, true},
      {message(5, maintenant + 120), 4, false},
      {message(5, maintenant + 60), 4, true},
      {message(5, (maintenant - 900) * 1000), 4, false},
      {message(5, (maintenant - 90) * 1000), 4, true},
      {message(4, maintenant - 90), 4, false},
      {message(5, maintenant - 90, "J'ai encaissé 50 €"), 4, false},
      {message(5, maintenant - 90, "💰"), 4, false},
      {message(5, maintenant - 90, "💰 "), 4, true},
  };
  for (auto& [m, dernier, attendu] : cas) EXPECT_EQ(est_encaissement(maintenant, dernier, m), attendu) << m.text << " " << m.createdAt;

  // The amount is shown when a euro sign follows the digits and the value is not zero; otherwise
  // the phrase just says cash was collected. Digits are joined across separators, so "1 234" reads
  // as 1234, and the tenth digit of 1234567890 is dropped. A message without the usual wording is
  // returned as written, and an empty author becomes "Quelqu'un" or "Someone".
  const std::vector<std::tuple<std::string, std::string, bool, std::string>> phrases = {
      {"Ébène Sable", "💰 J'ai encaissé 1234 € !", true, "💰 Ébène a collecté 1" + nbsp + "234" + nbsp + "€ de cash"},
      {"Ébène Sable", "💰 J'ai encaissé 1234 € !", false, "💰 Ébène collected €1,234 in cash"},
      {"Ébène Sable", "💰 J'ai encaissé 1234 !", true, "💰 Ébène a collecté du cash"},
      {"Ébène Sable", "💰 J'ai encaissé 1234 !", false, "💰 Ébène collected cash"},
      // The first nine digits after the prefix, across separators.
      {"Ébène Sable", "💰 J'ai encaissé 1 234 €", true, "💰 Ébène a collecté 1" + nbsp + "234" + nbsp + "€ de cash"},
      {"Ébène", "💰 J'ai encaissé 1234567890 €", true,
       "💰 Ébène a collecté 123" + nbsp + "456" + nbsp + "789" + nbsp + "€ de cash"},
      {"Ébène", "💰 J'ai encaissé 1234567890 €", false, "💰 Ébène collected €123,456,789 in cash"},
      {"Ébène", "💰 J'ai encaissé 0 €", true, "💰 Ébène a collecté du cash"},
      {"", "💰 J'ai encaissé 7 €", true, "💰 Quelqu'un a collecté 7" + nbsp + "€ de cash"},
      {"", "💰 J'ai encaissé 7 €", false, "💰 Someone collected €7 in cash"},
      {"Ébène", "💰 Gros coup aujourd'hui", false, "💰 Gros coup aujourd'hui"},
  };
  for (auto& [auteur, texte, fr, phrase] : phrases)
    EXPECT_EQ(phrase_encaissement(MessageClan{1, 0, auteur, texte}, fr), phrase) << texte << (fr ? " fr" : " en");
}

// Unset fields are written as null rather than left out, and reading the result back must give an
// equal memory.
TEST(TextesClan, MemoireEnJson) {
  MemoireAvis m;
  m.startSentOn = JOUR;
  m.lockinIds = {3, 4};
  m.lockinDay = JOUR;
  m.lockinCount = 2;
  m.lastRequestId = 9;
  m.lastCashId = 12;
  const nlohmann::json j = memoire_en_json(m);
  EXPECT_EQ(j, nlohmann::json::parse(R"({"startSentOn":"2025-03-07","lockinIds":[3,4],"lockinDay":"2025-03-07",
      "lockinCount":2,"lastRequestId":9,"lastMentionId":null,"overtakeSentOn":null,"lastCashId":12})"));
  EXPECT_EQ(memoire_depuis_json(j), m);
  // A missing key keeps its default, so a stored object holding a single field is still accepted.
  EXPECT_EQ(memoire_depuis_json(nlohmann::json::parse(R"({"lastRequestId":4})")).lastRequestId, 4);
  // A value that cannot be read as a whole is the empty memory.
  for (const char* mauvais : {R"({"lastRequestId":4,"lockinIds":[1,"2"]})", R"({"lastRequestId":4,"lockinCount":-1})",
                              R"({"lastRequestId":4,"startSentOn":7})", R"([1])", R"({"lastRequestId":1.5})"})
    EXPECT_EQ(memoire_depuis_json(nlohmann::json::parse(mauvais)), MemoireAvis{}) << mauvais;
}

// A quiet round: signed in, toasts allowed, nothing happening.
ContexteAvis calme() {
  // Other tests start from here and change one thing. Nothing may be due by itself: minute 540 is
  // 30 minutes before debut_habituel at 570, so the "day not started" notice is still closed.
  // heure is a separate field used for the quiet hours, and 9 allows toasts; changing minute does
  // not move it.
  ContexteAvis c;
  c.aujourdhui = JOUR;
  c.instant = T;
  c.heure = 9;
  c.minute = 540;
  c.debut_habituel = 570;
  c.annonces = true;
  c.prenom = "Ada";
  c.etat = EtatChoisi::pause;
  return c;
}

// The user's own row comes first whatever the totals, so an overtake has to be found from the
// seconds and not from the order of the rows.
std::vector<LigneClassement> tableau(int64_t moi, int64_t bob) {
  return {{"me", "Ada Moi", moi, true}, {"bob", "Bob Martin", bob, false}};
}

// Several cases set a second signal that must lose. The user's accepted request beats a received
// one, cash beats a mention and a lock-in, a mention beats a lock-in, and an overtake beats the
// unstarted day.
TEST(DecisionClan, UnAvisParPriorite) {
  struct Cas {
    const char* nom;
    std::function<void(EtatVeilleClan&, ContexteAvis&)> preparer;
    std::optional<AvisClan> attendu;
  };
  // Created 30 s before T, so a cash text is well inside the 600 s limit.
  const auto msg = [](int64_t id, std::string texte) { return MessageClan{id, int64_t(T) - 30, "Bob Martin", std::move(texte)}; };
  const std::vector<Cas> cas = {
      {"nothing", [](EtatVeilleClan&, ContexteAvis&) {}, std::nullopt},
      {"own request accepted",
       [](EtatVeilleClan& e, ContexteAvis& c) {
         // A remembered request counts as accepted once its clan id appears in ids_clans.
         e.demande_retenue = DemandeRetenue{"k1", "Loups"};
         c.ids_clans = {"k1"};
         c.demande_recue = DemandeRecue{8, "Zoé", "Loups"};
       },
       AvisClan{3, "You’re in Loups.", "Your request was accepted. The clan’s ranking is open.", "Request", "accepted"}},
      {"join request",
       [&](EtatVeilleClan& e, ContexteAvis& c) {
         // Request 8 is above the last announced id, 7, so it is new.
         e.memoire.lastRequestId = 7;
         c.demande_recue = DemandeRecue{8, "Zoé Durand", "Loups"};
         c.messages = std::vector{msg(5, "💰 J'ai encaissé 3 €")};
       },
       AvisClan{2, "Zoé wants to join Loups.", "Accept or refuse in Settings › Clan.", "Zoé wants", "to join the clan"}},
      {"cash",
       [&](EtatVeilleClan& e, ContexteAvis& c) {
         // Setting lastMentionId tells the decision that the chat was read before. Left unset, the
         // chat would count as a first reading and the mention would not compete with the cash
         // message.
         e.memoire.lastMentionId = 1;
         c.messages = std::vector{msg(5, "💰 J'ai encaissé 3 €"), msg(4, "@ada hello")};
         c.lockin = Lockin{"Bob", 42, 2};
       },
       AvisClan{6, "💰 Bob collected €3 in cash", "", "💰 Bob", "collected cash"}},
      {"mention",
       [&](EtatVeilleClan& e, ContexteAvis& c) {
         e.memoire.lastMentionId = 1;
         // Both messages are new and mention Ada; the one with the higher id, 4, supplies the
         // text.
         c.messages = std::vector{msg(4, "@ada hello"), msg(3, "@ada older")};
         c.lockin = Lockin{"Bob", 42, 2};
       },
       AvisClan{4, "Bob mentioned you in the clan", "@ada hello", "Bob mentioned", "you in the clan"}},
      {"lock-in",
       [](EtatVeilleClan&, ContexteAvis& c) { c.lockin = Lockin{"Bob Martin", 42, 2}; },
       AvisClan{1, "Bob is locking in for 2 h.", "Join now and work together.", "Bob locks in", "2 h together"}},
      {"overtake",
       [](EtatVeilleClan& e, ContexteAvis& c) {
         // Ada led by 100 s on the previous board and now trails 3100 to 3700: 600 s, shown as 10
         // min. Minute 600 also opens the window of the "day not started" notice, which has to
         // give way.
         e.classement_precedent = std::make_pair(std::string(JOUR), tableau(3000, 2900));
         c.classement = tableau(3100, 3700);
         c.minute = 600;
       },
       AvisClan{5, "Bob just passed you", "10 min ahead of you today.", "Bob", "just passed you"}},
      {"day not started",
       [](EtatVeilleClan&, ContexteAvis& c) {
         c.minute = 600;
         // Zoé is chosen with 5400 s, or 1h30, although two rows started earlier: "Moi" is the
         // user's own row and Léa's last flag is false. Of the two left, Zoé started before Bob.
         c.membres = {{int64_t(T) - 5400, "Zoé D", false, true}, {int64_t(T) - 9000, "Moi", true, true},
                      {int64_t(T) - 3600, "Bob", false, true}, {int64_t(T) - 9999, "Léa", false, false}};
       },
       AvisClan{0, "Zoé has been working for 1h30.", "Your day hasn’t started.", "Zoé working", "for 1h30"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // A fresh state for each case is required, because choisir_avis_clan writes ids, days and
    // boards into it and one case would silence the next.
    EtatVeilleClan etat;
    ContexteAvis contexte = calme();
    c.preparer(etat, contexte);
    EXPECT_EQ(choisir_avis_clan(etat, contexte, false), c.attendu);
  }
}

TEST(DecisionClan, TextesFrancais) {
  struct Cas {
    std::function<void(EtatVeilleClan&, ContexteAvis&)> preparer;
    AvisClan attendu;
  };
  const std::vector<Cas> cas = {
      {[](EtatVeilleClan& e, ContexteAvis& c) {
         e.demande_retenue = DemandeRetenue{"k1", "Loups"};
         c.ids_clans = {"k1"};
       },
       {3, "Tu es dans Loups.", "Ta demande est acceptée. Le classement du clan est ouvert.", "Demande", "acceptée"}},
      {[](EtatVeilleClan&, ContexteAvis& c) { c.demande_recue = DemandeRecue{1, "Zoé", "Loups"}; },
       {2, "Zoé veut rejoindre Loups.", "Accepte ou refuse dans Réglages › Clan.", "Zoé veut", "rejoindre le clan"}},
      {[](EtatVeilleClan& e, ContexteAvis& c) {
         e.memoire.lastMentionId = 1;
         // The creation time is 0 and the mention is still announced: unlike cash, mentions have
         // no age limit and rely on the id alone.
         c.messages = std::vector{MessageClan{2, 0, "Bob", "@Ada viens"}};
       },
       {4, "Bob t’a cité dans le clan", "@Ada viens", "Bob t’a cité", "dans le clan"}},
      {[](EtatVeilleClan&, ContexteAvis& c) { c.lockin = Lockin{"Bob", 42, 3}; },
       {1, "Bob lance une session commune de 3 h.", "Rejoins-le maintenant pour bosser ensemble.", "Bob lance",
        "une session commune de 3 h"}},
      {[](EtatVeilleClan& e, ContexteAvis& c) {
         e.classement_precedent = std::make_pair(std::string(JOUR), tableau(3000, 2900));
         // Bob leads by 7080 - 3000 = 4080 s, which is 68 minutes, hence "1h08".
         c.classement = tableau(3000, 7080);
       },
       {5, "Bob vient de te passer devant", "1h08 d’avance sur toi aujourd’hui.", "Bob", "vient de te passer devant"}},
      {[](EtatVeilleClan&, ContexteAvis& c) { c.minute = 570; },
       {0, "Ta journée n’a pas commencé.", "D’habitude, tu commences à 9 h 30.", "Ta journée", "n’a pas commencé"}},
      {[](EtatVeilleClan&, ContexteAvis& c) {
         c.minute = 540;
         // A usual start on the full hour drops the minutes in French, "9 h" against "9 h 30". The
         // current minute must move with it or stay at or after it, since the notice opens at the
         // usual start.
         c.debut_habituel = 540;
       },
       {0, "Ta journée n’a pas commencé.", "D’habitude, tu commences à 9 h.", "Ta journée", "n’a pas commencé"}},
      {[](EtatVeilleClan&, ContexteAvis& c) {
         c.minute = 570;
         // A member at work without a known start time is still named, with the shortest duration
         // shown, 1 min.
         c.membres = {{std::nullopt, "Léa", false, true}};
       },
       {0, "Léa bosse depuis 1 min.", "Ta journée n’a pas commencé.", "Léa bosse", "depuis 1 min"}},
  };
  for (const auto& c : cas) {
    EtatVeilleClan etat;
    ContexteAvis contexte = calme();
    c.preparer(etat, contexte);
    EXPECT_EQ(choisir_avis_clan(etat, contexte, true), c.attendu);
  }
  // English keeps the minutes on a full hour, "9:00" where French writes "9 h".
  ContexteAvis c = calme();
  c.minute = 540;
  c.debut_habituel = 540;
  EtatVeilleClan etat;
  EXPECT_EQ(choisir_avis_clan(etat, c, false)->texte, "You usually start at 9:00.");
}

TEST(DecisionClan, UnDepassementPerduQuandUneDemandePasseAvant) {
  EtatVeilleClan etat;
  etat.classement_precedent = std::make_pair(std::string(JOUR), tableau(3000, 2900));
  ContexteAvis c = calme();
  c.classement = tableau(3100, 3700);
  c.demande_recue = DemandeRecue{1, "Zoé", "Loups"};
  // The join request wins, yet the overtake is still worked out in the same call: the board is
  // replaced and dernier_depassement is set. Losing to a higher notice therefore uses the overtake
  // up instead of delaying it.
  EXPECT_EQ(choisir_avis_clan(etat, c, false)->genre, 2);
  EXPECT_EQ(etat.dernier_depassement, T) << "the candidate was taken in step 3";
  EXPECT_EQ(etat.classement_precedent->second, tableau(3100, 3700));

  // The next board round: Bob was already ahead, so the overtake is gone for good.
  c.instant += 60;
  // Both totals grow by 60 s, so Bob stays 600 s ahead. An overtake needs a change of order
  // between two boards, and here there is none.
  c.classement = tableau(3160, 3760);
  EXPECT_EQ(choisir_avis_clan(etat, c, false), std::nullopt);
  // The daily allowance is untouched, since nothing about an overtake was announced; a later one
  // can still be shown today.
  EXPECT_EQ(etat.memoire.overtakeSentOn, std::nullopt);
}

TEST(DecisionClan, DepassementsEspacesEtRetenus) {
  EtatVeilleClan etat;
  ContexteAvis c = calme();
  // The order does change between these two boards, but the first carries yesterday's date. Daily
  // totals restart, so comparing across days would invent overtakes.
  etat.classement_precedent = std::make_pair(std::string("2025-03-06"), tableau(3000, 2900));
  c.classement = tableau(3100, 3700);
  EXPECT_EQ(choisir_avis_clan(etat, c, false), std::nullopt) << "yesterday's board is not compared";

  // Working in a session: dropped.
  etat.classement_precedent = std::make_pair(std::string(JOUR), tableau(3000, 2900));
  c.en_session = true;
  c.etat = EtatChoisi::travail;
  EXPECT_EQ(choisir_avis_clan(etat, c, false), std::nullopt);
  // Dropped while working means it never became a candidate, so the 600 s spacing does not start
  // either.
  EXPECT_EQ(etat.dernier_depassement, std::nullopt);

  // Kept, but the user does not want it.
  etat.classement_precedent = std::make_pair(std::string(JOUR), tableau(3000, 2900));
  c.en_session = false;
  // The preference is checked after the candidate is taken. The notice is withheld but
  // dernier_depassement becomes T, which is what the next steps measure from.
  c.alerte_depasse = false;
  EXPECT_EQ(choisir_avis_clan(etat, c, false), std::nullopt);
  EXPECT_EQ(etat.dernier_depassement, T);

  // Within 600 s of the last candidate: dropped; later: announced once a day.
  c.alerte_depasse = true;
  // A candidate refused at T + 599 must leave dernier_depassement at T. If it moved the time, the
  // one at T + 600 would come just 1 s later and be refused as well.
  c.instant = T + 599;
  etat.classement_precedent = std::make_pair(std::string(JOUR), tableau(3000, 2900));
  EXPECT_EQ(choisir_avis_clan(etat, c, false), std::nullopt);
  c.instant = T + 600;
  etat.classement_precedent = std::make_pair(std::string(JOUR), tableau(3000, 2900));
  EXPECT_EQ(choisir_avis_clan(etat, c, false)->genre, 5);
  EXPECT_EQ(etat.memoire.overtakeSentOn, JOUR);
  // 700 s after the last candidate the spacing is satisfied, so what blocks this one is
  // overtakeSentOn holding today's date.
  c.instant = T + 1300;
  etat.classement_precedent = std::make_pair(std::string(JOUR), tableau(3000, 2900));
  EXPECT_EQ(choisir_avis_clan(etat, c, false), std::nullopt);

  // The smallest lead wins, then the name that sorts first.
  EtatVeilleClan autre;
  // All three pass the user at once. Zed and Amy lead by 500 s and Cal by 1000 s, so Cal is out,
  // and Amy wins the tie by name although Zed is listed first.
  autre.classement_precedent = std::make_pair(
      std::string(JOUR), std::vector<LigneClassement>{{"me", "Moi", 3000, true}, {"a", "Zed", 100, false},
                                                      {"b", "Amy", 100, false}, {"c", "Cal", 100, false}});
  c.classement = std::vector<LigneClassement>{{"me", "Moi", 3000, true}, {"a", "Zed", 3500, false},
                                              {"b", "Amy", 3500, false}, {"c", "Cal", 4000, false}};
  c.instant = T;
  EXPECT_EQ(choisir_avis_clan(autre, c, false)->titre, "Amy just passed you");
}

TEST(DecisionClan, LockinsCompteesParJour) {
  EtatVeilleClan etat;
  ContexteAvis c = calme();
  // Each new id uses one of the two daily notices.
  for (int64_t id : {1, 2}) {
    c.lockin = Lockin{"Bob", id, 1};
    EXPECT_EQ(choisir_avis_clan(etat, c, false)->genre, 1) << id;
  }
  c.lockin = Lockin{"Bob", 3, 1};
  EXPECT_EQ(choisir_avis_clan(etat, c, false), std::nullopt) << "two a day";
  // The third id is stored even though it was not announced, so it cannot return tomorrow as a new
  // one. The count stays at 2 because it follows notices and not ids.
  EXPECT_EQ(etat.memoire.lockinIds, (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(etat.memoire.lockinCount, 2u);

  // A new day: the count starts again, but a known lock-in never comes back.
  c.aujourdhui = "2025-03-08";
  c.lockin = Lockin{"Bob", 2, 1};
  EXPECT_EQ(choisir_avis_clan(etat, c, false), std::nullopt);
  EXPECT_EQ(etat.memoire.lockinDay, "2025-03-08");
  // The day change resets the count even when the lock-in itself is ignored as already known.
  EXPECT_EQ(etat.memoire.lockinCount, 0u);

  // Working in a session: no notice, the id is still stored.
  c.lockin = Lockin{"Bob", 4, 1};
  c.en_session = true;
  c.etat = EtatChoisi::travail;
  EXPECT_EQ(choisir_avis_clan(etat, c, false), std::nullopt);
  // Storing the id during work keeps an old lock-in from being announced once the session ends.
  EXPECT_EQ(etat.memoire.lockinIds.back(), 4);

  // Only the last 20 ids are kept.
  c.en_session = false;
  // Thirty new ids, 100 to 129, pass through a list of 20, so the oldest left is 110. The ids are
  // stored whether or not the daily limit lets them be announced.
  for (int64_t id = 100; id < 130; ++id) {
    c.lockin = Lockin{"Bob", id, 1};
    (void)choisir_avis_clan(etat, c, false);
  }
  EXPECT_EQ(etat.memoire.lockinIds.size(), 20u);
  EXPECT_EQ(etat.memoire.lockinIds.front(), 110);
}

TEST(DecisionClan, ChatExamineUneFois) {
  EtatVeilleClan etat;
  ContexteAvis c = calme();
  // This message would be a valid mention. With lastMentionId unset it just sets both markers to
  // 3, so that a new install does not announce old chat.
  c.messages = std::vector{MessageClan{3, 0, "Bob", "@ada hi"}};
  EXPECT_EQ(choisir_avis_clan(etat, c, false), std::nullopt) << "the first chat after a fresh start is only read";
  EXPECT_EQ(etat.memoire.lastMentionId, 3);
  EXPECT_EQ(etat.memoire.lastCashId, 3);

  // The text is 5 + 295 = 300 characters long. The notice keeps the first 139 and adds the
  // ellipsis, 140 in all. Message 3 is already read and "@adamant" is a longer name, which leaves
  // message 5.
  const std::string long_texte = "@Ada " + std::string(295, 'x');
  c.messages = std::vector{MessageClan{3, 0, "Bob", "@ada hi"}, MessageClan{4, 0, "Bob", "@adamant"},
                           MessageClan{5, 0, "Léa", long_texte}};
  auto a = choisir_avis_clan(etat, c, false);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->texte, long_texte.substr(0, 139) + "…");
  EXPECT_EQ(etat.memoire.lastMentionId, 5);
  EXPECT_EQ(choisir_avis_clan(etat, c, false), std::nullopt) << "nothing new";

  // A cash message too old gives nothing but moves lastCashId.
  c.messages = std::vector{MessageClan{9, int64_t(T) - 700, "Bob", "💰 J'ai encaissé 5 €"}};
  EXPECT_EQ(choisir_avis_clan(etat, c, false), std::nullopt);
  EXPECT_EQ(etat.memoire.lastCashId, 9);
  EXPECT_EQ(etat.memoire.lastMentionId, 9);
}

TEST(DecisionClan, DemandesAnnonceesUneFois) {
  EtatVeilleClan etat;
  ContexteAvis c = calme();
  // Unlike the chat, an unset lastRequestId does not silence the first request, since it still
  // awaits an answer.
  c.demande_recue = DemandeRecue{1, "?", "Loups"};
  EXPECT_EQ(choisir_avis_clan(etat, c, false)->titre, "? wants to join Loups.") << "the first one seen is announced";
  EXPECT_EQ(choisir_avis_clan(etat, c, false), std::nullopt);
  // An id below the last announced one is ignored, not just an equal one, so a counter that goes
  // back repeats nothing.
  c.demande_recue->latestRequestId = 0;
  EXPECT_EQ(choisir_avis_clan(etat, c, false), std::nullopt);

  // The user's own request: kept while pending, announced once when its clan is listed.
  c.demande_recue.reset();
  // The pending request is copied into the state. This matters because it disappears from the
  // context once answered, and the state is then the one place that still knows which clan to look
  // for.
  c.demande = DemandeRetenue{"k2", "Ours"};
  EXPECT_EQ(choisir_avis_clan(etat, c, false), std::nullopt);
  c.demande.reset();
  EXPECT_EQ(choisir_avis_clan(etat, c, false), std::nullopt) << "not listed yet";
  // Acceptance is deduced from the clan being listed. A request that vanishes without this gives
  // no notice, as the call just before shows.
  c.ids_clans = {"k2"};
  EXPECT_EQ(choisir_avis_clan(etat, c, false)->genre, 3);
  // The flag reports the acceptance to the caller beside the notice itself. The second call is
  // silent because the remembered request has been consumed.
  EXPECT_TRUE(etat.accepte_a_noter);
  EXPECT_EQ(choisir_avis_clan(etat, c, false), std::nullopt);
}

TEST(DecisionClan, JourPasCommenceDansSaFenetre) {
  // The window runs from the usual start for 120 minutes, the end excluded: with 570, minutes 570
  // to 689 pass and 690 does not. A single second counted today is enough to close it.
  const std::vector<std::tuple<const char*, std::function<void(ContexteAvis&)>, bool>> cas = {
      {"before the usual start", [](ContexteAvis& c) { c.minute = 569; }, false},
      {"at the usual start", [](ContexteAvis& c) { c.minute = 570; }, true},
      {"two hours later", [](ContexteAvis& c) { c.minute = 689; }, true},
      {"past the window", [](ContexteAvis& c) { c.minute = 690; }, false},
      {"counted today", [](ContexteAvis& c) { c.secondes_jour = 1; }, false},
      {"in a session", [](ContexteAvis& c) { c.en_session = true; }, false},
      {"off until tomorrow", [](ContexteAvis& c) { c.off_demain = true; }, false},
      {"off", [](ContexteAvis& c) { c.etat = EtatChoisi::off; }, false},
  };
  for (auto& [nom, preparer, attendu] : cas) {
    SCOPED_TRACE(nom);
    EtatVeilleClan etat;
    ContexteAvis c = calme();
    // Minute 600 is inside the window, so the cases that leave it alone fail for their own reason
    // and not because of the time.
    c.minute = 600;
    preparer(c);
    auto a = choisir_avis_clan(etat, c, false);
    EXPECT_EQ(a.has_value(), attendu);
    if (attendu) {
      EXPECT_EQ(choisir_avis_clan(etat, c, false), std::nullopt) << "once a day";
    }
  }
}

TEST(PlacerAvis, HeuresCalmesPermissionEtEspacement) {
  // Toasts are allowed from 08:00 up to but not including 22:00, and 60 s after the last one, the
  // limit included. The lock-in stays a valid choice in each case; what changes is where it is
  // shown.
  const std::vector<std::tuple<const char*, std::function<void(ContexteAvis&)>, bool>> cas = {
      {"08:00", [](ContexteAvis& c) { c.heure = 8; }, true},
      {"21:59", [](ContexteAvis& c) { c.heure = 21; }, true},
      {"22:00", [](ContexteAvis& c) { c.heure = 22; }, false},
      {"07:59", [](ContexteAvis& c) { c.heure = 7; }, false},
      {"toasts refused", [](ContexteAvis& c) { c.annonces = false; }, false},
      {"59 s after the last", [](ContexteAvis& c) { c.dernier_avis = T - 59; }, false},
      {"60 s after the last", [](ContexteAvis& c) { c.dernier_avis = T - 60; }, true},
  };
  for (auto& [nom, preparer, toast] : cas) {
    SCOPED_TRACE(nom);
    EtatVeilleClan etat;
    ContexteAvis c = calme();
    c.lockin = Lockin{"Bob", 42, 2};
    preparer(c);
    auto a = choisir_avis_clan(etat, c, false);
    // An empty result does not mean that nothing was chosen: when a toast is not allowed, the
    // notice is left in etat.note instead.
    EXPECT_EQ(a.has_value(), toast);
    if (toast) {
      EXPECT_FALSE(etat.note);
      continue;
    }
    ASSERT_TRUE(etat.note);
    // The short halves go to gauche and droite, while texte joins title and body. With 120 s of
    // life the note ends at T + 120.
    EXPECT_EQ(*etat.note, (NoteClan{.gauche = "Bob locks in", .droite = "2 h together",
                                    .texte = "Bob is locking in for 2 h. Join now and work together.",
                                    .nom = "lockin", .creee = int64_t(T), .duree = 120, .aller = true,
                                    .charbon = true}));
  }
}

TEST(PlacerAvis, TexteJointEtExpiration) {
  EtatVeilleClan etat;
  ContexteAvis c = calme();
  // With toasts refused, each notice below takes the note route, and each new note replaces the
  // one before.
  c.annonces = false;
  // The joint depends on the notice: " · " before a quoted mention, a single space after a title
  // that already ends with a full stop, ". " after one that does not, and nothing when the body is
  // empty.
  const std::vector<std::pair<AvisClan, std::string>> cas = {
      {{4, "Bob mentioned you in the clan", "@ada hi", "", ""}, "Bob mentioned you in the clan · @ada hi"},
      {{2, "Zoé wants to join Loups.", "Accept.", "", ""}, "Zoé wants to join Loups. Accept."},
      {{6, "💰 Bob a collecté du cash", "", "", ""}, "💰 Bob a collecté du cash"},
      {{5, "Bob just passed you", "1 min ahead of you today.", "", ""}, "Bob just passed you. 1 min ahead of you today."},
  };
  for (auto& [avis, texte] : cas) {
    EXPECT_EQ(placer_avis(etat, avis, c, false), std::nullopt);
    EXPECT_EQ(etat.note->texte, texte);
    EXPECT_EQ(etat.note->aller, avis.genre == 5);
    EXPECT_EQ(etat.note->nom, avis.genre == 5 ? "overtake" : "");
  }
  // A note inviting to work goes when the user works; others live their 120 s.
  expirer_note(etat, int64_t(T) + 10, EtatChoisi::reunion);
  EXPECT_FALSE(etat.note) << "the overtake note invites to work";
  (void)placer_avis(etat, cas[0].first, c, false);
  // A mention note has aller false and survives work. It is still there at 119 s and gone at
  // exactly 120 s.
  expirer_note(etat, int64_t(T) + 119, EtatChoisi::travail);
  EXPECT_TRUE(etat.note);
  expirer_note(etat, int64_t(T) + 120, EtatChoisi::pause);
  EXPECT_FALSE(etat.note);
}

TEST(AnnonceClan, EtiquettesEtBoutons) {
  // The tag and the page are fixed by genre. Most open the leaderboard, while an unstarted day
  // opens "today" and a received request opens the clan settings, where it can be answered.
  const std::vector<std::tuple<uint8_t, std::string, std::string>> cas = {
      {0, "kavro.clan.start", "today"},          {1, "kavro.clan.lockin", "leaderboard"},
      {2, "kavro.clan.request", "settings:clan"}, {3, "kavro.clan.accepted", "leaderboard"},
      {4, "kavro.clan.mention", "leaderboard"},  {5, "kavro.overtake", "leaderboard"},
      {6, "kavro.clan.cash", "leaderboard"}};
  for (auto& [genre, etiquette, page] : cas) {
    auto d = annonce_avis_clan(AvisClan{genre, "Titre", genre == 6 ? "" : "Texte", "g", "d"}, false);
    EXPECT_EQ(d.lancement, etiquette);
    EXPECT_EQ(page_avis(genre), page);
    // An empty body adds no second line, so the cash notice has its title alone.
    EXPECT_EQ(d.lignes.size(), genre == 6 ? 1u : 2u);
    // The button goes with the three notices that invite to work: the unstarted day, the lock-in
    // and the overtake. The others must have an empty action list.
    const bool bouton = genre == 0 || genre == 1 || genre == 5;
    const std::vector<ActionAnnonce> boutons = bouton ? std::vector<ActionAnnonce>{{"Count me in", "go"}}
                                                      : std::vector<ActionAnnonce>{};
    EXPECT_EQ(d.actions, boutons);
  }
  EXPECT_EQ(annonce_avis_clan(AvisClan{1, "T", "x", "", ""}, true).actions[0].etiquette, "Je m’y mets");
}

}  // namespace
}  // namespace kavro::clan
