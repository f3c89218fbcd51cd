// Feeds any bytes to the WAV reader as a file, into one sound that every input is loaded into in
// turn, and plays what loaded through the engine's buffers and the mixer. The reader may refuse
// a file (false), or end the program after its message; the fatal exit throws here instead, so
// the fuzzer goes on.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/fatal_internal.h"
#include "engine/windx.h"
#include "platform/api/dsound.h"
#include "platform/sim/sim.h"
#include "sound/soundx.h"

namespace {

struct ProgramEnded {};

[[noreturn]] void ThrowInsteadOfExit(int) { throw ProgramEnded{}; }

const std::string& InputPath() {
  static const std::string path = "/tmp/fuzz_wav_" + std::to_string(getpid()) + ".wav";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static const bool ready = [] {
    vantor::sim::Install();
    vantor::detail::SetFatalExitHandler(ThrowInsteadOfExit);
    if (DirectSoundCreate(nullptr, &Vantor.directSound, nullptr) == DS_OK) Vantor.soundReady = true;
    return true;
  }();
  (void)ready;
  vantor::sim::ClearMessageBoxes();
  std::FILE* file = std::fopen(InputPath().c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(bytes, 1, size, file);
  std::fclose(file);
  // The same sound for every input: a long file, then a short or a damaged one.
  static SoundX sound;
  try {
    if (sound.LoadWav(InputPath().c_str()) && sound.bytes > 0) {
      // Touch every byte the record says it holds.
      volatile std::uint8_t sum = 0;
      for (std::int32_t i = 0; i < sound.bytes; ++i) sum = static_cast<std::uint8_t>(sum + sound.data[i]);
      if (sound.samples * (sound.bits / 8) * sound.channels != sound.bytes) __builtin_trap();
    }
  } catch (const ProgramEnded&) {
  }
  // Whatever the sound holds now is played from its start.
  Vantor.PlaySound(sound, false, 0.5f, 0.25f);
  vantor::sim::PullAudio(512);
  return 0;
}
