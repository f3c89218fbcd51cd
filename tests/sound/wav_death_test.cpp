// Files the reader cannot take end the program with exit code -1 after their message box.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/sim/sim.h"
#include "sound/soundx.h"
#include "tests/sound/wav_builder.h"
#include "tests/support/sim_fixture.h"

namespace {

using vantor::test::WavBuilder;

class WavDeathTest : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    // The simulated box only records; say what it showed, so the death test can see it.
    vantor::sim::WhileMessageBoxOpen([](const vantor::sim::MessageBoxRecord& box) {
      std::fprintf(stderr, "[%s] %s\n", box.caption.c_str(), box.text.c_str());
    });
  }
};

const char kInvalid[] = "\\[Vantor Error\\] \\.WAV Format Invalid: ";

TEST_F(WavDeathTest, AFileThatIsNotRiffEndsTheProgram) {
  WavBuilder().Tag("RIFX").U32(0).Tag("WAVE").Format(1, 1, 8000, 8).Write("bad.wav");
  SoundX sound;
  EXPECT_EXIT(sound.LoadWav("bad.wav"), ::testing::ExitedWithCode(255), kInvalid);
}

TEST_F(WavDeathTest, WaveAndFormatMustComeFirst) {
  WavBuilder().Tag("RIFF").U32(0).Tag("AVI ").Format(1, 1, 8000, 8).Write("avi.wav");
  WavBuilder().Header().Chunk("LIST", {1, 2}).Format(1, 1, 8000, 8).Write("list.wav");
  WavBuilder().Write("empty.wav");
  SoundX sound;
  EXPECT_EXIT(sound.LoadWav("avi.wav"), ::testing::ExitedWithCode(255), kInvalid);
  EXPECT_EXIT(sound.LoadWav("list.wav"), ::testing::ExitedWithCode(255), kInvalid);
  EXPECT_EXIT(sound.LoadWav("empty.wav"), ::testing::ExitedWithCode(255), kInvalid);
}

TEST_F(WavDeathTest, AMissingFileEndsTheProgram) {
  SoundX sound;
  EXPECT_EXIT(sound.LoadWav("nowhere.wav"), ::testing::ExitedWithCode(255),
              "\\[Vantor Error\\] \\.WAV File Not Found: nowhere\\.wav\n\nMake sure paths");
}

}  // namespace
