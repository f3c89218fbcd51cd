#pragma once
// The two 16-bit display layouts, for tests that need `displayFormat` set as display setup
// would set it.

#include <ostream>

#include "video/pixel_format.h"

namespace vantor::test {

enum class Layout { k565, k555 };

inline PixelFormat FormatOf(Layout layout) {
  if (layout == Layout::k565) return {0xF800, 0x07E0, 0x001F, 11, 5, 0, 5, 6, 5};
  return {0x7C00, 0x03E0, 0x001F, 10, 5, 0, 5, 5, 5};
}

inline void UseLayout(Layout layout) { displayFormat = FormatOf(layout); }

inline std::ostream& operator<<(std::ostream& out, Layout layout) {
  return out << (layout == Layout::k565 ? "565" : "555");
}

}  // namespace vantor::test
