#pragma once
// What the benchmark's frame costs at the least, measured on this machine: clearing the frame
// (memset), copying the sprite bytes that are drawn (one memcpy per visible row), and one pass
// of the 16-to-32-bit expansion that showing a 16-bit frame on a 32-bit screen needs. No program
// that draws this frame and shows it can spend less memory traffic.

#include <cstdint>
#include <vector>

#include "bench/demo/scene.h"

namespace circle_bench {

class FrameLimit {
 public:
  explicit FrameLimit(Scene scene);
  void Clear();
  void CopySpriteRows();
  // The expansion by bit replication, with the widest vectors the processor has.
  void Expand();
  // The same pass's memory traffic alone (each 16-bit pixel zero-extended to 32 bits): the pass
  // at memory speed.
  void Widen();
  // The three in order, and the scene moved on, as one frame.
  void Frame();

 private:
  Scene scene_;
  std::vector<std::uint16_t> frame_;
  std::vector<std::uint32_t> screen_;
};

}  // namespace circle_bench
