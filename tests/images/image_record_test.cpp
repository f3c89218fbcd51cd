// The image record: sizes, flags, allocation and the 16-bit pixel accessors.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <type_traits>

#include "images/image.h"
#include "tests/images/display_layout.h"

namespace {

using vantor::test::Layout;
using vantor::test::UseLayout;

// Exercises the image record as the owner of two separate buffers, pixels and alpha. The flags
// decide how many bytes a pixel takes, Allocate and Create size both buffers from that, and the
// 16-bit accessors must refuse whatever buffer is too small for them. The tests follow that path:
// flags first, then allocation with refused sizes and alignment, then pixel access. The accessor
// tests run once for each display layout, because packing depends on the global displayFormat,
// which their fixture sets before each test.
static_assert(!std::is_copy_constructible_v<Image>, "a copy would free the buffers twice");
static_assert(!std::is_copy_assignable_v<Image>, "a copy would free the buffers twice");

std::uint16_t PixelAt(const Image& image, int i) {
  std::uint16_t v;
  std::memcpy(&v, image.pixels + 2 * i, 2);
  return v;
}

struct BytesCase {
  std::uint8_t flags;
  std::int32_t bytes;
  std::int32_t format;
};

class BytesPerPixel : public ::testing::TestWithParam<BytesCase> {};

TEST_P(BytesPerPixel, FollowsTheFirstFormatBit) {
  const BytesCase& c = GetParam();
  EXPECT_EQ(Image::GetBytesPerPixel(c.flags), c.bytes) << "flags 0x" << std::hex << int(c.flags);
  EXPECT_EQ(Image::GetFormat(c.flags), c.format) << "flags 0x" << std::hex << int(c.flags);
}

// When several format bits are set, FORMAT4 wins over 16-bit and 16-bit over 24-bit. IMG_EXTRABYTE
// adds one byte to a format, except that FORMAT8 goes from 0 to 2. With no format bit the answer
// is 0 even when IMG_EXTRABYTE is set.
INSTANTIATE_TEST_SUITE_P(
    Table, BytesPerPixel,
    ::testing::Values(BytesCase{IMG_24BIT, 3, IMG_24BIT}, BytesCase{IMG_24BIT | IMG_EXTRABYTE, 4, IMG_24BIT},
                      BytesCase{IMG_16BIT, 2, IMG_16BIT}, BytesCase{IMG_16BIT | IMG_EXTRABYTE, 3, IMG_16BIT},
                      BytesCase{IMG_FORMAT8, 0, IMG_FORMAT8}, BytesCase{IMG_FORMAT8 | IMG_EXTRABYTE, 2, IMG_FORMAT8},
                      BytesCase{IMG_FORMAT4, 1, IMG_FORMAT4}, BytesCase{IMG_FORMAT4 | IMG_EXTRABYTE, 2, IMG_FORMAT4},
                      BytesCase{IMG_FORMAT4 | IMG_16BIT, 1, IMG_FORMAT4},
                      BytesCase{IMG_16BIT | IMG_24BIT, 2, IMG_16BIT}, BytesCase{0, 0, 0},
                      BytesCase{IMG_ALPHA | IMG_MASKED | IMG_EXTRABYTE, 0, 0}));

TEST(ImageRecord, StartsEmptyAndEndsEmpty) {
  Image image;
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_EQ(image.alpha, nullptr);
  EXPECT_EQ(image.width, 0);
  EXPECT_EQ(image.height, 0);
  EXPECT_EQ(image.kind, 0);
  EXPECT_EQ(image.flags, 0);
  // A record starts as new; PrepareForKind and CreateBlank are what set this to 0.
  EXPECT_EQ(image.isNew, 1);
  EXPECT_EQ(Image::HasAlpha(IMG_ALPHA | IMG_24BIT), IMG_ALPHA);
  EXPECT_EQ(Image::HasAlpha(IMG_24BIT), 0);

  image.Create(3, 2, IMG_16BIT).SetKind(DRAW_MASKED);
  // The destructor is called by hand so that the fields it resets can be examined.
  image.~Image();
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_EQ(image.alpha, nullptr);
  EXPECT_EQ(image.width, 0);
  EXPECT_EQ(image.flags, 0);
  EXPECT_EQ(image.GetKind(), DRAW_MASKED) << "the destructor keeps the kind";
  new (&image) Image();  // so the scope's own destruction has something valid to end
}

TEST(ImageRecord, FlagOperations) {
  Image image;
  image.SetFlags(IMG_24BIT | IMG_ALPHA);
  EXPECT_EQ(image.flags, 0x21);
  // An exclusive or: 0x21 ^ 0x11 = 0x30, so alpha, which was set, goes off and 16-bit comes on.
  image.ToggleFlags(IMG_ALPHA | IMG_16BIT);
  EXPECT_EQ(image.flags, 0x30);
}

TEST(ImageAllocate, EveryNonZeroFlagsValueBringsAnAlphaPlane) {
  Image image;
  image.Create(4, 4, IMG_16BIT);
  ASSERT_NE(image.pixels, nullptr);
  EXPECT_NE(image.alpha, nullptr) << "IMG_ALPHA is not needed for a plane";
  // 4 × 4 pixels of 2 bytes; the plane always takes one byte a pixel, here 16.
  EXPECT_EQ(image.pixelBytes, 32u);
  EXPECT_EQ(image.alphaBytes, 16u);
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(image.height, 4);
  EXPECT_EQ(image.flags, IMG_16BIT);
}

// A plane can outlive the size it was made for, so code has to ask HasAlphaPlane and not just test
// the pointer. Here 16 bytes remain while 8 × 8 pixels would need 64.
TEST(ImageAllocate, FlagsZeroKeepTheOldPlane) {
  Image image;
  image.Create(4, 4, IMG_16BIT);
  std::uint8_t* plane = image.alpha;
  image.Allocate(8, 8, 0);
  EXPECT_EQ(image.alpha, plane);
  EXPECT_EQ(image.pixels, nullptr) << "no format bit: 0 bytes per pixel";
  EXPECT_EQ(image.width, 8);
  EXPECT_FALSE(image.HasAlphaPlane()) << "a 16-byte plane does not cover 8 x 8";
}

// The kind is a setting of the record, not of its buffers, so it may be chosen before the image
// has a size.
TEST(ImageAllocate, KeepsTheKind) {
  Image image;
  image.SetKind(DRAW_ALPHA);
  image.Create(2, 2, IMG_24BIT);
  EXPECT_EQ(image.kind, DRAW_ALPHA);
}

struct BadSize {
  std::int32_t width, height;
  std::uint8_t flags;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BadSize. Without it a failure would show the struct as raw bytes.
void PrintTo(const BadSize& c, std::ostream* os) {
  *os << c.width << "x" << c.height << " flags " << static_cast<int>(c.flags);
}

class ImageAllocateRefuses : public ::testing::TestWithParam<BadSize> {};

TEST_P(ImageAllocateRefuses, LeavesNoBuffers) {
  Image image;
  // Begins with a valid image, so a refused size must also give up the old buffers and reset the
  // size, not keep the earlier picture.
  image.Create(2, 2, IMG_16BIT);
  const BadSize& c = GetParam();
  image.Allocate(c.width, c.height, c.flags);
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_EQ(image.alpha, nullptr);
  EXPECT_EQ(image.width, 0);
  EXPECT_EQ(image.height, 0);
  image.Fill(1, 2, 3);  // must not touch anything
  // Starts away from 0 to prove that GetPixel writes zeros to its outputs even when there is no
  // buffer.
  std::int32_t r = 9, g = 9, b = 9;
  image.GetPixel(0, 0, r, g, b);
  EXPECT_EQ(r + g + b, 0);
}

// The sizes aim at different overflows. INT32_MAX squared times 3 is about 1.4e19, beyond a signed
// 64-bit number. 65536 × 65536 is 2^32, which would wrap to 0 in 32 bits and look like an empty
// image. 40000 × 40000 is a pixel count that fits in 32 bits, and only the doubling to bytes goes
// past the limit.
INSTANTIATE_TEST_SUITE_P(Table, ImageAllocateRefuses,
                         ::testing::Values(BadSize{-1, 4, IMG_16BIT}, BadSize{4, -1, IMG_24BIT},
                                           BadSize{INT32_MAX, INT32_MAX, IMG_24BIT},
                                           BadSize{65536, 65536, IMG_16BIT},   // 2^33 bytes
                                           BadSize{40000, 40000, IMG_16BIT}));  // 3.2e9 bytes > int32

// One zero side is enough for neither buffer to exist, although the flags are valid and the other
// side is 5.
TEST(ImageAllocate, ZeroSizeIsNoBuffer) {
  Image image;
  image.Create(0, 5, IMG_16BIT);
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_EQ(image.alpha, nullptr);
  EXPECT_FALSE(image.Has16BitPixels());
}

// Rows of sprites whose width is a multiple of 32 pixels start on a cache line only when the
// buffer does: the vector drawing routines then split no line at a row's start.
bool StartsOnACacheLine(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 64 == 0; }

// Also true for a length of 0, so the byte counts have to be checked separately.
bool AllZero(const std::uint8_t* p, std::size_t bytes) {
  return std::all_of(p, p + bytes, [](std::uint8_t b) { return b == 0; });
}

// A size and its flags with the exact byte counts expected for both buffers.
struct AlignedCase {
  std::int32_t width, height;
  std::uint8_t flags;
  std::size_t pixelBytes, alphaBytes;
};

void PrintTo(const AlignedCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height << " flags " << static_cast<int>(c.flags);
}

class ImageBuffersAligned : public ::testing::TestWithParam<AlignedCase> {};

TEST_P(ImageBuffersAligned, StartOnACacheLineZeroedAndExactlyAsLong) {
  const AlignedCase& c = GetParam();
  {
    // A buffer of the same size freed dirty, so that a block handed back unzeroed would show.
    Image dirty;
    dirty.Create(c.width, c.height, c.flags);
    ASSERT_NE(dirty.pixels, nullptr);
    std::memset(dirty.pixels, 0xA5, dirty.pixelBytes);
    std::memset(dirty.alpha, 0x5A, dirty.alphaBytes);
  }
  Image image;
  image.Create(c.width, c.height, c.flags);
  ASSERT_NE(image.pixels, nullptr);
  ASSERT_NE(image.alpha, nullptr);
  EXPECT_TRUE(StartsOnACacheLine(image.pixels));
  EXPECT_TRUE(StartsOnACacheLine(image.alpha));
  // The count is the image's own size with no padding for alignment: 3 × 5 × 3 = 45 bytes, not 64.
  EXPECT_EQ(image.pixelBytes, c.pixelBytes);
  EXPECT_EQ(image.alphaBytes, c.alphaBytes);
  EXPECT_TRUE(AllZero(image.pixels, image.pixelBytes));
  EXPECT_TRUE(AllZero(image.alpha, image.alphaBytes));
}

INSTANTIATE_TEST_SUITE_P(Table, ImageBuffersAligned,
                         ::testing::Values(AlignedCase{1, 1, IMG_16BIT, 2, 1},      // smaller than a line
                                           AlignedCase{3, 5, IMG_24BIT, 45, 15},    // no multiple of 64
                                           AlignedCase{64, 64, IMG_16BIT | IMG_ALPHA, 8192, 4096},
                                           AlignedCase{700, 500, IMG_24BIT, 1050000, 350000}));  // mapped

TEST(ImageBuffersAligned, ConvertedPixelsStartOnACacheLineToo) {
  // A sprite loaded from a file is converted to 16-bit pixels in a buffer of its own.
  vantor::test::UseLayout(Layout::k565);
  Image masked;
  masked.Create(33, 7, IMG_24BIT | IMG_ALPHA);
  // Opaque throughout, so no pixel turns into a hole.
  std::memset(masked.alpha, 255, masked.alphaBytes);
  masked.PrepareForKind(DRAW_MASKED);
  ASSERT_NE(masked.pixels, nullptr);
  EXPECT_EQ(masked.pixelBytes, 33u * 7u * 2u);
  // Only the pixels are checked, because the masked kind drops its plane.
  EXPECT_TRUE(StartsOnACacheLine(masked.pixels));
}

class ImagePixels : public ::testing::TestWithParam<Layout> {
 protected:
  void SetUp() override { UseLayout(GetParam()); }
};

TEST_P(ImagePixels, CreateBlankGivesBlackPixelsAndTheKind) {
  Image image;
  image.CreateBlank(4, 4, DRAW_ALPHA);
  ASSERT_TRUE(image.Has16BitPixels());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(PixelAt(image, i), 0) << i;
  // IMG_16BIT | IMG_ALPHA: the alpha kind brings the flag with it, while the plain kind below has
  // 16-bit alone.
  EXPECT_EQ(image.flags, 0x11);
  EXPECT_EQ(image.kind, DRAW_ALPHA);
  EXPECT_EQ(image.isNew, 0);

  Image plain;
  plain.CreateBlank(3, 1, DRAW_PLAIN);
  EXPECT_EQ(plain.flags, IMG_16BIT);

  Image odd;
  // 7 is no known kind, so no buffers are made, yet the kind is stored and the record no longer
  // counts as new.
  odd.CreateBlank(4, 4, 7);
  EXPECT_EQ(odd.pixels, nullptr);
  EXPECT_EQ(odd.alpha, nullptr);
  EXPECT_EQ(odd.kind, 7);
  EXPECT_EQ(odd.isNew, 0);
}

TEST_P(ImagePixels, FillSetAndGetUseTheDisplayFields) {
  const bool is565 = GetParam() == Layout::k565;
  Image image;
  image.Create(3, 2, IMG_16BIT);
  // These are field values, not 0 to 255: green goes up to 63 on 5-6-5 but only to 31 on 5-5-5.
  image.Fill(31, is565 ? 63 : 31, 31);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(PixelAt(image, i), is565 ? 0xFFFF : 0x7FFF);

  image.SetPixel(2, 1, 1, 2, 3);
  // Pixel (2, 1) in a width of 3 is index 1 × 3 + 2 = 5.
  EXPECT_EQ(PixelAt(image, 5), is565 ? (1 << 11) + (2 << 5) + 3 : (1 << 10) + (2 << 5) + 3);
  std::int32_t r = 0, g = 0, b = 0;
  image.GetPixel(2, 1, r, g, b);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(g, 2);
  EXPECT_EQ(b, 3);

  // Values are shifted unchanged and summed: an oversized blue carries into green.
  image.SetPixel(0, 0, 0, 0, 32);
  // Blue has 5 bits, so 32 lands on the lowest bit of green, bit 5 in both layouts. Callers must
  // keep values within their fields.
  EXPECT_EQ(PixelAt(image, 0), 0x0020);

  // Outside the image: nothing stored, nothing read.
  image.SetPixel(3, 0, 5, 5, 5);
  image.SetPixel(-1, 0, 5, 5, 5);
  image.SetPixel(0, 2, 5, 5, 5);
  // Without its own check on x, (3, 0) would land on index 3, the first pixel of the next row.
  // Pixels 0 and 5 are left out because the calls above changed them on purpose.
  for (int i = 1; i < 5; ++i) EXPECT_EQ(PixelAt(image, i), is565 ? 0xFFFF : 0x7FFF) << i;
  r = g = b = 7;
  image.GetPixel(0, -1, r, g, b);
  EXPECT_EQ(r + g + b, 0);
  r = g = b = 7;
  // Index 1 × 3 + 3 = 6 would be the first pixel past the end.
  image.GetPixel(3, 1, r, g, b);
  EXPECT_EQ(r + g + b, 0);
}

TEST_P(ImagePixels, TooSmallBuffersAreLeftAlone) {
  // One byte per pixel: the 16-bit accessors would run past the end.
  Image image;
  image.Create(4, 4, IMG_FORMAT4);
  ASSERT_EQ(image.pixelBytes, 16u);
  std::memset(image.pixels, 0xAB, 16);
  image.Fill(1, 1, 1);
  // Pixel 15 would be stored at byte 30 of a 16-byte buffer.
  image.SetPixel(3, 3, 1, 1, 1);
  std::int32_t r = 9, g = 9, b = 9;
  // The first pixel's two bytes would fit, but the read is refused because the buffer is too small
  // for the image as a whole.
  image.GetPixel(0, 0, r, g, b);
  EXPECT_EQ(r + g + b, 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(image.pixels[i], 0xAB);

  Image none;
  // IMG_ALPHA is not a format bit, so pixels take 0 bytes and there is no buffer for Fill to write
  // to.
  none.Create(4, 4, IMG_ALPHA);
  EXPECT_EQ(none.pixels, nullptr);
  none.Fill(1, 1, 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ImagePixels, ::testing::Values(Layout::k565, Layout::k555));

}  // namespace
