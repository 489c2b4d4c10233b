#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/commandes.h"
#include "app/repartiteur.h"
#include "platform/fake/executeur_factice.h"

namespace kavro {
namespace {

// The command table written out independently: name, thread ("main", a "task" of
// local work, or a "network" task), arguments ("key:kind", "?" = optional) and
// shared records, in the order they are taken.
struct Attendu {
  const char* nom;
  const char* execution;
  const char* arguments;
  const char* partages;
};

// Row order matters: the first test compares this array with table_des_commandes() index by index.
// A new command needs its row at the same position, and the totals per execution kind at the end
// of that test change with it.
const Attendu attendus[] = {
    {"api", "network", "methode:text chemin:text corps:json? public:bool?", "Coeur"},
    {"session_recue", "network", "reponse:json", "Coeur"},
    {"musique_styles", "network", "", "Coeur"},
    {"musique_etat", "main", "etat:json", ""},
    {"musique_commande", "main", "commande:text valeur:json?", ""},
    {"quitter", "main", "", ""},
    {"ouvrir_kavro", "main", "", ""},
    {"ouvrir_page", "main", "page:text", ""},
    {"zones_barre", "main", "zones:rects ouvert:bool?", "Zones"},
    {"taille_barre", "main", "largeur:number hauteur:number", ""},
    {"preferences", "main", "", "Coeur"},
    {"changer_preference", "main", "nom:text valeur:json", "Coeur"},
    {"etat_maj", "main", "", ""},
    {"micro_allume", "main", "", ""},
    {"eteindre_attente_ia", "main", "", "EtatAttenteIa"},
    {"attente_ia", "main", "", "EtatAttenteIa"},
    {"demarrage_avec_windows", "main", "", ""},
    {"changer_demarrage_avec_windows", "main", "actif:bool", ""},
    {"etat_compteur", "main", "", "Compteur"},
    {"demarrer_session", "main", "", "Compteur"},
    {"arreter_session", "main", "", "Compteur Coeur MoteurAvis"},
    {"choisir_etat", "main", "etat:text demain:bool?", "Compteur Coeur MoteurAvis"},
    {"notifications_permises", "main", "", ""},
    {"finir_off", "main", "", "Compteur Coeur"},
    {"pause_session", "main", "enPause:bool", "Compteur"},
    {"demarrer_appel", "main", "", "Compteur"},
    {"finir_appel", "main", "", "Compteur"},
    {"oublier_la_fin", "main", "", "Compteur"},
    {"changer_tache", "main", "tache:text", "Compteur Coeur"},
    {"reglages_compteur", "main", "", "Coeur"},
    {"changer_reglage_compteur", "main", "nom:text valeur:json", "Compteur Coeur"},
    {"journee_du_jour", "main", "", "Compteur"},
    {"journee_en_direct", "main", "", "Compteur"},
    {"pauses_du_jour", "task", "date:text", "Compteur Coeur"},
    {"jours_recents", "task", "date:text", "Compteur Coeur"},
    {"agents_a_vie", "task", "", "Compteur Coeur"},
    {"agents_du_mois", "task", "mois:text", "Compteur Coeur"},
    {"musique_piste", "network", "nom:text", "Coeur"},
    {"enregistrer_image", "main", "nom:text png:text", ""},
    {"noter_geste", "main", "nom:text", ""},
    {"ouvrir_adresse", "main", "adresse:text", ""},
    {"plein_ecran", "main", "actif:bool", ""},
    {"echelle_du_texte", "main", "", ""},
    {"menu_taille", "main", "largeur:number hauteur:number", ""},
    {"fermer_menu", "main", "", ""},
    {"essayer_ecran_rouge", "task", "", "EtatAlarme Coeur"},
    {"icone_app", "task", "nom:text", ""},
    {"icone_site", "network", "nom:text", ""},
    {"etat_compte", "network", "", "Coeur"},
    {"inscription", "network", "nom:text email:text motDePasse:text porte:porte? conditions:bool visible:bool?", "Coeur"},
    {"connexion", "network", "email:text motDePasse:text", "Coeur"},
    {"deconnexion", "network", "", "Coeur"},
    {"reessayer_envoi", "network", "", "Coeur"},
    {"se_reconnecter", "network", "", "Coeur"},
    {"envoyer_bientot", "main", "", "Coeur"},
    {"changer_nom", "network", "nom:text", "Coeur"},
    {"changer_mot_de_passe", "network", "actuel:text nouveau:text", "Coeur"},
    {"changer_serveur", "network", "adresse:text", "Coeur"},
    {"ouvrir_lien", "network", "lien:text", "Coeur"},
    {"rejoindre_clan", "network", "code:text", "Coeur"},
    {"creer_clan", "network", "nom:text", "Coeur"},
    {"oublier_code_garde", "main", "", "Coeur"},
    {"lien_en_cours", "main", "", "Coeur"},
    {"invitation_en_attente", "network", "", "Coeur"},
    {"relire_clans", "network", "", "Coeur"},
    {"clan_y_aller", "main", "", ""},
    {"tokens_du_pc", "main", "", ""},
    {"tokens_quarts", "main", "date:text", ""},
    {"maj_vue", "main", "", "Coeur"},
    {"verifier_maj", "network", "", "Coeur"},
    {"installer_maj", "network", "", "Coeur"},
};

// Splits on whitespace, so a column with no words gives an empty vector, meaning no arguments or
// no shared records.
std::vector<std::string> mots(const char* texte) {
  std::istringstream in(texte);
  std::vector<std::string> m;
  for (std::string w; in >> w;) m.push_back(w);
  return m;
}

struct ArgAttendu {
  std::string cle, genre;
  bool optionnel;
};

// Turns one arguments column into a list: "corps:json?" becomes cle "corps", genre "json",
// optionnel true. An entry must contain a colon; without one, find returns npos, npos + 1 wraps to
// 0, and the whole word would serve as both key and kind.
std::vector<ArgAttendu> arguments_attendus(const Attendu& a) {
  std::vector<ArgAttendu> r;
  for (auto& m : mots(a.arguments)) {
    auto deux_points = m.find(':');
    std::string genre = m.substr(deux_points + 1);
    bool opt = genre.ends_with('?');
    // The mark has to go, because bonne_valeur and mauvaise_valeur compare the bare kind; "bool?"
    // would fall through to their last return.
    if (opt) genre.pop_back();
    r.push_back({m.substr(0, deux_points), genre, opt});
  }
  return r;
}

// Gives a value the reader must accept for a kind. The last return serves "json", but also catches
// a kind not listed above it, so a new kind needs its own branch here and in mauvaise_valeur.
Json bonne_valeur(const std::string& genre) {
  if (genre == "text") return "un texte";
  if (genre == "bool") return true;
  if (genre == "number") return 2.5;
  if (genre == "rects") return Json::parse("[[1,2,3,4.5]]");
  if (genre == "porte") return Json{{"porte", "rejoindre"}, {"code", "ABC"}};
  return Json{{"libre", {1, 2}}};
}

// A value of another JSON type, and the start of the reason the reader gives.
std::pair<Json, std::string> mauvaise_valeur(const std::string& genre) {
  // The reasons are beginnings only, compared with starts_with, so "invalid length 3" leaves the
  // rest of the message free. An empty reason means no wrong type exists, as for "json", and the
  // caller skips that check.
  if (genre == "text") return {12, "invalid type: integer `12`, expected a string"};
  if (genre == "bool") return {"true", "invalid type: string \"true\", expected a boolean"};
  if (genre == "number") return {"120", "invalid type: string \"120\", expected f64"};
  if (genre == "rects") return {Json::parse("[[1,2,3]]"), "invalid length 3"};
  if (genre == "porte") return {Json{{"porte", "nulle-part"}}, "unknown variant `nulle-part`"};
  return {nullptr, ""};
}

// Builds the refusal text: key "nom", command "changer_nom" and reason "invalid type: null" give
// "invalid args `nom` for command `changer_nom`: invalid type: null". With a partial reason the
// result serves as a prefix.
std::string refus(const std::string& cle, const std::string& cmd, const std::string& raison) {
  return "invalid args `" + cle + "` for command `" + cmd + "`: " + raison;
}

// GoogleTest builds a fresh fixture for each test, so registered work, declared records and noted
// calls do not leak from one test to the next.
class Banc : public ::testing::Test {
 protected:
  // Both members empty means neither callback ran. A reply of JSON null still fills its optional,
  // so it stays distinct from no reply.
  struct Resultat {
    std::optional<Json> resolu, rejete;
  };

  // Registers work but declares no shared record, which lets a test observe the refusal for a
  // missing record. Tests that need the records call tout_gerer first.
  void SetUp() override {
    repartiteur = creer_repartiteur(executeur);
    // The name is copied into a string owned by the lambda, since the work runs after the loop
    // variable is gone.
    for (const auto& c : table_des_commandes())
      repartiteur->enregistrer(c.nom, [this, nom = std::string(c.nom)](const Json& args) -> Reponse {
        recus.push_back({nom, args});
        return Json{{"fait", nom}};
      });
  }
  void tout_gerer() {
    // These are the six names used in the last column of attendus. A command taking a record
    // absent from this list would be refused in the tests that expect success.
    for (auto t : {"Coeur", "Compteur", "MoteurAvis", "EtatAlarme", "Zones", "EtatAttenteIa"}) repartiteur->gerer(t);
  }
  // Invokes, runs the tasks, and returns what the page got.
  Resultat invoquer(const std::string& nom, Json args, bool* traite = nullptr) {
    // The callbacks share ownership of the result, so it stays valid for as long as either of them
    // is kept.
    auto r = std::make_shared<Resultat>();
    Invocation inv{nom, std::move(args), "principale", [r](Json v) { r->resolu = v; },
                   [r](Json v) { r->rejete = v; }};
    bool t = repartiteur->traiter(std::move(inv));
    if (traite) *traite = t;
    // Commands run as tasks reply only once the executor is drained; without this call their
    // result would come back with both members empty.
    executeur.executer_prets();
    return *r;
  }

  // Declared before the dispatcher built from it, so it is destroyed after it.
  ExecuteurFactice executeur;
  std::unique_ptr<Repartiteur> repartiteur;
  // Calls that reached the work, with the arguments as the dispatcher passed them on. Tests clear
  // it before a call, so an empty vector proves the work did not run.
  std::vector<std::pair<std::string, Json>> recus;
};

TEST(TableDesCommandes, CorrespondAuTableauEcritAPart) {
  auto table = table_des_commandes();
  // Fatal on purpose: the loop indexes attendus with positions of the other table, and a longer
  // table would read past its end.
  ASSERT_EQ(table.size(), std::size(attendus));
  std::map<std::string, int> par_execution;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const auto& c = table[i];
    const auto& a = attendus[i];
    SCOPED_TRACE(a.nom);
    EXPECT_EQ(c.nom, a.nom);
    const char* execution = c.execution == Execution::principal ? "main"
                            : c.execution == Execution::tache   ? "task"
                                                                : "network";
    // One side is a std::string so that the contents are compared, not two pointers.
    EXPECT_EQ(execution, std::string(a.execution));
    par_execution[execution]++;
    auto args = arguments_attendus(a);
    ASSERT_EQ(c.arguments.size(), args.size());
    // Only keys are compared here. Kinds and optional marks are checked by behaviour, in the test
    // that calls the commands with good and bad values.
    for (std::size_t j = 0; j < args.size(); ++j) EXPECT_EQ(c.arguments[j].cle, args[j].cle);
    auto partages = mots(a.partages);
    ASSERT_EQ(c.partages.size(), partages.size());
    for (std::size_t j = 0; j < partages.size(); ++j) EXPECT_EQ(c.partages[j].type, partages[j]);
  }
  // The totals add up to the 71 rows of attendus: 44 + 6 + 21.
  EXPECT_EQ(par_execution, (std::map<std::string, int>{{"main", 44}, {"task", 6}, {"network", 21}}));
}

TEST_F(Banc, ChaqueCommandeAccepteSesArgumentsEtRefuseLesMauvais) {
  tout_gerer();
  for (const auto& a : attendus) {
    SCOPED_TRACE(a.nom);
    auto args = arguments_attendus(a);
    Json bons = Json::object();
    for (auto& arg : args) bons[arg.cle] = bonne_valeur(arg.genre);
    bons["membreInconnu"] = "ignoré";

    recus.clear();
    bool traite = false;
    auto r = invoquer(a.nom, bons, &traite);
    EXPECT_TRUE(traite);
    ASSERT_TRUE(r.resolu) << (r.rejete ? r.rejete->dump() : "no reply");
    EXPECT_EQ(*r.resolu, (Json{{"fait", a.nom}}));
    ASSERT_EQ(recus.size(), 1u);
    // Rebuilt without "membreInconnu", so equality fails if the extra member reaches the work.
    Json attendu_args = Json::object();
    for (auto& arg : args) attendu_args[arg.cle] = bonne_valeur(arg.genre);
    EXPECT_EQ(recus[0].second, attendu_args) << "unknown members are dropped";

    for (auto& arg : args) {
      SCOPED_TRACE(arg.cle);
      // Missing key.
      Json sans = bons;
      sans.erase(arg.cle);
      recus.clear();
      r = invoquer(a.nom, sans);
      if (arg.optionnel) {
        ASSERT_TRUE(r.resolu);
        ASSERT_EQ(recus.size(), 1u);
        // An absent optional argument stays absent; it is not filled in with null.
        EXPECT_FALSE(recus[0].second.contains(arg.cle));
      } else {
        ASSERT_TRUE(r.rejete);
        EXPECT_EQ(*r.rejete, Json(refus(arg.cle, a.nom,
                                        "command " + std::string(a.nom) + " missing required key " + arg.cle)));
        EXPECT_TRUE(recus.empty());
      }
      // Null.
      Json nul = bons;
      nul[arg.cle] = nullptr;
      recus.clear();
      r = invoquer(a.nom, nul);
      // Null has three outcomes. An optional argument is accepted and its key dropped, as for
      // "corps:json?"; a required "json" is accepted and keeps its null, as for "reponse:json";
      // another required kind is refused.
      if (arg.optionnel || arg.genre == "json") {
        ASSERT_TRUE(r.resolu);
        ASSERT_EQ(recus.size(), 1u);
        EXPECT_EQ(recus[0].second.contains(arg.cle), !arg.optionnel);
      } else {
        ASSERT_TRUE(r.rejete);
        EXPECT_TRUE(r.rejete->get<std::string>().starts_with(refus(arg.cle, a.nom, "invalid type: null")))
            << r.rejete->dump();
        EXPECT_TRUE(recus.empty());
      }
      // Another type.
      auto [mauvais, raison] = mauvaise_valeur(arg.genre);
      // Only "json" takes this exit. Optional arguments go on: "public" given as the string "true"
      // is refused although leaving it out is allowed.
      if (raison.empty()) continue;
      Json faux = bons;
      faux[arg.cle] = mauvais;
      recus.clear();
      r = invoquer(a.nom, faux);
      ASSERT_TRUE(r.rejete);
      EXPECT_TRUE(r.rejete->get<std::string>().starts_with(refus(arg.cle, a.nom, raison))) << r.rejete->dump();
      EXPECT_TRUE(recus.empty());
    }
  }
}

TEST_F(Banc, NomInconnuOuSansTravailNEstPasTraite) {
  tout_gerer();
  auto autre = creer_repartiteur(executeur);
  for (std::string nom : {"Quitter", "quitter ", "quit", ""}) {
    // Starts as true, so the expectation below holds only if the dispatcher's false was really
    // written back.
    bool traite = true;
    auto r = invoquer(nom, Json::object(), &traite);
    EXPECT_FALSE(traite) << nom;
    // An unknown name calls neither callback; the return value is the only sign, and the caller
    // has to act on it.
    EXPECT_FALSE(r.resolu || r.rejete);
  }
  Invocation inv{"quitter", Json::object(), "barre", [](Json) {}, [](Json) {}};
  EXPECT_FALSE(autre->traiter(inv)) << "a command with no work registered answers as not found";
  EXPECT_EQ(texte_commande_introuvable("Quitter"), "Command Quitter not found");
}

TEST_F(Banc, UnePartageNonEnregistreeRefuseAvantLesArguments) {
  // Shared records are taken first: the refusal names the record, not the bad argument.
  auto r = invoquer("pause_session", Json::object());
  ASSERT_TRUE(r.rejete);
  // The command also lacks its "enPause" argument, so two refusals are possible. The word searched
  // for appears in neither the command name nor that key, so finding it shows that the record was
  // refused first.
  EXPECT_NE(r.rejete->get<std::string>().find("compteur"), std::string::npos) << r.rejete->dump();
  EXPECT_TRUE(recus.empty());
  // zones_barre takes its page arguments first.
  r = invoquer("zones_barre", Json{{"zones", Json::parse("[[1,2,3]]")}});
  ASSERT_TRUE(r.rejete);
  EXPECT_TRUE(r.rejete->get<std::string>().starts_with("invalid args `zones` for command `zones_barre`"));
  r = invoquer("zones_barre", Json{{"zones", Json::array()}});
  ASSERT_TRUE(r.rejete);
  // The capital matters: the command name and its key both contain "zones" in lower case, so a
  // refusal of the argument would not match.
  EXPECT_NE(r.rejete->get<std::string>().find("Zones"), std::string::npos);
  repartiteur->gerer("Zones");
  r = invoquer("zones_barre", Json{{"zones", Json::array()}});
  EXPECT_TRUE(r.resolu);
}

TEST_F(Banc, CasParticuliersDesArguments) {
  tout_gerer();
  // Edge cases the generated calls do not reach: integers and fractions both count as numbers, a
  // rectangle has exactly four numbers, an empty list of rectangles is fine, "porte" must be an
  // object and not a bare string, and null stands for no arguments when the command needs none.
  struct Cas {
    const char* nom;
    const char* args;
    bool accepte;
  } cas[] = {
      {"taille_barre", R"({"largeur":120,"hauteur":40})", true},
      {"taille_barre", R"({"largeur":120.5,"hauteur":40})", true},
      {"taille_barre", R"({"largeur":"120","hauteur":40})", false},
      {"zones_barre", R"({"zones":[]})", true},
      {"zones_barre", R"({"zones":[[1,2,3,4],[5,6,7,"8"]]})", false},
      {"zones_barre", R"({"zones":[[1,2,3,4,5]]})", false},
      {"zones_barre", R"({"zones":{"a":1}})", false},
      {"zones_barre", R"({"zones":[[1,2,3,4]],"ouvert":"oui"})", false},
      {"inscription", R"({"nom":"a","email":"b","motDePasse":"c","conditions":true,"porte":{"porte":"maison"}})", true},
      {"inscription", R"({"nom":"a","email":"b","motDePasse":"c","conditions":true,"porte":{"porte":"creer","nom":"x"}})", false},
      {"inscription", R"({"nom":"a","email":"b","motDePasse":"c","conditions":true,"porte":{"porte":"ouvert","id":7}})", false},
      {"inscription", R"({"nom":"a","email":"b","motDePasse":"c","conditions":true,"porte":"maison"})", false},
      {"changer_preference", R"({"nom":"sons","valeur":null})", true},
      {"changer_preference", R"({"nom":"sons"})", false},
      {"choisir_etat", R"({"etat":"off","demain":null})", true},
      {"quitter", R"(null)", true},
      {"ouvrir_page", R"([1,2])", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.nom) + " " + c.args);
    recus.clear();
    auto r = invoquer(c.nom, Json::parse(c.args));
    // Checking both sides shows that exactly one callback answered.
    EXPECT_EQ(bool(r.resolu), c.accepte);
    EXPECT_EQ(bool(r.rejete), !c.accepte);
    EXPECT_EQ(recus.size(), c.accepte ? 1u : 0u);
  }
}

TEST_F(Banc, UneTacheRepondApresUneCommandePrincipalePlusTardive) {
  tout_gerer();
  std::vector<std::string> ordre;
  // The label is captured by value because the parameter ends when noter returns, while the list
  // is shared by reference. The reject callbacks note "x", so a refusal would break the final
  // comparison.
  auto noter = [&](std::string quoi) { return [&ordre, quoi](Json) { ordre.push_back(quoi); }; };
  EXPECT_TRUE(repartiteur->traiter({"etat_compte", Json::object(), "principale", noter("tache"), noter("x")}));
  EXPECT_TRUE(ordre.empty()) << "a task command returns before its reply";
  EXPECT_TRUE(repartiteur->traiter({"micro_allume", Json::object(), "principale", noter("principal"), noter("x")}));
  executeur.executer_prets();
  EXPECT_EQ(ordre, (std::vector<std::string>{"principal", "tache"}));
}

// A command that waits on the server never queues in front of local work.
TEST_F(Banc, LesTachesReseauVontDansLeurFile) {
  tout_gerer();
  for (const auto& c : table_des_commandes()) {
    if (c.execution == Execution::principal) continue;
    SCOPED_TRACE(c.nom);
    // The counter keeps growing over the loop, so only the difference across one call is
    // meaningful.
    const int avant = executeur.taches_reseau;
    // Empty arguments are enough even for commands that require some: the queue is expected to be
    // chosen whether or not the call is later refused.
    repartiteur->traiter({std::string(c.nom), Json::object(), "principale", [](Json) {}, [](Json) {}});
    EXPECT_EQ(executeur.taches_reseau - avant, c.execution == Execution::reseau ? 1 : 0);
    executeur.executer_prets();
  }
}

TEST_F(Banc, UnRejetDuTravailArriveTelQuel) {
  tout_gerer();
  Json erreur = {{"erreur", "refused"}, {"raison", nullptr}, {"statut", nullptr}, {"inconnue", false}};
  // Registering a name again replaces the work set in SetUp. Capturing the error by reference
  // works because invoquer drains the executor before it returns, while the error is still alive.
  repartiteur->enregistrer("changer_nom", [&](const Json&) -> Reponse { return std::unexpected(erreur); });
  auto r = invoquer("changer_nom", Json{{"nom", "Zoé"}});
  ASSERT_TRUE(r.rejete);
  // The object arrives whole, null members included, unlike argument refusals, which arrive as a
  // single string.
  EXPECT_EQ(*r.rejete, erreur);
}

}  // namespace
}  // namespace kavro
