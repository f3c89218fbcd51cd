#pragma once
// The frame hash's fold written out plainly from its rule in platform/pixels/frame_hash.h, for
// tests to hold the library's folds to: blocks of 16 pixels; a row's last block of r < 16 pixels
// is its last 16 pixels with the first 16 - r set to 0; a row of fewer than 16 pixels is padded
// with zeros after them; for each block, sum[j] += p[j], then sumOfSums[j] += sum[j], modulo 2^16.
// A row of no pixels is no row.

#include <cstdint>

#include "platform/pixels/frame_hash.h"

namespace vantor::test {

// The sums of `height` rows of `width` pixels, the first at `first`, each `pitch` bytes apart.
inline platform::HashSums ModelSums(const std::uint16_t* first, int pitch, int width, int height) {
  platform::HashSums sums;
  if (width <= 0) return sums;
  for (int y = 0; y < height; ++y) {
    const std::uint16_t* p = first + static_cast<std::ptrdiff_t>(y) * (pitch / 2);
    for (int start = 0; start < width; start += 16) {
      std::uint16_t block[16] = {};
      for (int j = 0; j < 16; ++j) {
        if (width < 16) {
          block[j] = j < width ? p[j] : 0;
        } else if (start + 16 <= width) {
          block[j] = p[start + j];
        } else {
          block[j] = j >= 16 - (width - start) ? p[width - 16 + j] : 0;
        }
      }
      for (int j = 0; j < 16; ++j) {
        sums.sum[j] = static_cast<std::uint16_t>(sums.sum[j] + block[j]);
        sums.sumOfSums[j] = static_cast<std::uint16_t>(sums.sumOfSums[j] + sums.sum[j]);
      }
    }
    sums.pixels += static_cast<std::uint64_t>(width);
    ++sums.rows;
  }
  return sums;
}

// The frame hash of those rows: the model's sums, mixed into one number as the library mixes them.
inline std::uint64_t ModelHash(const std::uint16_t* first, int pitch, int width, int height) {
  return platform::HashValue(ModelSums(first, pitch, width, height));
}

}  // namespace vantor::test
