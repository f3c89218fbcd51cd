// Full-screen scaling by tables made once per size (see frame_scale.h).
#include "platform/pixels/frame_scale.h"

#include <algorithm>
#include <cstring>

#include "platform/pixels/pixel_expand.h"

namespace vantor::platform {
namespace {

// Entry i is i × source / target rounded down, so entries never decrease: 3 onto 5 gives 0, 0, 1,
// 1, 2. The product is taken in 64 bits, and a target of zero or less gives an empty table.
std::vector<std::int32_t> SourceMap(int source, int target) {
  std::vector<std::int32_t> map(static_cast<std::size_t>(std::max(target, 0)));
  for (int i = 0; i < target; ++i) {
    map[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(static_cast<long long>(i) * source / target);
  }
  return map;
}

// The pitch counts bytes, not pixels, so the step is made on a byte pointer.
template <typename Pixel>
Pixel* RowAt(Pixel* first, int pitch, int y) {
  return reinterpret_cast<Pixel*>(reinterpret_cast<std::uint8_t*>(first) + static_cast<std::ptrdiff_t>(pitch) * y);
}

template <typename Pixel>
const Pixel* RowAt(const Pixel* first, int pitch, int y) {
  return reinterpret_cast<const Pixel*>(reinterpret_cast<const std::uint8_t*>(first) +
                                        static_cast<std::ptrdiff_t>(pitch) * y);
}

// Each of `count` pixels `factor` times.
template <typename Pixel>
void Replicate(const Pixel* source, int count, int factor, Pixel* target) {
  if (factor == 2) {
    for (int x = 0; x < count; ++x) target[2 * x] = target[2 * x + 1] = source[x];
    return;
  }
  for (int x = 0; x < count; ++x) std::fill_n(target + static_cast<std::ptrdiff_t>(x) * factor, factor, source[x]);
}

}  // namespace

// Must run before either scaling call, which take their sizes and tables from here.
void FrameScaler::Prepare(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight) {
  if (sourceWidth == sourceWidth_ && sourceHeight == sourceHeight_ && targetWidth == targetWidth_ &&
      targetHeight == targetHeight_) {
    return;
  }
  sourceWidth_ = sourceWidth;
  sourceHeight_ = sourceHeight;
  targetWidth_ = targetWidth;
  targetHeight_ = targetHeight;
  columns_ = SourceMap(sourceWidth, targetWidth);
  rows_ = SourceMap(sourceHeight, targetHeight);
  // Only widths matter here; repeated rows are found through rows_. 320 to 960 gives 3, while 320
  // to 800, or any narrowing to a positive width, gives 0 and goes through columns_.
  factor_ = sourceWidth > 0 && targetWidth % sourceWidth == 0 ? targetWidth / sourceWidth : 0;
  expanded_.assign(static_cast<std::size_t>(std::max(sourceWidth, 0)), 0);
}

void FrameScaler::Scale32(PixelLayout layout, const std::uint16_t* source, int sourcePitch, std::uint32_t* target,
                          int targetPitch, FrameHash* hash, ExpandStores stores) {
  if (sourceWidth_ <= 0 || targetWidth_ <= 0) return;
  const auto rowBytes = static_cast<std::size_t>(targetWidth_) * 4;
  // No source row is -1, so the first target row is always built. As rows_ never decreases, target
  // rows showing the same source row are adjacent, and comparing with the last one is enough.
  int previous = -1;
  for (int y = 0; y < targetHeight_; ++y) {
    const int from = rows_[static_cast<std::size_t>(y)];
    std::uint32_t* line = RowAt(target, targetPitch, y);
    if (from == previous) {
      std::memcpy(line, RowAt(target, targetPitch, y - 1), rowBytes);
      continue;
    }
    previous = from;
    const std::uint16_t* row = RowAt(source, sourcePitch, from);
    if (factor_ == 1) {
      // Same width, so the row goes straight into the target, the one case where `stores` is
      // passed on.
      ExpandRow(layout, row, line, sourceWidth_, hash, stores);
      continue;
    }
    // Expanded once into cached memory, because the widening below reads it back. Source rows
    // skipped by a reduction in height are folded by the next Claim or by Finish.
    ExpandRow(layout, row, expanded_.data(), sourceWidth_, hash);
    if (factor_ > 1) {
      Replicate(expanded_.data(), sourceWidth_, factor_, line);
    } else {
      for (int x = 0; x < targetWidth_; ++x) line[x] = expanded_[static_cast<std::size_t>(columns_[x])];
    }
  }
}

// Takes no hash, so folding the frame's rows is left to FrameHash::Finish.
void FrameScaler::Scale16(const std::uint16_t* source, int sourcePitch, std::uint16_t* target, int targetPitch) {
  if (sourceWidth_ <= 0 || targetWidth_ <= 0) return;
  const auto rowBytes = static_cast<std::size_t>(targetWidth_) * 2;
  int previous = -1;
  for (int y = 0; y < targetHeight_; ++y) {
    const int from = rows_[static_cast<std::size_t>(y)];
    std::uint16_t* line = RowAt(target, targetPitch, y);
    if (from == previous) {
      std::memcpy(line, RowAt(target, targetPitch, y - 1), rowBytes);
      continue;
    }
    previous = from;
    const std::uint16_t* row = RowAt(source, sourcePitch, from);
    if (factor_ == 1) {
      // With factor 1 the widths are equal, so the target's row size is also the source's.
      std::memcpy(line, row, rowBytes);
    } else if (factor_ > 1) {
      Replicate(row, sourceWidth_, factor_, line);
    } else {
      // With nothing to convert, pixels are picked directly from the source row, without
      // expanded_.
      for (int x = 0; x < targetWidth_; ++x) line[x] = row[columns_[x]];
    }
  }
}

}  // namespace vantor::platform
