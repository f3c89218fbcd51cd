#pragma once
// The driver-neutral mixer: turns every playing sound buffer into one output stream of signed
// 16-bit stereo frames at the device's rate.
//
// Each buffer is one voice: PCM frames of its own rate, sample size (8-bit unsigned or 16-bit
// signed) and channel count, a play position, and a gain for each side made from its volume and
// pan. A voice plays once from its position to its end; at the end it stops and its position goes
// back to the start. Stopping keeps the position, so playing again goes on from there.
//
// The mixer runs on the device's thread. Voices are changed only by the game thread and only
// while it holds the device's lock, so the mixer itself never locks anything.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantor::platform {

struct PcmFormat {
  std::uint32_t rate = 0;      ///< frames per second
  std::uint16_t bits = 0;      ///< 8 (unsigned) or 16 (signed)
  std::uint16_t channels = 0;  ///< the first two are played; one channel plays on both sides
  std::uint32_t FrameBytes() const { return static_cast<std::uint32_t>(bits / 8) * channels; }
};

/// Gains are fixed point with 16 fraction bits: kUnityGain is full level.
constexpr std::int32_t kUnityGain = 1 << 16;

struct MixerVoice {
  const void* data = nullptr;  ///< `frames` whole frames; 16-bit formats are 2-byte aligned
  std::uint32_t frames = 0;
  PcmFormat format;
  std::uint64_t position = 0;  ///< in frames of the voice, 32 fraction bits
  std::int32_t gainLeft = kUnityGain;
  std::int32_t gainRight = kUnityGain;
  bool playing = false;
};

/// The gains of a volume and a pan, both in hundredths of a decibel: the volume attenuates both
/// sides (10^(volume/2000)); a pan above 0 attenuates the left side by pan/100 dB more, a pan below
/// 0 the right side by −pan/100 dB. An attenuation of 100 dB or more is silence.
void GainsFor(std::int32_t volume, std::int32_t pan, std::int32_t& left, std::int32_t& right);

/// A source the mixer pulls from as it pulls from voices: a music stream that decodes as it plays.
/// `MixInto` runs on the device's thread with the device's lock held (as every voice does), adds
/// `frames` stereo frames on the 16-bit scale into `sum` (left, right, ...) and must never block:
/// a source that has nothing to give adds nothing.
class MixerStream {
 public:
  virtual ~MixerStream() = default;
  virtual void MixInto(std::int32_t* sum, std::size_t frames, std::uint32_t outputRate) = 0;
};

class Mixer {
 public:
  void SetOutputRate(std::uint32_t rate) { rate_ = rate; }
  std::uint32_t OutputRate() const { return rate_; }
  void Attach(MixerVoice* voice);
  void Detach(MixerVoice* voice);
  /// Streams are mixed after the voices, in the order they were attached.
  void AttachStream(MixerStream* stream);
  void DetachStream(MixerStream* stream);
  /// Writes `frames` stereo frames (left, right, left, ...) of every playing voice into `out`,
  /// advancing each voice, stopping those that reach their end.
  void Mix(std::int16_t* out, std::size_t frames);

 private:
  std::vector<MixerVoice*> voices_;
  std::vector<MixerStream*> streams_;
  std::uint32_t rate_ = 44100;
};

/// The mixer the audio device plays.
Mixer& SharedMixer();

}  // namespace vantor::platform
