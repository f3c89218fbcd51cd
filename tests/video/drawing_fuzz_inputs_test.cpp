// Runs every seed and regression input of the drawing fuzz target through the code the target
// runs. An input that once wrote outside the frame or the clip rectangle fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/drawing/drawing_input.h"

namespace {

namespace fs = std::filesystem;

TEST(DrawingFuzzInputs, EverySeedAndRegressionRunsCleanly) {
  int inputs = 0;
  for (const char* folder : {"seeds", "regressions"}) {
    const fs::path dir = fs::path(VANTOR_FUZZ_DIR) / "drawing" / folder;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (!entry.is_regular_file() || entry.path().filename() == "README.md") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      SCOPED_TRACE(entry.path().string());
      vantor::fuzz::RunDrawingInput(bytes.data(), bytes.size());
      ++inputs;
    }
  }
  EXPECT_GE(inputs, 3) << "the committed seeds were found";
}

}  // namespace
