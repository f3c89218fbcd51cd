// The SDL audio device that plays the mixer's output.
//
// One device, signed 16-bit stereo at 44100 frames per second, with a buffer of 1024 frames (what
// SDL's maintainers recommend for games: about 23 ms). SDL calls our callback on its own audio
// thread with the device's lock held, so the mixer runs under the same lock that the sound
// buffers take around their changes, and nowhere else is anything locked.
#include <SDL.h>

#include <cstdio>

#include "platform/audio/mixer.h"
#include "platform/sdl/sdl_driver.h"
#include "platform/audio/sound_driver.h"

namespace vantor::platform::sdl {
namespace {

constexpr int kRate = 44100;
constexpr Uint16 kDeviceFrames = 1024;

SDL_AudioDeviceID device = 0;

void SDLCALL FillDevice(void* /*userdata*/, Uint8* stream, int length) {
  SharedMixer().Mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 4);
}

bool OpenDevice(std::uint32_t& rate) {
  if (device != 0) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "Vantor: no audio driver: %s\n", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kDeviceFrames;
  want.callback = FillDevice;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants behind the callback.
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    std::fprintf(stderr, "Vantor: no audio device: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  rate = static_cast<std::uint32_t>(have.freq);
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void CloseDevice() {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void LockDevice() {
  if (device != 0) SDL_LockAudioDevice(device);
}

void UnlockDevice() {
  if (device != 0) SDL_UnlockAudioDevice(device);
}

const SoundOps kSoundOps{
    .openDevice = OpenDevice,
    .closeDevice = CloseDevice,
    .lockDevice = LockDevice,
    .unlockDevice = UnlockDevice,
};

}  // namespace

const SoundOps* SoundOperations() { return &kSoundOps; }

}  // namespace vantor::platform::sdl
