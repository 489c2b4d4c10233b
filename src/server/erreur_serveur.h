#pragma once
// The failure of one server call, and its forms for the user and for the pages.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <variant>

#include "platform/types.h"

namespace kavro {

struct AdresseInvalide {
  bool operator==(const AdresseInvalide&) const = default;
};
struct SansSession {
  bool operator==(const SansSession&) const = default;
};
struct Reseau {
  std::string texte;
  bool operator==(const Reseau&) const = default;
};
struct Refus {
  uint16_t statut = 0;
  std::optional<std::string> message;
  std::optional<std::string> raison;
  std::optional<uint64_t> attendre;
  bool operator==(const Refus&) const = default;
};
struct Autre {
  std::string texte;
  bool operator==(const Autre&) const = default;
};

using ErreurServeur = std::variant<AdresseInvalide, SansSession, Reseau, Refus, Autre>;

// A server call yields one JSON value (null for an empty or non-JSON success body).
using ResultatServeur = std::expected<Json, ErreurServeur>;

std::string texte_erreur(const ErreurServeur& erreur);
// {erreur, raison, statut, inconnue}
Json reponse_erreur(const ErreurServeur& erreur);

inline bool est_reseau(const ErreurServeur& e) { return std::holds_alternative<Reseau>(e); }
inline bool est_sans_session(const ErreurServeur& e) { return std::holds_alternative<SansSession>(e); }
// A refusal with this status, else nothing.
std::optional<uint16_t> statut_refus(const ErreurServeur& e);

}  // namespace kavro
