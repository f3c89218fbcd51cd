// The pad-mapping fuzz target's committed inputs, through the code the target runs: none breaks
// a promise, and each file's lines are taken and refused as its name says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/padmap/padmap_input.h"

namespace {

struct InputCase {
  const char* file;
  int taken, refused;
};

TEST(PadMappingInputs, EveryCommittedInputKeepsThePromisesAndGivesItsVerdicts) {
  const InputCase cases[] = {
      {"seeds/database.txt", 3, 0},
      {"seeds/crlf.txt", 1, 0},
      {"seeds/broken.txt", 0, 4},
      {"regressions/only_separators.txt", 0, 3},
      {"regressions/huge_and_cut_numbers.txt", 0, 1},
      {"regressions/nul_bytes.txt", 0, 2},
      {"regressions/signs_alone.txt", 0, 1},
  };
  const std::filesystem::path root = VANTOR_FUZZ_DIR "/padmap";
  std::size_t files = 0;
  for (const char* folder : {"seeds", "regressions"}) files += std::distance(
      std::filesystem::directory_iterator(root / folder), std::filesystem::directory_iterator());
  EXPECT_EQ(files, std::size(cases)) << "every committed input has its case";
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.file);
    std::ifstream in(root / c.file, std::ios::binary);
    ASSERT_TRUE(in);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const vantor::fuzz::PadMappingCounts counts = vantor::fuzz::RunPadMappingInput(bytes.data(), bytes.size());
    EXPECT_EQ(counts.taken, c.taken);
    EXPECT_EQ(counts.refused, c.refused);
  }
}

}  // namespace
