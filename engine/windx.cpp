// The engine object: construction, the status report and the release of the display objects.
//
// `Vantor` lives in storage the compiler does not construct on its own. An initializer with the
// highest priority the toolchain gives to user code zero-fills it and runs the constructor before
// any ordinary global of the game is constructed, and destroys it after all of them, so a game's
// globals always find the engine alive, whatever the link order.
#include "engine/windx.h"

#include <cstring>
#include <new>
#include <string>

#include "base/debugger.h"
#include "engine/engine_lifetime.h"
#include "engine/quit_internal.h"
#include "platform/api/ddraw.h"
#include "platform/api/dsound.h"
#include "platform/types/release.h"
#include "platform/api/window_system.h"

namespace {

union EngineStorage {
  constexpr EngineStorage() : bytes{} {}
  ~EngineStorage() {}
  unsigned char bytes[sizeof(WinDX)];
  WinDX engine;
};

EngineStorage engineStorage;

void ConstructEngine() {
  std::memset(engineStorage.bytes, 0, sizeof engineStorage.bytes);
  new (&engineStorage.engine) WinDX();
}

struct EngineLifetime {
  EngineLifetime() { ConstructEngine(); }
  ~EngineLifetime() { engineStorage.engine.~WinDX(); }
};

__attribute__((init_priority(101))) EngineLifetime engineLifetime;

}  // namespace

constinit WinDX& Vantor = engineStorage.engine;

namespace vantor::detail {

void ResetEngine() {
  engineStorage.engine.~WinDX();
  ConstructEngine();
}

}  // namespace vantor::detail

WinDX::WinDX() {
  // Every other field is zero through its initialiser in the class. The zero-fill of the storage
  // alone does not give that: an optimising compiler may drop stores to storage that a constructor
  // then takes over, and did so here, so that an engine made again in the same storage would keep
  // the old one's state.
  status = NO_INIT;
  requestedWidth = -1;
  requestedHeight = -1;
  addTable = nullptr;
  sounds = nullptr;
  soundBuffers = nullptr;
  soundCount = 0;
  soundCapacity = 0;
}

WinDX::~WinDX() { delete[] addTable; }

std::int32_t WinDX::GetStatus() { return status; }

void WinDX::ReportStatus() {
  const char* codeLine = StatusCodeLine(status);
  const std::string text = std::string("Unable to start Vantor.\n\n") + codeLine + "\n\n" + StatusAdvice(status);
  MessageBoxA(nullptr, text.c_str(), "Vantor", MB_OK);
  const std::string line = std::string("Vantor ") + codeLine + "\n";
  DebugLog.Write(line.c_str(), "");
}

void WinDX::ReportError(std::int32_t code) {
  status = code;
  ReportStatus();
}

bool WinDX::ReleaseDisplay() {
  vantor::platform::ReleaseAndClear(backSurface);
  vantor::platform::ReleaseAndClear(frontSurface);
  vantor::platform::ReleaseAndClear(directDraw);
  return true;
}

bool WinDX::CleanUp() {
  // The sound buffers and the DirectSound object go too, so the audio device is closed before
  // the program ends.
  for (std::int32_t i = 0; i < soundCount; ++i) {
    if (soundBuffers[i] != nullptr) {
      soundBuffers[i]->Stop();
      soundBuffers[i]->Release();
    }
  }
  delete[] sounds;
  delete[] soundBuffers;
  sounds = nullptr;
  soundBuffers = nullptr;
  soundCount = 0;
  soundCapacity = 0;
  vantor::platform::ReleaseAndClear(directSound);
  soundReady = false;
  if (!ReleaseDisplay()) {
    DebugLog.Write("WinDX::CleanUp: Unable to close Direct Draw.\n", "");
    return false;
  }
  return true;
}

void WinDX::SetInstance(HINSTANCE instanceHandle, std::int32_t command) {
  instance = instanceHandle;
  showCommand = command;
}

void WinDX::Quit() { vantor::detail::PostEngineQuit(0); }
