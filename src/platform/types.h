#pragma once
// Small value types shared by the core and the platform layer.
#include <cstdint>
#include <expected>
#include <string>

#include <nlohmann/json.hpp>

namespace kavro {

// JSON whose object keys keep the order they were written in: the files and
// the page replies have fixed key orders.
using Json = nlohmann::ordered_json;

// Physical pixels, as the Windows shell speaks them.
struct Point {
  int32_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
};
struct Taille {
  uint32_t largeur = 0, hauteur = 0;
  bool operator==(const Taille&) const = default;
};
struct Rect {
  int32_t x = 0, y = 0;
  uint32_t largeur = 0, hauteur = 0;
  bool operator==(const Rect&) const = default;
};
struct Couleur {
  uint8_t rouge = 0, vert = 0, bleu = 0, alpha = 255;
  bool operator==(const Couleur&) const = default;
};

// An expected failure carries a text for the user or the caller.
template <typename T>
using Resultat = std::expected<T, std::string>;

}  // namespace kavro
