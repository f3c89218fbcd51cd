// The font fuzz target's work: checks, rasterising, layout and blending of whatever is accepted.
#include "fuzz/font/font_input.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/text_draw_internal.h"
#include "platform/text/font_face.h"
#include "platform/text/text_layout.h"

namespace vantor::fuzz {

// Runs one input through loading, rasterising, layout and blending, each stage using the result of
// the one before. Refused bytes end the run early, after a check that the reason names the file.
bool RunFontInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return false;
  const std::int32_t pixels = 1 + data[0] % 64;
  std::string why;
  // An input of one byte passes on an empty file.
  auto face = platform::FontFaceFromBytes(std::vector<std::uint8_t>(data + 1, data + size), "fuzz input", why);
  if (face == nullptr) {
    if (why.find("\"fuzz input\"") == std::string::npos) std::abort();  // a refusal names the file
    return false;
  }
  platform::SizedFont font(face, pixels);
  // A size of 10 allows 56 pixels each way.
  const std::int32_t bound = 4 * pixels + 16;
  for (char32_t c : {0x20u, 0x41u, 0x42u, 0x43u, 0xFFFDu, 0x20ACu, 0x10FFFFu}) {
    const platform::GlyphImage& g = font.Glyph(c);
    if (g.width < 0 || g.height < 0 || g.width > bound || g.height > bound) std::abort();
    if (g.coverage.size() != static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height)) std::abort();
  }
  // The images are ignored here; only the rasterising itself is exercised.
  for (char32_t c = 0; c < 0x100; ++c) font.Glyph(c);
  platform::TextLayout layout;
  // The text mixes a line break, repeated spaces, a three-byte character and 0xFF, which is never
  // valid in UTF-8.
  platform::LayOutText(font, "ABC AB\nC BA  CCC \xE2\x82\xAC \xFF", 3 * pixels, platform::LineAlignment::centre, layout);
  constexpr std::int32_t kWidth = 64, kHeight = 48;
  std::vector<std::uint16_t> frame(static_cast<std::size_t>(kWidth) * kHeight);
  FrameView view;
  view.pixels = frame.data();
  view.pitch = kWidth * 2;
  view.width = kWidth;
  view.height = kHeight;
  view.clip = {0, 0, kWidth - 1, kHeight - 1};
  view.format = {0xF800, 0x07E0, 0x001F, 11, 5, 0, 5, 6, 5};
  detail::BlendLayout(view, layout, -3, -5, 255, 128, 0, 200);
  return true;
}

}  // namespace vantor::fuzz
