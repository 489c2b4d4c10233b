// JSON text from outside the program is read only through the bounded reader
// (state/json_borne): every JSON parse call in src/ is looked for, and only the
// reader's own files and a few parses of text built into the program may hold one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace kavro {
namespace {

namespace fs = std::filesystem;

bool identifiant(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A ' that separates digits (1'000) rather than opening a character literal.
bool separateur_de_chiffres(const std::string& texte, size_t i) {
  size_t debut = i;
  while (debut > 0 && (identifiant(texte[debut - 1]) || texte[debut - 1] == '\'' || texte[debut - 1] == '.')) --debut;
  return debut < i && std::isdigit(static_cast<unsigned char>(texte[debut]));
}

// The code without its comments, and every string or character literal emptied
// (its quotes kept, so a user-defined suffix such as ""_json stays visible): text
// inside literals, scripts of the pages included, is not code.
std::string code_seul(const std::string& texte) {
  std::string code;
  size_t i = 0;
  while (i < texte.size()) {
    if (texte.compare(i, 2, "//") == 0) {
      i = std::min(texte.find('\n', i), texte.size());
    } else if (texte.compare(i, 2, "/*") == 0) {
      i = std::min(texte.find("*/", i + 2), texte.size() - 2) + 2;
    } else if (texte[i] == 'R' && i + 1 < texte.size() && texte[i + 1] == '"' &&
               (i == 0 || !identifiant(texte[i - 1]) || texte[i - 1] == '8' || texte[i - 1] == 'u' ||
                texte[i - 1] == 'U' || texte[i - 1] == 'L')) {
      const size_t parenthese = texte.find('(', i + 2);
      const std::string fin = ")" + texte.substr(i + 2, parenthese - i - 2) + "\"";
      i = std::min(texte.find(fin, parenthese), texte.size() - fin.size()) + fin.size();
      code += "\"\"";
    } else if (texte[i] == '"' || (texte[i] == '\'' && !separateur_de_chiffres(texte, i))) {
      const char guillemet = texte[i++];
      while (i < texte.size() && texte[i] != guillemet) i += texte[i] == '\\' ? 2 : 1;
      ++i;
      code += guillemet;
      code += guillemet;
    } else {
      code += texte[i++];
    }
  }
  return code;
}

// JSON parse calls of nlohmann (parse, sax_parse, accept, the binary formats, the
// _json literals) and of simdjson (parse, iterate).
int lectures_json(const std::string& texte) {
  static const std::regex appel(
      R"((::|\.|->)\s*(parse|sax_parse|accept|iterate|from_cbor|from_msgpack|from_ubjson|from_bson|from_bjdata)\s*\()"
      R"(|"_json(_pointer)?\b)");
  const std::string code = code_seul(texte);
  return int(std::distance(std::sregex_iterator(code.begin(), code.end(), appel), std::sregex_iterator()));
}

TEST(PorteJson, LeGuetteurVoitLesLecturesDansLeCodeSeulement) {
  struct Cas {
    const char* texte;
    int lectures;
  } cas[] = {
      {"auto j = Json::parse(texte, nullptr, false);", 1},
      {"nlohmann::json::sax_parse(a.begin(), a.end(), &l);", 1},
      {"parseur.parse(ligne.data(), n).get(doc); p->iterate(t);", 2},
      {"bool ok = nlohmann::ordered_json::accept(t); auto v = json::from_cbor(o);", 2},
      {R"(auto j = "{\"a\":1}"_json;)", 1},
      {"const int n = 1'000'000 + 0xFF'FF; auto j = Json::parse(t);", 1},
      {"// Json::parse(texte)\n/* sax_parse( */ int x;", 0},
      {"const char* s = \"Json::parse(texte)\"; char c = '(';", 0},
      {"static constexpr char corps[] = R\"JS(const e = JSON.parse(texte);)JS\";", 0},
      {"auto a = u8R\"(x.parse(y))\"; auto b = lire_json_borne(t); int parse(int);", 0},
      {"std::string t = j.dump(); auto u = ma_parse(t); x.load(std::memory_order_relaxed);", 0},
  };
  for (const auto& c : cas) EXPECT_EQ(lectures_json(c.texte), c.lectures) << c.texte;
}

TEST(PorteJson, AucuneLectureDeJsonHorsDuLecteurBorne) {
  const fs::path sources = KAVRO_DOSSIER_SOURCES;
  // The bounded reader itself.
  const std::set<std::string> lecteur = {"state/json_borne.cpp", "state/json_borne_rapide.cpp"};
  // Text built into the program, never from outside: file and number of parses.
  const std::map<std::string, int> texte_integre = {
      {"state/traduction.cpp", 1},  // the translation table
  };

  std::map<std::string, int> trouvees;
  int fichiers = 0;
  for (const auto& entree : fs::recursive_directory_iterator(sources)) {
    const auto extension = entree.path().extension();
    if (!entree.is_regular_file() || (extension != ".cpp" && extension != ".h" && extension != ".in")) continue;
    ++fichiers;
    std::ifstream fichier(entree.path(), std::ios::binary);
    std::stringstream contenu;
    contenu << fichier.rdbuf();
    if (int n = lectures_json(contenu.str())) trouvees[fs::relative(entree.path(), sources).generic_string()] = n;
  }
  ASSERT_GT(fichiers, 100) << sources;
  for (const auto& fichier : lecteur) EXPECT_GT(trouvees[fichier], 0) << fichier << " reads JSON";

  for (const auto& [fichier, n] : trouvees) {
    if (lecteur.contains(fichier)) continue;
    auto permis = texte_integre.find(fichier);
    EXPECT_EQ(n, permis == texte_integre.end() ? 0 : permis->second)
        << "src/" << fichier << " parses JSON itself: text from outside the program is read with lire_json_borne "
        << "(state/json_borne.h), which bounds its nesting";
  }
  for (const auto& [fichier, n] : texte_integre) EXPECT_EQ(trouvees[fichier], n) << fichier;
}

}  // namespace
}  // namespace kavro
