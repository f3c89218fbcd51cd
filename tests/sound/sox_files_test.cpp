// Files made by another program (sox) load with the data that program says it wrote, also
// once an odd-sized LIST chunk stands before the data (sox writes none, so the test adds one).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "sound/soundx.h"
#include "tests/support/sim_fixture.h"

namespace {

// Has sox write a short tone in several formats, loads each file with LoadWav and compares the
// result with the frame count sox reports and the bytes found by a separate chunk walk. The same
// file then gets an extra chunk in front of its data and must load to the same samples. Without
// sox the tests are skipped.
struct SoxCase {
  int rate;
  int bits;
  int channels;
};

// Gives what the command prints, joined from pieces of up to 255 characters; it is empty if the
// pipe cannot be opened.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr) out += line;
    pclose(pipe);
  }
  return out;
}

std::vector<std::uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes, lowest first; the caller makes sure they exist. The top byte is cast before
// its shift, because 0x80 or more shifted by 24 does not fit a signed int.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Offset of the "data" chunk's header in a RIFF file, walking the chunks by size.
std::size_t DataChunk(const std::vector<std::uint8_t>& b) {
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    if (std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4) == "data") return at;
    const std::uint32_t size = U32(b, at + 4);
    // Chunks start at even offsets, so an odd size is followed by a pad byte that the size leaves
    // out: 17 gives a step of 8 + 17 + 1 = 26.
    at += 8 + size + (size & 1);
  }
  return b.size();
}

class SoxFilesTest : public vantor::test::SimTest, public ::testing::WithParamInterface<SoxCase> {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    if (std::system("sox --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
  }
};

TEST_P(SoxFilesTest, LoadsTheDataSoxWrote) {
  const SoxCase& c = GetParam();
  const std::string command = "sox -V1 -n -r " + std::to_string(c.rate) + " -b " + std::to_string(c.bits) + " -c " +
                              std::to_string(c.channels) + " made.wav synth 0.37 sine 440 vol 0.5";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // The count is asked of sox because 0.37 seconds is not a whole number of frames at each rate:
  // 11025 * 0.37 is 4079.25.
  const long frames = std::stol(Output("sox --i -s made.wav"));
  const long dataBytes = frames * c.channels * (c.bits / 8);
  std::vector<std::uint8_t> file = ReadAll("made.wav");
  const std::size_t data = DataChunk(file);
  ASSERT_LT(data, file.size());
  const std::vector<std::uint8_t> samples(file.begin() + static_cast<long>(data) + 8,
                                          file.begin() + static_cast<long>(data) + 8 + dataBytes);

  SoundX sound;
  ASSERT_TRUE(sound.LoadWav("made.wav"));
  EXPECT_EQ(sound.rate, static_cast<std::uint32_t>(c.rate));
  EXPECT_EQ(sound.bits, c.bits);
  EXPECT_EQ(sound.channels, c.channels);
  EXPECT_EQ(sound.samples, frames);
  EXPECT_EQ(sound.bytes, dataBytes);
  EXPECT_EQ(std::vector<std::uint8_t>(sound.data, sound.data + sound.bytes), samples);

  // An INFO list of an odd size (with its pad byte) before the data.
  std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 17, 0, 0, 0, 'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T',
                                    5,   0,   0,   0,   'v', 'a', 'n', 't', 'o', 0};
  // The list takes 26 bytes and says 17. A loader that forgets the pad byte would look for the
  // next header one byte too early and miss the data.
  file.insert(file.begin() + static_cast<long>(data), list.begin(), list.end());
  // The RIFF size leaves out its own 8-byte header and has to be taken after the insertion.
  const std::uint32_t riff = static_cast<std::uint32_t>(file.size() - 8);
  for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
  // The temporary stream closes at the end of this statement, so the file is complete before
  // LoadWav opens it.
  std::ofstream("listed.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  SoundX listed;
  ASSERT_TRUE(listed.LoadWav("listed.wav"));
  EXPECT_EQ(listed.samples, frames);
  EXPECT_EQ(std::vector<std::uint8_t>(listed.data, listed.data + listed.bytes), samples);
}

INSTANTIATE_TEST_SUITE_P(Formats, SoxFilesTest,
                         ::testing::Values(SoxCase{8000, 8, 1}, SoxCase{11025, 8, 2}, SoxCase{22050, 16, 1},
                                           SoxCase{44100, 16, 2}, SoxCase{48000, 16, 2}, SoxCase{22050, 8, 1}),
                         [](const ::testing::TestParamInfo<SoxCase>& param) {
                           // Test names must be unique and may hold only letters, digits and
                           // underscores, as in 8000Hz_8bit_1ch.
                           return std::to_string(param.param.rate) + "Hz_" + std::to_string(param.param.bits) +
                                  "bit_" + std::to_string(param.param.channels) + "ch";
                         });

}  // namespace
