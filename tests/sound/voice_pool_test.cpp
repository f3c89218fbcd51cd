// Overlapping plays of one sound on the simulated device: how plays sum (each its own level and
// pan, clamped once at the end), the pool of 32 and the play it steals when full, handles that
// outlive their play, a sound loaded anew or destroyed while its plays go on; and the linear
// level beside the decibel volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/debugger.h"
#include "base/debugger_internal.h"
#include "engine/windx.h"
#include "platform/api/dsound.h"
#include "platform/audio/mixer.h"
#include "platform/sim/sim.h"
#include "sound/soundx.h"
#include "sound/voice_pool.h"
#include "tests/sound/sound_helpers.h"
#include "tests/support/sim_fixture.h"

namespace {

using vantor::test::MakeSound;

class VoicePoolTest : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    DebugLog.Open(vantor::detail::kDebugLogFile);
    ASSERT_EQ(DirectSoundCreate(nullptr, &Vantor.directSound, nullptr), DS_OK);
    Vantor.soundReady = true;
    vantor::sound::SharedVoicePool().StopAll();
  }
  static std::vector<std::int16_t> Pull(std::size_t frames) { return vantor::sim::PullAudio(frames); }
};

// 16-bit mono, sample k = first + k (MakeSound's counting data).
std::int32_t SampleOf(std::int32_t k, int first) { return static_cast<std::int16_t>(first + k); }

// What the mixer adds for one sample at a level and pan: (sample × gain) >> 16 on each side.
std::int32_t Contribution(std::int32_t sample, float level, float pan, bool left) {
  std::int32_t gainLeft = 0;
  std::int32_t gainRight = 0;
  vantor::platform::GainsFor(vantor::sound::VolumeOfLevel(level), static_cast<std::int32_t>(pan * 10000.0f), gainLeft,
                             gainRight);
  return (sample * (left ? gainLeft : gainRight)) >> 16;
}

struct Overlap {
  float levelA;
  float panA;
  float levelB;
  float panB;
  std::int32_t delay;  // frames between the two plays
};

class OverlapTest : public VoicePoolTest, public ::testing::WithParamInterface<Overlap> {};

// Two plays of one sound, the second started `delay` frames after the first: every output
// sample is the sum of both plays' contributions by the mixer's rule.
TEST_P(OverlapTest, PlaysSumByTheMixersRule) {
  const Overlap& c = GetParam();
  SoundX shot;
  MakeSound(shot, 44100, 16, 1, 3000, 1000);
  const std::int32_t a = Vantor.PlayVoice(shot, c.levelA, c.panA);
  ASSERT_GE(a, 0);
  std::vector<std::int16_t> out = Pull(static_cast<std::size_t>(c.delay));
  const std::int32_t b = Vantor.PlayVoice(shot, c.levelB, c.panB);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b);
  const std::vector<std::int16_t> rest = Pull(3000 + 200);
  out.insert(out.end(), rest.begin(), rest.end());
  for (std::int32_t t = 0; t < 3000 + 200 + c.delay; ++t) {
    for (const bool left : {true, false}) {
      std::int32_t sum = 0;
      if (t < 3000) sum += Contribution(SampleOf(t, 1000), c.levelA, c.panA, left);
      if (t >= c.delay && t - c.delay < 3000) sum += Contribution(SampleOf(t - c.delay, 1000), c.levelB, c.panB, left);
      ASSERT_EQ(out[static_cast<std::size_t>(2 * t + (left ? 0 : 1))], std::clamp(sum, -32768, 32767))
          << "frame " << t << (left ? " left" : " right");
    }
  }
  EXPECT_FALSE(Vantor.VoicePlaying(a));
  EXPECT_FALSE(Vantor.VoicePlaying(b));
}

INSTANTIATE_TEST_SUITE_P(Plays, OverlapTest,
                         ::testing::Values(Overlap{1.0f, 0.0f, 1.0f, 0.0f, 0},       // the same frame twice
                                           Overlap{1.0f, 0.0f, 1.0f, 0.0f, 700},
                                           Overlap{0.5f, -0.2f, 0.25f, 0.4f, 1500},  // levels and pans of their own
                                           Overlap{1.0f, 1.0f, 1.0f, -1.0f, 10}));   // one each side

TEST_F(VoicePoolTest, LoudPlaysSaturateInsteadOfWrapping) {
  SoundX loud;
  MakeSound(loud, 44100, 16, 1, 100, 30000);
  for (int i = 0; i < 4; ++i) ASSERT_GE(Vantor.PlayVoice(loud, 1.0f, 0.0f), 0);
  const std::vector<std::int16_t> out = Pull(50);
  EXPECT_EQ(out, std::vector<std::int16_t>(100, 32767));
}

TEST_F(VoicePoolTest, AFullPoolStealsTheOldestPlayAndSaysSo) {
  SoundX shot;
  MakeSound(shot, 44100, 16, 1, 20000);
  std::vector<std::int32_t> handles;
  for (int i = 0; i < vantor::sound::kVoiceCount; ++i) {
    handles.push_back(Vantor.PlayVoice(shot, 1.0f, 0.0f));
    Pull(1);  // each play a frame older than the next
  }
  for (const std::int32_t handle : handles) EXPECT_TRUE(Vantor.VoicePlaying(handle));
  EXPECT_EQ(DebugText().find("voices are playing"), std::string::npos);

  const std::int32_t extra = Vantor.PlayVoice(shot, 1.0f, 0.0f);
  EXPECT_TRUE(Vantor.VoicePlaying(extra));
  EXPECT_FALSE(Vantor.VoicePlaying(handles[0]));
  for (std::size_t i = 1; i < handles.size(); ++i) EXPECT_TRUE(Vantor.VoicePlaying(handles[i])) << i;
  const std::string line = "WinDX::PlayVoice: all 32 voices are playing; the oldest play (voice " +
                           std::to_string(handles[0] % vantor::sound::kVoiceCount) + ") was stopped";
  EXPECT_NE(DebugText().find(line), std::string::npos)
      << DebugText();

  // The stolen handle no longer reaches the voice: changing or stopping it leaves the new play.
  Vantor.StopVoice(handles[0]);
  Vantor.SetVoiceLevel(handles[0], 0.0f);
  EXPECT_TRUE(Vantor.VoicePlaying(extra));
  // The next steal takes the oldest of the rest.
  const std::int32_t another = Vantor.PlayVoice(shot, 1.0f, 0.0f);
  EXPECT_TRUE(Vantor.VoicePlaying(another));
  EXPECT_FALSE(Vantor.VoicePlaying(handles[1]));
  EXPECT_TRUE(Vantor.VoicePlaying(extra));
}

TEST_F(VoicePoolTest, EachPlayStopsAndChangesAlone) {
  SoundX shot;
  MakeSound(shot, 44100, 16, 1, 1000, 2000);
  const std::int32_t a = Vantor.PlayVoice(shot, 1.0f, 0.0f);
  const std::int32_t b = Vantor.PlayVoice(shot, 1.0f, 0.0f);
  Vantor.StopVoice(a);
  Vantor.SetVoiceLevel(b, 0.5f);
  Vantor.SetVoicePan(b, -1.0f);
  const std::vector<std::int16_t> out = Pull(10);
  for (std::int32_t t = 0; t < 10; ++t) {
    EXPECT_EQ(out[static_cast<std::size_t>(2 * t)], Contribution(SampleOf(t, 2000), 0.5f, -1.0f, true));
    EXPECT_EQ(out[static_cast<std::size_t>(2 * t + 1)], Contribution(SampleOf(t, 2000), 0.5f, -1.0f, false));
  }
  EXPECT_FALSE(Vantor.VoicePlaying(a));
  EXPECT_TRUE(Vantor.VoicePlaying(b));
  // PlaySound's own stop leaves these plays alone.
  Vantor.StopSound(shot);
  EXPECT_TRUE(Vantor.VoicePlaying(b));
  EXPECT_EQ(Vantor.PlayVoice(shot, 1.0f, 0.0f) >= 0, true);
  EXPECT_EQ(Vantor.VoicePlaying(-1), false);
}

TEST_F(VoicePoolTest, PlaysKeepTheSamplesTheyStartedWith) {
  SoundX shot;
  MakeSound(shot, 44100, 16, 1, 1000, 100);
  const std::int32_t old = Vantor.PlayVoice(shot, 1.0f, 0.0f);
  Pull(10);
  // Loaded anew (another length, other samples) while the first play goes on.
  MakeSound(shot, 44100, 16, 1, 500, 5000);
  const std::int32_t fresh = Vantor.PlayVoice(shot, 1.0f, 0.0f);
  const std::vector<std::int16_t> out = Pull(5);
  for (std::int32_t t = 0; t < 5; ++t) {
    EXPECT_EQ(out[static_cast<std::size_t>(2 * t)], SampleOf(t + 10, 100) + SampleOf(t, 5000)) << t;
  }
  EXPECT_TRUE(Vantor.VoicePlaying(old));
  EXPECT_TRUE(Vantor.VoicePlaying(fresh));
}

TEST_F(VoicePoolTest, ADestroyedSoundStopsItsPlays) {
  std::int32_t handle = -1;
  {
    SoundX shot;
    MakeSound(shot, 44100, 16, 1, 5000, 100);
    handle = Vantor.PlayVoice(shot, 1.0f, 0.0f);
    ASSERT_TRUE(Vantor.VoicePlaying(handle));
  }
  EXPECT_FALSE(Vantor.VoicePlaying(handle));
  EXPECT_EQ(Pull(10), std::vector<std::int16_t>(20, 0));
}

TEST_F(VoicePoolTest, NothingPlaysWithoutSoundOrSamples) {
  SoundX empty;
  EXPECT_EQ(Vantor.PlayVoice(empty, 1.0f, 0.0f), -1);
  SoundX shot;
  MakeSound(shot, 44100, 16, 1, 100);
  Vantor.soundReady = false;
  EXPECT_EQ(Vantor.PlayVoice(shot, 1.0f, 0.0f), -1);
}

struct LevelCase {
  float level;
  std::int32_t hundredths;
};

class LinearLevelTest : public VoicePoolTest, public ::testing::WithParamInterface<LevelCase> {};

// The level's device value is 2000 × log10(level), so the gain the mixer makes of it is the level.
TEST_P(LinearLevelTest, MapsToHundredthsOfADecibelAndBackToTheLevel) {
  const LevelCase& c = GetParam();
  EXPECT_EQ(vantor::sound::VolumeOfLevel(c.level), c.hundredths);
  SoundX sound;
  MakeSound(sound, 44100, 16, 1, 10, 20000);
  Vantor.PlaySoundAtLevel(sound, false, c.level, 0.0f);
  LONG volume = 1;
  ASSERT_EQ(Vantor.soundBuffers[sound.bufferIndex]->GetVolume(&volume), DS_OK);
  EXPECT_EQ(volume, c.hundredths);
  const std::vector<std::int16_t> out = Pull(1);
  const float expected = std::isnan(c.level) ? 0.0f : std::clamp(c.level, 0.0f, 1.0f) * 20000.0f;
  EXPECT_NEAR(out[0], expected, std::max(2.0f, expected * 0.0012f)) << "level " << c.level;
}

INSTANTIATE_TEST_SUITE_P(Levels, LinearLevelTest,
                         ::testing::Values(LevelCase{1.0f, 0}, LevelCase{0.5f, -602}, LevelCase{0.1f, -2000},
                                           LevelCase{0.25f, -1204}, LevelCase{0.0f, -10000},
                                           LevelCase{0.000001f, -10000}, LevelCase{2.0f, 0},
                                           LevelCase{-1.0f, -10000},
                                           LevelCase{std::numeric_limits<float>::quiet_NaN(), -10000}));

}  // namespace
