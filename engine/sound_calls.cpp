// The engine's sound calls: its list of sounds with one sound buffer each, the shared format,
// the fill of a buffer from its sound, and play, rewind and stop.
#include <algorithm>

#include "base/debugger.h"
#include "engine/windx.h"
#include "platform/api/dsound.h"
#include "sound/sound_buffer.h"
#include "sound/soundx.h"
#include "sound/voice_pool.h"

namespace {

constexpr int kGrowth = 10;

// The buffer of a registered sound, or null: an index the engine never gave means no buffer.
IDirectSoundBuffer* BufferOf(const WinDX& engine, const SoundX& sound) {
  if (sound.bufferIndex < 0 || sound.bufferIndex >= engine.soundCount || engine.soundBuffers == nullptr) {
    return nullptr;
  }
  return engine.soundBuffers[sound.bufferIndex];
}

// Makes the buffer of the sound at `index`, in the shared format; a failure is reported and leaves
// the place without a buffer.
void CreateBufferFor(WinDX& engine, SoundX& sound, std::int32_t index) {
  engine.soundBuffers[index] = nullptr;

  WAVEFORMATEX format = vantor::sound::SharedFormat(engine.soundChannels, engine.soundBits, engine.soundRate);

  DSBUFFERDESC description{};
  description.dwSize = 36;
  description.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
  description.dwBufferBytes = vantor::sound::BufferBytesFor(sound, format.nBlockAlign);
  description.dwReserved = 0;
  description.lpwfxFormat = &format;
  description.guid3DAlgorithm = GUID{};

  const HRESULT result = engine.directSound == nullptr
                             ? DSERR_INVALIDCALL
                             : engine.directSound->CreateSoundBuffer(&description, &engine.soundBuffers[index], nullptr);
  if (result < 0) {
    engine.soundBuffers[index] = nullptr;
    engine.ReportError(SOUNDCREATE_FAILED);
  }
}

// A registered sound's end of life: its buffer is released, which takes its voice out of the
// mixer, and its place in the list is left empty for the next sound.
void ForgetSound(SoundX& sound) {
  WinDX& engine = Vantor;
  const std::int32_t index = sound.bufferIndex;
  // After CleanUp (a sound that is a global of the game ends after it) there is nothing to let go.
  if (engine.sounds == nullptr || index < 0 || index >= engine.soundCount || engine.sounds[index] != &sound) return;
  // Overlapping plays of the sound stop with it, as its own buffer does.
  vantor::sound::ForgetPlaysOf(sound);
  if (engine.soundBuffers[index] != nullptr) {
    engine.soundBuffers[index]->Stop();
    engine.soundBuffers[index]->Release();
    engine.soundBuffers[index] = nullptr;
  }
  engine.sounds[index] = nullptr;
}

// The first place a destroyed sound left empty, or -1.
std::int32_t EmptyPlace(const WinDX& engine) {
  for (std::int32_t i = 0; i < engine.soundCount; ++i) {
    if (engine.sounds[i] == nullptr) return i;
  }
  return -1;
}

}  // namespace

int WinDX::AddSound(SoundX& sound) {
  vantor::sound::SetSoundEndHandler(ForgetSound);
  // Places that destroyed sounds left are taken again, so a game that makes and drops sounds
  // keeps a list of the sounds it has, not of every sound it ever had.
  const std::int32_t place = soundCount > 0 ? EmptyPlace(*this) : -1;
  if (place >= 0) {
    sounds[place] = &sound;
    if (sound.channels != soundChannels) ReportError(SOUNDMATCH_FAILED);
    if (sound.bits != soundBits) ReportError(SOUNDMATCH_FAILED);
    if (static_cast<std::int32_t>(sound.rate) != soundRate) ReportError(SOUNDMATCH_FAILED);
    CreateBufferFor(*this, sound, place);
    return place;
  }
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
  CreateBufferFor(*this, sound, soundCount);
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
  const HRESULT result =
      vantor::sound::LockWhole(*buffer, caps.dwBufferBytes, &region, &regionBytes, &second, &secondBytes);

  if (result != DS_OK) {
    if (result == DSERR_BUFFERLOST) status = SOUNDLOST_FAIL;
    else if (result == DSERR_INVALIDCALL) status = SOUNDINVALID_FAIL;
    else if (result == DSERR_INVALIDPARAM) status = SOUNDPARAM_FAIL;
    else if (result == DSERR_PRIOLEVELNEEDED) status = SOUNDPRIORITY_FAIL;
    // A lock that fails fill after fill (a game that loads its sounds anew as it plays) is
    // reported when it starts failing, not at every fill.
    if (!library_.soundFillFailureReported) ReportStatus();
    library_.soundFillFailureReported = true;
    sound.reload = false;
    return;
  }
  library_.soundFillFailureReported = false;
  vantor::sound::CopyIntoRegion(region, regionBytes, sound, soundBits);
  // A buffer left locked would refuse every later fill: one failed unlock is tried once more.
  if (buffer->Unlock(region, regionBytes, second, secondBytes) == DS_OK ||
      buffer->Unlock(region, regionBytes, second, secondBytes) == DS_OK) {
    sound.reload = false;
    return;
  }
  // Refused twice: the buffer would stay locked for good, so it is made again, and the sound is
  // filled again at its next play.
  buffer->Stop();
  buffer->Release();
  CreateBufferFor(*this, sound, sound.bufferIndex);
  if (!library_.soundBufferRemadeLogged) {
    DebugLog.Write("WinDX::FillSoundBuffer: A sound buffer could not be unlocked; it was made again.\n", "");
  }
  library_.soundBufferRemadeLogged = true;
  sound.reload = true;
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
  buffer->SetVolume(vantor::sound::VolumeOf(volume));
  buffer->SetPan(vantor::sound::PanOf(pan));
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
