/*
 * Builds a Brut tree from JSON text and answers lookups on it. lire_brut hands a Constructeur to
 * parcourir_json_borne; each event puts its value in the slot given by the innermost open
 * container, the top of pile_, or in racine when none is open.
 */
#include "state/json_brut.h"

#include <limits>

#include "state/json_borne.h"

namespace kavro {

std::optional<int64_t> Brut::en_entier() const {
  if (genre == Genre::entier) return entier;
  // 9223372036854775807 still fits; one more gives nothing, as does 1.0, which is read as a
  // flottant.
  if (genre == Genre::entier_positif && entier_positif <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return static_cast<int64_t>(entier_positif);
  return std::nullopt;
}

const Brut* Brut::membre(std::string_view cle) const {
  // Walked from the end, so {"a":1,"a":2} gives 2. The pointer leads into membres and lasts only
  // while that vector is unchanged.
  for (auto it = membres.rbegin(); it != membres.rend(); ++it)
    if (it->cle == cle) return &it->valeur;
  return nullptr;
}

// Compares this object's own keys only; nested objects need their own call.
bool Brut::a_des_doublons() const {
  for (size_t i = 0; i < membres.size(); ++i)
    for (size_t j = i + 1; j < membres.size(); ++j)
      if (membres[i].cle == membres[j].cle) return true;
  return false;
}

namespace {

// Builds the tree from nlohmann's event reader.
class Constructeur : public LecteurEvenementsJson {
 public:
  using json = nlohmann::json;

  bool null() override { return placer(Brut{}); }
  bool boolean(bool valeur) override {
    Brut b;
    b.genre = Brut::Genre::booleen;
    b.booleen = valeur;
    return placer(std::move(b));
  }
  // nlohmann sends integers written with a minus sign here, so -0 becomes an entier of 0.
  bool number_integer(json::number_integer_t valeur) override {
    Brut b;
    b.genre = Brut::Genre::entier;
    b.entier = valeur;
    return placer(std::move(b));
  }
  bool number_unsigned(json::number_unsigned_t valeur) override {
    Brut b;
    b.genre = Brut::Genre::entier_positif;
    b.entier_positif = valeur;
    return placer(std::move(b));
  }
  // Integers too large for 64 bits arrive here too, as flottant.
  bool number_float(json::number_float_t valeur, const json::string_t&) override {
    Brut b;
    b.genre = Brut::Genre::flottant;
    b.flottant = valeur;
    return placer(std::move(b));
  }
  bool string(json::string_t& valeur) override {
    Brut b;
    b.genre = Brut::Genre::chaine;
    b.chaine = std::move(valeur);
    return placer(std::move(b));
  }
  bool binary(json::binary_t&) override { return false; }
  bool start_object(std::size_t) override { return ouvrir(Brut::Genre::objet); }
  bool key(json::string_t& cle) override {
    // The member is added with a nul value, which the next value event fills through
    // emplacement().
    pile_.back()->membres.push_back(MembreBrut{std::move(cle), Brut{}});
    return true;
  }
  bool end_object() override {
    pile_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return ouvrir(Brut::Genre::tableau); }
  bool end_array() override {
    pile_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

  Brut racine;

 private:
  Brut* emplacement() {
    if (pile_.empty()) return &racine;
    Brut* haut = pile_.back();
    if (haut->genre == Brut::Genre::tableau) return &haut->elements.emplace_back();
    return &haut->membres.back().valeur;
  }
  bool placer(Brut valeur) {
    *emplacement() = std::move(valeur);
    return true;
  }
  bool ouvrir(Brut::Genre genre) {
    // For {"a":[1]}, the array opens in the value of "a" and goes on the pile; 1 is then added to
    // its elements.
    Brut* nouveau = emplacement();
    nouveau->genre = genre;
    pile_.push_back(nouveau);
    return true;
  }

  // Open containers, outermost first. The pointers stay good because a vector grows only while its
  // owner is on top, when none of its children is on the pile.
  std::vector<Brut*> pile_;
};

}  // namespace

std::optional<Brut> lire_brut(std::string_view texte) {
  // nlohmann skips a byte-order mark by itself; Kavro's files refuse it.
  if (texte.starts_with("\xEF\xBB\xBF")) return std::nullopt;
  Constructeur constructeur;
  // The bound also limits how deep copying or destroying a Brut recurses.
  if (!parcourir_json_borne(texte, constructeur, PROFONDEUR_BRUT_MAX)) return std::nullopt;
  return std::move(constructeur.racine);
}

}  // namespace kavro
