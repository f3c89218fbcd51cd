// Every file of the OGG fuzz target's seeds and regression folders is either refused at opening,
// with a debug-log line naming it, or plays through the mixer: looped, seeked and to its end or
// its failure, always within its length, and no fault of the file stalls the stream.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "base/debugger.h"
#include "base/debugger_internal.h"
#include "platform/api/dsound.h"
#include "platform/sim/sim.h"
#include "sound/music_stream.h"
#include "tests/support/sim_fixture.h"

namespace {

std::vector<std::filesystem::path> FuzzFiles() {
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"seeds", "regressions"}) {
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VANTOR_OGG_FUZZ_DIR) / folder)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  return files;
}

class OggRegressionTest : public vantor::test::SimTest, public ::testing::WithParamInterface<std::filesystem::path> {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    DebugLog.Open(vantor::detail::kDebugLogFile);
    ASSERT_EQ(DirectSoundCreate(nullptr, &sound_, nullptr), DS_OK);
  }
  void TearDown() override {
    if (sound_ != nullptr) sound_->Release();
    SimTest::TearDown();
  }
  IDirectSound* sound_ = nullptr;
};

TEST_P(OggRegressionTest, IsRefusedByNameOrPlaysWithinItsLength) {
  const std::string name = GetParam().string();
  MusicStream music;
  if (!music.Open(name.c_str())) {
    EXPECT_NE(DebugText().find("MusicStream::Open: \"" + name + "\" "), std::string::npos) << DebugText();
    return;
  }
  const std::int64_t length = music.GetLength();
  ASSERT_GT(length, 0);
  ASSERT_TRUE(music.SetLoopPoints(length / 4, length / 4 + 1 + length / 2));
  music.Play();
  vantor::sim::PullAudio(4096);
  EXPECT_GE(music.GetPosition(), 0);
  EXPECT_LE(music.GetPosition(), length);
  ASSERT_TRUE(music.Seek(length - 1));
  music.SetLooping(false);
  music.Resume();
  vantor::sim::PullAudio(4096);
  // Played to its end, or stopped by a fault of the file that the log names.
  EXPECT_FALSE(music.IsPlaying());
  if (music.Failed()) {
    EXPECT_NE(DebugText().find("MusicStream: \"" + name + "\" stopped"), std::string::npos) << DebugText();
  } else {
    EXPECT_EQ(music.GetPosition(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(FuzzFiles, OggRegressionTest, ::testing::ValuesIn(FuzzFiles()),
                         [](const ::testing::TestParamInfo<std::filesystem::path>& file) {
                           std::string name = file.param.parent_path().filename().string() + "_" +
                                              file.param.stem().string();
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
