#pragma once
#include <span>
#include <string_view>

namespace kavro {

struct MessageRouge {
  std::string_view titre;
  std::string_view sous_titre;
};

// The table of one tone (calm or normal) in one language.
std::span<const MessageRouge> table_messages(bool calme, bool francais);

}  // namespace kavro
