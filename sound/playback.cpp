// Playing sounds: the engine's list of sounds with one sound buffer each, the shared format, the
// fill of a buffer from its sound, and play, rewind and stop.
//
// Every buffer is made in the format of the first sound registered. A sound of another format
// is reported and still played in the shared format, so its bytes may not fill its buffer
// exactly; the fill therefore copies only what both the sound and the locked region hold, in
// whole frames of the sound, and leaves the rest of the region silent.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/windx.h"
#include "platform/dsound.h"
#include "sound/soundx.h"

namespace {

constexpr int kGrowth = 10;
constexpr int kMaxRestores = 10;

// The buffer of a registered sound, or null: an index the engine never gave means no buffer.
IDirectSoundBuffer* BufferOf(const WinDX& engine, const SoundX& sound) {
  if (sound.bufferIndex < 0 || sound.bufferIndex >= engine.soundCount || engine.soundBuffers == nullptr) {
    return nullptr;
  }
  return engine.soundBuffers[sound.bufferIndex];
}

// Truncates toward zero; values beyond a 32-bit integer (and NaN) saturate, so that the device
// refuses them as it refuses any value outside its range.
LONG SaturatedLong(double value) {
  if (std::isnan(value)) return std::numeric_limits<LONG>::min();
  if (value >= 2147483647.0) return std::numeric_limits<LONG>::max();
  if (value <= -2147483648.0) return std::numeric_limits<LONG>::min();
  return static_cast<LONG>(value);
}

}  // namespace

int WinDX::AddSound(SoundX& sound) {
  if (soundCount == soundCapacity) {
    const std::int32_t capacity = soundCapacity + kGrowth;
    auto** grownSounds = new SoundX*[capacity]();
    auto** grownBuffers = new IDirectSoundBuffer*[capacity]();
    if (soundCount > 0) {
      std::copy(sounds, sounds + soundCount, grownSounds);
      std::copy(soundBuffers, soundBuffers + soundCount, grownBuffers);
    }
    delete[] sounds;
    delete[] soundBuffers;
    sounds = grownSounds;
    soundBuffers = grownBuffers;
    soundCapacity = capacity;
  }
  sounds[soundCount] = &sound;

  if (soundCount == 0) {
    soundChannels = sound.channels;
    soundBits = sound.bits;
    soundRate = static_cast<std::int32_t>(sound.rate);
  } else {
    if (sound.channels != soundChannels) ReportError(SOUNDMATCH_FAILED);
    if (sound.bits != soundBits) ReportError(SOUNDMATCH_FAILED);
    if (static_cast<std::int32_t>(sound.rate) != soundRate) ReportError(SOUNDMATCH_FAILED);
  }
  soundBuffers[soundCount] = nullptr;

  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(soundChannels);
  format.nSamplesPerSec = static_cast<DWORD>(soundRate);
  format.nBlockAlign = static_cast<WORD>(soundBits / 8 * soundChannels);
  format.nAvgBytesPerSec = format.nBlockAlign * static_cast<DWORD>(soundRate);
  format.wBitsPerSample = static_cast<WORD>(soundBits);
  format.cbSize = 0;

  DSBUFFERDESC description{};
  description.dwSize = 36;
  description.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
  // Past 32 bits the size saturates, and the device refuses it as too large.
  const std::uint64_t bufferBytes =
      static_cast<std::uint64_t>(std::max(sound.samples, 0)) * format.nBlockAlign;
  description.dwBufferBytes = static_cast<DWORD>(std::min<std::uint64_t>(bufferBytes, 0xFFFFFFFFu));
  description.dwReserved = 0;
  description.lpwfxFormat = &format;
  description.guid3DAlgorithm = GUID{};

  const HRESULT result = directSound == nullptr
                             ? DSERR_INVALIDCALL
                             : directSound->CreateSoundBuffer(&description, &soundBuffers[soundCount], nullptr);
  if (result < 0) {
    soundBuffers[soundCount] = nullptr;
    ReportError(SOUNDCREATE_FAILED);
  }
  return soundCount++;
}

void WinDX::FillSoundBuffer(SoundX& sound) {
  if (sound.bufferIndex == -1) sound.bufferIndex = AddSound(sound);
  if (sound.bufferIndex < 0 || sound.bufferIndex >= soundCount) return;
  IDirectSoundBuffer* buffer = soundBuffers[sound.bufferIndex];
  const DWORD frameBytes = static_cast<DWORD>(sound.bits / 8) * sound.channels;
  if (buffer == nullptr || frameBytes == 0) {
    sound.reload = false;
    return;
  }

  DSBCAPS caps{};
  caps.dwSize = 20;
  if (buffer->GetCaps(&caps) != DS_OK) {
    caps.dwBufferBytes = 0;
    ReportError(SOUNDCAPS_FAILED);
  }
  if (caps.dwBufferBytes / frameBytes != static_cast<DWORD>(sound.samples)) ReportError(SOUNDBUFLEN_FAILED);

  void* region = nullptr;
  DWORD regionBytes = 0;
  void* second = nullptr;
  DWORD secondBytes = 0;
  HRESULT result = buffer->Lock(0, caps.dwBufferBytes, &region, &regionBytes, &second, &secondBytes, 0);
  for (int restores = 0; result == DSERR_BUFFERLOST && restores < kMaxRestores; ++restores) {
    buffer->Restore();
    result = buffer->Lock(0, caps.dwBufferBytes, &region, &regionBytes, &second, &secondBytes, 0);
  }

  if (result != DS_OK) {
    if (result == DSERR_BUFFERLOST) status = SOUNDLOST_FAIL;
    else if (result == DSERR_INVALIDCALL) status = SOUNDINVALID_FAIL;
    else if (result == DSERR_INVALIDPARAM) status = SOUNDPARAM_FAIL;
    else if (result == DSERR_PRIOLEVELNEEDED) status = SOUNDPRIORITY_FAIL;
    ReportStatus();
  } else {
    // Only what both the sound and the region hold, in whole frames of the sound; silence after.
    const DWORD available = sound.data != nullptr ? static_cast<DWORD>(std::max(sound.bytes, 0)) : 0;
    const DWORD copied = std::min(regionBytes, available) / frameBytes * frameBytes;
    auto* target = static_cast<std::uint8_t*>(region);
    if (copied > 0) std::memcpy(target, sound.data, copied);
    std::memset(target + copied, soundBits <= 8 ? 0x80 : 0, regionBytes - copied);
    buffer->Unlock(region, regionBytes, second, secondBytes);
  }
  sound.reload = false;
}

void WinDX::PlaySound(SoundX& sound, bool resume) {
  if (!soundReady) return;
  if (sound.NeedsReload()) FillSoundBuffer(sound);
  IDirectSoundBuffer* buffer = BufferOf(*this, sound);
  if (buffer == nullptr) return;
  if (!resume) buffer->SetCurrentPosition(0);
  buffer->Play(0, 0, 0);
}

void WinDX::PlaySound(SoundX& sound, bool resume, float volume, float pan) {
  if (!soundReady) return;
  if (sound.NeedsReload()) FillSoundBuffer(sound);
  IDirectSoundBuffer* buffer = BufferOf(*this, sound);
  if (buffer == nullptr) return;
  if (!resume) buffer->SetCurrentPosition(0);
  buffer->SetVolume(SaturatedLong(static_cast<double>(volume) * 5000.0 - 5000.0));
  buffer->SetPan(SaturatedLong(static_cast<double>(pan) * 10000.0));
  buffer->Play(0, 0, 0);
}

void WinDX::RewindSound(SoundX& sound) {
  if (!soundReady) return;
  if (sound.NeedsReload()) FillSoundBuffer(sound);
  IDirectSoundBuffer* buffer = BufferOf(*this, sound);
  if (buffer == nullptr) return;
  buffer->SetCurrentPosition(0);
}

void WinDX::StopSound(SoundX& sound) {
  if (!soundReady) return;
  IDirectSoundBuffer* buffer = BufferOf(*this, sound);
  if (buffer != nullptr) buffer->Stop();
}
