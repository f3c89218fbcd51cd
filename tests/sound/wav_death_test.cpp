// Files the reader cannot take end the program with exit code -1 after their message box.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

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

// A format chunk shorter than PCM's 16 bytes is refused, not read on into the chunk after it.
TEST_F(WavDeathTest, AFormatChunkShorterThanPcmsEndsTheProgram) {
  for (std::uint32_t size : {0u, 2u, 14u, 15u}) {
    std::vector<std::uint8_t> format = {1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0};
    format.resize(size);
    WavBuilder().Header().Chunk("fmt ", format).Data({0x80, 0x90}).Write("short.wav");
    SoundX sound;
    EXPECT_EXIT(sound.LoadWav("short.wav"), ::testing::ExitedWithCode(255), kInvalid) << size;
  }
}

// What is no file at all is refused as one that cannot be had, without blocking on a FIFO (the
// line it leaves in the debug log is checked with the TIFF reader's, which returns).
TEST_F(WavDeathTest, AFolderOrAFifoEndsTheProgramAsAFileThatCannotBeHad) {
  ASSERT_EQ(mkfifo("fifo.wav", 0600), 0);
  ASSERT_EQ(mkdir("folder.wav", 0700), 0);
  for (const char* name : {"fifo.wav", "folder.wav", "/dev/zero"}) {
    SoundX sound;
    EXPECT_EXIT(sound.LoadWav(name), ::testing::ExitedWithCode(255),
                "\\[Vantor Error\\] \\.WAV File Not Found: " + std::string(name[0] == '/' ? "/dev/zero" : name))
        << name;
  }
}

}  // namespace
