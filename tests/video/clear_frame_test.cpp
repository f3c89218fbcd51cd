// Clearing a frame: one sweep when rows are packed, and row by row, never past the frame's
// memory, when the pitch is another width than the rows (fields set by hand).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "video/draw_routines.h"
#include "video/frame_view.h"

namespace {

struct ClearCase {
  std::int32_t width, pitch, height;
  // Each byte of the frame's pitch × height bytes and of a guard of 4 after them: '0' cleared,
  // '.' left as it was.
  const char* after;
};

TEST(ClearFrame, ClearsRowsSpacedByTheirWidthAndNothingPastTheFrame) {
  const ClearCase cases[] = {
      // Packed rows: every byte.
      {4, 8, 3, "000000000000000000000000...."},
      // A pitch wider than the rows: each row starts 8 bytes after the one before and clears 12.
      {4, 12, 3, "0000000000000000000000000000........" "...."},
      {4, 10, 4, "0000000000000000000000000000000000......" "...."},
      // A pitch narrower than the rows: the third row would end past the frame.
      {5, 6, 3, "000000....000000.." "...."},
  };
  for (const ClearCase& c : cases) {
    const std::size_t frameBytes = static_cast<std::size_t>(c.pitch) * c.height;
    std::vector<std::uint16_t> memory((frameBytes + 4) / 2, 0xABAB);
    vantor::FrameView frame;
    frame.pixels = memory.data();
    frame.pitch = c.pitch;
    frame.width = c.width;
    frame.height = c.height;
    vantor::video::ClearFrame(frame);
    std::string seen;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(memory.data());
    for (std::size_t i = 0; i < frameBytes + 4; ++i) seen.push_back(bytes[i] == 0 ? '0' : bytes[i] == 0xAB ? '.' : '?');
    EXPECT_EQ(seen, c.after) << c.width << " pixels, pitch " << c.pitch << ", " << c.height << " rows";
  }
}

}  // namespace
