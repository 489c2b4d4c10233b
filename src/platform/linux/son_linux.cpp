/*
 * Plays WAV data through PulseAudio on one detached thread. `jouer` and `arreter` just post a
 * request under `verrou_` and raise `generation_`; the thread in `lecteur` takes the request with
 * its generation, parses it and writes it out piece by piece, giving up once the generation has
 * moved on. Callers thus don't wait on the sound server.
 */
#include "platform/linux/son_linux.h"

#include <pthread.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

namespace kavro {
namespace {

struct FormatWav {
  uint16_t canaux = 0;
  uint32_t frequence = 0;
  uint16_t bits = 0;
  // A view into the caller's bytes, not a copy.
  std::span<const std::byte> donnees;
};

// Little-endian whatever the host: bytes 44 AC 00 00 give 44100.
uint32_t lire_u32(const std::byte* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t lire_u16(const std::byte* p) { return uint16_t(uint16_t(p[0]) | uint16_t(p[1]) << 8); }

// Walks the RIFF chunks; only 16-bit PCM is played.
std::optional<FormatWav> lire_wav(std::span<const std::byte> wav) {
  if (wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0 || std::memcmp(wav.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  FormatWav format;
  bool fmt_vu = false;
  std::size_t pos = 12;
  while (pos + 8 <= wav.size()) {
    const std::byte* entete = wav.data() + pos;
    const uint32_t taille = lire_u32(entete + 4);
    const std::size_t debut = pos + 8;
    const std::size_t disponible = wav.size() - debut;
    if (std::memcmp(entete, "fmt ", 4) == 0 && taille >= 16 && disponible >= 16) {
      const std::byte* f = wav.data() + debut;
      if (lire_u16(f) != 1) return std::nullopt;
      format.canaux = lire_u16(f + 2);
      format.frequence = lire_u32(f + 4);
      format.bits = lire_u16(f + 14);
      fmt_vu = true;
    } else if (std::memcmp(entete, "data", 4) == 0) {
      // The format must come before the samples, since they can't be checked or played without it.
      if (!fmt_vu || format.bits != 16 || format.canaux == 0) return std::nullopt;
      // Clipped to the bytes present, so a header that announces too much doesn't lead to a read
      // past the end.
      format.donnees = wav.subspan(debut, std::min<std::size_t>(taille, disponible));
      return format;
    }
    // Chunks are padded to an even length: a size of 5 takes up 6 bytes.
    pos = debut + taille + (taille & 1);
  }
  return std::nullopt;
}

class SonPulse : public Son {
 public:
  SonPulse() {
    std::thread([this] { lecteur(); }).detach();
  }
  void jouer(std::span<const std::byte> wav) override {
    std::lock_guard garde(verrou_);
    demande_ = wav;
    ++generation_;
    reveil_.notify_one();
  }
  void arreter() override {
    std::lock_guard garde(verrou_);
    // Drops a request the thread hasn't taken yet, which would otherwise start after the stop.
    demande_.reset();
    ++generation_;
    reveil_.notify_one();
  }

 private:
  void lecteur() {
    pthread_setname_np(pthread_self(), "kavro-son");
    for (;;) {
      std::span<const std::byte> wav;
      uint64_t generation;
      {
        std::unique_lock garde(verrou_);
        // The wake-up from `arreter` leaves no request, so the thread goes on waiting.
        reveil_.wait(garde, [&] { return demande_.has_value(); });
        wav = *demande_;
        demande_.reset();
        // Read under the same lock as the request, so that any later call shows up as a different
        // number.
        generation = generation_;
      }
      jouer_jusqua_remplacement(wav, generation);
    }
  }

  bool remplace(uint64_t generation) {
    std::lock_guard garde(verrou_);
    return generation_ != generation;
  }

  void jouer_jusqua_remplacement(std::span<const std::byte> wav, uint64_t generation) {
    auto format = lire_wav(wav);
    if (!format) return;
    pa_sample_spec format_pulse{PA_SAMPLE_S16LE, format->frequence, static_cast<uint8_t>(format->canaux)};
    int erreur = 0;
    pa_simple* flux = pa_simple_new(nullptr, "Kavro", PA_STREAM_PLAYBACK, nullptr, "alarm", &format_pulse, nullptr, nullptr,
                                    &erreur);
    if (!flux) return;  // no sound server: silence
    // Small pieces, so that a stop or a new sound takes over quickly.
    const std::size_t morceau = std::size_t(format->frequence) * format->canaux * 2 / 20;
    for (std::size_t pos = 0; pos < format->donnees.size() && !remplace(generation); pos += morceau) {
      const auto n = std::min(morceau, format->donnees.size() - pos);
      if (pa_simple_write(flux, format->donnees.data() + pos, n, &erreur) < 0) break;
    }
    // A replaced sound discards what is still buffered; one that reached its end waits for the
    // buffer to play out.
    if (remplace(generation))
      pa_simple_flush(flux, &erreur);
    else
      pa_simple_drain(flux, &erreur);
    pa_simple_free(flux);
  }

  std::mutex verrou_;
  std::condition_variable reveil_;
  std::optional<std::span<const std::byte>> demande_;
  uint64_t generation_ = 0;
};

}  // namespace

std::unique_ptr<Son> creer_son_pulse() { return std::make_unique<SonPulse>(); }

}  // namespace kavro
