// The mixer. Voices are summed into a 32-bit accumulator a block at a time and clamped once at
// the end, so loud mixes saturate instead of wrapping. A voice whose rate is the device's is
// copied frame for frame (the common case, kept simple enough for the compiler to vectorise);
// any other rate steps through the voice in 32.32 fixed point and interpolates linearly between
// neighbouring frames.
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vantor::platform {
namespace {

constexpr std::size_t kBlockFrames = 1024;
constexpr std::uint64_t kOne = std::uint64_t{1} << 32;

std::int32_t GainOfAttenuation(std::int64_t hundredthsOfDb) {
  if (hundredthsOfDb >= 10000) return 0;
  if (hundredthsOfDb <= 0) return kUnityGain;
  const double gain = std::pow(10.0, -static_cast<double>(hundredthsOfDb) / 2000.0);
  return static_cast<std::int32_t>(std::lround(gain * kUnityGain));
}

// One frame of a voice as left and right samples on the 16-bit scale.
struct Frame {
  std::int32_t left;
  std::int32_t right;
};

Frame FetchFrame(const MixerVoice& voice, std::uint32_t index) {
  const PcmFormat& format = voice.format;
  if (format.bits == 16) {
    const auto* samples = static_cast<const std::int16_t*>(voice.data) + std::size_t{index} * format.channels;
    return {samples[0], format.channels > 1 ? samples[1] : samples[0]};
  }
  const auto* bytes = static_cast<const std::uint8_t*>(voice.data) + std::size_t{index} * format.channels;
  const std::int32_t left = (bytes[0] - 128) * 256;
  return {left, format.channels > 1 ? (bytes[1] - 128) * 256 : left};
}

// The voice's rate is the device's: frame i of the output is frame i of the voice.
void MixSameRate(const MixerVoice& voice, std::uint32_t first, std::size_t count, std::int32_t* out) {
  const std::int32_t gl = voice.gainLeft;
  const std::int32_t gr = voice.gainRight;
  const PcmFormat& format = voice.format;
  if (format.bits == 16 && format.channels == 2) {
    const auto* in = static_cast<const std::int16_t*>(voice.data) + std::size_t{first} * 2;
    for (std::size_t i = 0; i < count; ++i) {
      out[2 * i] += (in[2 * i] * gl) >> 16;
      out[2 * i + 1] += (in[2 * i + 1] * gr) >> 16;
    }
    return;
  }
  if (format.bits == 16 && format.channels == 1) {
    const auto* in = static_cast<const std::int16_t*>(voice.data) + first;
    for (std::size_t i = 0; i < count; ++i) {
      out[2 * i] += (in[i] * gl) >> 16;
      out[2 * i + 1] += (in[i] * gr) >> 16;
    }
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const Frame frame = FetchFrame(voice, first + static_cast<std::uint32_t>(i));
    out[2 * i] += (frame.left * gl) >> 16;
    out[2 * i + 1] += (frame.right * gr) >> 16;
  }
}

// Any other rate: linear interpolation between the two frames around the position.
std::size_t MixResampled(MixerVoice& voice, std::uint64_t step, std::size_t count, std::int32_t* out) {
  std::size_t i = 0;
  for (; i < count; ++i) {
    const std::uint64_t index = voice.position >> 32;
    if (index >= voice.frames) break;
    const auto at = static_cast<std::uint32_t>(index);
    const Frame a = FetchFrame(voice, at);
    const Frame b = at + 1 < voice.frames ? FetchFrame(voice, at + 1) : a;
    const auto fraction = static_cast<std::int64_t>((voice.position >> 16) & 0xFFFF);
    const auto left = static_cast<std::int32_t>(a.left + (((b.left - a.left) * fraction) >> 16));
    const auto right = static_cast<std::int32_t>(a.right + (((b.right - a.right) * fraction) >> 16));
    out[2 * i] += (left * voice.gainLeft) >> 16;
    out[2 * i + 1] += (right * voice.gainRight) >> 16;
    voice.position += step;
  }
  return i;
}

void MixVoice(MixerVoice& voice, std::uint32_t outputRate, std::size_t count, std::int32_t* out) {
  if (voice.data == nullptr || voice.format.rate == 0 || outputRate == 0 ||
      (voice.format.bits != 8 && voice.format.bits != 16) || voice.format.channels == 0) {
    voice.playing = false;
    return;
  }
  const std::uint64_t step = (std::uint64_t{voice.format.rate} << 32) / outputRate;
  if (step == kOne && (voice.position & (kOne - 1)) == 0) {
    const std::uint64_t first = voice.position >> 32;
    const std::uint64_t left = first < voice.frames ? voice.frames - first : 0;
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, count));
    MixSameRate(voice, static_cast<std::uint32_t>(first), n, out);
    voice.position += static_cast<std::uint64_t>(n) << 32;
  } else {
    MixResampled(voice, step, count, out);
  }
  if ((voice.position >> 32) >= voice.frames) {
    // Played to the end: stop, and start from the beginning next time.
    voice.playing = false;
    voice.position = 0;
  }
}

}  // namespace

void GainsFor(std::int32_t volume, std::int32_t pan, std::int32_t& left, std::int32_t& right) {
  const std::int64_t base = -static_cast<std::int64_t>(volume);
  left = GainOfAttenuation(base + std::max<std::int64_t>(pan, 0));
  right = GainOfAttenuation(base + std::max<std::int64_t>(-static_cast<std::int64_t>(pan), 0));
}

void Mixer::Attach(MixerVoice* voice) {
  if (std::find(voices_.begin(), voices_.end(), voice) == voices_.end()) voices_.push_back(voice);
}

void Mixer::Detach(MixerVoice* voice) { voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end()); }

void Mixer::AttachStream(MixerStream* stream) {
  if (std::find(streams_.begin(), streams_.end(), stream) == streams_.end()) streams_.push_back(stream);
}

void Mixer::DetachStream(MixerStream* stream) {
  streams_.erase(std::remove(streams_.begin(), streams_.end(), stream), streams_.end());
}

void Mixer::Mix(std::int16_t* out, std::size_t frames) {
  std::int32_t sum[2 * kBlockFrames];
  while (frames > 0) {
    const std::size_t n = std::min(frames, kBlockFrames);
    std::memset(sum, 0, sizeof(std::int32_t) * 2 * n);
    for (MixerVoice* voice : voices_) {
      if (voice->playing) MixVoice(*voice, rate_, n, sum);
    }
    for (MixerStream* stream : streams_) stream->MixInto(sum, n, rate_);
    for (std::size_t i = 0; i < 2 * n; ++i) out[i] = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
    out += 2 * n;
    frames -= n;
  }
}

Mixer& SharedMixer() {
  static Mixer mixer;
  return mixer;
}

}  // namespace vantor::platform
