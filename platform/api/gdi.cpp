// GDI text output on device contexts, drawn by the text rasterizer into the context's pixels.
#include "platform/api/gdi.h"

#include <algorithm>
#include <cstdint>

#include "platform/api/device_context.h"
#include "platform/driver/driver.h"
#include "platform/text/text_raster.h"

// Keeps the text state of a device context and draws text with it. SetBkMode and SetTextColor
// store a value in the context found for the handle and hand back the one it replaces; TextOutA
// reads both when it draws, so they affect only text drawn after them. Each call asks CallFails
// first, which can end it with a result of its own before the handle is looked up.
int SetBkMode(HDC dc, int mode) {
  std::int32_t result = 0;
  if (vantor::platform::CallFails("SetBkMode", result)) return result;
  vantor::platform::DeviceContext* context = vantor::platform::FindDeviceContext(dc);
  if (context == nullptr) return 0;
  const int previous = context->backgroundMode;
  context->backgroundMode = mode;
  return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  std::int32_t result = 0;
  if (vantor::platform::CallFails("SetTextColor", result)) return static_cast<COLORREF>(result);
  vantor::platform::DeviceContext* context = vantor::platform::FindDeviceContext(dc);
  if (context == nullptr) return CLR_INVALID;
  const COLORREF previous = context->textColor;
  // Drops the top byte, so a colour stored here can never read back as CLR_INVALID: 0xFF102030 is
  // kept as 0x00102030.
  context->textColor = color & 0x00FFFFFF;
  return previous;
}

BOOL TextOutA(HDC dc, int x, int y, const char* text, int length) {
  std::int32_t result = 0;
  if (vantor::platform::CallFails("TextOutA", result)) return result;
  vantor::platform::DeviceContext* context = vantor::platform::FindDeviceContext(dc);
  if (context == nullptr || length < 0 || (text == nullptr && length > 0)) return 0;
  const vantor::platform::PixelBuffer& target = context->target;
  if (target.pixels == nullptr) return 0;  // the screen's context has no pixels of its own
  if (length == 0) return 1;
  if (context->backgroundMode == OPAQUE) {
    std::int32_t width = 0, height = 0;
    if (vantor::platform::MeasureText(text, length, width, height)) {
      const std::uint16_t white =
          vantor::platform::PackColor(0x00FFFFFF, target.redMask, target.greenMask, target.blueMask);
      // The box is clipped in 64 bits, so x + width cannot overflow. With x = -5 and width 20 the
      // filled columns are 0 to 14; a box wholly off one side gives left >= right and fills
      // nothing.
      const std::int64_t left = std::max<std::int64_t>(x, 0);
      const std::int64_t right = std::min<std::int64_t>(static_cast<std::int64_t>(x) + width, target.width);
      for (std::int64_t row = std::max<std::int64_t>(y, 0);
           row < std::min<std::int64_t>(static_cast<std::int64_t>(y) + height, target.height); ++row) {
        if (left < right) std::fill(target.Row(static_cast<std::int32_t>(row)) + left, target.Row(static_cast<std::int32_t>(row)) + right, white);
      }
    }
  }
  return vantor::platform::RasterizeText(target, x, y, text, length, context->textColor) ? 1 : 0;
}
