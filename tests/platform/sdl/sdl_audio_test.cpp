// Sound through the real driver: SDL's disk audio driver writes what the device plays to a file,
// which the tests read back. The file starts with a varying amount of silence, so the tests look
// for where the sound starts.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/windx.h"
#include "platform/driver/driver.h"
#include "platform/api/dsound.h"
#include "sound/soundx.h"
#include "tests/support/sim_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

class SdlAudioTest : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    output_ = (Dir() / "device.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    vantor::platform::SetDriver(nullptr);
  }

  // Opens the device; `realTime` false lets the disk driver run as fast as it can.
  void Open(bool realTime) {
    if (realTime) unsetenv("SDL_DISKAUDIODELAY");
    else setenv("SDL_DISKAUDIODELAY", "0", 1);
    ASSERT_EQ(DirectSoundCreate(nullptr, &Vantor.directSound, nullptr), DS_OK);
    Vantor.soundReady = true;
  }

  IDirectSoundBuffer* BufferOf(const SoundX& sound) { return Vantor.soundBuffers[sound.bufferIndex]; }

  // Waits until the sound's buffer has played to its end.
  void WaitUntilDone(const SoundX& sound, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto until = Clock::now() + limit;
    DWORD status = DSBSTATUS_PLAYING;
    while (status == DSBSTATUS_PLAYING && Clock::now() < until) {
      BufferOf(sound)->GetStatus(&status);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(status, 0u) << "the sound did not finish";
  }

  // Closes the device and gives what it wrote, as left, right, left, ... samples.
  std::vector<std::int16_t> Written() {
    Vantor.CleanUp();
    std::ifstream in(output_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }

  std::string output_;
};

// A stereo 16-bit sound at 44100 whose frame i is (left(i), right(i)).
template <typename Left, typename Right>
void MakeStereo(SoundX& sound, std::int32_t frames, Left left, Right right) {
  delete[] sound.data;
  sound.rate = 44100;
  sound.bits = 16;
  sound.channels = 2;
  sound.samples = frames;
  sound.bytes = frames * 4;
  sound.length = static_cast<float>(frames) / 44100.0f;
  sound.data = new std::uint8_t[static_cast<std::size_t>(sound.bytes)];
  std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * 2);
  for (std::int32_t i = 0; i < frames; ++i) {
    samples[2 * i] = left(i);
    samples[2 * i + 1] = right(i);
  }
  std::memcpy(sound.data, samples.data(), static_cast<std::size_t>(sound.bytes));
  sound.reload = true;
}

bool Loud(const std::vector<std::int16_t>& out, std::size_t frame) {
  return out[2 * frame] != 0 || out[2 * frame + 1] != 0;
}

TEST_F(SdlAudioTest, AToneComesOutAtItsVolumeAndPanForItsLength) {
  Open(false);
  constexpr std::int32_t kFrames = 22050;
  constexpr double kAmplitude = 20000.0;
  const auto tone = [&](std::int32_t i) {
    return static_cast<std::int16_t>(std::lround(kAmplitude * std::cos(2.0 * M_PI * 1000.0 * i / 44100.0)));
  };
  SoundX sound;
  MakeStereo(sound, kFrames, tone, tone);
  // Volume 0.75 is -1250 (12.5 dB down); pan 0.25 is 2500: the left side 25 dB further down.
  Vantor.PlaySound(sound, false, 0.75f, 0.25f);
  WaitUntilDone(sound);
  const std::vector<std::int16_t> out = Written();
  const std::size_t frames = out.size() / 2;
  std::size_t first = 0;
  while (first < frames && !Loud(out, first)) ++first;
  ASSERT_LT(first, frames) << "nothing was played";
  std::size_t last = frames - 1;
  while (!Loud(out, last)) --last;
  EXPECT_NEAR(static_cast<double>(last - first + 1), kFrames, 2.0);
  int leftPeak = 0;
  int rightPeak = 0;
  for (std::size_t i = first; i <= last; ++i) {
    leftPeak = std::max(leftPeak, std::abs(static_cast<int>(out[2 * i])));
    rightPeak = std::max(rightPeak, std::abs(static_cast<int>(out[2 * i + 1])));
  }
  const double right = kAmplitude * std::pow(10.0, -1250.0 / 2000.0);
  const double left = kAmplitude * std::pow(10.0, -3750.0 / 2000.0);
  EXPECT_NEAR(rightPeak, right, right * 0.01 + 2.0);
  EXPECT_NEAR(leftPeak, left, left * 0.01 + 2.0);
}

// Frame i of the sound holds 1000 + i on the left and -(1000 + i) on the right: never silent,
// and each frame says where it came from.
TEST_F(SdlAudioTest, StopAndResumeGoOnFromTheStopPoint) {
  Open(true);
  constexpr std::int32_t kFrames = 44100 / 2;
  SoundX sound;
  MakeStereo(
      sound, kFrames, [](std::int32_t i) { return static_cast<std::int16_t>(1000 + i); },
      [](std::int32_t i) { return static_cast<std::int16_t>(-(1000 + i)); });
  Vantor.PlaySound(sound, false);
  // Stop as soon as the device has taken some of the sound, well before its end.
  DWORD stoppedAt = 0;
  const auto until = Clock::now() + std::chrono::seconds(5);
  while (stoppedAt == 0 && Clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    BufferOf(sound)->GetCurrentPosition(&stoppedAt, nullptr);
  }
  Vantor.StopSound(sound);
  BufferOf(sound)->GetCurrentPosition(&stoppedAt, nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  Vantor.PlaySound(sound, true);
  WaitUntilDone(sound);
  const std::vector<std::int16_t> out = Written();
  ASSERT_GT(stoppedAt, 0u);
  ASSERT_LT(stoppedAt, static_cast<DWORD>(kFrames * 4)) << "the stop came after the end";

  std::vector<std::int32_t> heard;
  std::size_t runs = 0;
  bool inside = false;
  for (std::size_t i = 0; i < out.size() / 2; ++i) {
    if (Loud(out, i)) {
      EXPECT_EQ(out[2 * i], -out[2 * i + 1]) << "frame " << i;
      heard.push_back(out[2 * i] - 1000);
      if (!inside) ++runs;
      inside = true;
    } else {
      inside = false;
    }
  }
  ASSERT_EQ(heard.size(), static_cast<std::size_t>(kFrames));
  for (std::int32_t i = 0; i < kFrames; ++i) ASSERT_EQ(heard[i], i) << "frame " << i << " of the sound";
  EXPECT_EQ(runs, 2u) << "one silence, between the stop and the resume";
}

// A file made by sox at another rate, sample size and channel count plays through the device
// for the length its rate gives at the device's 44100.
TEST_F(SdlAudioTest, AFileMadeBySoxPlaysForItsLength) {
  if (std::system("sox --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
  ASSERT_EQ(std::system("sox -V1 -n -r 22050 -b 8 -c 1 tone.wav synth 0.2 square 300 vol 0.5"), 0);
  SoundX sound;
  ASSERT_TRUE(sound.LoadWav("tone.wav"));
  ASSERT_EQ(sound.samples, 4410);
  Open(false);
  Vantor.PlaySound(sound, false);
  WaitUntilDone(sound);
  const std::vector<std::int16_t> out = Written();
  const std::size_t frames = out.size() / 2;
  std::size_t first = 0;
  while (first < frames && !Loud(out, first)) ++first;
  ASSERT_LT(first, frames) << "nothing was played";
  std::size_t last = frames - 1;
  while (!Loud(out, last)) --last;
  EXPECT_NEAR(static_cast<double>(last - first + 1), 2 * 4410, 3.0);
  for (std::size_t i = first; i <= last; i += 97) EXPECT_EQ(out[2 * i], out[2 * i + 1]) << "mono on both sides";
}

// The game thread makes, changes, refills and releases buffers while the device's thread mixes
// them as fast as it can: every change is made under the device's lock, so nothing the mixer
// reads is ever half-changed or already freed.
TEST_F(SdlAudioTest, BufferOperationsWhileTheDeviceRuns) {
  Open(false);
  WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, 22050, 4 * 22050, 4, 16, 0};
  DSBUFFERDESC description{36, 0xE0, 4 * 2000, 0, &format, GUID{}};
  const auto until = Clock::now() + std::chrono::milliseconds(300);
  int rounds = 0;
  while (Clock::now() < until) {
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(Vantor.directSound->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
    for (int i = 0; i < 20; ++i) {
      void* region = nullptr;
      DWORD size = 0;
      ASSERT_EQ(buffer->Lock(0, description.dwBufferBytes, &region, &size, nullptr, nullptr, 0), DS_OK);
      std::memset(region, i, size);
      buffer->Unlock(region, size, nullptr, 0);
      buffer->SetVolume(-100 * i);
      buffer->SetPan(500 * i - 5000);
      buffer->SetCurrentPosition(static_cast<DWORD>(i * 4));
      buffer->Play(0, 0, 0);
      if (i % 3 == 0) buffer->Stop();
    }
    buffer->Release();
    ++rounds;
  }
  EXPECT_GT(rounds, 0);
}

TEST_F(SdlAudioTest, NoDeviceGivesNoDirectSound) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  IDirectSound* sound = nullptr;
  EXPECT_NE(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
  EXPECT_EQ(sound, nullptr);
}

}  // namespace
