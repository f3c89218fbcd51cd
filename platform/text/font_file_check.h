#pragma once
// The checks a font file passes before its bytes reach the rasteriser. The rasteriser reads the
// file's tables through offsets it takes from the file itself and trusts them, so everything it
// will read is walked here first, against the file's size: the table directory, the character
// map it will use, the glyph locations and outlines, the horizontal metrics and the kerning
// pairs. A file that fails is refused whole, with the reason.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vantor::platform {

// The largest font file accepted, in bytes.
constexpr std::size_t kMaxFontFileBytes = 64u << 20;

// What the checks learnt about a file that passed.
struct FontFileFacts {
  std::uint32_t fontStart = 0;    // offset of the font's table directory (not 0 in a collection)
  std::uint32_t numGlyphs = 0;    // glyph indices the rasteriser may be handed are below this
  std::uint32_t unitsPerEm = 0;
  bool kerning = false;           // a kerning table the rasteriser can read is present
};

// True when `data` is a TrueType font (or the first font of a collection) whose tables all lie
// inside it and hold together; else false with `why` saying what is wrong in a few words.
bool CheckFontFile(const std::uint8_t* data, std::size_t size, FontFileFacts& facts, std::string& why);

}  // namespace vantor::platform
