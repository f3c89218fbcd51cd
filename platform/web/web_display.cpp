// The emulated 16-bit display on a page's canvas.
//
// The canvas shows the main window's client area (windowed) or the whole frame (full screen) at
// one canvas pixel per frame pixel; the page may scale it with CSS. Each present expands the
// changed 16-bit pixels with our own exact expansion (platform/pixels/pixel_expand.h), in the canvas'
// byte order, into a 32-bit picture of the canvas in WebAssembly memory, and hands the changed
// rectangle to the canvas with putImageData, straight from that memory. The 16-bit pixels last
// expanded are kept beside the picture, so that a present expands only the runs of pixels that
// differ from them (web_changed_pixels.cpp).
//
// Windowed, the screen is only ever seen through the canvas, so a copy onto the screen is shown
// straight from the copied surface, as the desktop driver does. Full screen needs no mode switch:
// the canvas takes the frame's size and the browser paces frames at the display's rate.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <vector>

#include "platform/pixels/layout_masks.h"
#include "platform/pixels/pixel_expand.h"
#include "platform/web/web_driver.h"
#include "platform/api/window_system.h"
#include "platform/api/window_info.h"

namespace vantor::platform::web {
namespace {

struct Canvas {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // R, G, B, A bytes, one row after another
  bool fullscreen = false;
  // The 16-bit pixels last expanded into `pixels`, in `seenLayout`, where they are known: inside
  // `seenArea` (canvas coordinates; empty when nothing is known).
  std::vector<std::uint16_t> seen;
  vantor::PixelLayout seenLayout = vantor::PixelLayout::k565;
  RECT seenArea{};
  // Presents left to expand whole, without looking at `seen`, after one that changed nearly
  // everything.
  int framesWhole = 0;
};
constexpr int kFramesWhole = 8;

Canvas canvas;
// What the canvas showed before the start screen covered it.
std::vector<std::uint32_t> covered;
std::vector<std::uint16_t> coveredSeen;
// Whether frames go through WebGL (web_gl_show.cpp), chosen when the canvas is first sized. The
// WebGL path shows `seen`, the canvas' 16-bit pixels, which are 5-6-5: every surface of this
// driver is (PixelLayout).
bool pathChosen = false;
bool useWebGl = false;

// clang-format off
EM_JS(void, PutCanvasPixels, (const void* pixels, int width, int height, int x, int y, int w, int h), {
  const element = Module["canvas"] || document.getElementById("canvas");
  if (!element) return;
  if (!Module.vantorCanvas || Module.vantorCanvas.element !== element) {
    Module.vantorCanvas = { element: element, context: element.getContext("2d", { alpha: false }) };
  }
  const view = Module.vantorCanvas;
  // The image over WebAssembly memory is made again only when the memory or the size changed.
  if (!view.image || view.buffer !== HEAPU8.buffer || view.address !== pixels || view.image.width !== width ||
      view.image.height !== height) {
    view.buffer = HEAPU8.buffer;
    view.address = pixels;
    view.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
  }
  // The whole canvas goes the short way; a part of it through the dirty rectangle.
  if (x === 0 && y === 0 && w === width && h === height) view.context.putImageData(view.image, 0, 0);
  else view.context.putImageData(view.image, 0, 0, x, y, w, h);
  Module.vantorFramesShown = (Module.vantorFramesShown || 0) + 1;
});
// clang-format on

bool UsesLayout(const PixelBuffer& buffer, vantor::PixelLayout& layout) {
  return buffer.pixels != nullptr && LayoutOfMasks(buffer.redMask, buffer.greenMask, buffer.blueMask, layout);
}

std::uint32_t* CanvasRow(int y) { return canvas.pixels.data() + static_cast<std::size_t>(y) * canvas.width; }
std::uint16_t* SeenRow(int y) { return canvas.seen.data() + static_cast<std::size_t>(y) * canvas.width; }

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}
LONG Extent(const RECT& r) { return r.right > r.left && r.bottom > r.top ? (r.right - r.left) * (r.bottom - r.top) : 0; }

// Expands `area` of the canvas (canvas coordinates) from the 16-bit pixels `at(x, y)` gives for
// canvas point (x, y). Where the canvas' 16-bit pixels are known, only those that changed are
// expanded; elsewhere, and for a frame whose hash is taken (which folds every pixel it expands),
// the whole area is, and its pixels become known.
template <typename PixelAt>
void ExpandArea(vantor::PixelLayout layout, const RECT& area, PixelAt at, FrameHash* hash) {
  const int w = area.right - area.left;
  if (useWebGl) {
    // The graphics card widens the pixels; a frame's hash, if one is taken, is the session's to fold.
    for (int y = area.top; y < area.bottom; ++y) std::copy(at(area.left, y), at(area.left, y) + w, SeenRow(y) + area.left);
    return;
  }
  if (canvas.seenLayout != layout) {
    canvas.seenLayout = layout;
    canvas.seenArea = RECT{};
  }
  if (hash == nullptr && Inside(area, canvas.seenArea)) {
    long expanded = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      expanded += ExpandChangedRow(layout, at(area.left, y), SeenRow(y) + area.left, CanvasRow(y) + area.left, w);
    }
    // Frames that change nearly everywhere (scrolling, fading) gain nothing from the comparison
    // and pay for it and for keeping the copy: the next few are expanded whole, without either,
    // and then the copy is made again and looked at once more.
    if (expanded * 4 > 3L * w * (area.bottom - area.top)) {
      canvas.seenArea = RECT{};
      canvas.framesWhole = kFramesWhole;
    }
    return;
  }
  if (hash == nullptr && canvas.framesWhole > 0) {
    --canvas.framesWhole;
    for (int y = area.top; y < area.bottom; ++y) ExpandRowRgba(layout, at(area.left, y), CanvasRow(y) + area.left, w);
    return;
  }
  for (int y = area.top; y < area.bottom; ++y) {
    const std::uint16_t* from = at(area.left, y);
    ExpandRowRgba(layout, from, CanvasRow(y) + area.left, w, hash);
    std::copy(from, from + w, SeenRow(y) + area.left);
  }
  // The pixels are known in both areas now; the larger one is kept.
  if (Inside(canvas.seenArea, area) || Extent(area) >= Extent(canvas.seenArea)) canvas.seenArea = area;
}

void Show(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  if (useWebGl) ShowThroughWebGl(canvas.seen.data(), canvas.width, canvas.height, y, h);
  else PutCanvasPixels(canvas.pixels.data(), canvas.width, canvas.height, x, y, w, h);
}

void PixelLayout(std::uint32_t& red, std::uint32_t& green, std::uint32_t& blue) {
  WriteLayoutMasks(vantor::PixelLayout::k565, red, green, blue);
}

std::int32_t SurfacePitch(std::int32_t width) { return width > 0 ? width * 2 : 2; }

bool SetDisplayMode(HWND, std::int32_t width, std::int32_t height, std::int32_t bpp) {
  if (width <= 0 || height <= 0 || bpp != 16) return false;
  canvas.fullscreen = true;
  SizeCanvas(width, height);
  return true;
}

// Shows `area` (screen coordinates) of what the screen shows, `at(x, y)` giving the 16-bit pixel
// at screen point (x, y), where it lies under the main window's client area.
template <typename PixelAt>
void ShowScreenArea(HWND window, vantor::PixelLayout layout, RECT area, PixelAt at, FrameHash* hash) {
  const WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr || window != MainWindow() || canvas.fullscreen || canvas.pixels.empty()) return;
  const int originX = info->x + info->frameLeft, originY = info->y + info->frameTop;
  const int right = originX + std::min(info->clientWidth, canvas.width);
  const int bottom = originY + std::min(info->clientHeight, canvas.height);
  area.left = std::max<LONG>(area.left, originX);
  area.top = std::max<LONG>(area.top, originY);
  area.right = std::min<LONG>(area.right, right);
  area.bottom = std::min<LONG>(area.bottom, bottom);
  if (area.left >= area.right || area.top >= area.bottom) return;
  const RECT onCanvas{area.left - originX, area.top - originY, area.right - originX, area.bottom - originY};
  ExpandArea(layout, onCanvas, [&](int x, int y) { return at(x + originX, y + originY); }, hash);
  Show(onCanvas.left, onCanvas.top, onCanvas.right - onCanvas.left, onCanvas.bottom - onCanvas.top);
}

void PresentScreen(HWND window, const PixelBuffer& screen, const RECT& changed, FrameHash* hash) {
  vantor::PixelLayout layout;
  if (!UsesLayout(screen, layout)) return;
  RECT area{std::max<LONG>(changed.left, 0), std::max<LONG>(changed.top, 0), std::min<LONG>(changed.right, screen.width),
            std::min<LONG>(changed.bottom, screen.height)};
  ShowScreenArea(window, layout, area, [&](int x, int y) { return screen.Row(y) + x; }, hash);
}

bool PresentDirect(HWND window, const PixelBuffer& source, std::int32_t sourceX, std::int32_t sourceY,
                   const RECT& area, FrameHash* hash) {
  vantor::PixelLayout layout;
  if (!UsesLayout(source, layout)) return true;
  const int shiftX = area.left - sourceX, shiftY = area.top - sourceY;
  ShowScreenArea(
      window, layout, area, [&](int x, int y) { return source.Row(y - shiftY) + (x - shiftX); }, hash);
  return true;
}

void PresentFlip(HWND, const PixelBuffer& frame, FrameHash* hash) {
  vantor::PixelLayout layout;
  if (!UsesLayout(frame, layout) || frame.width <= 0 || frame.height <= 0) return;
  if (canvas.width != frame.width || canvas.height != frame.height) SizeCanvas(frame.width, frame.height);
  ExpandArea(layout, RECT{0, 0, frame.width, frame.height}, [&](int x, int y) { return frame.Row(y) + x; }, hash);
  Show(0, 0, frame.width, frame.height);
}

}  // namespace

void SizeCanvas(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == canvas.width && height == canvas.height) return;
  canvas.width = width;
  canvas.height = height;
  // Black until the first frame, as a new window is.
  canvas.pixels.assign(static_cast<std::size_t>(width) * height, 0xFF000000u);
  canvas.seen.assign(canvas.pixels.size(), 0);
  canvas.seenArea = RECT{};
  emscripten_set_canvas_element_size("#canvas", width, height);
  if (!pathChosen) {
    pathChosen = true;
    useWebGl = ChooseWebGl(width, height);
  }
  Show(0, 0, width, height);
}

bool CanvasSize(int& width, int& height) {
  width = canvas.width;
  height = canvas.height;
  return !canvas.pixels.empty();
}

void CoverCanvas(const std::uint16_t* pixels, int width, int height) {
  if (width != canvas.width || height != canvas.height || canvas.pixels.empty()) return;
  covered = canvas.pixels;
  coveredSeen = canvas.seen;
  canvas.seenArea = RECT{};
  ExpandRectRgba(vantor::PixelLayout::k565, pixels, width * 2, canvas.pixels.data(), width * 4, width, height, nullptr);
  std::copy(pixels, pixels + canvas.seen.size(), canvas.seen.begin());
  Show(0, 0, width, height);
}

void UncoverCanvas() {
  if (covered.size() != canvas.pixels.size()) return;
  canvas.pixels.swap(covered);
  canvas.seen.swap(coveredSeen);
  covered.clear();
  coveredSeen.clear();
  canvas.seenArea = RECT{};
  Show(0, 0, canvas.width, canvas.height);
}

bool GameAskedFullScreen() { return canvas.fullscreen; }

const DisplayOps* DisplayOperations() {
  static const DisplayOps ops{
      .pixelLayout = PixelLayout,
      .surfacePitch = SurfacePitch,
      .setDisplayMode = SetDisplayMode,
      .presentScreen = PresentScreen,
      .presentFlip = PresentFlip,
      .presentDirect = PresentDirect,
  };
  return &ops;
}

}  // namespace vantor::platform::web
