#pragma once
// What the benchmark's frame costs at the least, measured on this machine: clearing the frame,
// storing the sprite pixels that are drawn (a masked copy), and one pass of the 16-to-32-bit expansion that showing a 16-bit frame on a 32-bit
// screen needs, each with the widest vectors the processor has and written out here rather than
// called. No program that draws this frame and shows it can do less work.

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/demo/scene.h"

namespace circle_bench {

class FrameLimit {
 public:
  // The instructions the limit uses: the widest the processor runs, or no wider than `widest`
  // ("avx512", "avx2", "sse2" or "plain"; the plain loops are what the vector ones are checked
  // against).
  explicit FrameLimit(Scene scene, const char* widest = "avx512");
  void Clear();
  void CopySpritePixels();
  // The expansion by bit replication.
  void Expand();
  // The three in order, and the scene moved on, as one frame.
  void Frame();

  // What the three passes run on, e.g. "AVX-512 (F, BW): ...".
  const char* Instructions() const;
  const std::uint16_t* Pixels() const { return frame_.get(); }
  const std::uint32_t* Screen() const { return screen_.get(); }
  std::size_t PixelCount() const { return count_; }

 private:
  enum class Level { kPlain, kSse2, kAvx2, kAvx512 };
  struct Free {
    void operator()(void* p) const;
  };

  Scene scene_;
  Level level_;
  std::size_t count_;
  // Cache-line aligned, as a game's frame would be if it asked for the fastest.
  std::unique_ptr<std::uint16_t[], Free> frame_;
  std::unique_ptr<std::uint32_t[], Free> screen_;
  // The vector levels' copy of the sprite, cache-line aligned too: 100 to 10,000 circles measured
  // 10 to 20 % faster from it than from a sprite the heap placed anywhere in a line.
  std::unique_ptr<std::uint16_t[], Free> sprite_;
  // Where the sprite is drawn, for the short last piece of a clipped row at the levels without
  // masked stores: bit i of rowMask_[y] is set where pixel (i, y) is drawn.
  std::vector<std::uint64_t> rowMask_;
};

}  // namespace circle_bench
