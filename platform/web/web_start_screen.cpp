// The start screen: a page may start its sound, and go full screen, only in answer to the
// player's gesture, so before the game's first frame the canvas asks for one. It is drawn with
// the library's own text onto the canvas, over what the game showed in its initialize; the first
// click on the canvas, or key press on the page, starts the sound, makes a game that set a display
// mode full screen, and puts back what the canvas showed. The game never sees that gesture (nor
// the release that follows it); its first frame runs at the next displayed frame.
//
// A game turns the screen off in its initialize (WinDX::SetStartScreen(false)), and so does the
// setting VANTOR_START_SCREEN=off (the page's address may carry it, as the tests' pages do); a
// start that showed no window shows no start screen either.
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/driver/settings.h"
#include "platform/pixels/layout_masks.h"
#include "platform/text/text_raster.h"
#include "platform/web/web_driver.h"

namespace vantor::platform::web {
namespace {

constexpr const char* kInvitation = "Click or press a key to start";

constexpr COLORREF Rgb(int red, int green, int blue) {
  return static_cast<COLORREF>(red | green << 8 | blue << 16);
}

enum class Phase { kNotShown, kWaiting, kDone };
Phase phase = Phase::kNotShown;
bool wanted = true;

// clang-format off
EM_JS(void, MarkStartScreen, (int waiting), {
  Module.vantorStartScreen = waiting ? "waiting" : "done";
});

EM_JS(void, RequestPageFullScreen, (), {
  const element = Module["canvas"] || document.getElementById("canvas");
  if (element && element.requestFullscreen && !document.fullscreenElement) {
    element.requestFullscreen().catch((e) => console.warn("vantor: full screen was refused: " + e));
  }
});
// clang-format on

void FillBox(const PixelBuffer& picture, int left, int top, int right, int bottom, std::uint16_t colour) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, picture.width);
  bottom = std::min(bottom, picture.height);
  for (int y = top; y < bottom; ++y) std::fill(picture.Row(y) + left, picture.Row(y) + std::max(left, right), colour);
}

// The screen at the canvas' size, in 5-6-5: a dark field, and the invitation in a framed box in
// the middle.
void DrawStartScreen(int width, int height, std::vector<std::uint16_t>& pixels) {
  pixels.assign(static_cast<std::size_t>(width) * height, 0);
  PixelBuffer picture{pixels.data(), width, height, width * 2};
  WriteLayoutMasks(vantor::PixelLayout::k565, picture.redMask, picture.greenMask, picture.blueMask);
  const auto colour = [&](COLORREF c) { return PackColor(c, picture.redMask, picture.greenMask, picture.blueMask); };
  FillBox(picture, 0, 0, width, height, colour(Rgb(24, 24, 32)));
  std::int32_t textWidth = 0, textHeight = 0;
  const auto length = static_cast<std::int32_t>(std::strlen(kInvitation));
  MeasureText(kInvitation, length, textWidth, textHeight);
  // The margin beside the text narrows on a small canvas, so that the frame stays on it.
  const int margin = std::clamp((width - textWidth) / 2 - 2, 4, 16);
  const int boxWidth = textWidth + 2 * margin, boxHeight = textHeight + 24;
  const int left = (width - boxWidth) / 2, top = (height - boxHeight) / 2;
  FillBox(picture, left, top, left + boxWidth, top + boxHeight, colour(Rgb(200, 200, 210)));
  FillBox(picture, left + 2, top + 2, left + boxWidth - 2, top + boxHeight - 2, colour(Rgb(48, 48, 64)));
  RasterizeText(picture, left + margin, top + 12, kInvitation, length, Rgb(255, 255, 255));
}

}  // namespace

void SetStartScreen(bool on) {
  if (phase == Phase::kNotShown) wanted = on;
}

bool StartScreenWaits() {
  if (phase == Phase::kNotShown) {
    int width = 0, height = 0;
    const bool turnedOff = ChosenSetting("VANTOR_START_SCREEN", {"off"}, "a start screen choice", "the game's") == 0;
    if (!wanted || turnedOff || MainWindow() == nullptr || !CanvasSize(width, height)) {
      phase = Phase::kDone;
      return false;
    }
    std::vector<std::uint16_t> pixels;
    DrawStartScreen(width, height, pixels);
    CoverCanvas(pixels.data(), width, height);
    phase = Phase::kWaiting;
    MarkStartScreen(1);
  }
  return phase == Phase::kWaiting;
}

bool StartScreenTakesGesture() {
  if (phase != Phase::kWaiting) return false;
  phase = Phase::kDone;
  ResumeSoundOnGesture();
  if (GameAskedFullScreen()) RequestPageFullScreen();
  UncoverCanvas();
  MarkStartScreen(0);
  return true;
}

}  // namespace vantor::platform::web
