// Every committed input of the recording fuzz target: the seeds are read as recordings, the
// regressions are refused with a reason, and each goes through the fuzz target's own checks.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/recording/recording_input.h"
#include "platform/session/recording_format.h"

namespace {

namespace session = vantor::platform::session;

// Each file in the two input folders becomes one test case, with its folder deciding the expected
// result: seeds must decode, regressions must be refused. The list is built while tests are
// registered, before any of them runs.
struct Input {
  std::filesystem::path path;
  bool seed;
};

std::vector<Input> Inputs() {
  std::vector<Input> inputs;
  for (const char* folder : {"seeds", "regressions"}) {
    // A missing folder makes this constructor throw, so it cannot pass for an empty one.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VANTOR_RECORDING_FUZZ_DIR) / folder)) {
      if (entry.is_regular_file()) inputs.push_back(Input{entry.path(), std::string(folder) == "seeds"});
    }
  }
  return inputs;
}

class RecordingFuzzInput : public ::testing::TestWithParam<Input> {};

TEST_P(RecordingFuzzInput, IsReadOrRefusedAsItsFolderSays) {
  std::ifstream in(GetParam().path, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  vantor::fuzz::RunRecordingInput(bytes.data(), bytes.size());
  session::Recording recording;
  std::string error;
  EXPECT_EQ(session::Decode(bytes, recording, error), GetParam().seed) << error;
  if (!GetParam().seed) {
    EXPECT_FALSE(error.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Committed, RecordingFuzzInput, ::testing::ValuesIn(Inputs()), [](const auto& test) {
  std::string name = test.param.path.stem().string();
  // GoogleTest accepts only letters, digits and underscores here, so "a-b.bin" becomes "a_b". The
  // cast matters because isalnum is undefined for negative char values.
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  // The prefix keeps equal stems from the two folders apart, as test names must be unique.
  return std::string(test.param.seed ? "seed_" : "regression_") + name;
});

TEST(RecordingFuzzInputs, AreCommitted) { EXPECT_GE(Inputs().size(), 9u); }

}  // namespace
