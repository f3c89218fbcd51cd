#pragma once
// Small helpers shared by the sound suites: sounds made by hand, and reading a buffer back.

#include <cstdint>
#include <vector>

#include "platform/api/dsound.h"
#include "sound/soundx.h"

namespace vantor::test {

// Gives `sound` `frames` frames of the format; sample k of the data is `first + k` (wrapped to
// the sample size), so any copied byte says where it came from.
inline void MakeSound(SoundX& sound, std::uint32_t rate, std::uint16_t bits, std::uint16_t channels,
                      std::int32_t frames, int first = 1) {
  delete[] sound.data;
  sound.rate = rate;
  sound.bits = bits;
  sound.channels = channels;
  sound.samples = frames;
  sound.bytes = frames * (bits / 8) * channels;
  sound.length = static_cast<float>(frames) / static_cast<float>(rate);
  sound.data = sound.bytes > 0 ? new std::uint8_t[static_cast<std::size_t>(sound.bytes)] : nullptr;
  const int count = frames * channels;
  for (int k = 0; k < count; ++k) {
    if (bits == 8) {
      sound.data[k] = static_cast<std::uint8_t>(first + k);
    } else {
      const auto value = static_cast<std::int16_t>(first + k);
      sound.data[2 * k] = static_cast<std::uint8_t>(value & 0xFF);
      sound.data[2 * k + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    }
  }
  sound.reload = true;
}

// The whole content of a buffer, read through Lock and Unlock.
inline std::vector<std::uint8_t> BufferBytes(IDirectSoundBuffer* buffer) {
  DSBCAPS caps{};
  caps.dwSize = 20;
  if (buffer->GetCaps(&caps) != DS_OK) return {};
  void* region = nullptr;
  DWORD size = 0;
  if (buffer->Lock(0, caps.dwBufferBytes, &region, &size, nullptr, nullptr, 0) != DS_OK) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(region);
  std::vector<std::uint8_t> copy(bytes, bytes + size);
  buffer->Unlock(region, size, nullptr, 0);
  return copy;
}

}  // namespace vantor::test
