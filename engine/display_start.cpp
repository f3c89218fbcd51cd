// Display setup: the DirectDraw object, its cooperative level and (full screen) the display mode,
// the primary and back surfaces, and everything drawing needs from the back surface: the frame
// geometry, the row offset table, the display's pixel format and the 16-bit draw routines.
#include <cstdint>
#include <cstring>

#include "base/debugger.h"
#include "base/pixel_layout.h"
#include "engine/draw16.h"
#include "engine/frame_internal.h"
#include "engine/windx.h"
#include "platform/api/ddraw.h"
#include "platform/types/release.h"
#include "platform/api/window_system.h"
#include "video/directx_errors_internal.h"

namespace {

// What a refused full-screen primary is logged as, before the second attempt.
void LogPrimaryFailure(HRESULT result) {
  // A result without a line of its own comes back as null and leaves no entry in the log.
  if (const char* line = vantor::detail::PrimarySurfaceFailureLine(result)) DebugLog.Write(line, "");
}

// Sets just the size, flags and caps. Other fields keep what they held, so the caller zeroes the
// record first and fills in whatever further fields its flags announce.
void PrepareDescription(DDSURFACEDESC& description, DWORD flags, DWORD caps) {
  description.dwSize = kSurfaceDescriptionSize;
  description.dwFlags = flags;
  description.ddsCaps.dwCaps = caps;
}

// Asks for a surface, and once more without video memory when the first request is refused.
HRESULT CreateWithRetry(IDirectDraw* directDraw, DDSURFACEDESC& description, IDirectDrawSurface** surface,
                        bool logFirstFailure) {
  // The record is the caller's own: after a retry its video memory bit stays cleared. The second
  // answer is final, and only the first refusal can be logged.
  HRESULT result = directDraw->CreateSurface(&description, surface, nullptr);
  if (result == DD_OK) return result;
  if (logFirstFailure) LogPrimaryFailure(result);
  description.ddsCaps.dwCaps &= ~DDSCAPS_VIDEOMEMORY;
  return directDraw->CreateSurface(&description, surface, nullptr);
}

}  // namespace

// First half of the setup, needed before CreateSurface, which uses `directDraw` without testing
// it. `status` moves on with each step, so after a false return it names the step that failed.
bool WinDX::InitDirectDraw() {
  if (DirectDrawCreate(nullptr, &directDraw, nullptr) != DD_OK) {
    directDraw = nullptr;
    status = DDSTART_FAILED;
    return false;
  }
  status = DDSTART_OK;
  // Exclusive full-screen access has to be held before CreateSurface may change the display mode;
  // a window shares the desktop as it is.
  const DWORD level = fullscreen == 1 ? (DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) : DDSCL_NORMAL;
  if (directDraw->SetCooperativeLevel(window, level) != DD_OK) {
    status = DDSETLEVEL_FAILED;
    return false;
  }
  status = DDSETLEVEL_OK;
  return true;
}

bool WinDX::CreateSurface() {
  // Fresh surfaces: nothing held from the old ones keeps the text off.
  library_.backSurfaceStuck = false;
  library_.textContextUnreleasable = false;
  vantor::platform::ReleaseAndClear(backSurface);
  vantor::platform::ReleaseAndClear(frontSurface);

  DDSURFACEDESC description;
  std::memset(&description, 0, sizeof description);

  if (fullscreen == 1) {
    if (directDraw->SetDisplayMode(static_cast<DWORD>(width), static_cast<DWORD>(height),
                                   static_cast<DWORD>(depth)) != DD_OK) {
      status = SETMODE_FAILED;
      return false;
    }
    status = SETMODE_OK;
    PrepareDescription(description, DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                       DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX);
    description.dwBackBufferCount = 1;
    if (CreateWithRetry(directDraw, description, &frontSurface, true) != DD_OK) {
      frontSurface = nullptr;
      status = FRONTSURFACE_FAILED;
      return false;
    }
    status = FRONTSURFACE_OK;
    DDSCAPS caps{DDSCAPS_BACKBUFFER};
    if (frontSurface->GetAttachedSurface(&caps, &backSurface) != DD_OK) {
      backSurface = nullptr;
      status = BACKSURFACE_FAILED;
      return false;
    }
  } else {
    PrepareDescription(description, DDSD_CAPS, DDSCAPS_PRIMARYSURFACE | DDSCAPS_VIDEOMEMORY);
    if (CreateWithRetry(directDraw, description, &frontSurface, false) != DD_OK) {
      frontSurface = nullptr;
      status = FRONTSURFACE_FAILED;
      return false;
    }
    PrepareDescription(description, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH, DDSCAPS_OFFSCREENPLAIN);
    description.dwWidth = static_cast<DWORD>(width);
    description.dwHeight = static_cast<DWORD>(height);
    status = FRONTSURFACE_OK;
    if (CreateWithRetry(directDraw, description, &backSurface, false) != DD_OK) {
      backSurface = nullptr;
      status = BACKSURFACE_FAILED;
      return false;
    }
  }

  status = BACKSURFACE_OK;
  description.dwSize = kSurfaceDescriptionSize;
  description.dwFlags = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
  frontSurface->GetSurfaceDesc(&description);
  DebugLog.Write((description.ddsCaps.dwCaps & DDSCAPS_VIDEOMEMORY) != 0 ? "WinDX:: Front Buffer is in video memory.\n"
                                                                          : "WinDX:: Front Buffer NOT IN VIDEO MEMORY.\n",
                 "");

  // The frame geometry below must be the back surface's own: one that cannot be described
  // counts as not obtained, rather than leaving the front surface's size in the record.
  if (backSurface->GetSurfaceDesc(&description) != DD_OK) {
    status = BACKSURFACE_FAILED;
    return false;
  }
  const DWORD backCaps = description.ddsCaps.dwCaps;
  DebugLog.Write((backCaps & DDSCAPS_VIDEOMEMORY) != 0 ? "WinDX:: Back Buffer is in video memory.\n"
                                                       : "WinDX:: Back Buffer NOT IN VIDEO MEMORY.\n",
                 "");
  DebugLog.Write((backCaps & DDSCAPS_BACKBUFFER) != 0 ? "WinDX:: Back Buffer is a valid flip (back) buffer.\n"
                                                      : "WinDX:: Back Buffer NOT A FLIP (BACK) BUFFER.\n",
                 "");

  height = static_cast<std::int32_t>(description.dwHeight);
  pitch = description.lPitch;
  width = pitch / 2;

  plotRoutine = Plot16;
  drawRoutine = Draw16;
  drawMaskedRoutine = DrawMasked16;
  drawAlphaRoutine = DrawAlpha16;
  drawAddRoutine = DrawAdd16;

  const auto red = static_cast<std::int32_t>(description.ddpfPixelFormat.dwRBitMask);
  const auto green = static_cast<std::int32_t>(description.ddpfPixelFormat.dwGBitMask);
  const auto blue = static_cast<std::int32_t>(description.ddpfPixelFormat.dwBBitMask);
  displayFormat.redMask = red;
  displayFormat.greenMask = green;
  displayFormat.blueMask = blue;
  displayFormat.redShift = GetMaskShift(red);
  displayFormat.greenShift = GetMaskShift(green);
  displayFormat.blueShift = GetMaskShift(blue);
  displayFormat.redBits = GetMaskBits(red);
  displayFormat.greenBits = GetMaskBits(green);
  displayFormat.blueBits = GetMaskBits(blue);

  // One entry per row and one past the last, for frames of any height.
  rowOffset.assign(static_cast<std::size_t>(height) + 1, 0);
  for (std::int32_t i = 0; i <= height; ++i) rowOffset[static_cast<std::size_t>(i)] = pitch * i;
  bufferSize = height * width * 2;

  GetClientRect(window, &windowRect);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  OffsetRect(&windowRect, origin.x, origin.y);
  windowX = origin.x;
  windowY = origin.y;

  active = 1;
  status = INIT_COMPLETE;
  return true;
}

// The cast keeps a mask with its top bit set from being handled as a negative number.
std::int32_t WinDX::GetMaskShift(std::int32_t mask) { return vantor::MaskShift(static_cast<std::uint32_t>(mask)); }

std::int32_t WinDX::GetMaskBits(std::int32_t mask) { return vantor::MaskBits(static_cast<std::uint32_t>(mask)); }

namespace {

// Whether `surface` has the rows the frame geometry was taken from.
bool HasFrameRows(IDirectDrawSurface* surface, const WinDX& e) {
  DDSURFACEDESC description;
  std::memset(&description, 0, sizeof description);
  description.dwSize = kSurfaceDescriptionSize;
  if (surface->GetSurfaceDesc(&description) != DD_OK) return false;
  return description.lPitch == e.pitch && static_cast<std::int32_t>(description.dwHeight) == e.height;
}

}  // namespace

bool vantor::detail::RemakeBackSurface(WinDX& e) {
  if (e.directDraw == nullptr || e.frontSurface == nullptr) return false;
  DDSURFACEDESC description;
  std::memset(&description, 0, sizeof description);
  if (e.fullscreen != 1) {
    // The fresh surface is had before the stuck one goes, so a refusal leaves the game as it was.
    PrepareDescription(description, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH, DDSCAPS_OFFSCREENPLAIN);
    description.dwWidth = static_cast<DWORD>(e.width);
    description.dwHeight = static_cast<DWORD>(e.height);
    IDirectDrawSurface* fresh = nullptr;
    if (e.directDraw->CreateSurface(&description, &fresh, nullptr) != DD_OK || fresh == nullptr) return false;
    if (!HasFrameRows(fresh, e)) {
      fresh->Release();
      return false;
    }
    vantor::platform::ReleaseAndClear(e.backSurface);
    e.backSurface = fresh;
    return true;
  }
  // One primary at a time: the stuck chain goes first.
  vantor::platform::ReleaseAndClear(e.backSurface);
  vantor::platform::ReleaseAndClear(e.frontSurface);
  PrepareDescription(description, DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                     DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX);
  description.dwBackBufferCount = 1;
  if (CreateWithRetry(e.directDraw, description, &e.frontSurface, false) != DD_OK) {
    e.frontSurface = nullptr;
    return false;
  }
  DDSCAPS caps{DDSCAPS_BACKBUFFER};
  if (e.frontSurface->GetAttachedSurface(&caps, &e.backSurface) != DD_OK || !HasFrameRows(e.backSurface, e)) {
    vantor::platform::ReleaseAndClear(e.backSurface);
    vantor::platform::ReleaseAndClear(e.frontSurface);
    return false;
  }
  return true;
}
