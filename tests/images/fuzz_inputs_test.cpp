// Runs every seed and every regression input of the TIFF, byte-run and word fuzz targets through
// the code those targets run, and checks what each gives against its known outcome: the size a
// TIFF file loads at or the line its refusal prints, the bytes its runs decode to, the words it
// splits into. An input that once crashed, hung, broke a promise or changed its outcome fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "files/byte_order.h"
#include "files/get_word.h"
#include "fuzz/runs/runs_input.h"
#include "fuzz/tiff/tiff_input.h"
#include "fuzz/words/words_input.h"
#include "images/image.h"
#include "images/image_file.h"
#include "platform/sim/sim.h"
#include "tests/support/sim_fixture.h"

namespace {

namespace fs = std::filesystem;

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

std::vector<std::uint8_t> Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What loading the file gives on its own, into a fresh image: "WxH" when it loads, "refused"
// with the line it printed when the load ends the program, "not loaded" when it returns undone.
std::string TiffOutcome(const fs::path& path) {
  Image image;
  ImageFile reader;
  ::testing::internal::CaptureStdout();
  std::string outcome;
  try {
    reader.LoadTiff(path.c_str(), &image);
    outcome = reader.done == 1 ? std::to_string(image.width) + "x" + std::to_string(image.height) : "not loaded";
  } catch (const vantor::fuzz::FatalExitThrown&) {
    outcome = "refused";
  }
  const std::string printed = ::testing::internal::GetCapturedStdout();
  vantor::sim::ClearMessageBoxes();
  if (outcome == "refused") outcome += ": " + printed.substr(0, printed.find('\n'));
  return outcome;
}

// How many bytes an input's runs decode to, without a bound.
std::string RunsOutcome(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> source = bytes;
  source.push_back(0);
  std::vector<std::uint8_t> out((bytes.size() / 2 + 1) * 129);
  return std::to_string(ByteOrder::UnpackRuns(source.data(), out.data(), static_cast<std::int32_t>(bytes.size())));
}

// The words an input splits into, each in brackets, its first byte the separator (the second is
// the grid's size).
std::string WordsOutcome(const std::vector<std::uint8_t>& bytes) {
  std::string words;
  if (bytes.size() < 2) return words;
  std::vector<char> text(bytes.begin() + 2, bytes.end());
  text.push_back('\0');
  std::vector<char> word(text.size());
  while (GetWord(text.data(), word.data(), static_cast<char>(bytes[0])) == 1) words += "[" + std::string(word.data()) + "]";
  return words;
}

// The known outcome of each committed input, by its file name: a new input is added here with
// what it must give.
constexpr const char* kCorrupted = "refused: Load:Tiff: File is corrupted, or is not a .TIFF file.";
const std::map<std::string, std::string> kTiffOutcomes = {
    {"bilevel_black_zero.tif", "6x5"},
    {"bilevel_white_zero.tif", "6x5"},
    {"directory_past_end.tif", kCorrupted},
    {"extra_samples_on_grey.tif", "2x1"},
    {"grey16_msb.tif", "6x5"},
    {"grey8.tif", "6x5"},
    {"grey_two_samples_wide.tif", kCorrupted},
    {"long_bilevel_row.tif", "20000x1"},
    {"long_colour_row.tif", "4000x1"},
    {"negative_height.tif", kCorrupted},
    {"offset_array_past_end.tif", kCorrupted},
    {"palette_without_map.tif", "0x0"},
    {"pixel_buffer_overflow.tif", kCorrupted},
    {"refused_bits_array_past_end.tif", kCorrupted},
    {"refused_directory_offset_past_end.tif", kCorrupted},
    {"refused_directory_offset_zero.tif", kCorrupted},
    {"refused_entries_past_end.tif", kCorrupted},
    {"refused_entry_count_past_end.tif", kCorrupted},
    {"refused_header_cut.tif", kCorrupted},
    {"refused_rows_invent_a_long_loop.tif", kCorrupted},
    {"refused_rows_need_more_than_the_file.tif", kCorrupted},
    {"refused_short_strip_offsets_past_end.tif", kCorrupted},
    {"refused_size_near_2_31.tif", kCorrupted},
    {"refused_strip_offsets_past_end.tif", kCorrupted},
    {"refused_version_43.tif", kCorrupted},
    {"refused_zero_depth_huge.tif", kCorrupted},
    {"rgb16_lsb.tif", "6x5"},
    {"rgb16_msb.tif", "6x5"},
    {"rgb16_msb_strips.tif", "6x5"},
    {"rgb32.tif", "6x5"},
    {"rgb8_lsb.tif", "6x5"},
    {"rgb8_msb.tif", "6x5"},
    {"rgb8_strips.tif", "6x5"},
    {"rgba16_msb.tif", "6x5"},
    {"rgba8.tif", "6x5"},
    {"rows_per_strip_all_ones.tif", "2x3"},
    {"rows_per_strip_zero.tif", "2x3"},
    {"short_strip_offsets_inline.tif", "1x2"},
    {"strip_loop_with_shrunk_height.tif", "1x1"},
    {"strip_offset_past_end.tif", "2x2"},
    {"truncated_strip.tif", "3x3"},
    {"unequal_colour_samples.tif", "900x1"},
    {"unknown_mode_bits_count_five.tif", "refused: Load:Tiff: Unknown TIFF mode."},
    {"unknown_mode_bits_count_zero.tif", "refused: Load:Tiff: Unknown TIFF mode."},
};
const std::map<std::string, std::string> kRunsOutcomes = {
    {"literal_128.bin", "128"},
    {"literal_cut_short.bin", "0"},
    {"longest_run.bin", "129"},
    {"mixed.bin", "5"},
    {"plain_text.bin", "0"},
    {"run_then_literal.bin", "5"},
    {"run_without_byte.bin", "1"},
};
const std::map<std::string, std::string> kWordsOutcomes = {
    {"command.txt", "[set][volume][5]"},
    {"commas.txt", "[red][green][][blue][cyan]"},
    {"console.txt", "[ab\rcd\b\befghij\r\r\r\x7Fxyz]"},
    {"grid_of_negative_size.txt", "[xyz]"},
    {"grid_of_size_1.txt", "[abc\r\bd]"},
};

class FuzzInputsTest : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    vantor::fuzz::InstallThrowingFatalExit();
  }
  void TearDown() override {
    vantor::fuzz::UninstallThrowingFatalExit();
    SimTest::TearDown();
  }
};

// Each target's inputs: run through the target's own code, then checked against their outcome.
TEST_F(FuzzInputsTest, EveryInputGivesItsKnownOutcome) {
  struct Target {
    const char* name;
    std::size_t fewest;  // inputs committed at least
    const std::map<std::string, std::string>* outcomes;
    std::string (*run)(const fs::path& path, const std::vector<std::uint8_t>& bytes);
  };
  const Target targets[] = {
      {"tiff", 20, &kTiffOutcomes,
       [](const fs::path& path, const std::vector<std::uint8_t>& bytes) {
         ::testing::internal::CaptureStdout();
         vantor::fuzz::RunTiffInput(bytes.data(), bytes.size(), "scratch.tif");
         ::testing::internal::GetCapturedStdout();
         return TiffOutcome(path);
       }},
      {"runs", 5, &kRunsOutcomes,
       [](const fs::path&, const std::vector<std::uint8_t>& bytes) {
         vantor::fuzz::RunRunsInput(bytes.data(), bytes.size());
         return RunsOutcome(bytes);
       }},
      {"words", 3, &kWordsOutcomes,
       [](const fs::path&, const std::vector<std::uint8_t>& bytes) {
         vantor::fuzz::RunWordsInput(bytes.data(), bytes.size());
         return WordsOutcome(bytes);
       }},
  };
  for (const Target& target : targets) {
    const auto inputs = InputsOf(target.name);
    EXPECT_GE(inputs.size(), target.fewest) << target.name << ": the seeds and regressions are committed";
    for (const auto& path : inputs) {
      SCOPED_TRACE(std::string(target.name) + "/" + path.filename().string());
      const std::string outcome = target.run(path, Contents(path));
      const auto known = target.outcomes->find(path.filename().string());
      ASSERT_NE(known, target.outcomes->end()) << "an input without a known outcome: " << outcome;
      EXPECT_EQ(outcome, known->second);
    }
  }
}

}  // namespace
