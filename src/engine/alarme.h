#pragma once
// The red screen as the counter drives it. The windows subsystem implements it;
// calls come in this order: montrer, fini (optional), eteindre.
#include <cstdint>
#include <optional>

namespace kavro {

class Alarme {
 public:
  virtual ~Alarme() = default;
  // Starts a red screen: `son` = the sound may play, `rang` = the day's red-screen number.
  virtual void montrer_ecran_rouge(bool son, int64_t rang) = 0;
  // Shows the session-ended screen: seconds taken back (absent when the red screen
  // came from the mouse rule) and the seconds of the day that stay counted.
  virtual void ecran_rouge_fini(std::optional<int64_t> retire, int64_t garde) = 0;
  // Ends a showing red screen; nothing when none shows.
  virtual void eteindre_ecran_rouge() = 0;
};

}  // namespace kavro
