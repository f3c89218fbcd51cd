// Plays a short loud sound on the disk driver again and again, and watches the device's output
// file for the first frame that is not silent after each Play.
#include "bench/sound/play_latency.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/driver/driver.h"
#include "platform/api/dsound.h"

namespace vantor::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Reads what the device has written since the last call; true at the first non-silent frame.
bool HeardSound(std::FILE* file) {
  std::int16_t frame[2];
  while (std::fread(frame, sizeof frame, 1, file) == 1) {
    if (frame[0] != 0 || frame[1] != 0) return true;
  }
  std::clearerr(file);
  return false;
}

}  // namespace

std::vector<double> MeasurePlayLatency(int runs) {
  const std::string path = "/tmp/vantor_bench_latency_" + std::to_string(getpid()) + ".raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  unsetenv("SDL_DISKAUDIODELAY");
  platform::SetDriver(nullptr);

  std::vector<double> delays;
  IDirectSound* sound = nullptr;
  if (DirectSoundCreate(nullptr, &sound, nullptr) != DS_OK) return delays;
  WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, 44100, 4 * 44100, 4, 16, 0};
  DSBUFFERDESC description{36, 0xE0, 4 * 2205, 0, &format, GUID{}};
  IDirectSoundBuffer* buffer = nullptr;
  if (sound->CreateSoundBuffer(&description, &buffer, nullptr) == DS_OK) {
    void* region = nullptr;
    DWORD size = 0;
    buffer->Lock(0, description.dwBufferBytes, &region, &size, nullptr, nullptr, 0);
    auto* samples = static_cast<std::int16_t*>(region);
    for (DWORD i = 0; i < size / 2; ++i) samples[i] = 12000;
    buffer->Unlock(region, size, nullptr, 0);

    std::FILE* file = nullptr;
    for (int tries = 0; tries < 100 && file == nullptr; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      file = std::fopen(path.c_str(), "rb");
    }
    for (int run = 0; file != nullptr && run < runs; ++run) {
      // Let the previous play drain, and skip everything written so far.
      std::this_thread::sleep_for(std::chrono::milliseconds(120));
      while (HeardSound(file)) {
      }
      buffer->SetCurrentPosition(0);
      const auto start = Clock::now();
      buffer->Play(0, 0, 0);
      while (!HeardSound(file) && Clock::now() - start < std::chrono::seconds(2)) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      delays.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      buffer->Stop();
    }
    if (file != nullptr) std::fclose(file);
    buffer->Release();
  }
  sound->Release();
  std::remove(path.c_str());
  return delays;
}

}  // namespace vantor::bench
