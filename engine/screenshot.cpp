// Screenshots: the frame the player sees, written as PNG or TIFF without ever leaving a broken
// file in place of an existing one.
//
// The pixels are those the last ViewUpdate showed: when windowed the back surface, which the copy
// onto the screen leaves as it was; in full screen the visible buffer of the flip chain, since a
// flip hands the back buffer the frame before. They are expanded to 8 bits a colour by the same
// routine the display uses, so the file holds exactly what was on screen.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/debugger.h"
#include "base/pixel_layout.h"
#include "engine/frame_internal.h"
#include "engine/session_control_internal.h"
#include "engine/windx.h"
#include "files/file_replacement_internal.h"
#include "images/image.h"
#include "images/image_file.h"
#include "images/png_internal.h"
#include "platform/api/ddraw.h"
#include "platform/pixels/pixel_expand.h"

namespace {

bool EndsWithPng(const char* name) {
  const std::size_t length = std::strlen(name);
  if (length < 4) return false;
  const char* end = name + length - 4;
  return end[0] == '.' && (end[1] | 0x20) == 'p' && (end[2] | 0x20) == 'n' && (end[3] | 0x20) == 'g';
}

// The shown frame as 3 bytes a pixel.
bool CaptureFrame(WinDX& e, std::vector<std::uint8_t>& rgb, std::int32_t& width, std::int32_t& height,
                  std::string& why) {
  IDirectDrawSurface* surface = e.fullscreen == 1 ? e.frontSurface : e.backSurface;
  if (surface == nullptr) {
    why = "there is no frame (the display was not set up)";
    return false;
  }
  DDSURFACEDESC description;
  std::memset(&description, 0, sizeof description);
  description.dwSize = kSurfaceDescriptionSize;
  // While the game holds the back buffer's lock its pixels are read through that lock: a lock
  // and unlock of our own would end the game's.
  const bool gameHoldsLock = surface == e.backSurface && e.library_.backBufferLocked && e.backBuffer != nullptr;
  const HRESULT result = gameHoldsLock ? surface->GetSurfaceDesc(&description)
                                       : surface->Lock(nullptr, &description, DDLOCK_WAIT, nullptr);
  if (result != DD_OK) {
    why = "the frame cannot be read";
    return false;
  }
  const auto* pixels = static_cast<const std::uint8_t*>(gameHoldsLock ? static_cast<void*>(e.backBuffer)
                                                                      : description.lpSurface);
  vantor::PixelLayout layout;
  const DDPIXELFORMAT& format = description.ddpfPixelFormat;
  const bool known = LayoutOfMasks(format.dwRBitMask, format.dwGBitMask, format.dwBBitMask, layout);
  width = static_cast<std::int32_t>(description.dwWidth);
  height = static_cast<std::int32_t>(description.dwHeight);
  const bool usable = known && pixels != nullptr && width > 0 && height > 0;
  if (usable) {
    rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
    std::uint8_t* out = rgb.data();
    for (std::int32_t y = 0; y < height; ++y) {
      vantor::platform::ExpandRow(
          layout, reinterpret_cast<const std::uint16_t*>(pixels + static_cast<std::ptrdiff_t>(y) * description.lPitch),
          row.data(), width);
      for (const std::uint32_t argb : row) {
        *out++ = static_cast<std::uint8_t>(argb >> 16);
        *out++ = static_cast<std::uint8_t>(argb >> 8);
        *out++ = static_cast<std::uint8_t>(argb);
      }
    }
  }
  if (!gameHoldsLock) surface->Unlock(nullptr);
  if (!usable) why = "the frame has no pixels in a known layout";
  return usable;
}

bool WriteShot(const char* name, const std::vector<std::uint8_t>& rgb, std::int32_t width, std::int32_t height,
               std::string& why) {
  vantor::detail::FileReplacement out(name);
  if (!out.Ready()) {
    why = out.Error();
    return false;
  }
  if (EndsWithPng(name)) {
    std::vector<std::uint8_t> encoded;
    if (!vantor::detail::EncodePng(rgb.data(), width, height, encoded, why)) return false;
    out.Write(encoded.data(), encoded.size());
  } else {
    Image picture;
    picture.Allocate(width, height, IMG_24BIT);
    if (picture.pixels == nullptr) {
      why = "no memory for the picture";
      return false;
    }
    std::memcpy(picture.pixels, rgb.data(), rgb.size());
    ImageFile writer;
    writer.tiffMode = 2;
    writer.bitDepth = 8;
    writer.SaveTiff(out.TemporaryPath().c_str(), &picture);
    if (writer.done != 1) {
      why = "the TIFF file could not be written";
      return false;
    }
  }
  if (!out.Commit()) {
    why = out.Error();
    return false;
  }
  return true;
}

}  // namespace

bool WinDX::SaveScreenshot(const char* fileName) {
  const std::string chosen = fileName != nullptr && *fileName != '\0' ? vantor::detail::ScreenshotName(fileName) : "";
  const char* name = chosen.c_str();
  std::vector<std::uint8_t> rgb;
  std::int32_t frameWidth = 0, frameHeight = 0;
  std::string why = "no file name";
  if (*name != '\0' && CaptureFrame(*this, rgb, frameWidth, frameHeight, why) &&
      WriteShot(name, rgb, frameWidth, frameHeight, why)) {
    return true;
  }
  const std::string line = std::string("WinDX::SaveScreenshot: Unable to save \"") + name + "\": " + why + ".\n";
  DebugLog.Write(line.c_str(), "");
  return false;
}

void WinDX::SetScreenshotKey(std::int32_t key) { library_.screenshotKey = key >= 1 && key <= 255 ? key : 0; }

namespace vantor::detail {

void NextScreenshotName(char (&name)[32]) {
  for (int number = 0; number < 1000000; ++number) {
    std::snprintf(name, sizeof name, "screenshot-%03d.png", number);
    // Under a replay, the first number whose replay picture is free.
    if (access(ScreenshotName(name).c_str(), F_OK) != 0) return;
  }
}

void TakeKeyScreenshot(WinDX& e) {
  WinDX::LibraryState& s = e.library_;
  if (s.screenshotKey == 0 || s.keyPressed[s.screenshotKey] == 0 || s.screenshotFrame == s.frameNumber) return;
  s.screenshotFrame = s.frameNumber;
  char name[32];
  NextScreenshotName(name);
  if (e.SaveScreenshot(name)) {
    const std::string line = "WinDX: Screenshot saved as " + ScreenshotName(name) + ".\n";
    DebugLog.Write(line.c_str(), "");
  }
}

}  // namespace vantor::detail
