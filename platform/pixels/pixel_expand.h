#pragma once
// Turning the emulated display's 16-bit pixels into the 32-bit pixels a real screen shows.
//
// Each 5- or 6-bit field becomes 8 bits by bit replication (the field's top bits repeated below
// it), so black stays 0, full intensity becomes 255 and every step is as even as 8 bits allow.
// SDL's own conversions round differently from one renderer to the next; doing it ourselves makes
// a screenshot show exactly these values everywhere. The result is 0xAARRGGBB with alpha 255.

#include <cstdint>

#include "base/pixel_layout.h"

namespace vantor::platform {

// One pixel, by the table: the reference every faster path must agree with.
std::uint32_t ExpandPixel(PixelLayout layout, std::uint16_t pixel);

// A row of `count` pixels. Uses AVX2 or SSE2 when the processor has them.
void ExpandRow(PixelLayout layout, const std::uint16_t* source, std::uint32_t* target, int count);

// A rectangle of `width` × `height` pixels; pitches in bytes.
void ExpandRect(PixelLayout layout, const std::uint16_t* source, int sourcePitch, std::uint32_t* target,
                int targetPitch, int width, int height);

// The same expansion with the bytes in the order a canvas takes them: R, G, B, A in memory.
std::uint32_t ExpandPixelRgba(PixelLayout layout, std::uint16_t pixel);
void ExpandRowRgba(PixelLayout layout, const std::uint16_t* source, std::uint32_t* target, int count);
void ExpandRectRgba(PixelLayout layout, const std::uint16_t* source, int sourcePitch, std::uint32_t* target,
                    int targetPitch, int width, int height);

// A running hash of the pixels the expansion reads, so that a recorded session can tell one
// presented frame from another without a second pass over the frame. While one is set, every
// ExpandRow, ExpandRect and their canvas forms fold their source pixels into it as they expand
// them; HashRow does the same fold without expanding, for a present that expands nothing. The fold,
// per row of `count` pixels p[0..count): pixels are taken in blocks of 16; a row's last block of r
// < 16 pixels is the row's last 16 pixels with the first 16 - r (already folded) set to 0, and a
// row shorter than 16 pixels is padded with zeros after its pixels; for each block, sum[j] += p[j]
// for j in 0..15, then sumOfSums[j] += sum[j], all modulo 2^16. So each pixel counts by its place
// in its block and by how many blocks follow it; one changed pixel always changes the sums, and
// every routine gives the same sums. HashValue mixes them, with the pixel and row counts, into one
// number.
struct ExpandHash {
  std::uint16_t sum[16] = {};
  std::uint16_t sumOfSums[16] = {};
  std::uint64_t pixels = 0;
  std::uint64_t rows = 0;
};
void SetExpandHash(ExpandHash* hash);  // null: expansion only
void HashRow(const std::uint16_t* source, ExpandHash& hash, int count);
void HashRect(const std::uint16_t* source, int sourcePitch, int width, int height, ExpandHash& hash);
std::uint64_t HashValue(const ExpandHash& hash);

// Which row routine ExpandRow uses ("avx2", "sse2" or "table"; "simd128" in the browser build, which
// also has "byte-pair"), and a way to force the others so that tests can hold each against the table.
const char* ExpandKernelName();
// "avx2", "sse2", "simd128", "table", "byte-pair", or null for the best
void ForceExpandKernel(const char* name);

}  // namespace vantor::platform
