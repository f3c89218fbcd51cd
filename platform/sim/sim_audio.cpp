// The simulated audio device: it plays only when a test pulls frames from it, on the test's own
// thread, so a test sees exactly what the mixer makes. Its lock counts its holds instead of
// excluding anyone, so a test can check that every buffer operation takes it and lets it go.
#include "platform/sim/sim_audio.h"

#include "platform/audio/mixer.h"
#include "platform/sim/sim_modules.h"
#include "platform/audio/sound_driver.h"

namespace vantor::sim {
namespace {

struct AudioState {
  std::uint32_t rate = 44100;
  bool available = true;
  bool open = false;
  int lockCount = 0;
  int lockDepth = 0;
};

AudioState& State() {
  static AudioState state;
  return state;
}

bool OpenDevice(std::uint32_t& rate) {
  AudioState& state = State();
  if (!state.available) return false;
  state.open = true;
  rate = state.rate;
  return true;
}

void CloseDevice() { State().open = false; }

void LockDevice() {
  ++State().lockCount;
  ++State().lockDepth;
}

void UnlockDevice() { --State().lockDepth; }

const platform::SoundOps kSoundOps{
    .openDevice = OpenDevice,
    .closeDevice = CloseDevice,
    .lockDevice = LockDevice,
    .unlockDevice = UnlockDevice,
};

}  // namespace

void SetAudioRate(std::uint32_t rate) { State().rate = rate; }
void SetAudioDeviceAvailable(bool available) { State().available = available; }
bool AudioDeviceOpen() { return State().open; }

std::vector<std::int16_t> PullAudio(std::size_t frames) {
  std::vector<std::int16_t> out(frames * 2, 0);
  if (!State().open) return out;
  LockDevice();
  platform::SharedMixer().Mix(out.data(), frames);
  UnlockDevice();
  return out;
}

int AudioLockCount() { return State().lockCount; }
int AudioLockDepth() { return State().lockDepth; }

namespace detail {

const platform::SoundOps* SoundOperations() { return &kSoundOps; }

// The device's open state belongs to the DirectSound objects that opened it, so a reset keeps
// it: a test that forgot to release its object would otherwise leave them out of step.
void ResetAudio() {
  AudioState& state = State();
  state.rate = 44100;
  state.available = true;
  state.lockCount = 0;
  state.lockDepth = 0;
}

}  // namespace detail
}  // namespace vantor::sim
