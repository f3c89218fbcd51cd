#pragma once
// What the font fuzz target does with one input (also run by a test over the committed inputs).

#include <cstddef>
#include <cstdint>

namespace vantor::fuzz {

// The first byte gives a pixel size (1 to 64), the rest is a font file. The file goes through
// the checks; when they accept it, every glyph of the Latin-1 range and a few beyond is
// rasterised and a wrapped text laid out and blended into a small frame. Aborts when a promise
// is broken (a glyph larger than its bound, a coverage of the wrong size). Returns whether the
// checks accepted the file.
bool RunFontInput(const std::uint8_t* data, std::size_t size);

}  // namespace vantor::fuzz
