// Any bytes as a line received on the instance socket: no crash, no sanitizer
// report, and every launch it accepts, sent again as a second launch sends it,
// reads back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/message_instance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  std::string_view ligne(reinterpret_cast<const char*>(donnees), taille);
  auto message = kavro::lire_message_lancement(ligne);
  if (!message) return 0;
  auto relu = kavro::lire_message_lancement(kavro::message_lancement(message->arguments, message->dossier));
  if (!relu || !(*relu == *message)) __builtin_trap();
  return 0;
}
