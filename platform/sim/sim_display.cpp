// The simulated display: the settings a test gives new surfaces, and the screen in memory.
//
// Presents are copied into a plain picture of the screen, so a test reads what a user would have
// seen without reaching into the surfaces themselves.
#include "platform/sim/sim_display.h"

#include <algorithm>
#include <map>

#include "platform/pixels/layout_masks.h"
#include "platform/sim/sim_modules.h"

namespace vantor::sim {
namespace {

struct DisplayState {
  PixelLayout layout = PixelLayout::k565;
  std::map<std::int32_t, std::int32_t> pitches;
  bool videoMemory = false;
  bool lostPending = false;
  ScreenImage screen;
  std::vector<PresentRecord> presents;
  std::vector<DisplayModeRecord> modes;
};

DisplayState& State() {
  static DisplayState state;
  return state;
}

void PixelLayoutOf(std::uint32_t& red, std::uint32_t& green, std::uint32_t& blue) {
  platform::WriteLayoutMasks(State().layout, red, green, blue);
}

std::int32_t SurfacePitch(std::int32_t width) {
  const auto& pitches = State().pitches;
  auto found = pitches.find(width);
  return found != pitches.end() ? std::max(found->second, width * 2) : width * 2;
}

bool VideoMemory() { return State().videoMemory; }

bool SetDisplayMode(HWND window, std::int32_t width, std::int32_t height, std::int32_t bpp) {
  if (width <= 0 || height <= 0) return false;
  State().modes.push_back(DisplayModeRecord{window, width, height, bpp});
  return true;
}

// Copies the rows and columns of `area` (clamped to `from`) into the screen picture.
void CopyIntoScreen(const platform::PixelBuffer& from, const RECT& area) {
  ScreenImage& screen = State().screen;
  if (screen.width != from.width || screen.height != from.height) {
    screen.width = from.width;
    screen.height = from.height;
    screen.pixels.assign(static_cast<std::size_t>(from.width) * static_cast<std::size_t>(from.height), 0);
  }
  const std::int32_t left = std::max<std::int32_t>(area.left, 0);
  const std::int32_t top = std::max<std::int32_t>(area.top, 0);
  const std::int32_t right = std::min<std::int32_t>(area.right, from.width);
  const std::int32_t bottom = std::min<std::int32_t>(area.bottom, from.height);
  for (std::int32_t y = top; y < bottom; ++y) {
    const std::uint16_t* row = from.Row(y);
    std::copy(row + left, row + std::max(left, right),
              screen.pixels.begin() + static_cast<std::ptrdiff_t>(y) * from.width + left);
  }
}

// The simulated screen is a 16-bit picture: nothing is expanded, so the session folds the frame.
void PresentScreen(HWND window, const platform::PixelBuffer& screen, const RECT& area, platform::FrameHash*) {
  CopyIntoScreen(screen, area);
  State().presents.push_back(PresentRecord{false, window, area});
}

void PresentFlip(HWND window, const platform::PixelBuffer& frame, platform::FrameHash*) {
  const RECT whole{0, 0, frame.width, frame.height};
  CopyIntoScreen(frame, whole);
  State().presents.push_back(PresentRecord{true, window, whole});
}

bool TakeSurfacesLost() {
  const bool lost = State().lostPending;
  State().lostPending = false;
  return lost;
}

}  // namespace

void SetPixelLayout(PixelLayout layout) { State().layout = layout; }
void SetSurfacePitch(std::int32_t width, std::int32_t pitch) { State().pitches[width] = pitch; }
void SetVideoMemory(bool available) { State().videoMemory = available; }
void LoseSurfaces() { State().lostPending = true; }
const ScreenImage& Screen() { return State().screen; }
const std::vector<PresentRecord>& Presents() { return State().presents; }
const std::vector<DisplayModeRecord>& DisplayModes() { return State().modes; }

namespace detail {

const platform::DisplayOps* DisplayOperations() {
  static const platform::DisplayOps ops{
      .pixelLayout = PixelLayoutOf,
      .surfacePitch = SurfacePitch,
      .videoMemory = VideoMemory,
      .setDisplayMode = SetDisplayMode,
      .presentScreen = PresentScreen,
      .presentFlip = PresentFlip,
      .takeSurfacesLost = TakeSurfacesLost,
  };
  return &ops;
}

void ResetDisplay() { State() = DisplayState{}; }

}  // namespace detail
}  // namespace vantor::sim
