// The drawing fuzz target's work: raw bytes become a frame, an image and drawing commands.
#include "fuzz/drawing/drawing_input.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/pixel_layout.h"
#include "images/image.h"
#include "video/primitives.h"
#include "video/transform_draw.h"

namespace vantor::fuzz {
namespace {

// Turns a string of bytes into one repeatable drawing session and aborts if a pixel changes where
// none may. A single reader supplies everything in a fixed order: frame size, layout, clip
// rectangle, image, then commands until the bytes or the command limit run out. Adding, dropping
// or reordering a read therefore changes what every stored input means. The commands draw into a
// buffer whose earlier contents were copied, and the closing loop compares the two.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  // Past the end this gives 0 and stays put, so a command cut short still completes, with zeros
  // for its missing fields.
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // The lowest byte comes first: 01 02 00 00 gives 513. The bytes are joined unsigned because a
  // last byte of 0x80 or more would shift into the sign bit.
  std::int32_t Int() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    return static_cast<std::int32_t>(v);
  }
  // Mostly small values near the frame, sometimes anything at all.
  std::int32_t Coordinate() {
    // A byte below 0x80 gives -40 to 87, which passes every edge of the largest frame, 48 by 32.
    // With the top bit set, its other bits are dropped and the next four bytes form the value.
    const std::uint8_t b = Byte();
    return (b & 0x80) != 0 ? Int() : static_cast<std::int32_t>(b) - 40;
  }
  float Float() {
    // Small bytes give eighths from -4 to 11.875: 32 becomes 0 and 40 becomes 1. The rest take
    // four raw bytes as bits, so NaN and infinities occur too.
    const std::uint8_t b = Byte();
    if ((b & 0x80) == 0) return static_cast<float>(static_cast<std::int32_t>(b) - 32) / 8.0f;
    const std::uint32_t bits = static_cast<std::uint32_t>(Int());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

constexpr std::int32_t kGuardRows = 2;
constexpr std::uint16_t kGuard = 0xA5C3;

}  // namespace

void RunDrawingInput(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  // Neither side can be 0, which the division by width in the final check relies on.
  const std::int32_t width = 1 + in.Byte() % 48, height = 1 + in.Byte() % 32;
  const PixelLayout layout = (in.Byte() & 1) != 0 ? PixelLayout::k555 : PixelLayout::k565;
  // This outlives the call, so it is set on each run; otherwise the previous input's layout would
  // carry over.
  displayFormat = FormatOf(layout);
  // The edges are not put in order. With left beyond right the clip holds no pixel, and the final
  // check then allows no change at all.
  ClipRect clip{in.Coordinate(), in.Coordinate(), in.Coordinate(), in.Coordinate()};

  // The frame between guard rows, in a buffer of exactly that size.
  const std::size_t frameSize = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const std::size_t guardSize = static_cast<std::size_t>(width) * kGuardRows;
  std::vector<std::uint16_t> buffer(frameSize + 2 * guardSize, kGuard);
  std::uint16_t* pixels = buffer.data() + guardSize;
  // Neighbouring pixels get different values (0, 0x9E37, 0x3C6E and so on), so a stray copy from
  // next door shows up as a change.
  for (std::size_t i = 0; i < frameSize; ++i) pixels[i] = static_cast<std::uint16_t>(i * 2654435761u >> 16);
  const std::vector<std::uint16_t> before = buffer;

  FrameView frame;
  frame.pixels = pixels;
  // The pitch counts bytes, two for each pixel.
  frame.pitch = 2 * width;
  frame.width = width;
  frame.height = height;
  frame.clip = clip;
  frame.format = displayFormat;

  Image image;
  const std::uint8_t kind = static_cast<std::uint8_t>(1 + in.Byte() % 4);
  const std::int32_t iw = in.Byte() % 17, ih = in.Byte() % 17;  // 0 gives an image without pixels
  image.CreateBlank(iw, ih, kind);
  if (image.Has16BitPixels()) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(iw) * static_cast<std::size_t>(ih); ++i) {
      const std::uint8_t low = in.Byte(), high = in.Byte();
      const auto v = static_cast<std::uint16_t>(low | high << 8);
      std::memcpy(image.pixels + 2 * i, &v, 2);
      if (image.alpha != nullptr) image.alpha[i] = in.Byte();
    }
  }

  std::vector<Vertex> points;
  // The limit bounds the time one input can take.
  for (int command = 0; command < 64 && !in.Empty(); ++command) {
    const std::uint8_t op = in.Byte();
    // Braced lists are read left to right; call arguments would not be.
    const std::uint8_t colour[4] = {in.Byte(), in.Byte(), in.Byte(), in.Byte()};
    // The last component keeps its high four bits and is at least 15: 0x83 becomes 0x8F.
    const video::Paint paint = video::MakePaint(frame, colour[0], colour[1], colour[2], colour[3] | 0x0F);
    switch (op % 8) {
      case 0: {
        DrawOptions o;
        const std::uint8_t which = in.Byte();
        // Each bit guards one group of options. A clear bit reads no bytes for its group and
        // leaves the defaults of DrawOptions.
        if ((which & 1) != 0) {
          o.sourceX = in.Coordinate();
          o.sourceY = in.Coordinate();
          o.sourceWidth = in.Coordinate();
          o.sourceHeight = in.Coordinate();
        }
        o.flipX = (which & 2) != 0;
        o.flipY = (which & 4) != 0;
        if ((which & 8) != 0) {
          o.scaleX = in.Float();
          o.scaleY = in.Float();
        }
        if ((which & 16) != 0) o.angle = in.Float();
        if ((which & 32) != 0) {
          o.originX = in.Float();
          o.originY = in.Float();
        }
        if ((which & 64) != 0) {
          o.tintRed = in.Byte();
          o.tintGreen = in.Byte();
          o.tintBlue = in.Byte();
          o.opacity = in.Byte();
        }
        const std::int32_t x = in.Coordinate(), y = in.Coordinate();
        // Now and then the wrong kind, which must be refused without drawing.
        const std::uint8_t asKind = (which & 128) != 0 ? static_cast<std::uint8_t>(1 + in.Byte() % 4) : kind;
        video::DrawImageWithOptions(frame, x, y, &image, asKind, o);
        break;
      }
      case 1: {
        const std::int32_t x = in.Coordinate(), y = in.Coordinate();
        video::DrawPoint(frame, x, y, paint);
        break;
      }
      case 2: {
        const std::int32_t x1 = in.Coordinate(), y1 = in.Coordinate(), x2 = in.Coordinate(), y2 = in.Coordinate();
        // The choice of command uses only the low three bits, so bit 3 is free as a flag: op 2
        // passes false, op 10 true.
        video::DrawLine(frame, x1, y1, x2, y2, paint, (op & 8) != 0);
        break;
      }
      case 3: {
        const std::int32_t x1 = in.Coordinate(), y1 = in.Coordinate(), x2 = in.Coordinate(), y2 = in.Coordinate();
        video::DrawRectOutline(frame, x1, y1, x2, y2, paint);
        break;
      }
      case 4:
      case 5: {
        const std::int32_t cx = in.Coordinate(), cy = in.Coordinate();
        std::int32_t rx = in.Coordinate(), ry = in.Coordinate();
        // The engine refuses radii outside 0 to 2^30 before they get here.
        if (rx < 0 || ry < 0 || rx > video::kLargestRadius || ry > video::kLargestRadius) break;
        video::DrawEllipse(frame, cx, cy, rx, ry, op % 8 == 4, paint);
        break;
      }
      default: {
        // Gives 0 to 39 points, so empty and single-point lists are tried as well.
        points.resize(in.Byte() % 40);
        for (Vertex& p : points) p = {in.Coordinate(), in.Coordinate()};
        if (op % 8 == 6) {
          video::FillPolygon(frame, points.data(), points.size(), paint);
        } else {
          video::DrawPolyline(frame, points.data(), points.size(), paint);
        }
        break;
      }
    }
  }

  // Nothing outside the frame, and nothing in it outside the clip rectangle, may have changed.
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    const bool inFrame = i >= guardSize && i < guardSize + frameSize;
    if (inFrame) {
      const auto at = static_cast<std::int64_t>(i - guardSize);
      // With a width of 10, index 23 is x 3, y 2.
      const std::int64_t x = at % width, y = at / width;
      // All four clip edges are inclusive.
      if (x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom) continue;
    }
    if (buffer[i] != before[i]) std::abort();
  }
}

}  // namespace vantor::fuzz
