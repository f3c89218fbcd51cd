// Feeds any bytes to a music stream as a file: an OGG Vorbis file (or a WAV file, by its first
// bytes) that the stream opens or refuses, and, when it opens, plays through the mixer: from
// the start, looped between two frames the input picks, and after a seek. Whatever the file
// holds, the stream must stay within its length and never read outside what it decoded.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/api/dsound.h"
#include "platform/sim/sim.h"
#include "sound/music_stream.h"

namespace {

const std::string& InputPath() {
  static const std::string path = "/tmp/fuzz_ogg_" + std::to_string(getpid()) + ".ogg";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static IDirectSound* sound = [] {
    vantor::sim::Install();
    IDirectSound* made = nullptr;
    DirectSoundCreate(nullptr, &made, nullptr);
    return made;
  }();
  (void)sound;
  std::FILE* file = std::fopen(InputPath().c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(bytes, 1, size, file);
  std::fclose(file);
  static MusicStream music;
  if (!music.Open(InputPath().c_str())) return 0;
  const std::int64_t length = music.GetLength();
  if (length <= 0) __builtin_trap();
  music.Play();
  vantor::sim::PullAudio(3000);
  const std::int64_t start = size > 0 ? bytes[size - 1] % length : 0;
  if (music.SetLoopPoints(start, start + 1 + (length - start - 1) / 2)) {
    music.Play();
    vantor::sim::PullAudio(5000);
  }
  music.Seek(length / 3);
  music.Resume();
  vantor::sim::PullAudio(2000);
  const std::int64_t position = music.GetPosition();
  if (position < 0 || position > length) __builtin_trap();
  return 0;
}
