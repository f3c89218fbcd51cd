// Preparing images for their drawing kind: format conversion, masks and premultiplied alpha.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "images/image.h"
#include "tests/images/display_layout.h"

namespace {

using vantor::test::Layout;
using vantor::test::UseLayout;

// Fills tiny images by hand, runs a preparation step on them and compares the pixel words, the
// alpha plane and the flags with numbers worked out beforehand. The single steps come first:
// conversion to 16 bits, the mask made from alpha, and premultiplying. PrepareForKind then runs
// them together for each drawing kind. The 16-bit steps read the global displayFormat, so
// UseLayout has to run before them; a test that forgot it would depend on whichever test ran
// earlier.
std::uint16_t PixelAt(const Image& image, int i) {
  std::uint16_t v;
  std::memcpy(&v, image.pixels + 2 * i, 2);
  return v;
}

void SetPixels16(Image& image, const std::vector<std::uint16_t>& values) {
  // Prevents a copy past the buffer. A failed ASSERT leaves only this helper, so the calling test
  // carries on.
  ASSERT_GE(image.pixelBytes, values.size() * 2);
  std::memcpy(image.pixels, values.data(), values.size() * 2);
}

struct ConvertCase {
  Layout layout;
  std::uint8_t r, g, b;
  std::uint16_t expected;
};

class ConvertFormat : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertFormat, KeepsTheTopBitsOfEachComponent) {
  const ConvertCase& c = GetParam();
  UseLayout(c.layout);
  Image image;
  image.Create(2, 1, IMG_24BIT | IMG_ALPHA);
  const std::uint8_t rgb[6] = {c.r, c.g, c.b, 0, 0, 0};
  std::memcpy(image.pixels, rgb, 6);
  // Remembered to show that conversion replaces the pixel buffer but neither frees nor moves the
  // plane.
  std::uint8_t* plane = image.alpha;
  EXPECT_EQ(image.ConvertFormat(IMG_16BIT), IMG_16BIT);
  // IMG_16BIT | IMG_ALPHA: the format bit was exchanged and the alpha bit stayed.
  EXPECT_EQ(image.flags, 0x11);
  // Two pixels of 2 bytes, down from 6 bytes at 24 bits.
  EXPECT_EQ(image.pixelBytes, 4u);
  EXPECT_EQ(PixelAt(image, 0), c.expected);
  EXPECT_EQ(PixelAt(image, 1), 0);
  EXPECT_EQ(image.alpha, plane) << "the alpha plane is not touched";
}

// On 5-6-5, (255, 128, 0) gives 255 >> 3 = 31 and 128 >> 2 = 32, so (31 << 11) + (32 << 5) =
// 0xFC00. Low bits are cut, not rounded: (7, 3, 7) becomes 0, while (8, 4, 8) is the smallest
// colour that sets each field to 1.
INSTANTIATE_TEST_SUITE_P(Table, ConvertFormat,
                         ::testing::Values(ConvertCase{Layout::k565, 255, 128, 0, 0xFC00},
                                           ConvertCase{Layout::k555, 255, 128, 0, 0x7E00},
                                           ConvertCase{Layout::k565, 255, 255, 255, 0xFFFF},
                                           ConvertCase{Layout::k555, 255, 255, 255, 0x7FFF},
                                           ConvertCase{Layout::k565, 7, 3, 7, 0x0000},
                                           ConvertCase{Layout::k565, 8, 4, 8, 0x0821},
                                           ConvertCase{Layout::k555, 8, 8, 8, 0x0421}));

TEST(ConvertFormatFlags, OtherPairsOnlyChangeTheFormatBits) {
  UseLayout(Layout::k565);
  Image image;
  image.Create(2, 2, IMG_16BIT);
  SetPixels16(image, {1, 2, 3, 4});
  std::uint8_t* buffer = image.pixels;
  EXPECT_EQ(image.ConvertFormat(IMG_16BIT), 0x10);
  EXPECT_EQ(image.flags, IMG_16BIT);
  EXPECT_EQ(image.pixels, buffer);
  EXPECT_EQ(PixelAt(image, 3), 4);

  // 16 to 24 bits has no conversion: the bits swap, the pixels stay.
  EXPECT_EQ(image.ConvertFormat(IMG_24BIT | IMG_ALPHA), IMG_24BIT);
  // The IMG_ALPHA in the request is ignored: it is neither returned nor stored in the flags.
  EXPECT_EQ(image.flags, IMG_24BIT);
  EXPECT_EQ(image.pixels, buffer);

  // Only the deciding bit goes: FORMAT4 wins over 16-bit in both places.
  Image mixed;
  // No buffers are needed here, as only the flags are examined. FORMAT4 is cleared and 24-bit is
  // set, while the 16-bit flag stays beside it.
  mixed.SetFlags(IMG_FORMAT4 | IMG_16BIT);
  EXPECT_EQ(mixed.ConvertFormat(IMG_24BIT), IMG_24BIT);
  EXPECT_EQ(mixed.flags, IMG_16BIT | IMG_24BIT);
}

TEST(ConvertFormatFlags, ExtraByteStepsFourBytesAPixel) {
  UseLayout(Layout::k565);
  Image image;
  image.Create(2, 1, IMG_24BIT | IMG_EXTRABYTE);
  // The 9s are filler that must be skipped. With a step of three bytes the second pixel would be
  // read as (9, 0, 0) and come out as 0x0800, not blue.
  const std::uint8_t rgbx[8] = {255, 0, 0, 9, 0, 0, 255, 9};
  std::memcpy(image.pixels, rgbx, 8);
  image.ConvertFormat(IMG_16BIT);
  EXPECT_EQ(PixelAt(image, 0), 0xF800);
  EXPECT_EQ(PixelAt(image, 1), 0x001F);
  EXPECT_EQ(image.flags, IMG_16BIT | IMG_EXTRABYTE);
}

// In a masked image the word 0 means a hole, so visible black has to move to 1, the lowest blue.
// Here 0x0000 with alpha 255 becomes 1, 0x1234 with alpha 0 becomes 0, and 0xFFFF with alpha 1
// stays as it is.
TEST(MaskFromAlpha, OnlyAlphaZeroMakesAHole) {
  UseLayout(Layout::k565);
  Image image;
  image.Create(3, 1, IMG_16BIT | IMG_ALPHA);
  SetPixels16(image, {0x0000, 0x1234, 0xFFFF});
  const std::uint8_t a[3] = {255, 0, 1};
  std::memcpy(image.alpha, a, 3);
  image.MaskFromAlpha();
  EXPECT_EQ(PixelAt(image, 0), 1);
  EXPECT_EQ(PixelAt(image, 1), 0);
  EXPECT_EQ(PixelAt(image, 2), 0xFFFF);
  EXPECT_EQ(image.alpha, nullptr);
  EXPECT_EQ(image.flags, IMG_16BIT | IMG_MASKED);
}

// The IMG_ALPHA flag decides, not the plane: Create made a plane here as well, yet black stays 0
// and nothing is released.
TEST(MaskFromAlpha, WithoutAlphaFlagChangesNothing) {
  UseLayout(Layout::k565);
  Image image;
  image.Create(2, 1, IMG_16BIT);
  SetPixels16(image, {0, 5});
  std::uint8_t* plane = image.alpha;
  image.MaskFromAlpha();
  EXPECT_EQ(PixelAt(image, 0), 0);
  EXPECT_EQ(image.alpha, plane);
  EXPECT_EQ(image.flags, IMG_16BIT);
}

// The 12 bytes of a 24-bit image are not rewritten, but the plane is released and IMG_MASKED takes
// the place of IMG_ALPHA all the same.
TEST(MaskFromAlpha, OtherFormatsStillDropThePlane) {
  Image image;
  image.Create(2, 2, IMG_24BIT | IMG_ALPHA);
  std::memset(image.pixels, 0, 12);
  image.MaskFromAlpha();
  EXPECT_EQ(image.alpha, nullptr);
  EXPECT_EQ(image.flags, IMG_24BIT | IMG_MASKED);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(image.pixels[i], 0);
}

struct AlphaCase {
  Layout layout;
  // Chooses whether IMG_ALPHA is set. The plane exists either way; without the flag its content is
  // ignored and opacity comes from the pixel's brightness.
  bool withPlane;
  std::uint16_t pixel;
  std::uint8_t alphaIn;
  std::uint16_t expectedPixel;
  std::uint8_t expectedAlpha;
};

class PrepareAlpha16 : public ::testing::TestWithParam<AlphaCase> {};

// Each field is multiplied by a and shifted right by 8, and the plane then holds 255 - a. For
// 0xFFFF with a = 128 on 5-6-5: 31 × 128 >> 8 = 15 and 63 × 128 >> 8 = 31, which packs to 0x7BEF,
// and the plane gets 127. Even a = 255 loses a step: 31 becomes 30 and 63 becomes 62, giving
// 0xF7DE.
TEST_P(PrepareAlpha16, PremultipliesAndInverts) {
  const AlphaCase& c = GetParam();
  UseLayout(c.layout);
  Image image;
  image.Create(1, 1, c.withPlane ? IMG_16BIT | IMG_ALPHA : IMG_16BIT);
  SetPixels16(image, {c.pixel});
  image.alpha[0] = c.alphaIn;
  image.PrepareAlpha();
  EXPECT_EQ(PixelAt(image, 0), c.expectedPixel);
  ASSERT_NE(image.alpha, nullptr);
  EXPECT_EQ(image.alpha[0], c.expectedAlpha);
  EXPECT_EQ(image.flags & IMG_ALPHA, IMG_ALPHA);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrepareAlpha16,
    ::testing::Values(
        // Brightness as opacity: white reaches 166 on 5-6-5 and 124 on 5-5-5; black is transparent.
        AlphaCase{Layout::k565, false, 0xFFFF, 0, 0xA514, 89}, AlphaCase{Layout::k565, false, 0x0000, 0, 0, 255},
        AlphaCase{Layout::k555, false, 0x7FFF, 0, (15 << 10) + (15 << 5) + 15, 131},
        // The file's alpha.
        AlphaCase{Layout::k565, true, 0xFFFF, 128, 0x7BEF, 127}, AlphaCase{Layout::k565, true, 0xFFFF, 255, 0xF7DE, 0},
        AlphaCase{Layout::k565, true, 0xFFFF, 0, 0x0000, 255},
        AlphaCase{Layout::k555, true, 0x7FFF, 128, 0x3DEF, 127}));

TEST(PrepareAlpha24, BrightnessAndFileAlpha) {
  Image bright;
  bright.Create(2, 1, IMG_24BIT);
  const std::uint8_t rgb[6] = {255, 255, 255, 30, 60, 90};
  std::memcpy(bright.pixels, rgb, 6);
  bright.PrepareAlpha();
  // a = 255 for white (each byte (v × 255) >> 8), a = 60 for the second.
  const std::uint8_t expected[6] = {254, 254, 254, 7, 14, 21};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bright.pixels[i], expected[i]) << i;
  EXPECT_EQ(bright.alpha[0], 0);
  // (30 + 60 + 90) / 3 = 60 is the brightness, and 255 - 60 = 195. The colour bytes follow from
  // it: 30 × 60 >> 8 = 7.
  EXPECT_EQ(bright.alpha[1], 195);

  Image file;
  file.Create(1, 1, IMG_24BIT | IMG_ALPHA);
  const std::uint8_t px[3] = {200, 100, 0};
  std::memcpy(file.pixels, px, 3);
  file.alpha[0] = 64;
  file.PrepareAlpha();
  // 200 × 64 >> 8 = 50. The file's alpha of 64 is used here, not the brightness.
  EXPECT_EQ(file.pixels[0], 50);
  EXPECT_EQ(file.pixels[1], 25);
  EXPECT_EQ(file.pixels[2], 0);
  EXPECT_EQ(file.alpha[0], 191);
}

// The image is created without IMG_ALPHA, and PrepareAlpha sets the flag itself. The plane has one
// byte for each of the 2 × 2 pixels.
TEST(PrepareAlphaFormats, OtherFormatsOnlyGetAPlane) {
  Image image;
  image.Create(2, 2, IMG_FORMAT8 | IMG_EXTRABYTE);
  image.PrepareAlpha();
  EXPECT_NE(image.alpha, nullptr);
  EXPECT_EQ(image.alphaBytes, 4u);
  EXPECT_EQ(image.flags & IMG_ALPHA, IMG_ALPHA);
}

// Nothing records that an image was already prepared, so a caller must do it once only. The first
// pass leaves 0x7BEF and 127; the second takes 127 as a, so 15 × 127 >> 8 = 7 and 31 × 127 >> 8 =
// 15, and the plane becomes 255 - 127 = 128.
TEST(PrepareAlphaFormats, RunningTwicePremultipliesAgain) {
  UseLayout(Layout::k565);
  Image image;
  image.Create(1, 1, IMG_16BIT | IMG_ALPHA);
  SetPixels16(image, {0xFFFF});
  image.alpha[0] = 128;
  image.PrepareAlpha();
  image.PrepareAlpha();
  EXPECT_EQ(image.alpha[0], 128) << "the plane turns back into a";
  EXPECT_EQ(PixelAt(image, 0), (7 << 11) + (15 << 5) + 7);
}

class PrepareForKind : public ::testing::TestWithParam<Layout> {
 protected:
  void SetUp() override { UseLayout(GetParam()); }
  // A 2 × 1 24-bit image with alpha, as the TIFF reader leaves it: black opaque, white at 128.
  static void Load(Image& image) {
    image.Create(2, 1, IMG_24BIT | IMG_ALPHA);
    const std::uint8_t rgb[6] = {0, 0, 0, 255, 255, 255};
    std::memcpy(image.pixels, rgb, 6);
    image.alpha[0] = 255;
    image.alpha[1] = 128;
  }
};

TEST_P(PrepareForKind, PreparesEachKind) {
  const bool is565 = GetParam() == Layout::k565;
  const std::uint16_t white = is565 ? 0xFFFF : 0x7FFF;

  Image plain;
  Load(plain);
  plain.PrepareForKind(DRAW_PLAIN);
  EXPECT_EQ(plain.kind, DRAW_PLAIN);
  EXPECT_EQ(plain.isNew, 0);
  // A plain image is only converted: the alpha flag stays and white at alpha 128 keeps its full
  // value.
  EXPECT_EQ(plain.flags, IMG_16BIT | IMG_ALPHA);
  EXPECT_EQ(PixelAt(plain, 1), white);

  Image masked;
  Load(masked);
  masked.PrepareForKind(DRAW_MASKED);
  EXPECT_EQ(PixelAt(masked, 0), 1) << "visible black becomes the lowest blue";
  // Alpha 128 counts as fully visible, since a mask has no partial coverage.
  EXPECT_EQ(PixelAt(masked, 1), white);
  EXPECT_EQ(masked.alpha, nullptr);
  EXPECT_EQ(masked.flags, IMG_16BIT | IMG_MASKED);

  Image blended;
  Load(blended);
  blended.PrepareForKind(DRAW_ALPHA);
  EXPECT_EQ(PixelAt(blended, 1), is565 ? 0x7BEF : 0x3DEF);
  // The plane is stored inverted, so the opaque pixel's 255 becomes 0.
  EXPECT_EQ(blended.alpha[0], 0);
  EXPECT_EQ(blended.alpha[1], 127);

  Image added;
  Load(added);
  added.PrepareForKind(DRAW_ADDITIVE);
  EXPECT_EQ(added.kind, DRAW_ADDITIVE);
  // The additive kind gets the same inverted plane as the blended one: 255 - 128 = 127.
  EXPECT_EQ(added.alpha[1], 127);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PrepareForKind, ::testing::Values(Layout::k565, Layout::k555));

}  // namespace
