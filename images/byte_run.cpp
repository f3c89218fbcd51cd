// The byte-run codec and the bit operations.
//
// The encoder looks at most three bytes ahead and never emits the control bytes 127 and 128, so
// its literals hold at most 127 bytes and its runs 3 to 127; the decoder accepts the whole range.
// The decoder trusts nothing about its input: an item whose data would lie past the end of the
// source is not decoded, and the sized overload never writes past the destination.
#include <cstring>

#include "files/byte_order.h"
#include "images/byte_run.h"

const std::uint8_t ByteOrder::bitMask[8] = {128, 64, 32, 16, 8, 4, 2, 1};

namespace {

constexpr std::int32_t kLongestItem = 127;

// Decodes up to `capacity` output bytes; a negative capacity means the caller vouches for room.
std::int32_t Unpack(const std::uint8_t* source, std::uint8_t* destination, std::int32_t length,
                    std::int64_t capacity) {
  std::int64_t written = 0;
  std::int64_t at = 0;
  const bool bounded = capacity >= 0;
  while (at < length) {
    const std::uint8_t control = source[at];
    std::int64_t count;
    std::int64_t itemSize;
    if (control >= 128) {
      count = 257 - control;
      itemSize = 2;
    } else {
      count = control + 1;
      itemSize = count + 1;
    }
    if (at + itemSize > length) break;  // the item is cut short
    bool full = false;
    if (bounded && written + count > capacity) {
      count = capacity - written;
      full = true;
    }
    if (control >= 128) {
      std::memset(destination + written, source[at + 1], static_cast<std::size_t>(count));
    } else {
      std::memcpy(destination + written, source + at + 1, static_cast<std::size_t>(count));
    }
    written += count;
    at += itemSize;
    if (full) break;
  }
  return static_cast<std::int32_t>(written);
}

}  // namespace

std::int32_t ByteOrder::PackRuns(const std::uint8_t* source, std::uint8_t* destination, std::int32_t length) {
  std::int32_t out = 0;
  std::int32_t remaining = length;
  const std::uint8_t* in = source;
  while (remaining > 0) {
    if (remaining == 1) {
      destination[out++] = 0;
      destination[out++] = in[0];
      break;
    }
    if (remaining == 2) {
      destination[out++] = 1;
      destination[out++] = in[0];
      destination[out++] = in[1];
      break;
    }
    if (remaining == 3) {
      if (in[0] == in[1] && in[1] == in[2]) {
        destination[out++] = 254;
        destination[out++] = in[0];
      } else {
        destination[out++] = 2;
        std::memcpy(destination + out, in, 3);
        out += 3;
      }
      break;
    }
    std::int32_t k;
    if (in[0] == in[1] && in[1] == in[2]) {
      k = 3;
      while (k < remaining && k < kLongestItem && in[k] == in[0]) ++k;
      destination[out++] = static_cast<std::uint8_t>(256 + 1 - k);
      destination[out++] = in[0];
    } else {
      k = 0;
      while (k < remaining && k < kLongestItem) {
        if (k + 2 < remaining && in[k] == in[k + 1] && in[k + 1] == in[k + 2]) break;
        ++k;
      }
      destination[out++] = static_cast<std::uint8_t>(k - 1);
      std::memcpy(destination + out, in, static_cast<std::size_t>(k));
      out += k;
    }
    in += k;
    remaining -= k;
  }
  return out;
}

std::int32_t ByteOrder::UnpackRuns(const std::uint8_t* source, std::uint8_t* destination, std::int32_t length) {
  return Unpack(source, destination, length, -1);
}

std::int32_t ByteOrder::UnpackRuns(const std::uint8_t* source, std::uint8_t* destination, std::int32_t length,
                                   std::int32_t capacity) {
  if (capacity <= 0) return 0;
  return Unpack(source, destination, length, capacity);
}

std::int32_t ByteOrder::UnpackBits(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint8_t b = source[i];
    std::uint8_t* out = destination + static_cast<std::size_t>(i) * 8;
    for (int j = 0; j < 8; ++j) out[j] = static_cast<std::uint8_t>((b >> (7 - j)) & (bitMask[j] >> (7 - j)));
  }
  // 8 × count, wrapping rather than overflowing for counts no buffer could hold.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(count) * 8u);
}

void ByteOrder::ScaleBytes(std::uint8_t* buffer, std::int32_t count, std::int32_t factor) {
  const unsigned f = static_cast<unsigned>(factor) & 0xFFu;
  for (std::int32_t i = 0; i < count; ++i) buffer[i] = static_cast<std::uint8_t>(buffer[i] * f);
}

void ByteOrder::InvertBytes(std::uint8_t* buffer, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) buffer[i] = static_cast<std::uint8_t>(255 - buffer[i]);
}

std::int32_t ByteOrder::PassThrough(std::int32_t, std::int32_t, std::int32_t third, std::int32_t) { return third; }
