#pragma once
// What the desktop notifications add to the neutral notification.
#include <string>
#include <string_view>

namespace kavro {

// The body as sent to the server: where the server reads bodies as markup, the
// text (other players' words among it) is escaped so that it stays text.
std::string corps_de_notification(std::string_view corps, bool balisage);

}  // namespace kavro
