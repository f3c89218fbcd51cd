// Interoperability with the TIFF tools everyone has: files made by ImageMagick and libtiff's
// tiffcp load with the pixels those tools were given, and files we save are read by libtiff's
// tools without errors and decode to the pixels we saved. The tools come from the packages that
// tools/install-deps.sh installs; a test skips only when they are truly absent.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "images/image.h"
#include "images/image_file.h"
#include "tests/support/sim_fixture.h"
#include "tests/images/tiff_test_support.h"

namespace {

using namespace vantor::test;

// The && chain gives status 0 only when all four programs are found; one missing tool skips the
// tests of the fixture.
bool HaveTools() {
  return std::system("command -v convert >/dev/null 2>&1 && command -v tiffcp >/dev/null 2>&1 && "
                     "command -v tiffinfo >/dev/null 2>&1 && command -v tiffdump >/dev/null 2>&1") == 0;
}

// Runs a shell command with a time limit; its standard error goes to "stderr.txt".
int RunTool(const std::string& command) {
  // The command sits between single quotes, so it must not contain one itself. After 60 seconds
  // timeout ends it, and 5 seconds later kills it if it is still there. Each run overwrites both
  // output files, so they must be read before the next call.
  const std::string line = "timeout -k 5 60 sh -c '" + command + "' >stdout.txt 2>stderr.txt";
  const int status = std::system(line.c_str());
  // A shell that did not exit normally gives -1, which no expected status of 0 matches.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes on each
// run and a failure can be repeated.
std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string out(count, '\0');
  for (auto& b : out) b = static_cast<char>(random() & 0xFF);
  return out;
}

// The high byte of each 16-bit sample stored most significant byte first.
std::string HighBytes(const std::string& samples) {
  std::string out;
  // Bytes 12 34 56 78 give 12 56. The length must be even, with whole samples only.
  for (std::size_t i = 0; i < samples.size(); i += 2) out += samples[i];
  return out;
}

// Keeps the first byte of each sample and splits off the fourth one. Alpha is appended to what the
// caller's string already holds, so it should start empty.
std::string RgbFromRgba(const std::string& rgba, std::size_t sampleBytes, std::string* alpha) {
  std::string rgb;
  for (std::size_t i = 0; i < rgba.size(); i += 4 * sampleBytes) {
    rgb += rgba[i];
    rgb += rgba[i + sampleBytes];
    rgb += rgba[i + 2 * sampleBytes];
    *alpha += rgba[i + 3 * sampleBytes];
  }
  return rgb;
}

class TiffInteropTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    // A skip raised in SetUp also keeps the test body from running.
    if (!HaveTools()) GTEST_SKIP() << "ImageMagick or libtiff's tools are not installed";
  }
  void LoadFile(const std::string& name) {
    ::testing::internal::CaptureStdout();
    reader.LoadTiff(name.c_str(), &image);
    printed = ::testing::internal::GetCapturedStdout();
  }
  ImageFile reader;
  Image image;
  std::string printed;
};

// One conversion to try. The input name serves twice: as ImageMagick's format prefix for the raw
// file and as the key from which the test derives the samples per pixel.
struct MadeCase {
  const char* label;
  const char* input;   // ImageMagick's raw format of the source: rgb, rgba or gray
  int depth;           // bits per sample of the source and of the file
  const char* options; // further options of the conversion into TIFF
  const char* copy;    // tiffcp options applied afterwards, or null
  int width, height;
  int mode;            // the tiffMode the file should load as
};

// The copied cases each reverse the byte order of the first conversion: -B writes most significant
// first, -L least significant first, and -r sets the rows per strip.
const MadeCase kMadeCases[] = {
    {"Rgb8", "rgb", 8, "-define tiff:endian=lsb", nullptr, 37, 23, 2},
    {"Rgb8MostFirst", "rgb", 8, "-define tiff:endian=msb", nullptr, 37, 23, 2},
    {"Rgb8ManyStrips", "rgb", 8, "-define tiff:rows-per-strip=7", nullptr, 200, 150, 2},
    {"Rgb16", "rgb", 16, "-define tiff:endian=lsb", nullptr, 19, 11, 2},
    {"Rgb16MostFirst", "rgb", 16, "-define tiff:endian=msb", nullptr, 19, 11, 2},
    {"Rgba8", "rgba", 8, "-define tiff:endian=lsb", nullptr, 17, 9, 2},
    {"Rgba16MostFirst", "rgba", 16, "-define tiff:endian=msb", nullptr, 17, 9, 2},
    {"Grey8", "gray", 8, "-define tiff:endian=lsb", nullptr, 41, 7, 1},
    {"Grey16MostFirst", "gray", 16, "-define tiff:endian=msb", nullptr, 41, 7, 1},
    {"CopiedMostFirstInStripsOf7", "rgb", 8, "-define tiff:endian=lsb", "-B -r 7 -c none", 37, 23, 2},
    {"CopiedLeastFirstInStripsOf1", "rgb", 16, "-define tiff:endian=msb", "-L -r 1 -c none", 19, 11, 2},
    {"CopiedGreyInStripsOf3", "gray", 8, "-define tiff:endian=msb", "-L -r 3 -c none", 41, 7, 1},
};

class TiffMadeByToolsTest : public TiffInteropTest, public ::testing::WithParamInterface<MadeCase> {};

TEST_P(TiffMadeByToolsTest, LoadsThePixelsTheToolWasGiven) {
  const MadeCase& c = GetParam();
  const std::string kind = c.input;
  const std::size_t samples = kind == "rgb" ? 3 : (kind == "rgba" ? 4 : 1);
  const std::size_t sampleBytes = static_cast<std::size_t>(c.depth) / 8;
  // The raw file has to hold exactly the bytes that size and depth promise; Rgb16 needs 19 × 11 ×
  // 3 × 2 = 1254.
  const std::string source =
      RandomBytes(static_cast<std::size_t>(c.width * c.height) * samples * sampleBytes, static_cast<unsigned>(c.width));
  WriteBinary("source.raw", source);
  const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
  // The -endian before the input describes source.raw, which HighBytes relies on for 16-bit
  // samples. The options after it shape the TIFF file, whose order may differ.
  ASSERT_EQ(RunTool("convert -size " + size + " -depth " + std::to_string(c.depth) + " -endian MSB " + kind +
                ":source.raw -compress none " + c.options + " made.tif"),
            0)
      << ReadFile("stderr.txt");
  std::string loaded = "made.tif";
  if (c.copy != nullptr) {
    ASSERT_EQ(RunTool(std::string("tiffcp ") + c.copy + " made.tif copied.tif"), 0) << ReadFile("stderr.txt");
    loaded = "copied.tif";
  }

  LoadFile(loaded);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(reader.done, 1);
  EXPECT_EQ(reader.tiffMode, c.mode);
  ASSERT_EQ(image.width, c.width);
  ASSERT_EQ(image.height, c.height);
  // The image has 8 bits a channel, so of a 16-bit sample only the high byte is expected to
  // survive.
  const std::string bytes = c.depth == 16 ? HighBytes(source) : source;
  if (kind == "rgba") {
    std::string alpha;
    const std::string rgb = RgbFromRgba(bytes, 1, &alpha);
    EXPECT_EQ(image.flags, IMG_24BIT | IMG_ALPHA);
    // Comparing inside EXPECT_TRUE prints the message on failure instead of the random bytes.
    EXPECT_TRUE(PixelsOf(image) == rgb) << "pixels differ from the tool's input";
    EXPECT_TRUE(AlphaOf(image) == alpha) << "alpha differs from the tool's input";
  } else {
    EXPECT_EQ(image.flags, IMG_24BIT);
    EXPECT_TRUE(PixelsOf(image) == (kind == "gray" ? Tripled(bytes) : bytes)) << "pixels differ from the tool's input";
  }
}

INSTANTIATE_TEST_SUITE_P(Tools, TiffMadeByToolsTest, ::testing::ValuesIn(kMadeCases),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(TiffInteropTest, BilevelFilesOfEitherPolarity) {
  // 21 pixels fill two bytes and 5 bits of a third, so the padding at the end of each row is
  // covered too.
  const int width = 21, height = 5;
  std::string source = RandomBytes(width * height, 5);
  // Pure black and white lose nothing when the tool reduces them to one bit.
  for (auto& b : source) b = (b & 1) ? '\xFF' : '\0';
  WriteBinary("source.raw", source);
  for (const char* polarity : {"min-is-black", "min-is-white"}) {
    ASSERT_EQ(RunTool("convert -size 21x5 -depth 8 gray:source.raw -depth 1 -define quantum:polarity=" +
                  std::string(polarity) + " -compress none made.tif"),
              0)
        << ReadFile("stderr.txt");
    LoadFile("made.tif");
    EXPECT_EQ(reader.tiffMode, 0) << polarity;
    // The stored bits are opposite in the two files and photometric tells them apart, yet the
    // pixels must come out the same.
    EXPECT_EQ(reader.photometric, std::string(polarity) == "min-is-white" ? 0 : 1);
    EXPECT_TRUE(PixelsOf(image) == Tripled(source)) << polarity;
  }
}

struct SavedCase {
  const char* label;
  int mode;
  int depth;
};

class TiffReadByLibtiffTest : public TiffInteropTest, public ::testing::WithParamInterface<SavedCase> {};

// Passes one saved file through four tools: tiffinfo decodes it, tiffdump lists its entries,
// convert turns it into raw pixels, and tiffcp rewrites it for our own loader to read back.
TEST_P(TiffReadByLibtiffTest, SavedFilesAreReadWithoutErrorsAndDecodeToOurPixels) {
  const SavedCase& c = GetParam();
  const int width = 29, height = 13;
  std::string pixels = RandomBytes(width * height * 3, 9);
  if (c.mode != 2) {
    // Grey pixels, and for bilevel only black and white, so the expected decode is exact.
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
      char v = pixels[i];
      if (c.mode == 0) v = (v & 1) ? '\xFF' : '\0';
      pixels[i] = pixels[i + 1] = pixels[i + 2] = v;
    }
  }
  image.Allocate(width, height, IMG_24BIT);
  // The copy counts on packed rows, 29 × 13 × 3 = 1131 bytes without padding.
  std::memcpy(image.pixels, pixels.data(), pixels.size());
  ImageFile writer;
  writer.tiffMode = c.mode;
  writer.bitDepth = c.depth;
  writer.SaveTiff("saved.tif", &image);
  ASSERT_EQ(writer.done, 1);

  // With -D the tool also reads and decodes the image data, not just the directory.
  ASSERT_EQ(RunTool("tiffinfo -D saved.tif"), 0) << ReadFile("stderr.txt");
  // libtiff's only complaint is the empty ColorMap entry that keeps the layout fixed.
  std::string complaints = ReadFile("stderr.txt");
  std::string other;
  // Goes through the messages line by line and gathers those that do not mention ColorMap.
  for (std::size_t at = 0; at < complaints.size();) {
    const std::size_t end = complaints.find('\n', at);
    const std::string line = complaints.substr(at, end - at);
    if (line.find("ColorMap") == std::string::npos && !line.empty()) other += line + "\n";
    // A last line without a newline ends the loop here; npos + 1 would wrap to 0 and start over.
    if (end == std::string::npos) break;
    at = end + 1;
  }
  EXPECT_EQ(other, "");
  EXPECT_EQ(RunTool("tiffdump saved.tif"), 0) << ReadFile("stderr.txt");
  // The count of 1 shows that the file was saved as a single strip.
  EXPECT_NE(ReadFile("stdout.txt").find("StripByteCounts (279) LONG (4) 1<"), std::string::npos);

  // Whatever the mode, the output is 8-bit RGB, so grey and bilevel files compare with the same
  // tripled bytes as colour.
  ASSERT_EQ(RunTool("convert saved.tif -depth 8 rgb:decoded.rgb"), 0) << ReadFile("stderr.txt");
  EXPECT_TRUE(ReadFile("decoded.rgb") == pixels) << "libtiff's decode differs from the saved pixels";

  ASSERT_EQ(RunTool("tiffcp -c none saved.tif copied.tif"), 0) << ReadFile("stderr.txt");
  ImageFile reader2;
  Image back;
  ::testing::internal::CaptureStdout();
  reader2.LoadTiff("copied.tif", &back);
  ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(PixelsOf(back) == pixels) << "libtiff's copy of our file loads back with other pixels";
}

INSTANTIATE_TEST_SUITE_P(Modes, TiffReadByLibtiffTest,
                         ::testing::Values(SavedCase{"Colour", 2, 8}, SavedCase{"Grey8", 1, 8},
                                           SavedCase{"Grey16", 1, 16}, SavedCase{"Bilevel", 0, 8}),
                         [](const auto& test) { return std::string(test.param.label); });

}  // namespace
