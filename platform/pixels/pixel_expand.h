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

// A presented frame's hash (frame_hash.h), only passed along here: while recording or replaying,
// the session hands one to a present, and the expansion folds the frame's rows into it as it
// expands them. Null (the default): expansion only.
struct FrameHash;

// One pixel, by the table: the reference every faster path must agree with.
std::uint32_t ExpandPixel(PixelLayout layout, std::uint16_t pixel);

// Where the expansion's stores go. kCached: through the cache, as usual. kStreaming: the target's
// whole cache lines straight to memory (non-temporal stores), for an image that another process
// reads next and that this one writes again later: an image in shared memory the display server
// copies. Written through the cache, such an image stays modified in this core's cache, the server
// fetches each line from there, and the next write into it takes each line back from the server's
// cache; which of those transfers is cheap depends on where the two processes run, so whole runs
// came out fast or slow. Streamed, both sides go to memory every time. The pixels are the same
// either way. Streamed stores are not ordered with later ones: call FenceStreamedStores before the
// image is handed on. The table routine (and the browser build) store through the cache always.
enum class ExpandStores { kCached, kStreaming };

// A row of `count` pixels. Uses AVX-512, AVX2 or SSE2 when the processor has them.
void ExpandRow(PixelLayout layout, const std::uint16_t* source, std::uint32_t* target, int count,
               FrameHash* hash = nullptr, ExpandStores stores = ExpandStores::kCached);

// A rectangle of `width` × `height` pixels; pitches in bytes.
void ExpandRect(PixelLayout layout, const std::uint16_t* source, int sourcePitch, std::uint32_t* target,
                int targetPitch, int width, int height, FrameHash* hash = nullptr,
                ExpandStores stores = ExpandStores::kCached);

// Makes every streamed store so far visible before the stores that follow (a request to the
// server that reads the image).
void FenceStreamedStores();

// The same expansion with the bytes in the order a canvas takes them: R, G, B, A in memory.
std::uint32_t ExpandPixelRgba(PixelLayout layout, std::uint16_t pixel);
void ExpandRowRgba(PixelLayout layout, const std::uint16_t* source, std::uint32_t* target, int count,
                   FrameHash* hash = nullptr);
void ExpandRectRgba(PixelLayout layout, const std::uint16_t* source, int sourcePitch, std::uint32_t* target,
                    int targetPitch, int width, int height, FrameHash* hash = nullptr);


// Which row routine ExpandRow uses ("avx2", "sse2" or "table"; "simd128" in the browser build, which
// also has "byte-pair"), and a way to force the others so that tests can hold each against the table.
const char* ExpandKernelName();
// "avx2", "sse2", "simd128", "table", "byte-pair", or null for the best
void ForceExpandKernel(const char* name);

}  // namespace vantor::platform
