// The sound record: construction, end of life, cutting a sound shorter.
#include "sound/soundx.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "sound/sound_buffer.h"

SoundX::SoundX()
    : rate(0), bits(0), channels(0), length(0.0f), samples(0), bytes(0), data(nullptr), bufferIndex(-1),
      reload(true) {}

// A sound the engine has registered tells it first, so that the engine lets go of the sound's
// buffer and forgets the pointer before the samples go.
SoundX::~SoundX() {
  if (bufferIndex >= 0) vantor::sound::SoundEnded(*this);
  delete[] data;
}

bool SoundX::NeedsReload() { return bufferIndex == -1 || reload; }

void SoundX::Shorten(float seconds) {
  if (data == nullptr || !(length > seconds)) return;
  if (seconds < 0.0f) seconds = 0.0f;
  // `length` is a float, so for long sounds the count can come out one frame above what the
  // sound holds: never keep more frames than there are.
  const auto wanted = static_cast<std::int64_t>(static_cast<double>(seconds) * rate);
  const std::int64_t frames = std::clamp<std::int64_t>(wanted, 0, samples);
  const std::int64_t frameBytes = static_cast<std::int64_t>(bits / 8) * channels;
  const std::int64_t newBytes = frameBytes * frames;
  std::uint8_t* kept = nullptr;
  if (newBytes > 0) {
    kept = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(newBytes)];
    if (kept == nullptr) return;
    std::memcpy(kept, data, static_cast<std::size_t>(newBytes));
  }
  delete[] data;
  data = kept;
  bytes = static_cast<std::int32_t>(newBytes);
  samples = static_cast<std::int32_t>(frames);
  length = seconds;
  reload = true;
}
