#pragma once
// A JSON value as written: members in order with their repeats, and numbers keeping
// whether they were written as integers. The strict readers of Kavro's files need
// both, which nlohmann's tree forgets.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavro {

struct MembreBrut;

struct Brut {
  enum class Genre { nul, booleen, entier, entier_positif, flottant, chaine, tableau, objet };
  Genre genre = Genre::nul;
  bool booleen = false;
  int64_t entier = 0;           // Genre::entier
  uint64_t entier_positif = 0;  // Genre::entier_positif (every integer >= 0)
  double flottant = 0;
  std::string chaine;
  std::vector<Brut> elements;
  std::vector<MembreBrut> membres;  // in the order written, repeats kept

  bool est_objet() const { return genre == Genre::objet; }
  bool est_tableau() const { return genre == Genre::tableau; }
  bool est_chaine() const { return genre == Genre::chaine; }
  bool est_nul() const { return genre == Genre::nul; }
  bool est_booleen() const { return genre == Genre::booleen; }
  // A JSON integer (no fraction, no exponent) within int64.
  std::optional<int64_t> en_entier() const;
  // The member's value, the last one when the key repeats.
  const Brut* membre(std::string_view cle) const;
  // True when some key occurs twice among the members.
  bool a_des_doublons() const;
};

struct MembreBrut {
  std::string cle;
  Brut valeur;
};

// Nesting deeper than this is refused.
inline constexpr int PROFONDEUR_BRUT_MAX = 256;

// Exactly one JSON value, optionally surrounded by blanks; no BOM; valid UTF-8.
std::optional<Brut> lire_brut(std::string_view texte);

}  // namespace kavro
