#pragma once
// Nearest-neighbour scaling of a 16-bit frame onto a screen, for full screen.
//
// Target pixel (x, y) shows source pixel (x × sourceWidth / targetWidth, y × sourceHeight /
// targetHeight), rounded down. The divisions are made once per size, into a table of source
// columns and one of source rows, not once per pixel; a whole-number widening replicates each
// expanded pixel, and the same size is a plain expansion (or copy). Target rows that show the
// same source row as the row above are copied from it.

#include <cstdint>
#include <vector>

#include "base/pixel_layout.h"
#include "platform/pixels/pixel_expand.h"

namespace vantor::platform {

struct FrameHash;  // frame_hash.h

class FrameScaler {
 public:
  // Sets the sizes; the tables are made again only when a size changed.
  void Prepare(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

  // The source pixel a target column or row shows.
  int SourceColumn(int targetX) const { return columns_[static_cast<std::size_t>(targetX)]; }
  int SourceRow(int targetY) const { return rows_[static_cast<std::size_t>(targetY)]; }

  // The whole frame scaled into `target` (its pixel (0, 0) where the frame's goes), as 32-bit
  // pixels by ExpandRow's bit replication. Pitches in bytes.
  // Given the presented frame's hash, the source rows it expands are folded into it. `stores`
  // applies to a frame shown at its own size (pixel_expand.h; the caller fences streamed stores).
  void Scale32(PixelLayout layout, const std::uint16_t* source, int sourcePitch, std::uint32_t* target,
               int targetPitch, FrameHash* hash = nullptr, ExpandStores stores = ExpandStores::kCached);
  // The same into a screen of the frame's own 16-bit layout: pixels copied, not converted.
  void Scale16(const std::uint16_t* source, int sourcePitch, std::uint16_t* target, int targetPitch);

 private:
  int sourceWidth_ = 0, sourceHeight_ = 0, targetWidth_ = 0, targetHeight_ = 0;
  int factor_ = 0;  // targetWidth / sourceWidth when that is a whole number, else 0
  std::vector<std::int32_t> columns_, rows_;
  std::vector<std::uint32_t> expanded_;  // one source row, expanded
};

}  // namespace vantor::platform
