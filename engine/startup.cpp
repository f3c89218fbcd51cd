// The start call: the request is recorded, the debug log opened afresh, and the window, display
// and sound stage groups run in order until one fails. The failing stage leaves its status code
// for the program entry to report; nothing made before it is undone.
#include <string>

#include "base/clock_internal.h"
#include "base/debugger.h"
#include "base/debugger_internal.h"
#include "base/vector_level.h"
#include "engine/windx.h"
#include "platform/api/dsound.h"

bool WinDX::Initialize(std::int32_t fullscreenFlag, std::int32_t xres, std::int32_t yres) {
  // The game's clock starts with the start call.
  library_.clockOrigin = vantor::detail::ClockNanoseconds();
  library_.clockStarted = true;
  fullscreenRequest = fullscreenFlag;
  requestedWidth = xres;
  requestedHeight = yres;
  DebugLog.Open(vantor::detail::kDebugLogFile);
  DebugLog.Write("WindowsDX: Initialization started.\n", "");
  if (!StartWindow()) return false;
  if (!StartDisplay()) return false;
  // A vertical-blank wish made before the display existed applies to it now.
  if (library_.vsyncWish != 0) SetVSync(library_.vsyncWish == 2);
  if (!StartSound()) return false;
  DebugLog.Write("WindowsDX: Initialization finished OK.\n", "");
  // Which loops draw and show the frames: the first thing to know when two machines disagree.
  const std::string kernels = std::string("WindowsDX: Vector kernels ") +
                              vantor::detail::VectorLevelName(vantor::detail::VectorLevelInUse()) + ".\n";
  DebugLog.Write(kernels.c_str(), "");
  return true;
}

bool WinDX::StartWindow() { return InitClass() && InitWindow() && ShowWin(); }

bool WinDX::StartDisplay() {
  if (!InitDirectDraw()) return false;
  if (!CreateSurface()) return false;
  // Whatever was typed while the window was being made is dropped.
  charCount = 0;
  return true;
}

bool WinDX::StartSound() {
  soundReady = false;
  IDirectSound* sound = nullptr;
  if (DirectSoundCreate(nullptr, &sound, nullptr) != DS_OK) {
    directSound = nullptr;
    status = SOUNDINIT_FAILED;
    return false;
  }
  directSound = sound;
  if (directSound->SetCooperativeLevel(window, DSSCL_NORMAL) != DS_OK) {
    directSound->Release();
    directSound = nullptr;  // released: nothing may reach it again
    status = SOUNDCOOP_FAILED;
    return false;
  }
  soundReady = true;
  return true;
}
