// The frame operations a game calls every frame, and the accessors of the frame geometry.
#include "engine/windx.h"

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
