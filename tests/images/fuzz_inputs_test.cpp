// Runs every seed and every regression input of the TIFF, byte-run and word fuzz targets through
// the code those targets run. An input that once crashed, hung or broke a promise fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/runs/runs_input.h"
#include "fuzz/tiff/tiff_input.h"
#include "fuzz/words/words_input.h"
#include "tests/support/sim_fixture.h"

namespace {

namespace fs = std::filesystem;

// Gathers the regular files in a target's seeds and regressions folders, and each test hands their
// raw bytes, one file at a time, to that target's run function. A missing folder is skipped
// without an error, so each test first asserts a least number of inputs; otherwise a wrong path
// would pass by running nothing. The trace names the file at fault.
std::vector<fs::path> InputsOf(const std::string& target) {
  std::vector<fs::path> out;
  for (const char* folder : {"seeds", "regressions"}) {
    const fs::path dir = fs::path(VANTOR_FUZZ_DIR) / target / folder;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file()) out.push_back(entry.path());
    }
  }
  return out;
}

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzInputsTest : public vantor::test::SimTest {
 protected:
  // The replacement exit goes in after the base set-up and comes out before the base teardown, so
  // it covers just the test body.
  void SetUp() override {
    SimTest::SetUp();
    vantor::fuzz::InstallThrowingFatalExit();
  }
  void TearDown() override {
    vantor::fuzz::UninstallThrowingFatalExit();
    SimTest::TearDown();
  }
};

TEST_F(FuzzInputsTest, TiffInputsLoadOrAreRefusedCleanly) {
  const auto inputs = InputsOf("tiff");
  ASSERT_GE(inputs.size(), 20u) << "the seeds and regressions are committed";
  for (const auto& path : inputs) {
    SCOPED_TRACE(path.filename().string());
    const auto bytes = Contents(path);
    ::testing::internal::CaptureStdout();
    // Each input is given the same scratch name. What the run prints is captured and dropped,
    // which keeps it out of the test output.
    vantor::fuzz::RunTiffInput(bytes.data(), bytes.size(), "scratch.tif");
    ::testing::internal::GetCapturedStdout();
  }
}

TEST_F(FuzzInputsTest, RunsInputsDecodeWithinTheirBuffers) {
  const auto inputs = InputsOf("runs");
  ASSERT_GE(inputs.size(), 5u);
  for (const auto& path : inputs) {
    SCOPED_TRACE(path.filename().string());
    const auto bytes = Contents(path);
    vantor::fuzz::RunRunsInput(bytes.data(), bytes.size());
  }
}

TEST_F(FuzzInputsTest, WordsInputsSplitAndTypeWithinTheirBuffers) {
  const auto inputs = InputsOf("words");
  ASSERT_GE(inputs.size(), 3u);
  for (const auto& path : inputs) {
    SCOPED_TRACE(path.filename().string());
    const auto bytes = Contents(path);
    vantor::fuzz::RunWordsInput(bytes.data(), bytes.size());
  }
}

}  // namespace
