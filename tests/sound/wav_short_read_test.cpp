// A read that comes up short while the samples are read (a disk error, a file cut while it is
// loaded): the frames read before it are kept and the rest left silent, 0x80 for unsigned 8-bit
// samples and 0 for signed 16-bit ones. Every fread of this executable goes through the wrapper
// below (it is linked with -Wl,--wrap=fread), which fails on demand.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "sound/soundx.h"
#include "tests/sound/wav_builder.h"
#include "tests/support/sim_fixture.h"

extern "C" std::size_t __real_fread(void* buffer, std::size_t size, std::size_t count, std::FILE* stream);

namespace {

// While armed: a read of more than 8 bytes fails (the reader's piece of many frames), and after
// that `smallReadsLeft` more reads succeed before every read fails.
bool armed = false;
bool failedBig = false;
int smallReadsLeft = 0;

}  // namespace

extern "C" std::size_t __wrap_fread(void* buffer, std::size_t size, std::size_t count, std::FILE* stream) {
  if (armed) {
    if (size * count > 8) {
      failedBig = true;
      return 0;
    }
    if (failedBig && smallReadsLeft-- <= 0) return 0;
  }
  return __real_fread(buffer, size, count, stream);
}

namespace {

using vantor::test::WavBuilder;

struct ShortRead {
  std::uint16_t bits;
  std::uint8_t sample;   // every byte of the file's samples
  std::uint8_t silence;  // what the frames that could not be read hold
};

using WavShortReadTest = vantor::test::SimTest;

TEST_F(WavShortReadTest, KeepsTheFramesReadAndLeavesTheRestSilent) {
  const ShortRead cases[] = {{8, 0x10, 0x80}, {16, 0x10, 0x00}};
  for (const ShortRead& c : cases) {
    WavBuilder().Header().Format(1, 1, 8000, c.bits).Data(std::vector<std::uint8_t>(100, c.sample)).Write("cut.wav");
    SoundX sound;
    armed = true;
    failedBig = false;
    smallReadsLeft = 20;  // 20 frames are read one by one, then reads fail
    const bool loaded = sound.LoadWav("cut.wav");
    armed = false;
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(failedBig);
    const int frameBytes = c.bits / 8;
    ASSERT_EQ(sound.GetSamples(), 100 / frameBytes);
    std::vector<std::uint8_t> expected(100, c.silence);
    for (int i = 0; i < 20 * frameBytes; ++i) expected[static_cast<std::size_t>(i)] = c.sample;
    EXPECT_EQ(std::vector<std::uint8_t>(sound.GetData(), sound.GetData() + 100), expected) << c.bits << "-bit";
  }
}

}  // namespace
