// The layout fuzz target's work: any text in the default font, measured, laid out and blended.
#include "fuzz/layout/layout_input.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text_draw_internal.h"
#include "platform/text/font_face.h"
#include "platform/text/text_layout.h"
#include "platform/text/utf8_decode.h"

namespace vantor::fuzz {

void RunLayoutInput(const std::uint8_t* data, std::size_t size) {
  // All four control bytes must be present; an input of exactly four lays out empty text.
  if (size < 4) return;
  static std::string why;
  static const auto face = platform::OpenFontFace(platform::DefaultFontFile(), why);
  if (face == nullptr) std::abort();
  // Indexed by the pixel size itself, so slot 0 stays empty: a byte of 63 gives size 64, and 64
  // wraps to 1. Each size is built once and kept for later inputs.
  static std::unique_ptr<platform::SizedFont> fonts[65];
  const std::int32_t pixels = 1 + data[0] % 64;
  if (fonts[pixels] == nullptr) fonts[pixels] = std::make_unique<platform::SizedFont>(face, pixels);
  platform::SizedFont& font = *fonts[pixels];
  const std::int32_t box = data[1];
  const auto alignment = static_cast<platform::LineAlignment>(data[2] % 3);
  const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);

  platform::TextLayout layout;
  std::vector<std::int32_t> carets;
  platform::LayOutText(font, text, box, alignment, layout, &carets);
  std::size_t codePoints = 0;
  for (std::size_t at = 0; at < text.size(); ++codePoints) platform::NextCodePoint(text, at);
  // One entry more than the code points, so empty text must still give one.
  if (carets.size() != codePoints + 1) std::abort();
  // With a line height of 20, ascent 15 and descent 4, three lines must give 2 * 20 + 15 + 4 = 59.
  if (layout.lines < 1 || layout.height != (layout.lines - 1) * font.LineHeight() + font.Ascent() + font.Descent()) {
    std::abort();
  }
  for (const platform::PlacedGlyph& g : layout.glyphs) {
    // The right and bottom edges are exclusive: a glyph at x 3 with width 5 needs inkRight to be
    // at least 8.
    if (g.x < layout.inkLeft || g.y < layout.inkTop || g.x + g.glyph->width > layout.inkRight ||
        g.y + g.glyph->height > layout.inkBottom) {
      std::abort();
    }
  }
  // A frame inside a guard band: blending must leave the band as it was.
  constexpr std::int32_t kWidth = 40, kHeight = 30, kGuard = 8, kStride = kWidth + 2 * kGuard;
  std::vector<std::uint16_t> memory(static_cast<std::size_t>(kStride) * (kHeight + 2 * kGuard), 0xA5A5);
  FrameView view;
  // The frame's first pixel is element 8 * 56 + 8 = 456; the pitch below counts bytes, two per
  // pixel.
  view.pixels = memory.data() + kGuard * kStride + kGuard;
  view.pitch = kStride * 2;
  view.width = kWidth;
  view.height = kHeight;
  view.clip = {-5, -5, kWidth + 5, kHeight + 5};  // beyond the frame: the frame still bounds it
  view.format = {0x7C00, 0x03E0, 0x001F, 10, 5, 0, 5, 5, 5};
  // The casts wrap into -128 to 127, so layouts also land partly or wholly off the frame: 100
  // gives 100 and 700, which becomes -68.
  detail::BlendLayout(view, layout, static_cast<std::int8_t>(data[3]), static_cast<std::int8_t>(data[3] * 7), 90, 200,
                      255, data[3]);
  for (std::int32_t y = 0; y < kHeight + 2 * kGuard; ++y) {
    for (std::int32_t x = 0; x < kStride; ++x) {
      const bool inside = y >= kGuard && y < kGuard + kHeight && x >= kGuard && x < kGuard + kWidth;
      if (!inside && memory[static_cast<std::size_t>(y) * kStride + x] != 0xA5A5) std::abort();
    }
  }
}

}  // namespace vantor::fuzz
