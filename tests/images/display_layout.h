#pragma once
// The two 16-bit display layouts, for tests that need `displayFormat` set as display setup
// would set it.

#include <ostream>

#include "base/pixel_layout.h"

namespace vantor::test {

using Layout = vantor::PixelLayout;
using vantor::FormatOf;

inline void UseLayout(Layout layout) { displayFormat = FormatOf(layout); }

}  // namespace vantor::test

namespace vantor {
// Test names and failure messages say 565 or 555.
inline std::ostream& operator<<(std::ostream& out, PixelLayout layout) {
  return out << (layout == PixelLayout::k565 ? "565" : "555");
}
}  // namespace vantor
