// Keyboard, typed characters and mouse, as the window procedure records them and the game reads
// them.
#include <cstdint>
#include <cstring>

#include "base/debugger.h"
#include "engine/frame_internal.h"
#include "engine/gamepad_internal.h"
#include "engine/windx.h"

namespace {
constexpr std::int32_t kCharCapacity = static_cast<std::int32_t>(sizeof(WinDX::charBuffer));
}

std::uint8_t WinDX::GetKey(std::int32_t key) {
  // Only virtual-key codes have an entry; any other number is simply a key that is not held.
  if (key < 0 || key > 255) return 0;
  return keyState[key];
}

void WinDX::KeyDown(std::uint8_t key) { keyState[key] = 1; }

void WinDX::KeyUp(std::uint8_t key) { keyState[key] = 0; }

void WinDX::AddChar(char ch) {
  if (charCount < kCharCapacity) {
    charBuffer[charCount] = ch;
    ++charCount;
    return;
  }
  DebugLog.Write("WinDX: Keyboard buffer overflow.\n", "");
}

char WinDX::GetChar() {
  if (charCount <= 0) return 0;
  --charCount;
  return charBuffer[charCount];
}

void WinDX::MouseMove(std::int32_t x, std::int32_t y) {
  lastMouseX = mouseX;
  lastMouseY = mouseY;
  mouseX = x;
  mouseY = y;
  mouseMoved = 1;
}

void WinDX::MouseDown(std::int32_t button) {
  mouseDown = 1;
  mouseButton = button;
}

void WinDX::MouseUp() {
  mouseDown = 0;
  mouseButton = 0;
}

std::int32_t WinDX::GetMouseX() { return mouseX; }

std::int32_t WinDX::GetMouseY() { return mouseY; }

std::int32_t WinDX::GetMouseButton() { return mouseButton; }

float WinDX::GetMouseDY() {
  // A game may move the mouse to any position; the difference is taken without wrapping.
  return static_cast<float>(static_cast<std::int64_t>(mouseY) - lastMouseY);
}

void WinDX::SetActive(std::int32_t flag) { active = flag; }

bool WinDX::GetKeyPressed(std::int32_t key) {
  if (key < 0 || key > 255) return false;
  return library_.keyPressed[key] != 0;
}

bool WinDX::GetKeyReleased(std::int32_t key) {
  if (key < 0 || key > 255) return false;
  return library_.keyReleased[key] != 0;
}

void vantor::detail::BeginFrame(WinDX& e) {
  WinDX::LibraryState& s = e.library_;
  std::memcpy(s.keyPressed, s.keyPressSeen, sizeof s.keyPressed);
  std::memcpy(s.keyReleased, s.keyReleaseSeen, sizeof s.keyReleased);
  std::memset(s.keyPressSeen, 0, sizeof s.keyPressSeen);
  std::memset(s.keyReleaseSeen, 0, sizeof s.keyReleaseSeen);
  BeginPadFrame(e);
  ++s.frameNumber;
}
