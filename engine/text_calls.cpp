// The engine's laid-out text calls: the layout of the font, blended into the back buffer.
#include "engine/back_buffer_view.h"
#include "engine/font.h"
#include "engine/font_internal.h"
#include "engine/text_draw_internal.h"
#include "engine/windx.h"
#include "platform/text/font_face.h"

std::int32_t WinDX::DrawString(const Font& font, std::int32_t x, std::int32_t y, const char* text, std::int32_t red,
                               std::int32_t green, std::int32_t blue, std::int32_t opacity) {
  // Shares the checks and the return value of `DrawStringBox`, with a box width of 0 and left
  // alignment.
  return DrawStringBox(font, x, y, 0, text, TextAlign::Left, red, green, blue, opacity);
}

std::int32_t WinDX::DrawStringBox(const Font& font, std::int32_t x, std::int32_t y, std::int32_t boxWidth,
                                  const char* text, TextAlign align, std::int32_t red, std::int32_t green,
                                  std::int32_t blue, std::int32_t opacity) {
  const vantor::FrameView view = vantor::detail::BackBufferView(*this);
  // These tests come before the layout because `sized_` is dereferenced there; a refusal returns 0
  // without a log line.
  if (font.sized_ == nullptr || text == nullptr || !view.Writable()) return 0;
  vantor::platform::TextLayout layout;
  vantor::platform::LayOutText(*font.sized_, text, boxWidth, vantor::detail::LineAlignmentOf(align), layout);
  vantor::detail::BlendLayout(view, layout, x, y, red, green, blue, opacity);
  // 1 means the text was laid out and handed on, not that pixels changed: `BlendLayout` writes
  // nothing at an opacity of 0 or below.
  return 1;
}
