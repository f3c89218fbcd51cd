// Every committed seed and regression input of the PNG fuzz target, through the code the target
// runs: the seeds are sound files and decode, the regressions are damaged and are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/png/png_input.h"
#include "images/png_internal.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> InputsIn(const char* folder) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(fs::path(VANTOR_FUZZ_DIR) / "png" / folder)) {
    if (entry.is_regular_file()) out.push_back(entry.path());
  }
  return out;
}

std::vector<std::uint8_t> Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngFuzzInputs, SeedsDecodeAndRegressionsAreRefused) {
  struct Folder {
    const char* name;
    bool decodes;
    std::size_t atLeast;
  };
  for (const Folder& folder : {Folder{"seeds", true, 18}, Folder{"regressions", false, 4}}) {
    const auto inputs = InputsIn(folder.name);
    EXPECT_GE(inputs.size(), folder.atLeast) << folder.name;
    for (const auto& path : inputs) {
      SCOPED_TRACE(path.filename().string());
      const auto bytes = Contents(path);
      vantor::fuzz::RunPngInput(bytes.data(), bytes.size());
      vantor::detail::DecodedPng decoded;
      std::string error;
      EXPECT_EQ(vantor::detail::DecodePng(bytes.data(), bytes.size(), decoded, error), folder.decodes) << error;
    }
  }
}

}  // namespace
