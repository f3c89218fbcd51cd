// Every file of the WAV fuzz target's seeds and regression folders loads, is refused, or ends
// the program through the fatal exit, and never reads or keeps more than the file holds.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "base/fatal_internal.h"
#include "platform/sim/sim.h"
#include "sound/soundx.h"
#include "tests/support/sim_fixture.h"

namespace {

// Loads one fuzz file per test and checks that the fields of the SoundX agree with each other and
// with the file size. A fatal refusal would end the whole test program, so the fixture swaps the
// exit handler for one that throws ProgramEnded, and the test catches it. The checks at the end
// run on all outcomes, so a record must stay consistent after a refusal too.
struct ProgramEnded {};

[[noreturn]] void ThrowInsteadOfExit(int) { throw ProgramEnded{}; }

std::vector<std::filesystem::path> FuzzFiles() {
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"seeds", "regressions"}) {
    // A missing folder throws here, while the parameters are being collected, before a test of
    // this suite runs.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VANTOR_WAV_FUZZ_DIR) / folder)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  return files;
}

class WavRegressionTest : public vantor::test::SimTest,
                          public ::testing::WithParamInterface<std::filesystem::path> {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    vantor::detail::SetFatalExitHandler(ThrowInsteadOfExit);
  }
  void TearDown() override {
    vantor::detail::SetFatalExitHandler(nullptr);
    SimTest::TearDown();
  }
};

TEST_P(WavRegressionTest, LoadsSafely) {
  const std::filesystem::path& file = GetParam();
  const auto size = static_cast<std::int64_t>(std::filesystem::file_size(file));
  SoundX sound;
  bool ended = false;
  try {
    sound.LoadWav(file.c_str());
  } catch (const ProgramEnded&) {
    ended = true;
  }
  if (ended) {
    EXPECT_FALSE(vantor::sim::MessageBoxes().empty()) << "a fatal refusal shows its box first";
  }
  // Widened to 64 bits so the product cannot overflow and match by accident. A record without a
  // sound passes with 0 on both sides.
  EXPECT_EQ(static_cast<std::int64_t>(sound.samples) * (sound.bits / 8) * sound.channels, sound.bytes);
  EXPECT_LE(sound.bytes, size);
  EXPECT_EQ(sound.bytes > 0, sound.data != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, WavRegressionTest, ::testing::ValuesIn(FuzzFiles()),
                         [](const ::testing::TestParamInfo<std::filesystem::path>& param) {
                           std::string name = param.param.parent_path().filename().string() + "_" +
                                              param.param.stem().string();
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names: seeds/odd-size.wav becomes seeds_odd_size. The cast matters
                           // because isalnum is undefined for negative char values.
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
