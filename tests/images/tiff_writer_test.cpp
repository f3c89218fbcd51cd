// Saving TIFF files: the fixed layout, every mode's rows, sizes above 65535, 16-bit images, and
// round trips through the reader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "images/image.h"
#include "images/image_file.h"
#include "tests/support/sim_fixture.h"
#include "tests/images/tiff_test_support.h"
#include "base/pixel_format.h"

namespace {

using namespace vantor::test;

// Low byte first; bits above the sixteenth are dropped, so a value must be at most 65535 to
// survive: 258 becomes 02 01.
std::string Le16(int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); }
// Takes an unsigned value so that the shift by 24 leaves just the top byte; 70000 (0x00011170)
// becomes 70 11 01 00.
std::string Le32(std::uint32_t v) {
  return Bytes({static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF),
                static_cast<int>(v >> 24)});
}
// A directory entry of type SHORT with one value. A value shorter than the four-byte field sits at
// its front, so the two bytes after it are zero padding.
std::string ShortEntry(int tag, int value) { return Le16(tag) + Le16(3) + Le32(1) + Le16(value) + Le16(0); }
std::string Entry(int tag, int type, std::uint32_t count, std::uint32_t value) {
  return Le16(tag) + Le16(type) + Le32(count) + Le32(value);
}

// The 204 bytes every save writes before its pixels, as the layout gives them.
std::string Prefix(int width, int height, int mode, int depth, std::uint32_t stripBytes) {
  // The directory starts at byte 8, right after the header. Its 14 entries of 12 bytes follow the
  // two-byte count, so entry n (from 0) starts at 10 + 12n, and the count must change with the
  // entries added below.
  std::string out = "II" + Le16(42) + Le32(8) + Le16(14);
  out += Entry(254, 4, 1, 0);
  out += ShortEntry(256, width);
  out += ShortEntry(257, height);
  // Three colour depths need six bytes and do not fit the entry, so it holds their offset instead:
  // 10 + 14 * 12 + 4 = 182. One depth is stored in the entry itself, and a bilevel file gives 1
  // there whatever depth was asked for.
  out += mode == 2 ? Entry(258, 3, 3, 182) : ShortEntry(258, mode == 0 ? 1 : depth);
  out += ShortEntry(259, 1);
  out += ShortEntry(262, mode == 2 ? 2 : 1);
  out += Entry(273, 4, 1, 204);
  out += ShortEntry(277, mode == 2 ? 3 : 1);
  out += ShortEntry(278, height);
  out += Entry(279, 4, 1, stripBytes);
  // Both resolutions are RATIONALs of eight bytes, so the entries point past the three depths: 182
  // + 6 = 188, then 196. The pixels follow at 204.
  out += Entry(282, 5, 1, 188);
  out += Entry(283, 5, 1, 196);
  out += ShortEntry(296, 2);
  out += Entry(320, 3, 0, 0);
  out += Le32(0);
  // The depths are present in every mode, even when entry 258 does not point at them, which keeps
  // the pixels at 204 for grey and bilevel files too.
  out += Le16(depth) + Le16(depth) + Le16(depth);
  out += Le32(1) + Le32(1) + Le32(1) + Le32(1);
  return out;
}

class TiffWriterTest : public SimTest {
 protected:
  // The bytes are RGB triples, row after row without padding; there must be width * height * 3 of
  // them, since the copy takes its length from the string and not from the image.
  void Make24(int width, int height, const std::string& bytes) {
    image.Allocate(width, height, IMG_24BIT);
    std::memcpy(image.pixels, bytes.data(), bytes.size());
  }
  // The mode (0 bilevel, 1 grey, 2 colour) and the depth are inputs that SaveTiff reads from the
  // writer, so they are set before the call. The result is what reached the disk, read back whole.
  std::string Save(int mode, int depth) {
    writer.tiffMode = mode;
    writer.bitDepth = depth;
    writer.SaveTiff("out.tif", &image);
    return ReadFile("out.tif");
  }
  ImageFile writer;
  Image image;
};

TEST_F(TiffWriterTest, ColourSaveHasTheFixedPrefixThenThePixels) {
  Make24(2, 1, Bytes({255, 0, 0, 0, 255, 0}));
  const std::string file = Save(2, 8);
  ASSERT_EQ(file.size(), 210u);
  // The last argument is the strip's byte count: 2 pixels * 3 samples = 6, which also makes the
  // file 204 + 6 = 210 bytes.
  const std::string prefix = Prefix(2, 1, 2, 8, 6);
  ASSERT_EQ(prefix.size(), 204u);
  EXPECT_EQ(file.substr(0, 204), prefix);
  EXPECT_EQ(file.substr(204), Bytes({255, 0, 0, 0, 255, 0}));
  EXPECT_EQ(writer.done, 1);
  EXPECT_EQ(writer.width, 2);
  EXPECT_EQ(writer.height, 1);
  EXPECT_EQ(writer.samplesPerPixel, 3);
  EXPECT_EQ(writer.photometric, 2);
  EXPECT_EQ(writer.rowsPerStrip, 1);
  EXPECT_EQ(writer.stripCount, 1);
  EXPECT_EQ(writer.rowBytes, 6);
  EXPECT_EQ(writer.stripByteCounts, 6);
  EXPECT_EQ(writer.redBits, 8);
  EXPECT_EQ(writer.image, &image);
  EXPECT_STREQ(writer.fileName, "out.tif");
  EXPECT_EQ(writer.tiffMode, 2) << "the save sets neither the mode";
  EXPECT_EQ(writer.bitDepth, 8) << "nor the depth";
}

TEST_F(TiffWriterTest, ColourSaveLoadsBackUnchanged) {
  Make24(2, 1, Bytes({255, 0, 0, 0, 255, 0}));
  Save(2, 8);
  // A new ImageFile does the loading, so nothing the writer still holds can stand in for what the
  // file says.
  ImageFile reader;
  Image back;
  reader.LoadTiff("out.tif", &back);
  EXPECT_EQ(back.width, 2);
  EXPECT_EQ(back.height, 1);
  EXPECT_EQ(back.flags, IMG_24BIT);
  EXPECT_EQ(PixelsOf(back), Bytes({255, 0, 0, 0, 255, 0}));
}

TEST_F(TiffWriterTest, LargerColourImagesRoundTrip) {
  std::string bytes(97 * 31 * 3, '\0');
  // The i / 7 term breaks the 256-byte period that i * 13 alone would have, so shifted or swapped
  // rows show up. A row is 97 * 3 = 291 bytes, an odd length, and the size check below proves that
  // no row is padded.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 + i / 7);
  Make24(97, 31, bytes);
  const std::string file = Save(2, 8);
  EXPECT_EQ(file.size(), 204 + bytes.size());
  ImageFile reader;
  Image back;
  reader.LoadTiff("out.tif", &back);
  EXPECT_EQ(PixelsOf(back), bytes);
}

TEST_F(TiffWriterTest, GreySaveWritesLuminanceRows) {
  // Grey pixels keep their value; colours become their luminance.
  Make24(4, 2, Bytes({0, 0, 0, 200, 200, 200, 255, 0, 0, 0, 255, 0,  //
                      0, 0, 255, 255, 255, 255, 10, 20, 30, 128, 128, 128}));
  const std::string file = Save(1, 8);
  EXPECT_EQ(file.substr(0, 204), Prefix(4, 2, 1, 8, 8));
  // The weights are the usual 0.299, 0.587 and 0.114, rounded: pure green gives 149.7, written as
  // 150, and (10, 20, 30) gives 18.15, written as 18.
  EXPECT_EQ(file.substr(204), Bytes({0, 200, 76, 150, 29, 255, 18, 128}));
  ImageFile reader;
  Image back;
  reader.LoadTiff("out.tif", &back);
  EXPECT_EQ(PixelsOf(back), Tripled(Bytes({0, 200, 76, 150, 29, 255, 18, 128})));
}

TEST_F(TiffWriterTest, Grey16SaveWritesWholeRangeSamples) {
  Make24(2, 1, Bytes({255, 255, 255, 1, 1, 1}));
  const std::string file = Save(1, 16);
  EXPECT_EQ(file.substr(0, 204), Prefix(2, 1, 1, 16, 4));
  // An 8-bit level v becomes v * 257, the same byte twice: 255 gives 65535 and 1 gives 257. Full
  // white thus stays full white, and the reader gets the old level back.
  EXPECT_EQ(file.substr(204), Bytes({255, 255, 1, 1}));
  ImageFile reader;
  Image back;
  reader.LoadTiff("out.tif", &back);
  EXPECT_EQ(PixelsOf(back), Tripled(Bytes({255, 1})));
}

TEST_F(TiffWriterTest, BilevelSaveThresholdsRowsOfWholeBytes) {
  // Nine pixels per row, so each row takes two bytes; black is zero.
  std::string bytes;
  // The first row sets bits 0, 2 and 8, giving A0 80. The second holds 127 and 128, either side of
  // the threshold, and only the 128 sets its bit, giving 40 00.
  const int levels[18] = {255, 0, 255, 0, 0, 0, 0, 0, 255, 127, 128, 0, 0, 0, 0, 0, 0, 0};
  for (int v : levels) bytes += std::string(3, static_cast<char>(v));
  Make24(9, 2, bytes);
  const std::string file = Save(0, 8);
  EXPECT_EQ(file.substr(0, 204), Prefix(9, 2, 0, 8, 4));
  EXPECT_EQ(file.substr(204), Bytes({0xA0, 0x80, 0x40, 0x00}));
  EXPECT_EQ(writer.sampleBits, 1);
  ImageFile reader;
  Image back;
  reader.LoadTiff("out.tif", &back);
  std::string expected;
  for (int v : levels) expected += std::string(3, static_cast<char>(v >= 128 ? 255 : 0));
  EXPECT_EQ(PixelsOf(back), expected);
}

TEST_F(TiffWriterTest, SizesAbove65535AreWrittenAsLong) {
  Make24(70000, 1, std::string(70000 * 3, '\x11'));
  std::string file = Save(2, 8);
  // Entry 256 is the second in the directory, at 10 + 12 = 22, and entry 257 follows at 34. The
  // type is chosen for each entry by its own value, so the height of 1 stays a SHORT.
  EXPECT_EQ(file.substr(22, 12), Entry(256, 4, 1, 70000));
  EXPECT_EQ(file.substr(34, 12), ShortEntry(257, 1));
  EXPECT_EQ(file.size(), 204u + 210000u);
  ImageFile reader;
  Image back;
  reader.LoadTiff("out.tif", &back);
  EXPECT_EQ(back.width, 70000);
  EXPECT_EQ(PixelsOf(back), std::string(70000 * 3, '\x11'));

  Make24(1, 66000, std::string(66000 * 3, '\x22'));
  file = Save(2, 8);
  EXPECT_EQ(file.substr(34, 12), Entry(257, 4, 1, 66000));
  // One strip holds all the rows, so rows per strip equals the height and must widen to LONG with
  // it. It is the ninth entry, at 10 + 8 * 12 = 106.
  EXPECT_EQ(file.substr(106, 12), Entry(278, 4, 1, 66000));
  reader.LoadTiff("out.tif", &back);
  EXPECT_EQ(back.height, 66000);
  EXPECT_EQ(reader.stripCount, 1);
  EXPECT_EQ(PixelsOf(back), std::string(66000 * 3, '\x22'));

  Make24(65535, 1, std::string(65535 * 3, '\x33'));
  file = Save(2, 8);
  EXPECT_EQ(file.substr(22, 12), ShortEntry(256, 65535)) << "65535 still fits a SHORT";
}

// One 16-bit display pixel and the three bytes it must become. The format lists the masks, then
// the shifts, then the bit counts, each in the order red, green, blue.
struct DisplayCase {
  const char* label;
  PixelFormat format;
  std::uint16_t pixel;
  std::string rgb;
};

class TiffWriter16Test : public TiffWriterTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(TiffWriter16Test, DisplayImagesAreWrittenAsTheir8BitColour) {
  const DisplayCase& c = GetParam();
  // The display format is a global that has to be in place before the image is made and saved. It
  // is put back before the checks, so a failing one cannot leave it set.
  displayFormat = c.format;
  image.CreateBlank(2, 1, DRAW_PLAIN);
  // Only the first of the two pixels is set; the second stays blank and must come out as three
  // zero bytes.
  std::memcpy(image.pixels, &c.pixel, 2);
  const std::string file = Save(2, 8);
  displayFormat = PixelFormat{};
  EXPECT_EQ(file.size(), 210u);
  EXPECT_EQ(file.substr(204), c.rgb + Bytes({0, 0, 0}));
}

// Fields widen by repeating their top bits: green 32 of 6 bits gives 128 + 2 = 130, and blue 17 of
// 5 bits gives 136 + 4 = 140.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TiffWriter16Test,
    ::testing::Values(
        DisplayCase{"White565", {0xF800, 0x07E0, 0x001F, 11, 5, 0, 5, 6, 5}, 0xFFFF, Bytes({255, 255, 255})},
        DisplayCase{"Orange565", {0xF800, 0x07E0, 0x001F, 11, 5, 0, 5, 6, 5}, 0xFC00, Bytes({255, 130, 0})},
        DisplayCase{"White555", {0x7C00, 0x03E0, 0x001F, 10, 5, 0, 5, 5, 5}, 0x7FFF, Bytes({255, 255, 255})},
        DisplayCase{"Mixed555", {0x7C00, 0x03E0, 0x001F, 10, 5, 0, 5, 5, 5}, 0x4211, Bytes({132, 132, 140})}),
    [](const auto& test) { return std::string(test.param.label); });

TEST_F(TiffWriterTest, EmptyImageSavesAndLoadsBack) {
  image.Allocate(0, 0, IMG_24BIT);
  // The flag is set by hand so that the save sees a 24-bit image whatever Allocate leaves for an
  // empty one. The file is then the prefix alone.
  image.flags = IMG_24BIT;
  const std::string file = Save(2, 8);
  EXPECT_EQ(file.size(), 204u);
  EXPECT_EQ(writer.done, 1);
  ImageFile reader;
  Image back;
  reader.LoadTiff("out.tif", &back);
  EXPECT_EQ(reader.done, 1);
  EXPECT_EQ(back.width, 0);
  EXPECT_EQ(reader.stripCount, 0);
}

TEST_F(TiffWriterTest, SaveThatCannotWriteIsNotDone) {
  Make24(2, 1, Bytes({1, 2, 3, 4, 5, 6}));
  writer.tiffMode = 2;
  writer.bitDepth = 8;
  // On Linux /dev/full opens normally and fails each write for lack of space, so the error comes
  // from writing and not from opening. The same writer must then recover on its next save.
  writer.SaveTiff("/dev/full", &image);
  EXPECT_EQ(writer.done, 0);
  writer.SaveTiff("out.tif", &image);
  EXPECT_EQ(writer.done, 1);
}

TEST_F(TiffWriterTest, SavingAgainReplacesTheFile) {
  // The old file is longer than the new one, so a save that did not truncate it would leave 5000
  // bytes instead of 204 + 3.
  WriteBinary("out.tif", std::string(5000, 'x'));
  Make24(1, 1, Bytes({1, 2, 3}));
  EXPECT_EQ(Save(2, 8).size(), 207u);
}

}  // namespace
