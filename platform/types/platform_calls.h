#pragma once
// The platform calls a driver can make fail, in one list.
//
// Every platform entry point asks the driver once whether it fails, by its name. The names are
// checked against this list when the library is compiled (a misspelt name does not build), the
// simulated driver refuses to fail a name that is not here, and the tests walk this list to fail
// each call in turn.

#include <array>
#include <string_view>

namespace vantor::platform {

inline constexpr std::array<std::string_view, 45> kFallibleCalls = {
    // Window system and GDI
    "RegisterClassA", "CreateWindowExA", "ShowWindow", "UpdateWindow", "DestroyWindow",
    "PeekMessageA", "PostMessageA", "MessageBoxA", "GetSystemMetrics", "GetDC", "GetDeviceCaps",
    "SetBkMode", "SetTextColor", "TextOutA",
    // DirectDraw
    "DirectDrawCreate", "IDirectDraw::SetCooperativeLevel", "IDirectDraw::SetDisplayMode",
    "IDirectDraw::CreateSurface", "IDirectDrawSurface::GetAttachedSurface",
    "IDirectDrawSurface::GetSurfaceDesc", "IDirectDrawSurface::Lock", "IDirectDrawSurface::Unlock",
    "IDirectDrawSurface::BltFast", "IDirectDrawSurface::Flip", "IDirectDrawSurface::IsLost",
    "IDirectDrawSurface::Restore", "IDirectDrawSurface::GetDC", "IDirectDrawSurface::ReleaseDC",
    // DirectSound
    "DirectSoundCreate", "IDirectSound::SetCooperativeLevel", "IDirectSound::CreateSoundBuffer",
    "IDirectSoundBuffer::GetCaps", "IDirectSoundBuffer::GetFormat", "IDirectSoundBuffer::Lock",
    "IDirectSoundBuffer::Unlock", "IDirectSoundBuffer::Restore",
    "IDirectSoundBuffer::SetCurrentPosition", "IDirectSoundBuffer::GetCurrentPosition",
    "IDirectSoundBuffer::SetVolume", "IDirectSoundBuffer::GetVolume", "IDirectSoundBuffer::SetPan",
    "IDirectSoundBuffer::GetPan", "IDirectSoundBuffer::Play", "IDirectSoundBuffer::Stop",
    "IDirectSoundBuffer::GetStatus",
};

constexpr bool IsFallibleCall(std::string_view name) {
  for (std::string_view call : kFallibleCalls) {
    if (call == name) return true;
  }
  return false;
}

// A call's name as an entry point passes it: only a name from the list compiles.
class CallName {
 public:
  consteval CallName(const char* name) : name_(name) {  // NOLINT: implicit on purpose
    if (!IsFallibleCall(name_)) throw "not a name in kFallibleCalls";
  }
  constexpr std::string_view view() const { return name_; }

 private:
  std::string_view name_;
};

}  // namespace vantor::platform
