// The frame operations a game calls every frame, and the accessors of the frame geometry.
//
// Pixels are written only while a lock is in force (`library_.backBufferLocked`): after a failed lock,
// or a start that never made the back surface, `backBuffer` holds no usable address and the
// game may still draw, so clear and fill go through the back buffer's view, which has no pixels
// then.
#include <cstring>

#include "base/debugger.h"
#include "engine/back_buffer_view.h"
#include "engine/frame_internal.h"
#include "engine/windx.h"
#include "platform/api/ddraw.h"
#include "platform/api/gdi.h"
#include "platform/api/window_system.h"
#include "video/draw_routines.h"

namespace {

// Shows the lost-surface box and restores both surfaces; a ViewUpdate run from inside the box
// (the focus comes back when it closes) finds `library_.viewUpdateDepth` above 0 and returns at once.
std::int32_t RecoverLostSurfaces(WinDX& e) {
  MessageBoxA(e.window, "<WinDX::ViewUpdate> Error: Surface Lost", "", MB_OK);
  if (e.frontSurface == nullptr || e.frontSurface->Restore() != DD_OK) return 0;
  if (e.backSurface == nullptr) return 0;
  return e.backSurface->Restore() == DD_OK ? 1 : 0;
}

// Ends the game's frame when ViewUpdate returns, whichever way it returns; a view shown for the
// window procedure is no frame of the game's.
class FrameEnd {
 public:
  explicit FrameEnd(WinDX& e) : e_(e), ends_(!showingOnly) {}
  ~FrameEnd() {
    if (ends_) vantor::detail::EndFrame(e_);
  }
  FrameEnd(const FrameEnd&) = delete;
  FrameEnd& operator=(const FrameEnd&) = delete;

  static inline bool showingOnly = false;

 private:
  WinDX& e_;
  bool ends_;
};

}  // namespace

std::int32_t vantor::detail::PresentView(WinDX& e) {
  const bool outer = FrameEnd::showingOnly;
  FrameEnd::showingOnly = true;
  const std::int32_t shown = e.ViewUpdate();
  FrameEnd::showingOnly = outer;
  return shown;
}

bool WinDX::LockBackBuffer() {
  // No back surface: the start failed and was reported already.
  if (backSurface == nullptr) {
    library_.backBufferLocked = false;
    return false;
  }
  DDSURFACEDESC description;
  std::memset(&description, 0, sizeof description);
  description.dwSize = kSurfaceDescriptionSize;
  if (backSurface->Lock(nullptr, &description, DDLOCK_WAIT, nullptr) != DD_OK) {
    library_.backBufferLocked = false;
    status = LOCK_FAILED;
    ReportStatus();
    return false;
  }
  backBuffer = static_cast<std::uint16_t*>(description.lpSurface);
  library_.backBufferLocked = backBuffer != nullptr;
  return library_.backBufferLocked;
}

std::int32_t WinDX::UnlockBackBuffer() {
  // A surface left locked would refuse every later lock and device context: one failed unlock
  // is tried once more at once.
  if (backSurface != nullptr && backSurface->Unlock(nullptr) != DD_OK) backSurface->Unlock(nullptr);
  library_.backBufferLocked = false;
  return 1;
}

void WinDX::ClearScreen() { vantor::video::ClearFrame(vantor::detail::BackBufferView(*this)); }

void WinDX::SetColor(std::int32_t red, std::int32_t green, std::int32_t blue) {
  textRed = red;
  textGreen = green;
  textBlue = blue;
  textColor = (static_cast<std::uint32_t>(red) & 0xFF) | (static_cast<std::uint32_t>(green) & 0xFF) << 8 |
              (static_cast<std::uint32_t>(blue) & 0xFF) << 16;
}

void WinDX::FillRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t red,
                          std::int32_t green, std::int32_t blue) {
  vantor::video::FillRect(vantor::detail::BackBufferView(*this), x1, y1, x2, y2, red, green, blue);
}

std::int32_t WinDX::DrawText(std::int32_t x, std::int32_t y, const char* text) {
  if (backSurface == nullptr) return 0;
  HDC dc = nullptr;
  if (backSurface->GetDC(&dc) < 0) {
    DebugLog.Write("WinDX::DrawText: Unable to get device context handle.\n", "");
    return 0;
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, textColor);
  const int length = text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
  TextOutA(dc, x, y, text, length);
  // A context that is not handed back keeps the surface busy for every later lock and text: one
  // failed release is tried once more at once.
  if (backSurface->ReleaseDC(dc) != DD_OK) backSurface->ReleaseDC(dc);
  return 1;
}

std::int32_t WinDX::ViewUpdate() {
  const FrameEnd frameEnd(*this);
  if (library_.viewUpdateDepth > 0) return 1;
  if (active != 1) return 1;
  if (GetForegroundWindow() != window) return 1;
  if (frontSurface == nullptr || backSurface == nullptr) return 1;
  if (fullscreen == 1) {
    frontSurface->Flip(nullptr, DDFLIP_WAIT);
    if (frontSurface->IsLost() == DDERR_SURFACELOST) frontSurface->Restore();
    return 1;
  }
  const HRESULT result = frontSurface->BltFast(static_cast<DWORD>(windowX), static_cast<DWORD>(windowY), backSurface,
                                               nullptr, DDBLTFAST_WAIT);
  if (result == DD_OK) return 1;
  if (result == DDERR_WASSTILLDRAWING) return 0;
  if (result != DDERR_SURFACELOST) return 1;
  ++library_.viewUpdateDepth;
  const std::int32_t recovered = RecoverLostSurfaces(*this);
  --library_.viewUpdateDepth;
  return recovered;
}

void WinDX::SetViewPosition(std::int32_t x, std::int32_t y) {
  windowX = x;
  windowY = y;
}

void WinDX::SetClipRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  clipLeft = left;
  clipTop = top;
  clipRight = right;
  clipBottom = bottom;
}

std::int32_t WinDX::GetWidth() { return width; }
std::int32_t WinDX::GetHeight() { return height; }
std::int32_t WinDX::GetPitch() { return pitch; }
std::uint16_t* WinDX::GetBackBuffer() { return backBuffer; }
HWND WinDX::GetMainWindow() { return window; }
