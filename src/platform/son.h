#pragma once
// Sound played from memory. A new sound replaces the one playing; without a
// sound server nothing plays and nothing fails.
#include <cstddef>
#include <span>

namespace kavro {

class Son {
 public:
  virtual ~Son() = default;
  // Plays a RIFF/WAVE PCM file held in memory; returns at once. The bytes must
  // stay alive until the sound ends or is replaced.
  virtual void jouer(std::span<const std::byte> wav) = 0;
  virtual void arreter() = 0;
};

}  // namespace kavro
