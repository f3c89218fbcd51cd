#pragma once
// The hash a recorded session keeps of each presented frame, so that a replay can tell one frame
// from another without keeping the pixels.
//
// The hash covers the frame the game presented, whole: the pixels of the rectangle it presented,
// row by row from the top, whatever part of it a driver shows, at whatever scale. The expansion
// folds a row into it while it expands that row for the screen (the pixels are loaded once for
// both); the rows a present did not expand so (hidden under the screen's edge, skipped by a
// scaling down, copied without expansion, or shown by a driver that shows nothing) are folded
// without expanding, in their place, so every present path gives the same hash.

#include <cstdint>

namespace vantor::platform {

// The running sums of the fold. Per row of `count` pixels p[0..count): pixels are taken in blocks
// of 16; a row's last block of r < 16 pixels is the row's last 16 pixels with the first 16 - r
// (already folded) set to 0, and a row shorter than 16 pixels is padded with zeros after its
// pixels; for each block, sum[j] += p[j] for j in 0..15, then sumOfSums[j] += sum[j], all modulo
// 2^16. So each pixel counts by its place in its block and by how many blocks follow it; one
// changed pixel always changes the sums, and every routine gives the same sums. HashValue mixes
// them, with the pixel and row counts, into one number.
struct HashSums {
  std::uint16_t sum[16] = {};
  std::uint16_t sumOfSums[16] = {};
  std::uint64_t pixels = 0;
  std::uint64_t rows = 0;
};

// Folds one row of `count` pixels, or `height` rows `sourcePitch` bytes apart, without expanding.
void HashRow(const std::uint16_t* source, HashSums& sums, int count);
void HashRect(const std::uint16_t* source, int sourcePitch, int width, int height, HashSums& sums);
std::uint64_t HashValue(const HashSums& sums);

// The hash of one presented frame: `height` rows of `width` pixels, the first at `first`, each
// `pitch` bytes after the one before. The session makes one per present and hands it to the
// driver's present, which hands it to the expansion; Finish folds what was not folded on the way.
struct FrameHash {
  FrameHash(const std::uint16_t* firstRow, std::int32_t rowPitch, std::int32_t rowWidth, std::int32_t rows)
      : first(firstRow), pitch(rowPitch), width(rowWidth), height(rows) {}

  // For the expansion, about to expand `count` pixels from `row`: when they are one of this
  // frame's rows below those folded so far, or the start of one (a window narrower than the
  // frame), the sums to fold that whole row into, `width` pixels, while expanding it (the rows
  // between are folded first, without expanding, so the order stays the frame's); else null
  // (pixels from inside a row, a row already folded, or pixels of another buffer).
  HashSums* Claim(const std::uint16_t* row, int count);

  // Folds the rows not folded yet and gives the frame's hash.
  std::uint64_t Finish();

  const std::uint16_t* first;
  std::int32_t pitch, width, height;
  std::int32_t folded = 0;  // rows folded, from the top
  HashSums sums;
};

}  // namespace vantor::platform
