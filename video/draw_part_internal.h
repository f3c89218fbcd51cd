#pragma once
// Internal: image drawing with options, its common case written out inline. A plain part of an
// image (the tile of a sheet: no flip, scales of 1, no rotation, no tint, opaque) goes to the
// whole-image kernels on its visible rectangle. A game that draws its sprites from a sheet makes
// as many of these draws as others make of whole images, so the engine's calls inline this path
// as they inline the whole image's: a 32-px tile's draw came to 1.14 times the whole sprite's
// (1.16 called out of line), a 64-px one's to 1.01–1.03 (1.06). Everything else goes out of line
// to the general paths (transform_draw.cpp), which give a plain part the same pixels.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "images/image.h"
#include "video/blit_kernels.h"
#include "video/draw_options.h"
#include "video/frame_view.h"
#include "video/transform_draw.h"

namespace vantor::video {

// Everything but a plain part: the options checked in full, then the general paths.
DrawOutcome DrawTransformed(const FrameView& frame, std::int32_t x, std::int32_t y, const Image* image,
                            std::uint8_t kind, const DrawOptions& options);

}  // namespace vantor::video

namespace vantor::detail {

inline constexpr const char* kNegativeSource = "a negative source width or height";
inline constexpr double kFarthestOrigin = 1073741824.0;  // 2^30 source pixels

// The fields from `scaleX` to `opacity` follow one another without padding, so a plain part
// (no flip, scales of exactly 1, an angle of +0, no tint, opaque) is known from a few whole-word
// comparisons instead of a float comparison per field. A −0 angle, say, is not plain by these
// bits and takes the general paths, which give it the same pixels.
static_assert(std::endian::native == std::endian::little && std::numeric_limits<float>::is_iec559);
static_assert(offsetof(DrawOptions, scaleY) == offsetof(DrawOptions, scaleX) + 4 &&
              offsetof(DrawOptions, angle) == offsetof(DrawOptions, scaleX) + 8 &&
              offsetof(DrawOptions, originX) == offsetof(DrawOptions, scaleX) + 12 &&
              offsetof(DrawOptions, originY) == offsetof(DrawOptions, scaleX) + 16 &&
              offsetof(DrawOptions, tintRed) == offsetof(DrawOptions, scaleX) + 20 &&
              offsetof(DrawOptions, opacity) == offsetof(DrawOptions, scaleX) + 23);
inline constexpr std::uint64_t kOneBits = 0x3F800000u;  // 1.0f as a 32-bit IEEE 754 value
inline constexpr std::uint64_t kUnitScales = kOneBits | kOneBits << 32;

template <typename Word>
inline Word WordAt(const DrawOptions& o, std::size_t offset) {
  Word w;
  std::memcpy(&w, reinterpret_cast<const unsigned char*>(&o) + offset, sizeof w);
  return w;
}

inline bool IsPlainPart(const DrawOptions& o) {
  return !(o.flipX || o.flipY) && WordAt<std::uint64_t>(o, offsetof(DrawOptions, scaleX)) == kUnitScales &&
         WordAt<std::uint32_t>(o, offsetof(DrawOptions, angle)) == 0 &&
         WordAt<std::uint32_t>(o, offsetof(DrawOptions, tintRed)) == 0xFFFFFFFFu;
}

// The kind's whole-image kernel on a block of image pixels: the block of `width` × `height`
// pixels from `sourceOffset` on (rows `imageWidth` apart) put with its top-left pixel at frame
// (destX, destY), and kept to frame columns [left, right] and rows [top, bottom].
[[gnu::always_inline]] inline void DrawBlock(std::uint16_t* dest, std::int64_t destStride, const std::uint16_t* pixels,
                                             const std::uint8_t* alpha, std::int64_t imageWidth, std::int64_t sourceOffset,
                      std::int64_t width, std::int64_t height, std::int64_t destX, std::int64_t destY,
                      std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                      std::uint8_t kind, const FieldMasks& m) {
  const std::int64_t l = std::max(left, destX), r = std::min(right, destX + width - 1);
  const std::int64_t t = std::max(top, destY), b = std::min(bottom, destY + height - 1);
  if (l > r || t > b) return;
  const std::int64_t offset = sourceOffset + (t - destY) * imageWidth + (l - destX);
  const BlitRect rect{dest + t * destStride + l, static_cast<std::ptrdiff_t>(destStride), pixels + offset,
                      static_cast<std::ptrdiff_t>(imageWidth),
                      alpha != nullptr ? alpha + offset : nullptr, static_cast<std::int32_t>(r - l + 1),
                      static_cast<std::int32_t>(b - t + 1)};
  switch (kind) {
    case DRAW_PLAIN: ActiveKernels().copy(rect); break;
    case DRAW_MASKED: ActiveKernels().masked(rect); break;
    case DRAW_ALPHA: ActiveKernels().alpha(rect, m); break;
    default: ActiveKernels().add(rect, m); break;
  }
}

// `image`, prepared for `Kind` (DRAW_PLAIN to DRAW_ADDITIVE), drawn as `o` says with the origin
// at (x, y): video::DrawImageWithOptions for one kind.
template <std::uint8_t Kind>
inline video::DrawOutcome DrawImageWithOptions(const FrameView& frame, std::int32_t x, std::int32_t y,
                                               const Image* image, const DrawOptions& o) {
  if (image == nullptr || image->kind != Kind) return {video::DrawResult::kWrongKind, nullptr};
  if (!IsPlainPart(o)) return video::DrawTransformed(frame, x, y, image, Kind, o);

  // A plain part, the tile of a sheet: frame column px shows rectangle column
  // px − x + ⌊originX + ½⌋ (exact: a float plus ½ is exact in a double), rows likewise, and the
  // visible rectangle goes to the whole-image kernels. An origin that is not finite or is 2^30
  // pixels or more away is refused by the full checks.
  std::int64_t shiftX = 0, shiftY = 0;
  if (WordAt<std::uint64_t>(o, offsetof(DrawOptions, originX)) != 0) {
    if (!(std::fabs(static_cast<double>(o.originX)) < kFarthestOrigin &&
          std::fabs(static_cast<double>(o.originY)) < kFarthestOrigin)) {
      return video::DrawTransformed(frame, x, y, image, Kind, o);
    }
    shiftX = static_cast<std::int64_t>(std::floor(static_cast<double>(o.originX) + 0.5));
    shiftY = static_cast<std::int64_t>(std::floor(static_cast<double>(o.originY) + 0.5));
  }
  if (o.sourceWidth < 0 || o.sourceHeight < 0) return {video::DrawResult::kRefused, kNegativeSource};
  if (!image->Has16BitPixels()) return {};
  constexpr bool kUsesAlpha = Kind == DRAW_ALPHA || Kind == DRAW_ADDITIVE;
  if (kUsesAlpha && !image->HasAlphaPlane()) return {};
  if (!frame.Writable()) return {};
  const std::int64_t imageW = image->width, imageH = image->height;
  const std::int64_t sw = o.sourceWidth != 0 ? o.sourceWidth : imageW - o.sourceX;
  const std::int64_t sh = o.sourceHeight != 0 ? o.sourceHeight : imageH - o.sourceY;
  // The rectangle's part inside the image, in image columns and rows.
  const std::int64_t c0 = std::max<std::int64_t>(o.sourceX, 0), c1 = std::min(o.sourceX + sw, imageW);
  const std::int64_t r0 = std::max<std::int64_t>(o.sourceY, 0), r1 = std::min(o.sourceY + sh, imageH);
  if (sw <= 0 || sh <= 0 || c0 >= c1 || r0 >= r1) return {};
  const FieldMasks m{static_cast<std::uint16_t>(frame.format.redMask),
                     static_cast<std::uint16_t>(frame.format.greenMask),
                     static_cast<std::uint16_t>(frame.format.blueMask)};
  const std::int64_t left = std::max<std::int32_t>(frame.clip.left, 0), top = std::max<std::int32_t>(frame.clip.top, 0);
  const std::int64_t right = std::min<std::int64_t>(frame.clip.right, std::int64_t{frame.width} - 1);
  const std::int64_t bottom = std::min<std::int64_t>(frame.clip.bottom, std::int64_t{frame.height} - 1);
  DrawBlock(frame.pixels, frame.width, reinterpret_cast<const std::uint16_t*>(image->pixels),
            kUsesAlpha ? image->alpha : nullptr, imageW, r0 * imageW + c0, c1 - c0, r1 - r0,
            x - shiftX + (c0 - o.sourceX), y - shiftY + (r0 - o.sourceY), left, top, right, bottom, Kind, m);
  return {};
}

}  // namespace vantor::detail
