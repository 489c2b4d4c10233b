#include "state/json_borne.h"

namespace kavro {

namespace {

// nlohmann's own tree builder, with a depth count on the way down: opening a
// level past the bound stops the parse at once.
class ConstructeurBorne : public nlohmann::detail::json_sax_dom_parser<Json> {
  using Base = nlohmann::detail::json_sax_dom_parser<Json>;

 public:
  ConstructeurBorne(Json& racine, int profondeur_max) : Base(racine, false), profondeur_max_(profondeur_max) {}

  bool start_object(std::size_t n) { return descendre() && Base::start_object(n); }
  bool start_array(std::size_t n) { return descendre() && Base::start_array(n); }
  bool end_object() {
    --profondeur_;
    return Base::end_object();
  }
  bool end_array() {
    --profondeur_;
    return Base::end_array();
  }

 private:
  bool descendre() { return ++profondeur_ <= profondeur_max_; }

  int profondeur_max_;
  int profondeur_ = 0;
};

}  // namespace

std::optional<Json> lire_json_borne(std::string_view texte, int profondeur_max) {
  Json racine;
  ConstructeurBorne constructeur(racine, profondeur_max);
  if (!Json::sax_parse(texte.begin(), texte.end(), &constructeur) || constructeur.is_errored()) return std::nullopt;
  return racine;
}

}  // namespace kavro
