#pragma once
// Internal: the pool of voices behind the engine's overlapping plays.
//
// A fixed number of mixer voices (kVoiceCount) lets one loaded sound play several times at once,
// each play with its own level, pan and stop. Voices play a copy of the sound's samples in the
// sound's own format, taken when the sound is first played this way and again whenever the sound
// says it must be reloaded; a copy lives as long as a voice still plays it, so a sound loaded anew
// or destroyed mid-play never pulls samples from under a voice. When every voice is busy the play
// that started first is stopped for the new one, and the debug log says so.
//
// Handles are slot + kVoiceCount × generation, so a handle whose play has been stolen or has
// ended no longer reaches the voice's next play.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/mixer.h"

class SoundX;

namespace vantor::sound {

inline constexpr int kVoiceCount = 32;

// The device values of a level from 0 (silent) to 1 (full) in hundredths of a decibel:
// 2000 × log10(level), so that the mixer's gain 10^(value/2000) is the level itself. Levels at or
// below 10^-5 (−100 dB) and NaN are silence (−10000); levels at or above 1 are full (0).
std::int32_t VolumeOfLevel(float level);

class VoicePool {
 public:
  VoicePool();
  ~VoicePool();
  VoicePool(const VoicePool&) = delete;
  VoicePool& operator=(const VoicePool&) = delete;

  // Starts a play of `sound` from its beginning; returns its handle, or -1 when the sound has no
  // samples. `refresh` makes the pool copy the sound's samples again first.
  std::int32_t Play(SoundX& sound, bool refresh, float level, float pan);
  void SetLevel(std::int32_t handle, float level);
  void SetPan(std::int32_t handle, float pan);
  void Stop(std::int32_t handle);
  bool Playing(std::int32_t handle);
  // Stops every play of `sound` and lets go of its copy (the sound is going away).
  void Forget(const SoundX& sound);
  // Stops every play.
  void StopAll();

 private:
  struct Samples {
    const SoundX* sound = nullptr;
    std::vector<std::int16_t> block;  // the sound's bytes, in 16-bit units for alignment
    std::uint32_t frames = 0;
    platform::PcmFormat format;
  };
  struct Slot {
    platform::MixerVoice voice;
    std::shared_ptr<const Samples> samples;
    std::int32_t generation = 0;
    std::uint64_t started = 0;  // the order of plays: the smallest is the oldest
    float level = 1.0f;
    float pan = 0.0f;
  };

  Slot* SlotOf(std::int32_t handle);
  std::shared_ptr<const Samples> SamplesOf(const SoundX& sound, bool refresh);
  void ApplyGains(Slot& slot);

  Slot slots_[kVoiceCount];
  std::vector<std::shared_ptr<const Samples>> copies_;
  std::uint64_t plays_ = 0;
};

VoicePool& SharedVoicePool();
// Forgets `sound` in the pool when there is one (a game that never plays this way has none).
void ForgetPlaysOf(const SoundX& sound);

}  // namespace vantor::sound
