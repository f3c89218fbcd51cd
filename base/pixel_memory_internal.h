#pragma once
// Memory for pixels. Blocks start on a cache line, so that the widest vector loads and stores
// of the drawing routines and the expansion split no line in any row whose byte offset is a
// multiple of 64 (every row of the back buffer at the usual widths, of a sprite whose width is a
// multiple of 32 pixels). The rows' layout is the caller's: only the start moves, and the block
// is exactly as long as asked, so the address sanitizer still sees a read one byte past it.

#include <cstddef>
#include <cstring>
#include <stdlib.h>  // posix_memalign

namespace vantor::detail {

inline constexpr std::size_t kPixelAlignment = 64;

// A zeroed block of `bytes` bytes starting on a cache line, or null when memory ran out or
// `bytes` is 0. It goes back through std::free, as the heap's own blocks do.
inline void* NewPixelMemory(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  // posix_memalign takes any length (aligned_alloc may refuse one that is no multiple of 64).
  void* block = nullptr;
  if (posix_memalign(&block, kPixelAlignment, bytes) != 0) return nullptr;
  std::memset(block, 0, bytes);
  return block;
}

}  // namespace vantor::detail
