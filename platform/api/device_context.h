#pragma once
// Device contexts: the handle a surface (or the screen) hands out for text output. The text
// calls look the handle up here to find the pixels they draw into and the colour and background
// mode set on the context.

#include "platform/types/pixel_buffer.h"
#include "platform/types/win_types.h"

namespace vantor::platform {

struct DeviceContext {
  bool screen = false;          // the whole screen's context (GetDC of no window)
  PixelBuffer target{};         // the pixels text goes to; empty for the screen
  const void* owner = nullptr;  // the object that handed the context out
  int backgroundMode = OPAQUE;
  COLORREF textColor = 0;
};

// Registers a context and returns its handle (never null).
HDC OpenDeviceContext(const DeviceContext& context);
// The live context of this handle, or null.
DeviceContext* FindDeviceContext(HDC dc);
// Forgets the context; later lookups of the handle give null.
void CloseDeviceContext(HDC dc);
// Forgets every context.
void ResetDeviceContexts();

}  // namespace vantor::platform
