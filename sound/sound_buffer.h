#pragma once
// Internal: what the engine's sound calls need to know of sound buffers and of a sound's bytes.
//
// Every buffer is made in the format of the first sound registered. A sound of another format is
// reported and still played in the shared format, so its bytes may not fill its buffer exactly;
// the fill therefore copies only what both the sound and the locked region hold, in whole frames
// of the sound, and leaves the rest of the region silent.

#include <cstdint>

#include "platform/api/dsound.h"

class SoundX;

namespace vantor::sound {

// The PCM format every buffer is made in.
WAVEFORMATEX SharedFormat(std::int32_t channels, std::int32_t bits, std::int32_t rate);

// The size of the buffer for `sound` in blocks of `blockAlign` bytes. Past 32 bits the size
// saturates, and the device refuses it as too large.
DWORD BufferBytesFor(const SoundX& sound, WORD blockAlign);

// Locks `bytes` from the start of the buffer, restoring a lost buffer a few times before giving up.
HRESULT LockWhole(IDirectSoundBuffer& buffer, DWORD bytes, void** region, DWORD* regionBytes, void** second,
                  DWORD* secondBytes);

// Fills the locked region: whole frames of the sound's bytes, then silence in the shared format
// (`sharedBits` bits per sample).
void CopyIntoRegion(void* region, DWORD regionBytes, const SoundX& sound, std::int32_t sharedBits);

// What the engine does when a sound it has registered is destroyed: let go of the sound's buffer
// (and with it the mixer's voice) and of its place in the list. The engine sets it when it
// registers its first sound; a sound's end of life calls it while the sound still has an index.
using SoundEndHandler = void (*)(SoundX& sound);
void SetSoundEndHandler(SoundEndHandler handler);
void SoundEnded(SoundX& sound);

// Takes every open music stream out of the mixer and closes its file; the engine's CleanUp calls
// it before the audio device closes. The streams stay usable objects without a file.
void CloseOpenStreams();

// The device values of a volume level (0 silent to 1 full) and a pan (-1 left to 1 right).
// Truncated toward zero; values beyond a 32-bit integer (and NaN) saturate, so that the device
// refuses them as it refuses any value outside its range.
LONG VolumeOf(float volume);
LONG PanOf(float pan);

}  // namespace vantor::sound
