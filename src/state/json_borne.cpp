/*
 * Parses JSON through nlohmann's events while counting the open arrays and objects, so a text
 * nested too deep stops at the bracket that crosses the bound. Trees are made by nlohmann's
 * builders wrapped in Borne; a caller's own reader is wrapped in EvenementsBornes. Both ask
 * Profondeur before passing an opening on and give the level back at the closing. The counter is
 * new for each call.
 */
#include "state/json_borne.h"

#include <utility>

namespace kavro {

namespace {

// Counts the levels on the way down: opening one past the bound stops the parse at once.
class Profondeur {
 public:
  explicit Profondeur(int maximum) : maximum_(maximum) {}
  bool descendre() {
    // Once the bound is crossed the refusal sticks and the count stops moving. With a maximum of
    // 2, "[[[" counts 1, 2, then 3, and the third opening is refused.
    depassee_ = depassee_ || ++courante_ > maximum_;
    return !depassee_;
  }
  void remonter() { --courante_; }
  bool depassee() const { return depassee_; }

 private:
  int maximum_;
  int courante_ = 0;
  bool depassee_ = false;
};

// One of nlohmann's own tree builders, bounded. Their member functions are not virtual:
// sax_parse is given the derived type and calls these.
template <typename Base>
class Borne : public Base {
 public:
  template <typename... Arguments>
  explicit Borne(int profondeur_max, Arguments&&... arguments)
      : Base(std::forward<Arguments>(arguments)...), profondeur_(profondeur_max) {}

  // The count comes first: past the bound Base never sees the opening, and the false ends the
  // parse.
  bool start_object(std::size_t n) { return profondeur_.descendre() && Base::start_object(n); }
  bool start_array(std::size_t n) { return profondeur_.descendre() && Base::start_array(n); }
  bool end_object() { return profondeur_.remonter(), Base::end_object(); }
  bool end_array() { return profondeur_.remonter(), Base::end_array(); }
  bool trop_profond() const { return profondeur_.depassee(); }

 private:
  Profondeur profondeur_;
};

using ConstructeurBorne = Borne<nlohmann::detail::json_sax_dom_parser<Json>>;
using ConstructeurFiltreBorne = Borne<nlohmann::detail::json_sax_dom_callback_parser<Json>>;

// Hands every event on to the caller's reader, the nesting counted on the way.
class EvenementsBornes final : public LecteurEvenementsJson {
 public:
  EvenementsBornes(LecteurEvenementsJson& lecteur, int profondeur_max)
      : lecteur_(lecteur), profondeur_(profondeur_max) {}

  bool null() override { return lecteur_.null(); }
  bool boolean(bool v) override { return lecteur_.boolean(v); }
  bool number_integer(number_integer_t v) override { return lecteur_.number_integer(v); }
  bool number_unsigned(number_unsigned_t v) override { return lecteur_.number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& texte) override { return lecteur_.number_float(v, texte); }
  bool string(string_t& v) override { return lecteur_.string(v); }
  bool binary(binary_t& v) override { return lecteur_.binary(v); }
  bool start_object(std::size_t n) override { return profondeur_.descendre() && lecteur_.start_object(n); }
  bool key(string_t& v) override { return lecteur_.key(v); }
  bool end_object() override { return profondeur_.remonter(), lecteur_.end_object(); }
  bool start_array(std::size_t n) override { return profondeur_.descendre() && lecteur_.start_array(n); }
  bool end_array() override { return profondeur_.remonter(), lecteur_.end_array(); }
  // sax_parse returns what this handler returns, so the reader's own answer is dropped: a true
  // from it would make a broken text pass.
  bool parse_error(std::size_t position, const std::string& jeton, const nlohmann::detail::exception& e) override {
    lecteur_.parse_error(position, jeton, e);
    return false;
  }

 private:
  LecteurEvenementsJson& lecteur_;
  Profondeur profondeur_;
};

template <typename Constructeur>
bool analyser(std::string_view texte, Constructeur& constructeur) {
  // sax_parse is strict by default: anything but blanks after the value is an error.
  return Json::sax_parse(texte.begin(), texte.end(), &constructeur) && !constructeur.is_errored();
}

}  // namespace

std::optional<Json> lire_json_borne(std::string_view texte, int profondeur_max) {
  auto lu = lire_json_borne_motive(texte, profondeur_max);
  if (!lu) return std::nullopt;
  return std::move(*lu);
}

std::expected<Json, RefusJson> lire_json_borne_motive(std::string_view texte, int profondeur_max) {
  Json racine;
  // The final false turns exceptions off, so a syntax error comes back as a result. The builder
  // fills racine by reference.
  ConstructeurBorne constructeur(profondeur_max, racine, false);
  if (analyser(texte, constructeur)) return racine;
  // With a bound of 1, "[[" gives trop_profond but "[" gives invalide; the parse stops at the
  // first cause met.
  return std::unexpected(constructeur.trop_profond() ? RefusJson::trop_profond : RefusJson::invalide);
}

std::optional<Json> lire_json_borne(std::string_view texte, const FiltreJson& filtre, int profondeur_max) {
  Json racine;
  // Borne counts an opening before Base consults the filter, which is why containers left out
  // still use up levels.
  ConstructeurFiltreBorne constructeur(profondeur_max, racine, filtre, false);
  if (!analyser(texte, constructeur)) return std::nullopt;
  if (racine.is_discarded()) racine = nullptr;  // as nlohmann's own parse gives it
  return racine;
}

// Events reach the reader as the text is read, so after a false it may hold part of a record.
bool parcourir_json_borne(std::string_view texte, LecteurEvenementsJson& lecteur, int profondeur_max) {
  EvenementsBornes bornes(lecteur, profondeur_max);
  return nlohmann::json::sax_parse(texte.begin(), texte.end(), &bornes);
}

}  // namespace kavro
