#pragma once
// What the drawing fuzz target does with one input (also run by a test over the committed
// inputs).

#include <cstddef>
#include <cstdint>

namespace vantor::fuzz {

// Reads a frame size, a clip rectangle, a layout and an image from the input's first bytes, then
// runs the rest as drawing commands (images with options, points, lines, rectangles, circles,
// ellipses, polygons, polylines) with raw coordinates, sizes, scales and angles. The frame
// lies in a buffer of exactly its size with guard rows around it; aborts when a guard pixel or
// a pixel outside the clip rectangle changes.
void RunDrawingInput(const std::uint8_t* data, std::size_t size);

}  // namespace vantor::fuzz
