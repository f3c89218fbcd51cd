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

std::int32_t RestoreBothSurfaces(WinDX& e) {
  if (e.frontSurface == nullptr || e.frontSurface->Restore() != DD_OK) return 0;
  if (e.backSurface == nullptr) return 0;
  return e.backSurface->Restore() == DD_OK ? 1 : 0;
}

// Shows the lost-surface box and restores both surfaces; a ViewUpdate run from inside the box
// (the focus comes back when it closes) finds `library_.viewUpdateDepth` above 0 and returns at once.
// Surfaces that stay lost because the restore keeps failing would ask the player to close a box
// every frame: the box is shown for the first copy that meets them, later ones are said once in
// the log, and a restore that works lets the next loss show its box again.
std::int32_t RecoverLostSurfaces(WinDX& e) {
  if (!e.library_.lostSurfaceBoxShown) {
    e.library_.lostSurfaceBoxShown = true;
    MessageBoxA(e.window, "<WinDX::ViewUpdate> Error: Surface Lost", "", MB_OK);
  } else if (!e.library_.lostSurfaceLogged) {
    e.library_.lostSurfaceLogged = true;
    DebugLog.Write("WinDX::ViewUpdate: Surface Lost again: the surfaces could not be restored, and are tried "
                   "again every frame.\n",
                   "");
  }
  const std::int32_t restored = RestoreBothSurfaces(e);
  if (restored == 1) {
    e.library_.lostSurfaceBoxShown = false;
    e.library_.lostSurfaceLogged = false;
  }
  return restored;
}

// Ends the game's frame when ViewUpdate returns, whichever way it returns.
class FrameEnd {
 public:
  FrameEnd(WinDX& e, bool ends) : e_(e), ends_(ends) {}
  ~FrameEnd() {
    if (ends_) vantor::detail::EndFrame(e_);
  }
  FrameEnd(const FrameEnd&) = delete;
  FrameEnd& operator=(const FrameEnd&) = delete;

 private:
  WinDX& e_;
  bool ends_;
};

// Shows the back buffer: flipped full screen, copied onto the screen windowed. `endsFrame`: the
// game's own ViewUpdate, which ends its frame; false for a view shown for the window procedure,
// which is no frame of the game's.
std::int32_t ShowView(WinDX& e, bool endsFrame) {
  const FrameEnd frameEnd(e, endsFrame);
  if (e.library_.viewUpdateDepth > 0) return 1;
  if (e.active != 1) return 1;
  if (GetForegroundWindow() != e.window) return 1;
  if (e.frontSurface == nullptr || e.backSurface == nullptr) return 1;
  if (e.fullscreen == 1) {
    e.frontSurface->Flip(nullptr, DDFLIP_WAIT);
    if (e.frontSurface->IsLost() == DDERR_SURFACELOST) e.frontSurface->Restore();
    return 1;
  }
  const HRESULT result = e.frontSurface->BltFast(static_cast<DWORD>(e.windowX), static_cast<DWORD>(e.windowY),
                                                 e.backSurface, nullptr, DDBLTFAST_WAIT);
  if (result == DD_OK) return 1;
  if (result == DDERR_WASSTILLDRAWING) return 0;
  if (result != DDERR_SURFACELOST) return 1;
  ++e.library_.viewUpdateDepth;
  const std::int32_t recovered = RecoverLostSurfaces(e);
  --e.library_.viewUpdateDepth;
  return recovered;
}

// A back surface that kept a device context it would not give back refuses every lock and every
// copy to the screen: it is dropped for a fresh one, said once in the log for the whole run.
void ReplaceStuckSurface(WinDX& e) {
  e.library_.backSurfaceStuck = false;
  const bool remade = vantor::detail::RemakeBackSurface(e);
  if (e.library_.stuckSurfaceLogged) return;
  e.library_.stuckSurfaceLogged = true;
  DebugLog.Write(remade ? "WinDX: The back surface kept a device context it would not release; it was made again "
                          "and text is no longer drawn.\n"
                        : "WinDX: The back surface kept a device context it would not release, and no new one "
                          "could be made.\n",
                 "");
}

}  // namespace

std::int32_t vantor::detail::PresentView(WinDX& e) { return ShowView(e, false); }

bool WinDX::LockBackBuffer() {
  if (library_.backSurfaceStuck) ReplaceStuckSurface(*this);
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
    // A lock that fails frame after frame is reported when it starts failing, not once a frame.
    if (!library_.lockFailureReported) ReportStatus();
    library_.lockFailureReported = true;
    return false;
  }
  library_.lockFailureReported = false;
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
  if (library_.drawTarget != nullptr) return vantor::detail::DrawTextIntoTarget(*this, x, y, text);
  if (backSurface == nullptr) return 0;
  // A context that could not be handed back cost the surface once already: no more are taken.
  if (library_.textContextUnreleasable) return 0;
  HDC dc = nullptr;
  if (backSurface->GetDC(&dc) < 0) {
    // Logged when the contexts stop coming, not for every text of every frame after.
    if (!library_.textContextFailureLogged) DebugLog.Write("WinDX::DrawText: Unable to get device context handle.\n", "");
    library_.textContextFailureLogged = true;
    return 0;
  }
  library_.textContextFailureLogged = false;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, textColor);
  const int length = text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
  TextOutA(dc, x, y, text, length);
  // A context that is not handed back keeps the surface busy for every later lock and text: one
  // failed release is tried once more at once.
  if (backSurface->ReleaseDC(dc) != DD_OK && backSurface->ReleaseDC(dc) != DD_OK) {
    // Refused twice: the surface is made again before the next lock, and later texts are skipped
    // so that no fresh surface is lost the same way.
    library_.backSurfaceStuck = true;
    library_.textContextUnreleasable = true;
  }
  return 1;
}

std::int32_t WinDX::ViewUpdate() { return ShowView(*this, true); }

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
