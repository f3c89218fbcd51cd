// Music streams and overlapping plays through the real driver: SDL's disk audio driver writes
// what the device played to a file, sox makes the input files and reads them back for the
// reference, and the test lines the device's output up with them: a loop's end runs into its
// start frame for frame, a fade out falls monotonically to silence, and plays of one sound sum as
// the mixer's rule says.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/windx.h"
#include "platform/api/dsound.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_driver.h"
#include "platform/driver/driver.h"
#include "sound/music_stream.h"
#include "sound/soundx.h"
#include "sound/voice_pool.h"
#include "tests/sound/stream_files.h"
#include "tests/support/sim_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

class StreamSdlAudioTest : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    if (std::system("sox --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
    output_ = (Dir() / "device.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    vantor::platform::SetDriver(nullptr);
    ASSERT_EQ(DirectSoundCreate(nullptr, &Vantor.directSound, nullptr), DS_OK);
    Vantor.soundReady = true;
  }

  // Closes the device and gives what it wrote, as left, right, left, ... samples.
  std::vector<std::int16_t> Written() {
    Vantor.CleanUp();
    return ReadRaw(output_);
  }

  static std::vector<std::int16_t> ReadRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }

  // The frames of a sound file as sox reads them: signed 16-bit stereo at 44100.
  std::vector<std::int16_t> SoxFrames(const std::string& file) {
    const std::string raw = (Dir() / "reference.raw").string();
    const std::string command = "sox -V1 " + file + " -t raw -e signed -b 16 -c 2 -r 44100 " + raw;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadRaw(raw);
  }

  static void WaitWhile(const std::function<bool()>& condition) {
    const auto until = Clock::now() + std::chrono::seconds(20);
    while (condition() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  static std::size_t FirstSound(const std::vector<std::int16_t>& out) {
    std::size_t first = 0;
    while (2 * first < out.size() && out[2 * first] == 0 && out[2 * first + 1] == 0) ++first;
    return first;
  }

  std::string output_;
};

TEST_F(StreamSdlAudioTest, TheLoopPointIsSampleExact) {
  // A rising sweep: no two neighbouring frames alike, so a lost or doubled frame shows.
  ASSERT_EQ(std::system("sox -V1 -n -r 44100 -b 16 -c 2 sweep.wav synth 0.5 sine 200-3000 sine 3000-200 vol 0.8"), 0);
  const std::vector<std::int16_t> file = SoxFrames("sweep.wav");
  ASSERT_EQ(file.size(), 2u * 22050);
  MusicStream music;
  ASSERT_TRUE(music.Open("sweep.wav"));
  constexpr std::int64_t kStart = 1234;
  constexpr std::int64_t kEnd = 17001;
  ASSERT_TRUE(music.SetLoopPoints(kStart, kEnd));
  music.Play();
  // Let it loop a few times, then stop.
  std::int64_t loops = 0;
  std::int64_t last = 0;
  WaitWhile([&] {
    const std::int64_t now = music.GetPosition();
    if (now < last) ++loops;
    last = now;
    return loops < 4;
  });
  music.Stop();
  const std::vector<std::int16_t> out = Written();
  const std::size_t first = FirstSound(out);
  std::vector<std::int16_t> expected(file.begin(), file.begin() + 2 * kEnd);
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), file.begin() + 2 * kStart, file.begin() + 2 * kEnd);
  ASSERT_GE(out.size(), 2 * first + expected.size()) << "the device played too little";
  for (std::size_t k = 0; k < expected.size(); ++k) {
    ASSERT_EQ(out[2 * first + k], expected[k]) << "sample " << k << " (frame " << k / 2 << ")";
  }
}

TEST_F(StreamSdlAudioTest, AFadeOutFallsMonotonicallyToSilence) {
  // One level throughout (sox's generators ring at their start), so the output shows the gain alone.
  vantor::test::WriteStereoWav("level.wav", 44100, std::vector<std::int16_t>(2 * 88200, 20000));
  MusicStream music;
  ASSERT_TRUE(music.Open("level.wav"));
  music.Play();
  WaitWhile([&] { return music.GetPosition() < 2000; });
  music.FadeOut(0.25f);
  WaitWhile([&] { return music.IsPlaying(); });
  const std::vector<std::int16_t> out = Written();
  const std::size_t first = FirstSound(out);
  std::size_t last = out.size() / 2;
  while (last > first && out[2 * (last - 1)] == 0) --last;
  ASSERT_GT(last - first, 11025u) << "the fade was not heard";
  const std::int16_t top = out[2 * first];
  EXPECT_GT(top, 16000);
  std::size_t falling = 0;
  for (std::size_t i = first + 1; i < last; ++i) {
    ASSERT_LE(out[2 * i], out[2 * (i - 1)]) << "frame " << i - first;
    if (out[2 * i] < out[2 * (i - 1)]) ++falling;
  }
  // The fall lasts the fade's 0.25 s (one step a frame, some steps smaller than a sample).
  const std::size_t fadeStart = [&] {
    std::size_t i = first;
    while (i < last && out[2 * i] == top) ++i;
    return i;
  }();
  EXPECT_NEAR(static_cast<double>(last - fadeStart), 11025.0, 50.0);
  EXPECT_GT(falling, 5000u);
  EXPECT_FALSE(music.IsPlaying());
}

TEST_F(StreamSdlAudioTest, OverlappingPlaysSumAsTheMixersRuleSays) {
  ASSERT_EQ(std::system("sox -V1 -n -r 44100 -b 16 -c 2 shot.wav synth 1 sine 500-900 vol 0.6"), 0);
  SoundX shot;
  ASSERT_TRUE(shot.LoadWav("shot.wav"));
  const std::vector<std::int16_t> file = SoxFrames("shot.wav");
  ASSERT_EQ(file.size(), static_cast<std::size_t>(shot.samples) * 2);
  // Two plays started under one hold of the device's lock begin on the same frame; the third
  // starts later, wherever the device happens to be.
  const vantor::platform::SoundOps* device = vantor::platform::ActiveDriver().sound;
  device->lockDevice();
  const std::int32_t a = Vantor.PlayVoice(shot, 0.5f, -0.3f);
  const std::int32_t b = Vantor.PlayVoice(shot, 1.0f, 0.2f);
  device->unlockDevice();
  const std::int32_t c = Vantor.PlayVoice(shot, 0.25f, 0.0f);
  WaitWhile([&] { return Vantor.VoicePlaying(a) || Vantor.VoicePlaying(b) || Vantor.VoicePlaying(c); });
  const std::vector<std::int16_t> out = Written();
  const std::size_t first = FirstSound(out);

  const auto part = [&](std::int32_t sample, float level, float pan, bool left) {
    std::int32_t gainLeft = 0;
    std::int32_t gainRight = 0;
    vantor::platform::GainsFor(vantor::sound::VolumeOfLevel(level), static_cast<std::int32_t>(pan * 10000.0f),
                               gainLeft, gainRight);
    return (sample * (left ? gainLeft : gainRight)) >> 16;
  };
  const auto two = [&](std::size_t t, bool left) {
    const std::int32_t s = file[2 * t + (left ? 0 : 1)];
    return part(s, 0.5f, -0.3f, left) + part(s, 1.0f, 0.2f, left);
  };
  const std::size_t frames = file.size() / 2;
  // The first frame where the output differs from the third play starting with the first two, or
  // frames + delay when it never does.
  const auto mismatch = [&](std::size_t delay) {
    for (std::size_t t = 0; t < frames + delay; ++t) {
      for (const bool left : {true, false}) {
        std::int32_t sum = t < frames ? two(t, left) : 0;
        if (t >= delay && t - delay < frames) sum += part(file[2 * (t - delay) + (left ? 0 : 1)], 0.25f, 0.0f, left);
        if (out[2 * (first + t) + (left ? 0 : 1)] != std::clamp(sum, -32768, 32767)) return t;
      }
    }
    return frames + delay;
  };
  // The third play came in at the first frame the first two no longer explain, or a few frames
  // before it where its own samples were too small to show.
  std::size_t seen = 0;
  while (seen < frames && out[2 * (first + seen)] == two(seen, true) && out[2 * (first + seen) + 1] == two(seen, false)) {
    ++seen;
  }
  ASSERT_LT(seen, frames) << "the third play did not overlap the first two";
  bool explained = false;
  for (std::size_t delay = seen >= 64 ? seen - 64 : 0; delay <= seen && !explained; ++delay) {
    explained = mismatch(delay) == frames + delay;
  }
  EXPECT_TRUE(explained) << "no start of the third play explains the output; it shows from frame " << seen
                         << ", and with it starting there the output first differs at frame " << mismatch(seen);
}

}  // namespace
