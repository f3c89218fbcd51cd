// The image record and its pixel operations.
//
// Buffers are zeroed blocks that start on a cache line and go back through free, so a size that
// cannot be had is an empty image, never an exception. Every operation checks the byte sizes
// recorded at allocation before it touches a buffer: the flags say what the pixels should be,
// the sizes say what memory really is there.
#include "images/image.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/pixel_format.h"
#include "base/pixel_memory_internal.h"

namespace {

// Largest buffer an image asks for: sizes above this are refused like a failed allocation.
constexpr std::int64_t kLargestBuffer = INT32_MAX;

// Bytes for count elements of `each` bytes, or -1 when the size is negative or too large.
std::int64_t BufferSize(std::int32_t w, std::int32_t h, std::int64_t each) {
  if (w < 0 || h < 0 || each < 0) return -1;
  const std::int64_t count = static_cast<std::int64_t>(w) * h;  // below 2^62: cannot overflow
  // The count is held to 2^31 − 1 before the multiply, and the callers pass at most 4 bytes per
  // element, so the product stays far inside 64 bits. A 40000 × 40000 image passes here with 1.6
  // billion elements, then is refused below at 2 bytes each.
  if (count > kLargestBuffer) return -1;
  const std::int64_t size = count * each;
  return size > kLargestBuffer ? -1 : size;
}

// A zeroed buffer of `size` bytes; a size of 0 is no buffer. Sets `failed` when memory ran out.
std::uint8_t* NewBuffer(std::int64_t size, bool& failed) {
  // Cleared first, so a null result with `failed` still false means no buffer was asked for, which
  // callers do not treat as an error.
  failed = false;
  if (size <= 0) return nullptr;
  auto* buffer = static_cast<std::uint8_t*>(vantor::detail::NewPixelMemory(static_cast<std::size_t>(size)));
  failed = buffer == nullptr;
  return buffer;
}

// The display's packing of field values: each shifted into place, summed, cut to 16 bits.
std::uint16_t PackFields(std::int32_t red, std::int32_t green, std::int32_t blue) {
  // The values are not masked, so one too large for its field carries into the bits above it. With
  // shifts 11, 5 and 0, red 1, green 2 and blue 3 give 2048 + 64 + 3 = 2115.
  const PixelFormat& f = displayFormat;
  const std::uint32_t v = (static_cast<std::uint32_t>(blue) << f.blueShift) +
                          (static_cast<std::uint32_t>(green) << f.greenShift) +
                          (static_cast<std::uint32_t>(red) << f.redShift);
  return static_cast<std::uint16_t>(v);
}

// memcpy takes the two bytes in the machine's own order and asks no alignment of the byte pointer.
std::uint16_t Load16(const std::uint8_t* at) {
  std::uint16_t v;
  std::memcpy(&v, at, 2);
  return v;
}

void Store16(std::uint8_t* at, std::uint16_t v) { std::memcpy(at, &v, 2); }

// A 16-bit pixel premultiplied by `a`, field by field.
std::uint16_t Premultiply16(std::uint16_t p, std::uint32_t a) {
  const PixelFormat& f = displayFormat;
  const std::uint32_t r = (p & static_cast<std::uint32_t>(f.redMask)) >> f.redShift;
  const std::uint32_t g = (p & static_cast<std::uint32_t>(f.greenMask)) >> f.greenShift;
  const std::uint32_t b = (p & static_cast<std::uint32_t>(f.blueMask)) >> f.blueShift;
  // The shift divides by 256 and rounds down: a field of 31 becomes 30 at a = 255 and 15 at a =
  // 128. For a up to 256 no field grows, so none spills into its neighbour.
  const std::uint32_t v = (((b * a) >> 8) << f.blueShift) + (((g * a) >> 8) << f.greenShift) +
                          (((r * a) >> 8) << f.redShift);
  return static_cast<std::uint16_t>(v);
}

}  // namespace

Image::Image()
    : pixels(nullptr),
      alpha(nullptr),
      width(0),
      height(0),
      kind(0),
      flags(0),
      isNew(1),
      pixelBytes(0),
      alphaBytes(0) {}

Image::~Image() {
  FreePixels();
  FreeAlpha();
  width = 0;
  height = 0;
  flags = 0;
}

// Null and 0 are put back, so a second call does no harm and the size checks then find no buffer.
void Image::FreePixels() {
  std::free(pixels);
  pixels = nullptr;
  pixelBytes = 0;
}

void Image::FreeAlpha() {
  std::free(alpha);
  alpha = nullptr;
  alphaBytes = 0;
}

// Leaves an empty 0 × 0 image after a failed allocation; flags, kind and isNew keep their values.
void Image::Forget() {
  FreePixels();
  FreeAlpha();
  width = 0;
  height = 0;
}

std::uint8_t Image::GetKind() { return kind; }

void Image::SetKind(std::uint8_t newKind) { kind = newKind; }

// The format bits are tested in the same order as in GetFormat, so when several are set the first
// one found decides both size and format. IMG_ALPHA and IMG_MASKED play no part.
std::int32_t Image::GetBytesPerPixel(std::uint8_t flagBits) {
  const bool extra = (flagBits & IMG_EXTRABYTE) != 0;
  if (flagBits & IMG_FORMAT4) return extra ? 2 : 1;
  if (flagBits & IMG_FORMAT8) return extra ? 2 : 0;
  if (flagBits & IMG_16BIT) return extra ? 3 : 2;
  if (flagBits & IMG_24BIT) return extra ? 4 : 3;
  return 0;
}

// Gives the format bit itself, or 0 when there is none: 0x31 gives 0x10.
std::int32_t Image::GetFormat(std::uint8_t flagBits) {
  if (flagBits & IMG_FORMAT4) return IMG_FORMAT4;
  if (flagBits & IMG_FORMAT8) return IMG_FORMAT8;
  if (flagBits & IMG_16BIT) return IMG_16BIT;
  return flagBits & IMG_24BIT;
}

// Answers from the flag alone; HasAlphaPlane tells whether the bytes are there.
std::int32_t Image::HasAlpha(std::uint8_t flagBits) { return flagBits & IMG_ALPHA; }

void Image::ToggleFlags(std::uint8_t bits) { flags ^= bits; }

void Image::SetFlags(std::uint8_t bits) { flags |= bits; }

void Image::Allocate(std::int32_t newWidth, std::int32_t newHeight, std::uint8_t flagBits) {
  const std::int64_t pixelSize = BufferSize(newWidth, newHeight, GetBytesPerPixel(flagBits));
  const std::int64_t alphaSize = BufferSize(newWidth, newHeight, 1);
  // The flags are taken and the old pixels freed before the sizes are judged, so a refused request
  // still loses the old picture and leaves the new flags on an empty image.
  flags = flagBits;
  FreePixels();
  if (pixelSize < 0 || alphaSize < 0) {
    Forget();
    return;
  }
  bool failed = false;
  pixels = NewBuffer(pixelSize, failed);
  if (failed) {
    Forget();
    return;
  }
  pixelBytes = static_cast<std::size_t>(pixelSize);
  // Any non-zero flags bring a fresh plane; flags 0 keep the old one (its recorded size still
  // guards every use of it).
  if (flagBits != 0) {
    FreeAlpha();
    alpha = NewBuffer(alphaSize, failed);
    if (failed) {
      // A failed plane takes the new pixel buffer with it, so the image is left empty rather than
      // half built.
      Forget();
      return;
    }
    alphaBytes = static_cast<std::size_t>(alphaSize);
  }
  width = newWidth;
  height = newHeight;
}

Image& Image::Create(std::int32_t newWidth, std::int32_t newHeight, std::uint8_t flagBits) {
  Allocate(newWidth, newHeight, flagBits);
  return *this;
}

Image& Image::CreateBlank(std::int32_t newWidth, std::int32_t newHeight, std::int32_t newKind) {
  if (newKind == DRAW_PLAIN) {
    Allocate(newWidth, newHeight, IMG_16BIT);
  } else if (newKind >= DRAW_MASKED && newKind <= DRAW_ADDITIVE) {
    Allocate(newWidth, newHeight, IMG_16BIT | IMG_ALPHA);
  }
  // A kind outside the four has allocated nothing, so this clears whatever 16-bit pixels the image
  // already had. After a failed allocation it does nothing.
  Fill(0, 0, 0);
  kind = static_cast<std::uint8_t>(newKind);
  isNew = 0;
  return *this;
}

Image& Image::Fill(std::int32_t red, std::int32_t green, std::int32_t blue) {
  // The check weighs bytes, not format flags, so the caller must know that the pixels are in the
  // display's layout.
  if (!Has16BitPixels()) return *this;
  const std::uint16_t v = PackFields(red, green, blue);
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  for (std::size_t i = 0; i < count; ++i) Store16(pixels + 2 * i, v);
  return *this;
}

void Image::SetPixel(std::int32_t x, std::int32_t y, std::int32_t red, std::int32_t green, std::int32_t blue) {
  if (x < 0 || x >= width || y < 0 || y >= height || !Has16BitPixels()) return;
  // Rows follow each other without padding: at width 10, the point (3, 2) is element 23 and starts
  // at byte 46.
  const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  Store16(pixels + 2 * i, PackFields(red, green, blue));
}

void Image::GetPixel(std::int32_t x, std::int32_t y, std::int32_t& red, std::int32_t& green, std::int32_t& blue) {
  // Cleared before the checks, so a point outside the image or a missing buffer reads as 0, 0, 0.
  red = green = blue = 0;
  if (x < 0 || x >= width || y < 0 || y >= height || !Has16BitPixels()) return;
  const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  const std::uint32_t p = Load16(pixels + 2 * i);
  const PixelFormat& f = displayFormat;
  red = static_cast<std::int32_t>((p & static_cast<std::uint32_t>(f.redMask)) >> f.redShift);
  green = static_cast<std::int32_t>((p & static_cast<std::uint32_t>(f.greenMask)) >> f.greenShift);
  blue = static_cast<std::int32_t>((p & static_cast<std::uint32_t>(f.blueMask)) >> f.blueShift);
}

std::int32_t Image::ConvertFormat(std::uint8_t format) {
  const int from = GetFormat(flags);
  const int to = GetFormat(format);
  // Only 24-bit to 16-bit rewrites pixels; for any other pair just the flags below change.
  if (from == IMG_24BIT && to == IMG_16BIT) {
    const std::int32_t step = GetBytesPerPixel(flags);
    const std::int64_t sourceSize = BufferSize(width, height, step);
    const std::int64_t size = BufferSize(width, height, GetBytesPerPixel(format));
    // A buffer too small for its size is no buffer: nothing to convert.
    if (pixels != nullptr && sourceSize > 0 && static_cast<std::int64_t>(pixelBytes) >= sourceSize && size > 0) {
      bool failed = false;
      std::uint8_t* converted = NewBuffer(size, failed);
      if (failed) {
        Forget();
      } else {
        const PixelFormat& f = displayFormat;
        const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        const std::uint8_t* in = pixels;
        for (std::size_t i = 0; i < count; ++i, in += step) {
          const std::uint32_t r = in[0], g = in[1], b = in[2];
          // Keeps the top bits of each byte: with 5 bits, 200 becomes (200 × 32) >> 8 = 25. A
          // fourth byte per pixel, if present, is stepped over.
          const std::uint32_t v = ((r << f.redBits) >> 8) << f.redShift | ((g << f.greenBits) >> 8) << f.greenShift |
                                  ((b << f.blueBits) >> 8) << f.blueShift;
          Store16(converted + 2 * i, static_cast<std::uint16_t>(v));
        }
        // Freed only now, because the loop was still reading from the old buffer.
        FreePixels();
        pixels = converted;
        pixelBytes = static_cast<std::size_t>(size);
      }
    }
  }
  // `from` is a bit set in flags, or 0, so the XOR clears it: 0x21 becomes 0x01, and the OR then
  // makes it 0x11. This runs even when no pixels were converted.
  flags = static_cast<std::uint8_t>(flags ^ from);
  flags = static_cast<std::uint8_t>(flags | to);
  return to;
}

void Image::MaskFromAlpha() {
  if (!(flags & IMG_ALPHA)) return;
  if (GetFormat(flags) == IMG_16BIT && Has16BitPixels() && HasAlphaPlane()) {
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i) {
      std::uint16_t p = Load16(pixels + 2 * i);
      // Zero means a hole, so a black pixel is moved to 1 first to stay visible. The alpha test
      // comes second and has the last word: black with alpha 9 ends as 1, with alpha 0 as 0.
      if (p == 0) p = 1;
      if (alpha[i] == 0) p = 0;
      Store16(pixels + 2 * i, p);
    }
  }
  // The plane is spent once folded into the pixels. With IMG_ALPHA cleared as well, a second call
  // returns at the top.
  FreeAlpha();
  flags = static_cast<std::uint8_t>((flags & ~IMG_ALPHA) | IMG_MASKED);
}

// Must run once per picture: it leaves IMG_ALPHA set over an inverted plane, which another call
// would read as opacity and multiply in again.
void Image::PrepareAlpha() {
  const int format = GetFormat(flags);
  const bool fromFile = (flags & IMG_ALPHA) != 0;
  if (!fromFile) {
    // The opacity comes from the brightness: a fresh plane to hold it.
    FreeAlpha();
    const std::int64_t size = BufferSize(width, height, 1);
    bool failed = false;
    alpha = NewBuffer(size < 0 ? 0 : size, failed);
    if (alpha != nullptr) alphaBytes = static_cast<std::size_t>(size);
    // Set even when no plane could be had; the check below then leaves the pixels as they are.
    flags |= IMG_ALPHA;
  }
  if (!HasAlphaPlane()) return;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (format == IMG_16BIT) {
    if (!Has16BitPixels()) return;
    const PixelFormat& f = displayFormat;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint16_t p = Load16(pixels + 2 * i);
      std::uint32_t a = alpha[i];
      if (!fromFile) {
        const std::uint32_t r = (p & static_cast<std::uint32_t>(f.redMask)) >> f.redShift;
        const std::uint32_t g = (p & static_cast<std::uint32_t>(f.greenMask)) >> f.greenShift;
        const std::uint32_t b = (p & static_cast<std::uint32_t>(f.blueMask)) >> f.blueShift;
        // Taken from the unscaled field values: 31, 63 and 31 give 4 × 125 / 3 = 166.
        a = (4 * (r + g + b)) / 3;
      }
      // The pixel is multiplied by the opacity itself, and only afterwards is the inverse stored:
      // opacity 200 leaves 55 in the plane.
      Store16(pixels + 2 * i, Premultiply16(p, a));
      alpha[i] = static_cast<std::uint8_t>(255 - a);
    }
  } else if (format == IMG_24BIT) {
    const std::int32_t step = GetBytesPerPixel(flags);
    const std::int64_t size = BufferSize(width, height, step);
    if (pixels == nullptr || size <= 0 || static_cast<std::int64_t>(pixelBytes) < size) return;
    std::uint8_t* p = pixels;
    for (std::size_t i = 0; i < count; ++i, p += step) {
      std::uint32_t a = alpha[i];
      // The average has to be taken before the next line darkens the three bytes.
      if (!fromFile) a = (static_cast<std::uint32_t>(p[0]) + p[1] + p[2]) / 3;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((p[c] * a) >> 8);
      alpha[i] = static_cast<std::uint8_t>(255 - a);
    }
  }
}

void Image::PrepareForKind(std::int32_t newKind) {
  kind = static_cast<std::uint8_t>(newKind);
  // Conversion comes first, so the steps below see 16-bit fields; the 24-bit branch of
  // PrepareAlpha serves direct calls only. DRAW_PLAIN needs nothing more.
  ConvertFormat(IMG_16BIT);
  if (newKind == DRAW_MASKED) {
    MaskFromAlpha();
  } else if (newKind == DRAW_ALPHA || newKind == DRAW_ADDITIVE) {
    PrepareAlpha();
  }
  isNew = 0;
}
