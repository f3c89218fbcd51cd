#pragma once
// What the layout fuzz target does with one input (also run by a test over the committed inputs).

#include <cstddef>
#include <cstdint>

namespace vantor::fuzz {

// The first four bytes give a pixel size (1 to 64), a box width (0 to 255, 0 for none) and an
// alignment; the rest is UTF-8 text, laid out in the default font and blended into a frame
// smaller than many layouts, inside a guard band. Aborts when a promise is broken: a glyph
// outside the ink box, a caret list of the wrong length, a height that does not follow from the
// lines, a write outside the frame.
void RunLayoutInput(const std::uint8_t* data, std::size_t size);

}  // namespace vantor::fuzz
