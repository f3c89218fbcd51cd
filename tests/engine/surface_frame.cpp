/*
 * Builds a window, the DirectDraw objects and the engine's frame fields by hand, so that drawing
 * can be tested without the engine's start call. MakeFrame goes through the platform first, ending
 * with either a flip chain or two separate surfaces. It then reads the back surface's description
 * and fills the global engine object and pixel format from it. TearDown releases the display
 * before the base fixture cleans up.
 */
#include "tests/engine/surface_frame.h"

#include <cstring>

#include "platform/api/ddraw.h"
#include "platform/api/window_system.h"
#include "engine/draw16.h"
#include "base/pixel_format.h"

namespace vantor::test {
namespace {

LRESULT PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// The position of the lowest set bit: 0x07E0 gives 5. Zero is caught first because __builtin_ctz
// is undefined for it.
std::int32_t ShiftOf(std::uint32_t mask) { return mask == 0 ? 0 : __builtin_ctz(mask); }
std::int32_t BitsOf(std::uint32_t mask) { return __builtin_popcount(mask); }

}  // namespace

// A failed ASSERT leaves only this function; the calling test runs on unless it checks for a fatal
// failure.
void SurfaceFrameTest::MakeFrame(int w, int h, bool fullscreen, sim::PixelLayout layout) {
  sim::SetPixelLayout(layout);
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = PlainWindowProc;
  windowClass.lpszClassName = "FrameTest";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  window_ = CreateWindowExA(0, "FrameTest", "", WS_POPUP, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window_, nullptr);
  ShowWindow(window_, SW_SHOW);
  sim::SetForegroundWindow(window_);

  WinDX& e = Vantor;
  ASSERT_EQ(DirectDrawCreate(nullptr, &e.directDraw, nullptr), DD_OK);
  ASSERT_EQ(e.directDraw->SetCooperativeLevel(window_, fullscreen ? DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN : DDSCL_NORMAL),
            DD_OK);
  DDSURFACEDESC d;
  std::memset(&d, 0, sizeof d);
  d.dwSize = kSurfaceDescriptionSize;
  if (fullscreen) {
    ASSERT_EQ(e.directDraw->SetDisplayMode(w, h, 16), DD_OK);
    d.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    d.dwBackBufferCount = 1;
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    ASSERT_EQ(e.directDraw->CreateSurface(&d, &e.frontSurface, nullptr), DD_OK);
    // The back buffer was created with the flip chain, so it is fetched and not created.
    DDSCAPS caps{DDSCAPS_BACKBUFFER};
    ASSERT_EQ(e.frontSurface->GetAttachedSurface(&caps, &e.backSurface), DD_OK);
  } else {
    d.dwFlags = DDSD_CAPS;
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    ASSERT_EQ(e.directDraw->CreateSurface(&d, &e.frontSurface, nullptr), DD_OK);
    std::memset(&d, 0, sizeof d);
    d.dwSize = kSurfaceDescriptionSize;
    d.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    d.dwWidth = static_cast<DWORD>(w);
    d.dwHeight = static_cast<DWORD>(h);
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    ASSERT_EQ(e.directDraw->CreateSurface(&d, &e.backSurface, nullptr), DD_OK);
  }
  std::memset(&d, 0, sizeof d);
  d.dwSize = kSurfaceDescriptionSize;
  ASSERT_EQ(e.backSurface->GetSurfaceDesc(&d), DD_OK);
  e.fullscreen = fullscreen ? 1 : 0;
  e.window = window_;
  e.height = static_cast<std::int32_t>(d.dwHeight);
  e.pitch = d.lPitch;
  // Two bytes per pixel; with padded rows this is more than w.
  e.width = e.pitch / 2;
  // One entry more than there are rows: the last holds the offset just past the final row.
  e.rowOffset.assign(static_cast<std::size_t>(e.height) + 1, 0);
  for (std::int32_t i = 0; i <= e.height; ++i) e.rowOffset[static_cast<std::size_t>(i)] = e.pitch * i;
  e.bufferSize = e.height * e.width * 2;
  e.plotRoutine = Plot16;
  e.drawRoutine = Draw16;
  e.drawMaskedRoutine = DrawMasked16;
  e.drawAlphaRoutine = DrawAlpha16;
  e.drawAddRoutine = DrawAdd16;
  const std::uint32_t r = d.ddpfPixelFormat.dwRBitMask, g = d.ddpfPixelFormat.dwGBitMask, b = d.ddpfPixelFormat.dwBBitMask;
  displayFormat = PixelFormat{static_cast<std::int32_t>(r), static_cast<std::int32_t>(g), static_cast<std::int32_t>(b),
                              ShiftOf(r), ShiftOf(g), ShiftOf(b), BitsOf(r), BitsOf(g), BitsOf(b)};
  // The corners are inclusive and come from w and h, so padding stays outside the clip.
  e.SetClipRect(0, 0, w - 1, h - 1);
  e.windowX = 0;
  e.windowY = 0;
  e.active = 1;
  e.status = INIT_COMPLETE;
}

void SurfaceFrameTest::TearDown() {
  Vantor.ReleaseDisplay();
  SimTest::TearDown();
}

}  // namespace vantor::test
