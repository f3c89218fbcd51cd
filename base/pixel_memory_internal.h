#pragma once
// Memory for pixels. Blocks start on a cache line, so that the widest vector loads and stores
// of the drawing routines and the expansion split no line in any row whose byte offset is a
// multiple of 64 (every row of the back buffer at the usual widths, of a sprite whose width is a
// multiple of 32 pixels). The rows' layout is the caller's: only the start moves, and the block
// is exactly as long as asked, so the address sanitizer still sees a read one byte past it.

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace vantor::detail {

inline constexpr std::size_t kPixelAlignment = 64;

// A zeroed block of `bytes` bytes starting on a cache line, or null when memory ran out or
// `bytes` is 0. It goes back through std::free, as the heap's own blocks do.
inline void* NewPixelMemory(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  void* block = std::aligned_alloc(kPixelAlignment, bytes);
  if (block != nullptr) std::memset(block, 0, bytes);
  return block;
}

}  // namespace vantor::detail
