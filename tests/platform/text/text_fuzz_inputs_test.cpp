// The committed inputs of the font and layout fuzz targets, through the code the targets run:
// the font seeds are sound fonts and are accepted, the font regressions are damaged and refused,
// and every layout input keeps the layout's promises (the target's code aborts where one breaks).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/font/font_input.h"
#include "fuzz/layout/layout_input.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::vector<std::uint8_t>> InputsIn(const char* target, const char* folder) {
  std::vector<std::vector<std::uint8_t>> out;
  for (const auto& entry : fs::directory_iterator(fs::path(VANTOR_FUZZ_DIR) / target / folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return out;
}

TEST(TextFuzzInputs, FontSeedsAreAcceptedAndRegressionsRefused) {
  const auto seeds = InputsIn("font", "seeds"), regressions = InputsIn("font", "regressions");
  EXPECT_GE(seeds.size(), 3u);
  EXPECT_GE(regressions.size(), 4u);
  for (const auto& input : seeds) EXPECT_TRUE(vantor::fuzz::RunFontInput(input.data(), input.size()));
  for (const auto& input : regressions) EXPECT_FALSE(vantor::fuzz::RunFontInput(input.data(), input.size()));
}

TEST(TextFuzzInputs, LayoutInputsKeepTheLayoutsPromises) {
  const auto seeds = InputsIn("layout", "seeds"), regressions = InputsIn("layout", "regressions");
  EXPECT_GE(seeds.size(), 3u);
  for (const auto* inputs : {&seeds, &regressions}) {
    for (const auto& input : *inputs) vantor::fuzz::RunLayoutInput(input.data(), input.size());
  }
}

}  // namespace
