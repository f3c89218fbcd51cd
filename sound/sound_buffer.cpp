// Sound buffers as the engine's sound calls make and fill them.
#include "sound/sound_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "sound/soundx.h"

namespace vantor::sound {
namespace {

constexpr int kMaxRestores = 10;

SoundEndHandler endHandler = nullptr;

// NaN fails both range comparisons, so it is tested first; casting NaN or an out-of-range double
// to LONG is undefined.
LONG SaturatedLong(double value) {
  if (std::isnan(value)) return std::numeric_limits<LONG>::min();
  if (value >= 2147483647.0) return std::numeric_limits<LONG>::max();
  if (value <= -2147483648.0) return std::numeric_limits<LONG>::min();
  return static_cast<LONG>(value);
}

}  // namespace

WAVEFORMATEX SharedFormat(std::int32_t channels, std::int32_t bits, std::int32_t rate) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(channels);
  format.nSamplesPerSec = static_cast<DWORD>(rate);
  // Whole bytes per sample come first: 16-bit stereo gives 16 / 8 * 2 = 4, and at 22050 frames per
  // second 88200 bytes per second.
  format.nBlockAlign = static_cast<WORD>(bits / 8 * channels);
  format.nAvgBytesPerSec = format.nBlockAlign * static_cast<DWORD>(rate);
  format.wBitsPerSample = static_cast<WORD>(bits);
  format.cbSize = 0;
  return format;
}

DWORD BufferBytesFor(const SoundX& sound, WORD blockAlign) {
  // The product is formed in 64 bits so that it cannot wrap before the clamp; a negative frame
  // count gives 0 bytes.
  const std::uint64_t bytes = static_cast<std::uint64_t>(std::max(sound.samples, 0)) * blockAlign;
  return static_cast<DWORD>(std::min<std::uint64_t>(bytes, 0xFFFFFFFFu));
}

HRESULT LockWhole(IDirectSoundBuffer& buffer, DWORD bytes, void** region, DWORD* regionBytes, void** second,
                  DWORD* secondBytes) {
  HRESULT result = buffer.Lock(0, bytes, region, regionBytes, second, secondBytes, 0);
  // Only a lost buffer is retried, so there are at most 11 locks; any other error returns at once.
  // Whether a restore worked shows in the next lock.
  for (int restores = 0; result == DSERR_BUFFERLOST && restores < kMaxRestores; ++restores) {
    buffer.Restore();
    result = buffer.Lock(0, bytes, region, regionBytes, second, secondBytes, 0);
  }
  return result;
}

void CopyIntoRegion(void* region, DWORD regionBytes, const SoundX& sound, std::int32_t sharedBits) {
  const DWORD frameBytes = static_cast<DWORD>(sound.bits / 8) * sound.channels;
  const DWORD available = sound.data != nullptr ? static_cast<DWORD>(std::max(sound.bytes, 0)) : 0;
  // Rounded down to whole frames: a 10-byte region and 7 sound bytes in 4-byte frames give 4
  // copied and 6 silent. A frame size of 0 would divide by zero, hence the test.
  const DWORD copied = frameBytes == 0 ? 0 : std::min(regionBytes, available) / frameBytes * frameBytes;
  auto* target = static_cast<std::uint8_t*>(region);
  if (copied > 0) std::memcpy(target, sound.data, copied);
  // Unsigned 8-bit samples rest at 0x80, signed 16-bit ones at 0.
  std::memset(target + copied, sharedBits <= 8 ? 0x80 : 0, regionBytes - copied);
}

void SetSoundEndHandler(SoundEndHandler handler) { endHandler = handler; }

void SoundEnded(SoundX& sound) {
  if (endHandler != nullptr) endHandler(sound);
}

// Level 1 gives 0, 0.5 gives -2500 and 0 gives -5000, in hundredths of a decibel.
LONG VolumeOf(float volume) { return SaturatedLong(static_cast<double>(volume) * 5000.0 - 5000.0); }

LONG PanOf(float pan) { return SaturatedLong(static_cast<double>(pan) * 10000.0); }

}  // namespace vantor::sound
