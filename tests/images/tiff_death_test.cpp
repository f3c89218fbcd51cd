// Files and saves that the TIFF object refuses: each prints its line on standard output and ends
// the program with -1 (status 255); a refused save leaves an existing file as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "images/image.h"
#include "images/image_file.h"
#include "tests/support/sim_fixture.h"
#include "tests/images/tiff_builder.h"
#include "tests/images/tiff_test_support.h"
#include "base/pixel_format.h"

namespace {

using namespace vantor::test;

constexpr const char* kCorrupted = "Load:Tiff: File is corrupted, or is not a .TIFF file.\n";
constexpr const char* kUnsupported = "SaveTiff: Given pixel depth and color mode not supported.\n";

// Sends the child's standard output to "stdout.txt", which the parent reads after the exit.
void CaptureToFile() { (void)std::freopen("stdout.txt", "w", stdout); }

struct BadFile {
  const char* label;
  std::string bytes;
  const char* line;
};

std::vector<BadFile> BadFiles() {
  std::vector<BadFile> out;
  TiffBuilder notTiff;
  std::string bytes = notTiff.Build();
  // Byte 2 is the low byte of the 42 in a least-significant-first file, so the number becomes 43.
  bytes[2] = 43;
  out.push_back({"Not42", bytes, kCorrupted});
  out.push_back({"Empty", "", kCorrupted});

  TiffBuilder five;
  // Count 5 makes the field an offset, and with no data block offset 8 is the directory itself.
  five.Short(256, 1).Short(257, 1).Entry(258, kShort, 5, 8);
  out.push_back({"FiveSamples", five.Build(), "Load:Tiff: Unknown TIFF mode.\n"});

  TiffBuilder negative;
  // As a signed 32-bit number this width is the lowest negative value.
  negative.Long(256, 0x80000000u).Short(257, 1).Bits({8, 8, 8}).Short(262, 2);
  out.push_back({"NegativeWidth", negative.Build(), kCorrupted});

  TiffBuilder overflow;
  // 65535 × 65535 pixels of 3 bytes are 12,884,508,675 bytes, more than 32 bits can count.
  overflow.Short(256, 65535).Short(257, 65535).Bits({8, 8, 8}).Short(262, 2);
  out.push_back({"PixelBufferTooLarge", overflow.Build(), kCorrupted});

  TiffBuilder wideRow(true);
  // The 24-bit pixels would take 900,000,000 bytes, which still fits a signed 32-bit number, but
  // the file's row of 16 bytes a pixel takes 4,800,000,000, which does not.
  wideRow.Long(256, 300000000u).Short(257, 1).Bits({32, 32, 32, 32}).Short(262, 2).Short(338, 2);
  out.push_back({"RowTooLong", wideRow.Build(), kCorrupted});

  TiffBuilder negativeDepth;
  // A LONG depth of 0xFFFFFFF0 is -16 when taken as signed.
  negativeDepth.Short(256, 4).Short(257, 1).Entry(258, kLong, 1, 0xFFFFFFF0u).Short(262, 1);
  out.push_back({"NegativeDepth", negativeDepth.Build(), kCorrupted});
  return out;
}

class TiffBadFileTest : public SimTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(TiffBadFileTest, PrintsItsLineAndExits) {
  WriteBinary("bad.tif", GetParam().bytes);
  // The statement runs in a child process, and the matcher string of EXPECT_EXIT sees only
  // standard error. The printed line therefore travels through a file that the parent reads.
  EXPECT_EXIT(
      {
        CaptureToFile();
        ImageFile reader;
        Image image;
        reader.LoadTiff("bad.tif", &image);
      },
      ::testing::ExitedWithCode(255), "");
  // The whole output is compared, so a second message or a missing newline fails as well.
  EXPECT_EQ(ReadFile("stdout.txt"), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Files, TiffBadFileTest, ::testing::ValuesIn(BadFiles()),
                         [](const auto& test) { return std::string(test.param.label); });

struct BadSave {
  const char* label;
  int mode;
  int depth;
  std::uint8_t flags;  // 0: no image at all
  const char* line;
};

const BadSave kBadSaves[] = {
    {"UnknownMode", 3, 8, IMG_24BIT, "Save:Tiff: Unknown TIFF mode.\n"},
    {"NegativeMode", -1, 8, IMG_24BIT, "Save:Tiff: Unknown TIFF mode.\n"},
    {"ColourOf16Bits", 2, 16, IMG_24BIT, kUnsupported},
    {"ColourWithTheLoadersDepth", 2, 24, IMG_24BIT, kUnsupported},
    {"GreyOf4Bits", 1, 4, IMG_24BIT, kUnsupported},
    {"Format8Image", 2, 8, IMG_FORMAT8 | IMG_EXTRABYTE, kUnsupported},
    {"ExtraByteImage", 2, 8, IMG_24BIT | IMG_EXTRABYTE, kUnsupported},
    {"DisplayImageBeforeDisplaySetup", 2, 8, IMG_16BIT, kUnsupported},
    {"NoImage", 2, 8, 0, kUnsupported},
};

class TiffBadSaveTest : public SimTest, public ::testing::WithParamInterface<BadSave> {};

TEST_P(TiffBadSaveTest, RefusesBeforeTouchingTheFile) {
  const BadSave& c = GetParam();
  // The old content is the witness: a writer that opened the file before checking mode, depth and
  // image would already have emptied it.
  WriteBinary("keep.tif", "precious");
  EXPECT_EXIT(
      {
        CaptureToFile();
        ImageFile writer;
        Image image;
        if (c.flags != 0) image.Allocate(2, 2, c.flags);
        writer.tiffMode = c.mode;
        writer.bitDepth = c.depth;
        writer.SaveTiff("keep.tif", c.flags != 0 ? &image : nullptr);
      },
      ::testing::ExitedWithCode(255), "");
  EXPECT_EQ(ReadFile("stdout.txt"), c.line);
  EXPECT_EQ(ReadFile("keep.tif"), "precious");
}

INSTANTIATE_TEST_SUITE_P(Saves, TiffBadSaveTest, ::testing::ValuesIn(kBadSaves),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(SimTest, SavingThroughAnObjectThatLoadedColourNeedsTheSampleDepth) {
  WriteBinary("in.tif", SimpleTiff(false, 1, 1, {8, 8, 8}, 2, Bytes({1, 2, 3})));
  EXPECT_EXIT(
      {
        CaptureToFile();
        ImageFile file;
        Image image;
        file.LoadTiff("in.tif", &image);
        file.SaveTiff("out.tif", &image);  // bitDepth is 24, the bits of a pixel
      },
      ::testing::ExitedWithCode(255), "");
  EXPECT_EQ(ReadFile("stdout.txt"), kUnsupported);

  // The child's load left no trace in this process, so the parent loads again with objects of its
  // own. With bitDepth set to the 8 bits of one sample, the same save goes through.
  ImageFile file;
  Image image;
  file.LoadTiff("in.tif", &image);
  file.bitDepth = 8;
  file.SaveTiff("out.tif", &image);
  EXPECT_EQ(file.done, 1);
  // The comparison runs to the end of the file, so the three pixel bytes must start at offset 204
  // and nothing may follow them.
  EXPECT_EQ(ReadFile("out.tif").substr(204), Bytes({1, 2, 3}));
}

}  // namespace
