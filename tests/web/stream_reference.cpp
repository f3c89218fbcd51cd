// The desktop's reference for the stream page: the stream scene (stream_scene.h) mixed on the
// simulated device at the page's rate, and the FNV-1a hash of its first frames' samples, as the
// page's audio output hashes what it receives.
//
//   stream_reference RATE MUSIC_FILE      prints "audio-hash RATE FRAMES HASH"
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/bootstrap/built_in_drivers.h"
#include "platform/sim/sim.h"
#include "tests/web/stream_scene.h"
#include "vantor.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: stream_reference RATE MUSIC_FILE\n");
    return 2;
  }
  const auto rate = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
  vantor::platform::RegisterBuiltInDrivers();
  vantor::sim::Install();
  vantor::sim::SetAudioRate(rate);
  if (DirectSoundCreate(nullptr, &Vantor.directSound, nullptr) != DS_OK) return 1;
  Vantor.soundReady = true;
  MusicStream music;
  SoundX shot;
  if (!stream_scene::Start(music, shot, argv[2])) {
    std::fprintf(stderr, "stream_reference: the scene did not start\n");
    return 1;
  }
  std::uint32_t hash = 2166136261u;
  for (int done = 0; done < stream_scene::kHashFrames; done += 1024) {
    for (const std::int16_t sample : vantor::sim::PullAudio(1024)) {
      hash = (hash ^ static_cast<std::uint16_t>(sample)) * 16777619u;
    }
  }
  std::printf("audio-hash %u %d %08x\n", rate, stream_scene::kHashFrames, hash);
  Vantor.CleanUp();
  return 0;
}
