// Loading TIFF files: byte orders, entry types, sample depths, strips, and the edge cases of the
// directory walk.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/debugger.h"
#include "images/image.h"
#include "images/image_file.h"
#include "tests/support/sim_fixture.h"
#include "tests/images/tiff_builder.h"
#include "tests/images/tiff_test_support.h"
#include "base/pixel_format.h"

namespace {

using namespace vantor::test;

// Reader and image live as long as the test, so a second Load in one test meets the state that the
// first one left. Some tests below depend on that.
class TiffReaderTest : public SimTest {
 protected:
  // Writes the bytes to "in.tif", loads them and returns what went to standard output.
  std::string Load(const std::string& bytes) {
    WriteBinary("in.tif", bytes);
    ::testing::internal::CaptureStdout();
    // The capture surrounds the load alone, so the returned text holds the reader's own messages
    // and nothing that the test prints.
    reader.LoadTiff("in.tif", &image);
    return ::testing::internal::GetCapturedStdout();
  }
  ImageFile reader;
  Image image;
};

// Later tests read fields of a reader that has loaded nothing yet, such as done after a null
// image, and need them to start at zero.
TEST_F(TiffReaderTest, FreshObjectHoldsZeros) {
  ImageFile fresh;
  EXPECT_EQ(fresh.image, nullptr);
  EXPECT_EQ(fresh.done, 0);
  EXPECT_EQ(fresh.tiffMode, 0);
  EXPECT_EQ(fresh.bitDepth, 0);
  EXPECT_EQ(fresh.rowsPerStrip, 0);
  EXPECT_EQ(fresh.fileName[0], '\0');
  ImageFile bound(&image);
  EXPECT_EQ(bound.image, &image);
  EXPECT_EQ(bound.stripOffsets, 0);
}

TEST_F(TiffReaderTest, ColourOf8BitsLoadsByteForByte) {
  // Two rows of three pixels, 18 bytes, with no value repeated inside a row, so swapped channels
  // or pixels would show.
  const std::string rows = Bytes({10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_EQ(Load(SimpleTiff(false, 3, 2, {8, 8, 8}, 2, rows)), "");
  EXPECT_EQ(reader.done, 1);
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.flags, IMG_24BIT);
  EXPECT_EQ(PixelsOf(image), rows);
  EXPECT_EQ(AlphaOf(image), std::string(6, '\xFF')) << "the plane Allocate gives starts opaque";
  EXPECT_EQ(reader.tiffMode, 2);
  EXPECT_EQ(reader.samplesPerPixel, 3);
  // bitDepth counts the bits of a whole pixel, 3 × 8, and rowBytes follows from it: 3 pixels × 24
  // bits are 9 bytes.
  EXPECT_EQ(reader.bitDepth, 24);
  EXPECT_EQ(reader.rowBytes, 9);
  EXPECT_EQ(reader.stripCount, 1);
  EXPECT_EQ(reader.rowsPerStrip, 2);
  EXPECT_EQ(reader.imageFlags, 0x20);
  EXPECT_EQ(reader.photometric, 2);
  EXPECT_EQ(reader.stripByteCounts, 18);
  EXPECT_STREQ(reader.fileName, "in.tif");
  EXPECT_EQ(reader.image, &image);
  EXPECT_TRUE(vantor::sim::MessageBoxes().empty());
}

// The flag sets the order in which the builder writes numbers, the mark only the two letters in
// front. The XY case pairs an unknown mark with most-significant-first numbers, the order the
// reader must fall back to.
struct OrderCase {
  const char* label;
  bool mbf;
  const char* mark;
  std::uint16_t sizeType;
};

class TiffOrderTest : public TiffReaderTest, public ::testing::WithParamInterface<OrderCase> {};

// The type matters most when the most significant byte comes first. A SHORT 2 is then stored as 00
// 02 00 00, and reading it as a LONG would give 131072. In the other order both types give 02 00
// 00 00, so a mix-up would go unnoticed.
TEST_P(TiffOrderTest, ReadsSizesOfEitherTypeInEitherOrder) {
  const OrderCase& c = GetParam();
  TiffBuilder tiff(c.mbf, c.mark);
  const std::string rows = Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
  const std::uint32_t strip = tiff.AddBytes(rows);
  tiff.Entry(256, c.sizeType, 1, 2).Entry(257, c.sizeType, 1, 3).Bits({8, 8, 8}).Short(259, 1).Short(262, 2);
  tiff.Long(273, strip).Entry(278, c.sizeType, 1, 3).Long(279, 18);
  Load(tiff.Build());
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 3);
  EXPECT_EQ(PixelsOf(image), rows);
  EXPECT_EQ(reader.done, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, TiffOrderTest,
    ::testing::Values(OrderCase{"LeastFirstShort", false, "II", kShort}, OrderCase{"LeastFirstLong", false, "II", kLong},
                      OrderCase{"MostFirstShort", true, "MM", kShort}, OrderCase{"MostFirstLong", true, "MM", kLong},
                      OrderCase{"AnyOtherMarkIsMostFirst", true, "XY", kShort}),
    [](const auto& test) { return std::string(test.param.label); });

// One row of the file and what must become of it. Pixels are listed as 24-bit RGB and alpha as one
// byte a pixel; flags are those of the image and rowBytes is the length of the row in the file.
struct DepthCase {
  const char* label;
  bool mbf;
  std::vector<std::uint16_t> bits;
  std::uint16_t photometric;
  bool extra;
  std::int32_t width;
  std::string rows;  // one row
  std::string pixels;
  std::string alpha;  // empty: every byte 255
  std::uint8_t flags;
  std::int32_t rowBytes;
};

std::vector<DepthCase> DepthCases() {
  // The samples shrink to their most significant byte: 12 34 stored least significant first is
  // 0x3412 and gives 0x34. Bilevel bits run from the top bit down, so A0 40 is 10100000 01 for ten
  // pixels, white where a bit is set, and reversed when photometric is 0. The flags are 0x21 in
  // the cases with an ExtraSamples entry and 0x20 in the others.
  return {
      {"Colour16LeastFirstTakesTheHighByte", false, {16, 16, 16}, 2, false, 1, Bytes({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}),
       Bytes({0x34, 0x78, 0xBC}), "", 0x20, 6},
      {"Colour16MostFirstTakesTheHighByte", true, {16, 16, 16}, 2, false, 1, Bytes({0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A}),
       Bytes({0x34, 0x78, 0xBC}), "", 0x20, 6},
      {"Colour32LeastFirst", false, {32, 32, 32}, 2, false, 1,
       Bytes({1, 2, 3, 0xA1, 4, 5, 6, 0xB2, 7, 8, 9, 0xC3}), Bytes({0xA1, 0xB2, 0xC3}), "", 0x20, 12},
      {"Colour32MostFirst", true, {32, 32, 32}, 2, false, 1,
       Bytes({0xA1, 1, 2, 3, 0xB2, 4, 5, 6, 0xC3, 7, 8, 9}), Bytes({0xA1, 0xB2, 0xC3}), "", 0x20, 12},
      {"ColourWithExtraSample", false, {8, 8, 8, 8}, 2, true, 2, Bytes({1, 2, 3, 200, 4, 5, 6, 0}),
       Bytes({1, 2, 3, 4, 5, 6}), Bytes({200, 0}), 0x21, 8},
      {"Colour16WithExtraSampleMostFirst", true, {16, 16, 16, 16}, 2, true, 1,
       Bytes({0x11, 0, 0x22, 0, 0x33, 0, 0x44, 0}), Bytes({0x11, 0x22, 0x33}), Bytes({0x44}), 0x21, 8},
      {"FourSamplesWithoutExtraSamplesReadAsThree", false, {8, 8, 8, 8}, 2, false, 2, Bytes({1, 2, 3, 4, 5, 6}),
       Bytes({1, 2, 3, 4, 5, 6}), "", 0x20, 6},
      {"Grey8", false, {8}, 1, false, 3, Bytes({0, 128, 255}), Tripled(Bytes({0, 128, 255})), "", 0x20, 3},
      {"Grey16LeastFirst", false, {16}, 1, false, 2, Bytes({0xFF, 0x12, 0x00, 0xEE}), Tripled(Bytes({0x12, 0xEE})), "",
       0x20, 4},
      {"Grey16MostFirst", true, {16}, 1, false, 2, Bytes({0x12, 0xFF, 0xEE, 0x00}), Tripled(Bytes({0x12, 0xEE})), "",
       0x20, 4},
      {"Grey32MostFirst", true, {32}, 1, false, 1, Bytes({0x7A, 1, 2, 3}), Tripled(Bytes({0x7A})), "", 0x20, 4},
      {"BilevelBlackIsZero", false, {1}, 1, false, 10, Bytes({0xA0, 0x40}),
       Tripled(Bytes({255, 0, 255, 0, 0, 0, 0, 0, 0, 255})), "", 0x20, 2},
      {"BilevelWhiteIsZero", true, {1}, 0, false, 10, Bytes({0xA0, 0x40}),
       Tripled(Bytes({0, 255, 0, 255, 255, 255, 255, 255, 255, 0})), "", 0x20, 2},
      // Depths no conversion understands: the image is made, black and opaque, and no row is read.
      {"Grey4IsUnsupported", false, {4}, 1, false, 2, Bytes({0x12}), std::string(6, '\0'), "", 0x20, 1},
      {"ColourOfUnequalSamples", false, {32, 8, 8}, 2, false, 1, Bytes({1, 2, 3, 4, 5, 6}), std::string(3, '\0'), "",
       0x20, 6},
      {"GreyWithTwoSamples", false, {8, 8}, 1, true, 1, Bytes({9, 9}), std::string(3, '\0'), "", 0x21, 65537},
  };
}

class TiffDepthTest : public TiffReaderTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(TiffDepthTest, ConvertsRowsTo24Bits) {
  const DepthCase& c = GetParam();
  std::string file;
  // Bits would move two values into a data block, so this case writes the entry by hand. The field
  // 0x00080008 taken as one number is 524296 bits, and divided by 8 that makes the expected
  // rowBytes of 65537 for one pixel.
  if (c.bits.size() == 2) {
    // Two inline SHORT values: the reader takes the whole field as the sample bits.
    TiffBuilder tiff(c.mbf);
    const std::uint32_t strip = tiff.AddBytes(c.rows);
    tiff.Short(256, static_cast<std::uint16_t>(c.width)).Short(257, 1);
    tiff.Entry(258, kShort, 2, 0x00080008).Short(262, c.photometric).Long(273, strip).Short(278, 1);
    if (c.extra) tiff.Short(338, 2);
    file = tiff.Build();
  } else {
    file = SimpleTiff(c.mbf, c.width, 1, c.bits, c.photometric, c.rows, c.extra);
  }
  Load(file);
  EXPECT_EQ(reader.done, 1);
  EXPECT_EQ(image.flags, c.flags);
  EXPECT_EQ(reader.rowBytes, c.rowBytes);
  EXPECT_EQ(PixelsOf(image), c.pixels);
  // An empty alpha stands for an opaque row, one 255 for each pixel.
  EXPECT_EQ(AlphaOf(image), c.alpha.empty() ? std::string(static_cast<std::size_t>(c.width), '\xFF') : c.alpha);
}

INSTANTIATE_TEST_SUITE_P(Depths, TiffDepthTest, ::testing::ValuesIn(DepthCases()),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(TiffReaderTest, StripsThatDoNotDivideTheHeight) {
  // Ten grey rows of one pixel in strips of 3: rows 0-2, 3-5, 6-8 and 9, stored out of order.
  TiffBuilder tiff(true);
  const std::uint32_t last = tiff.AddBytes(Bytes({9}));
  // This block holds the third strip before the second, so the second strip starts 3 bytes into
  // it.
  const std::uint32_t middle = tiff.AddBytes(Bytes({6, 7, 8, 3, 4, 5}));
  const std::uint32_t first = tiff.AddBytes(Bytes({0, 1, 2}));
  const std::uint32_t offsets = tiff.AddLongs({first, middle + 3, middle, last});
  // There is no StripByteCounts entry, so the size of a strip has to come from its rows. The last
  // strip has one row even though RowsPerStrip says 3.
  tiff.Short(256, 1).Short(257, 10).Bits({8}).Short(262, 1).Entry(273, kLong, 4, offsets).Short(278, 3);
  Load(tiff.Build());
  // Ten rows in strips of 3 round up to 4 strips.
  EXPECT_EQ(reader.stripCount, 4);
  EXPECT_EQ(PixelsOf(image), Tripled(Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9})));
}

struct StripTypeCase {
  const char* label;
  bool mbf;
  std::uint16_t offsetsType;  // SHORT or LONG
  std::uint32_t strips;       // 1, 2 (in the entry for SHORT) or 3 (an array)
  std::uint16_t sizeType;     // of ImageWidth, ImageLength and RowsPerStrip
};

class TiffStripTypeTest : public TiffReaderTest, public ::testing::WithParamInterface<StripTypeCase> {};

// Strips of two one-pixel grey rows each, stored last strip first, so a wrong offset shows.
TEST_P(TiffStripTypeTest, OffsetsAndSizesAreReadWithTheirOwnType) {
  const StripTypeCase& c = GetParam();
  TiffBuilder tiff(c.mbf);
  std::vector<std::uint32_t> at(c.strips);
  std::string expected;
  // The test i-- > 0 lets an unsigned index count down to 0 and stop. With three strips the blocks
  // are 21 22, then 11 12, then 1 2, at offsets 8, 10 and 12, so at[0] is the highest offset.
  for (std::uint32_t i = c.strips; i-- > 0;) at[i] = tiff.AddBytes(Bytes({int(10 * i + 1), int(10 * i + 2)}));
  for (std::uint32_t i = 0; i < c.strips; ++i) expected += Bytes({int(10 * i + 1), int(10 * i + 2)});
  // Writes a size with the type under test, so the same directory can be built with SHORT or LONG
  // sizes.
  const auto size = [&](std::uint16_t tag, std::uint32_t v) -> TiffBuilder& {
    return c.sizeType == kShort ? tiff.Short(tag, static_cast<std::uint16_t>(v)) : tiff.Long(tag, v);
  };
  size(256, 1);
  // Each strip has two rows, which the RowsPerStrip entry below must agree with.
  size(257, 2 * c.strips);
  tiff.Bits({8}).Short(262, 1);
  if (c.strips == 1) {
    tiff.Entry(273, c.offsetsType, 1, at[0]);
  } else if (c.offsetsType == kShort && c.strips == 2) {
    // Two SHORTs fill the entry's own 4-byte field, the first in its first two bytes.
    const std::string field = tiff.Bytes16(static_cast<std::uint16_t>(at[0])) + tiff.Bytes16(static_cast<std::uint16_t>(at[1]));
    // Entry takes a number, not bytes, so the four bytes are folded into the number that Bytes32
    // will write out as those same bytes. With offsets 10 and 8, least significant first, the
    // field 0A 00 08 00 becomes 0x0008000A; most significant first, 00 0A 00 08 becomes
    // 0x000A0008.
    std::uint32_t asRead = 0;
    for (int k = 0; k < 4; ++k) {
      asRead |= static_cast<std::uint32_t>(static_cast<unsigned char>(field[c.mbf ? k : 3 - k])) << (8 * (3 - k));
    }
    tiff.Entry(273, kShort, 2, asRead);
  } else {
    std::vector<std::uint16_t> shorts(at.begin(), at.end());
    // Only the chosen branch runs, so just one array is added to the data. The array follows the
    // strips, whose offsets are already fixed.
    tiff.Entry(273, c.offsetsType, c.strips, c.offsetsType == kShort ? tiff.AddShorts(shorts) : tiff.AddLongs(at));
  }
  size(278, 2);
  Load(tiff.Build());
  EXPECT_EQ(reader.done, 1);
  EXPECT_EQ(reader.stripCount, static_cast<std::int32_t>(c.strips));
  EXPECT_EQ(PixelsOf(image), Tripled(expected));
}

// Offsets and sizes vary in type independently, so a reader that applied the type of one entry to
// another would fail in the mixed cases.
INSTANTIATE_TEST_SUITE_P(
    Types, TiffStripTypeTest,
    ::testing::Values(StripTypeCase{"ShortOneLsb", false, kShort, 1, kShort},
                      StripTypeCase{"ShortOneMsb", true, kShort, 1, kLong},
                      StripTypeCase{"ShortTwoInTheEntryLsb", false, kShort, 2, kShort},
                      StripTypeCase{"ShortTwoInTheEntryMsb", true, kShort, 2, kLong},
                      StripTypeCase{"ShortArrayLsb", false, kShort, 3, kLong},
                      StripTypeCase{"ShortArrayMsb", true, kShort, 3, kShort},
                      StripTypeCase{"LongArrayMsb", true, kLong, 3, kShort},
                      StripTypeCase{"LongOneLsb", false, kLong, 1, kLong}),
    [](const auto& test) { return std::string(test.param.label); });

TEST_F(TiffReaderTest, StripsBeyondTheOffsetsTheDirectoryHoldsReadAsZero) {
  // RowsPerStrip asks for three strips, the directory gives two offsets.
  TiffBuilder tiff;
  // The array is added before the strips, when their offsets are not yet known, so zeros hold its
  // place.
  const std::uint32_t offsets = tiff.AddLongs({0, 0});
  const std::uint32_t strip0 = tiff.AddBytes(Bytes({1}));
  const std::uint32_t strip1 = tiff.AddBytes(Bytes({2}));
  std::string file;
  tiff.Short(256, 1).Short(257, 3).Bits({8}).Short(262, 1).Entry(273, kLong, 2, offsets).Short(278, 1);
  file = tiff.Build();
  const std::string bytes = tiff.Bytes32(strip0) + tiff.Bytes32(strip1);
  // Eight bytes replace eight, so no other offset in the file moves. The array starts at 8 and the
  // strips lie at 16 and 17.
  file.replace(offsets, 8, bytes);
  Load(file);
  EXPECT_EQ(reader.stripCount, 3);
  // The third strip has no offset to read from, and its row must be black rather than a repeat of
  // an earlier strip.
  EXPECT_EQ(PixelsOf(image), Tripled(Bytes({1, 2, 0})));
}

TEST_F(TiffReaderTest, CompressedFileShowsTheBoxAndStillLoads) {
  TiffBuilder tiff;
  const std::uint32_t strip = tiff.AddBytes(Bytes({1, 2, 3}));
  // Compression 5 is LZW in TIFF. The strip itself holds plain bytes, which lets the test see that
  // loading goes on after the box.
  tiff.Short(256, 1).Short(257, 1).Bits({8, 8, 8}).Short(259, 5).Short(262, 2).Long(273, strip).Short(278, 1);
  Load(tiff.Build());
  ASSERT_EQ(vantor::sim::MessageBoxes().size(), 1u);
  const auto& box = vantor::sim::MessageBoxes()[0];
  EXPECT_EQ(box.caption, "Vantor Error");
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_EQ(box.style, MB_OK);
  EXPECT_EQ(box.text,
            "TIF Load Error: LZW Compression not supported.\n\nVantor does not support LZW compressed TIF images. Save "
            "your TIF image again and be sure that the LZW compression option is turned off.\n");
  EXPECT_EQ(reader.done, 1);
  EXPECT_EQ(PixelsOf(image), Bytes({1, 2, 3})) << "the strip is read as if uncompressed";
}

TEST_F(TiffReaderTest, SecondDirectoryWarnsAndTheFirstImageLoads) {
  TiffBuilder tiff;
  const std::uint32_t strip = tiff.AddBytes(Bytes({7, 8, 9}));
  tiff.Short(256, 1).Short(257, 1).Bits({8, 8, 8}).Short(262, 2).Long(273, strip).Short(278, 1);
  // Any offset other than 0 announces a further directory. This one points at the strip's bytes,
  // so a reader that followed it would not find a directory there.
  tiff.SetNextDirectory(8);
  EXPECT_EQ(Load(tiff.Build()), "Load:Tiff: (Warning only) File contains multiple tiff images - reading only first.\n");
  EXPECT_EQ(PixelsOf(image), Bytes({7, 8, 9}));
  EXPECT_EQ(reader.done, 1);
}

TEST_F(TiffReaderTest, RowsPerStripBeforeImageLengthReadsNoRow) {
  TiffBuilder tiff;
  const std::uint32_t strip = tiff.AddBytes(Bytes({5, 5, 5, 6, 6, 6}));
  // RowsPerStrip is deliberately first in the directory. The strip count is expected to be settled
  // while the height is still unknown, giving 0 instead of the 2 that the finished directory would
  // suggest, and the image stays black.
  tiff.Short(278, 1).Short(256, 1).Short(257, 2).Bits({8, 8, 8}).Short(262, 2).Long(273, strip);
  Load(tiff.Build());
  EXPECT_EQ(reader.stripCount, 0);
  EXPECT_EQ(PixelsOf(image), std::string(6, '\0'));
  EXPECT_EQ(reader.done, 1);
}

TEST_F(TiffReaderTest, RowsPerStripOutsideItsRangeMeansOneStrip) {
  // As signed numbers the values are 0, the lowest negative one and -1. The last, 0xFFFFFFFF, is
  // also the TIFF default, which means that the whole image is one strip.
  for (std::uint32_t value : {0u, 0x80000000u, 0xFFFFFFFFu}) {
    TiffBuilder tiff;
    const std::uint32_t strip = tiff.AddBytes(Bytes({1, 2, 3}));
    tiff.Short(256, 1).Short(257, 3).Bits({8}).Short(262, 1).Long(273, strip).Long(278, value);
    Load(tiff.Build());
    EXPECT_EQ(reader.stripCount, 1) << value;
    // All three rows must arrive, which shows that the one strip covers the full height.
    EXPECT_EQ(PixelsOf(image), Tripled(Bytes({1, 2, 3}))) << value;
  }
}

TEST_F(TiffReaderTest, AbsentTagsTakeTiffDefaults) {
  // No BitsPerSample (bilevel), no PhotometricInterpretation (white is zero), no RowsPerStrip
  // (one strip).
  TiffBuilder tiff;
  const std::uint32_t strip = tiff.AddBytes(Bytes({0x80, 0x40}));
  tiff.Short(256, 2).Short(257, 2).Long(273, strip);
  Load(tiff.Build());
  EXPECT_EQ(reader.tiffMode, 0);
  EXPECT_EQ(reader.sampleBits, 1);
  EXPECT_EQ(reader.photometric, 0);
  EXPECT_EQ(reader.stripCount, 1);
  // Each row takes a byte of its own. 0x80 starts with the bits 1 0 and 0x40 with 0 1; as white is
  // zero, they give black, white and then white, black.
  EXPECT_EQ(PixelsOf(image), Tripled(Bytes({0, 255, 255, 0})));
}

// Directories whose pixel data the file does not hold (no strip offsets, a strip cut short, a
// strip past the end): the structure is all there, and what is missing reads as zeros. The image
// already holds other pixels; none of them may show through.
TEST_F(TiffReaderTest, PixelDataTheFileDoesNotHoldReadsAsZeros) {
  // The files are made by functions without captures, which convert to plain function pointers, so
  // the strip offset can be worked out while a file is being built.
  struct Case {
    const char* name;
    std::string (*file)();
    std::string pixels;
  };
  const Case cases[] = {
      {"no strip offsets",
       [] {
         TiffBuilder tiff;
         tiff.Short(256, 2).Short(257, 1).Bits({8}).Short(262, 1).Short(278, 1);
         return tiff.Build();
       },
       std::string(6, '\0')},
      {"a strip that ends with the file after 7 of its 12 bytes",
       [] {
         TiffBuilder tiff;
         tiff.Short(256, 2).Short(257, 2).Bits({8, 8, 8}).Short(262, 2).Short(278, 2);
         // The strip is to start where the finished file ends, but the entry that says so is
         // itself part of the file. Building once without it and adding its 12 bytes gives the
         // final size: 80 + 12 = 92.
         const auto strip = static_cast<std::uint32_t>(tiff.Build().size() + 12);
         tiff.Long(273, strip);
         std::string file = tiff.Build();
         // An empty string reports that the sum did not come out, and the assertion in the loop
         // turns it into a failure.
         return file.size() == strip ? file + Bytes({1, 2, 3, 4, 5, 6, 7}) : std::string();
       },
       Bytes({1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0})},
      {"a strip past the end",
       [] {
         TiffBuilder tiff;
         // The offset is far beyond the end of the file, and as a signed number it would be -16.
         tiff.Short(256, 1).Short(257, 2).Bits({8, 8, 8}).Short(262, 2).Long(273, 0xFFFFFFF0u).Short(278, 2);
         return tiff.Build();
       },
       std::string(6, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = c.file();
    ASSERT_FALSE(file.empty()) << "the strip lies where the file ends";
    image.Allocate(2, 2, IMG_24BIT);
    // The old pixels are filled with a value that appears in none of the expected results, so a
    // byte the reader forgot to clear shows up. Allocation must come first, as it sets pixels and
    // pixelBytes.
    std::memset(image.pixels, 0xAB, image.pixelBytes);
    Load(file);
    EXPECT_EQ(reader.done, 1);
    EXPECT_EQ(PixelsOf(image), c.pixels);
  }
}

TEST_F(TiffReaderTest, LongRowsUseBuffersThatFit) {
  struct Case {
    std::vector<std::uint16_t> bits;
    std::uint16_t photometric;
    bool extra;
    std::int32_t width;
  };
  // The rows take 16000, 12000, 1500, 15000 and 80000 bytes in the file. The bilevel one is short
  // there but grows to 36000 bytes of pixels.
  for (const Case& c : {Case{{8, 8, 8, 8}, 2, true, 4000}, Case{{16}, 1, false, 6000}, Case{{1}, 1, false, 12000},
                        Case{{8, 8, 8}, 2, false, 5000}, Case{{16}, 1, false, 40000}}) {
    const std::int32_t sampleBytes = c.bits[0] == 1 ? 0 : c.bits[0] / 8;
    // Bilevel rows are rounded up to whole bytes; the other rows are width × bytes per sample ×
    // samples.
    const std::size_t rowBytes =
        c.bits[0] == 1 ? static_cast<std::size_t>(c.width + 7) / 8 : static_cast<std::size_t>(c.width) * sampleBytes * c.bits.size();
    std::string row(rowBytes, '\0');
    // Steps of 7 run through all 256 byte values before repeating, so neighbouring samples differ.
    for (std::size_t i = 0; i < rowBytes; ++i) row[i] = static_cast<char>(i * 7 + 1);
    Load(SimpleTiff(false, c.width, 1, c.bits, c.photometric, row, c.extra));
    ASSERT_EQ(image.width, c.width);
    const std::string pixels = PixelsOf(image);
    // Only the last pixel is checked, since a row cut short by a small buffer would go wrong there
    // first.
    const std::size_t last = static_cast<std::size_t>(c.width) - 1;
    if (c.bits[0] == 1) {
      // Pixel 11999 lies in byte 1499 at shift 7 - 7 = 0, the lowest bit. That byte is 0xFE, so
      // the pixel is black.
      const bool set = (static_cast<unsigned char>(row[last / 8]) >> (7 - last % 8)) & 1;
      EXPECT_EQ(static_cast<unsigned char>(pixels[3 * last]), set ? 255 : 0);
    } else if (c.bits.size() == 1) {
      // The second byte of the sample is the high one, as these files are written least
      // significant byte first.
      EXPECT_EQ(pixels[3 * last], row[last * 2 + 1]);
    } else {
      const std::size_t samples = c.bits.size();
      EXPECT_EQ(pixels.substr(3 * last, 3), row.substr(last * samples, 3)) << c.width;
      if (c.extra) {
        EXPECT_EQ(AlphaOf(image)[last], row[last * samples + 3]);
      }
    }
  }
}

TEST_F(TiffReaderTest, ManyShortRowsReadInSeveralBlocks) {
  const int height = 30000;
  std::string rows(static_cast<std::size_t>(height) * 3, '\0');
  // The 90000 bytes repeat every 251, a prime, so the pattern does not line up with blocks of a
  // round size. Rows read twice or skipped between blocks would change the result.
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<char>(i % 251);
  Load(SimpleTiff(true, 3, height, {8}, 1, rows));
  ASSERT_EQ(image.height, height);
  EXPECT_TRUE(PixelsOf(image) == Tripled(rows));
}

TEST_F(TiffReaderTest, PaletteFilesLeaveTheImageAlone) {
  image.Allocate(1, 1, IMG_24BIT);
  // The single pixel acts as a marker: if the reader allocated the image for the 2 × 1 file, width
  // and pixel would both change.
  image.pixels[0] = 77;
  TiffBuilder tiff;
  const std::uint32_t strip = tiff.AddBytes(Bytes({1, 2}));
  tiff.Short(256, 2).Short(257, 1).Bits({8}).Short(262, 3).Long(273, strip).Short(278, 1);
  EXPECT_EQ(Load(tiff.Build()), "Load:Tiff: (Warning only) Palette colour images are not supported.\n");
  EXPECT_EQ(reader.tiffMode, 3);
  // done is 1 even though no pixel was loaded, so callers cannot take it as proof of a new image;
  // tiffMode 3 tells the cases apart.
  EXPECT_EQ(reader.done, 1);
  EXPECT_EQ(image.width, 1);
  EXPECT_EQ(image.pixels[0], 77);
}

TEST_F(TiffReaderTest, MissingFileShowsTheBoxOnceAndTouchesNothing) {
  image.Allocate(1, 1, IMG_24BIT);
  image.pixels[0] = 5;
  // A value that loading does not produce makes the reset to 0 visible below.
  reader.done = 7;
  // The log has to be open before the load, or there would be no text to compare.
  DebugLog.Open("debug.txt");
  reader.LoadTiff("nowhere.tif", &image);
  EXPECT_EQ(DebugText(),
            "File::Open: File does not exist for read.\n  "
            "File::Open: The file is \"nowhere.tif\".\n  "
            "ImageFile::LoadTiff: \"nowhere.tif\" cannot be opened: the file does not exist.\n  ");
  ASSERT_EQ(vantor::sim::MessageBoxes().size(), 1u);
  const auto& box = vantor::sim::MessageBoxes()[0];
  EXPECT_EQ(box.caption, "Vantor Error");
  EXPECT_EQ(box.style, MB_OK);
  EXPECT_EQ(box.text,
            ".TIF File Not Found: nowhere.tif\n\nMake sure paths and names of TIF images are correct. If you started "
            "the game outside of Visual C++, make sure the executable is in the correct location to find images.");
  EXPECT_EQ(reader.done, 0) << "a load that did not happen is not done";
  EXPECT_EQ(image.width, 1);
  EXPECT_EQ(image.pixels[0], 5);
}

// Two files exist, one under the full name of 134 characters and one under its first 99. Their
// different pixels reveal which one was opened, while fileName is expected to hold only the
// shortened form.
TEST_F(TiffReaderTest, LongNameLoadsTheWholeNameAndKeepsItsFirst99Characters) {
  const std::string name = std::string(130, 'p') + ".tif";
  const std::string cut = name.substr(0, 99);
  WriteBinary(name, SimpleTiff(false, 1, 1, {8, 8, 8}, 2, Bytes({1, 2, 3})));
  WriteBinary(cut, SimpleTiff(false, 1, 1, {8, 8, 8}, 2, Bytes({9, 9, 9})));
  reader.LoadTiff(name.c_str(), &image);
  EXPECT_EQ(PixelsOf(image), Bytes({1, 2, 3}));
  EXPECT_EQ(std::string(reader.fileName), cut);

  const std::string missing = std::string(150, 'q');
  reader.LoadTiff(missing.c_str(), &image);
  ASSERT_EQ(vantor::sim::MessageBoxes().size(), 1u);
  // The 21 is the length of the fixed text before the name. The box must show all 150 characters,
  // not the 99 that fileName can keep.
  EXPECT_EQ(vantor::sim::MessageBoxes()[0].text.substr(0, 21 + 150), ".TIF File Not Found: " + missing);
}

TEST_F(TiffReaderTest, NullImageReturnsAtOnce) {
  // The file exists and is valid, so only the null image can be what stops the load.
  WriteBinary("in.tif", SimpleTiff(false, 1, 1, {8, 8, 8}, 2, Bytes({1, 2, 3})));
  reader.LoadTiff("in.tif", nullptr);
  reader.Load("in.tif", nullptr, DRAW_PLAIN);
  EXPECT_EQ(reader.done, 0);
  EXPECT_EQ(reader.image, nullptr);
}

// The second file has no StripByteCounts entry, so the 3 seen afterwards comes from the first
// file. Code that reuses a reader must not take such a field as belonging to the latest load.
TEST_F(TiffReaderTest, FieldsNotInTheFileKeepTheirValuesBetweenLoads) {
  Load(SimpleTiff(false, 1, 1, {8, 8, 8}, 2, Bytes({1, 2, 3})));
  ASSERT_EQ(reader.stripByteCounts, 3);
  TiffBuilder tiff;
  const std::uint32_t strip = tiff.AddBytes(Bytes({4, 5, 6}));
  tiff.Short(256, 1).Short(257, 1).Bits({8, 8, 8}).Short(262, 2).Long(273, strip).Short(278, 1);
  Load(tiff.Build());
  EXPECT_EQ(reader.stripByteCounts, 3);
  EXPECT_EQ(PixelsOf(image), Bytes({4, 5, 6}));
}

TEST_F(TiffReaderTest, LoadPreparesTheImageForItsKind) {
  // The display format is shared state and must be set before Load, which converts to it. The
  // masks describe 16-bit pixels with 5 bits of red, 6 of green and 5 of blue.
  displayFormat = PixelFormat{0xF800, 0x07E0, 0x001F, 11, 5, 0, 5, 6, 5};
  WriteBinary("in.tif", SimpleTiff(false, 2, 1, {8, 8, 8, 8}, 2, Bytes({255, 128, 0, 255, 0, 0, 0, 0}), true));
  reader.Load("in.tif", &image, DRAW_MASKED);
  EXPECT_EQ(image.kind, DRAW_MASKED);
  EXPECT_EQ(image.flags, IMG_16BIT | IMG_MASKED);
  std::uint16_t first = 0, second = 0;
  // Copying the bytes reads the 16-bit pixels without assuming anything about the alignment of the
  // buffer.
  std::memcpy(&first, image.pixels, 2);
  std::memcpy(&second, image.pixels + 2, 2);
  // Red 255 becomes 31 << 11 = 0xF800, green 128 becomes 32 << 5 = 0x0400 and blue is 0, together
  // 0xFC00.
  EXPECT_EQ(first, 0xFC00);
  EXPECT_EQ(second, 0) << "alpha 0 makes a hole";

  // A missing file must not stop the preparation step: the image has no pixels but still carries
  // the display flag.
  Image never;
  reader.Load("nowhere.tif", &never, DRAW_PLAIN);
  EXPECT_EQ(vantor::sim::MessageBoxes().size(), 1u);
  EXPECT_EQ(never.pixels, nullptr);
  EXPECT_EQ(never.flags & IMG_16BIT, IMG_16BIT) << "prepared even though nothing was loaded";
  // The reset keeps the 16-bit format from reaching later tests in the same process.
  displayFormat = PixelFormat{};
}

}  // namespace
