// The DirectSound object.
#include "platform/dsound.h"

#include <new>

#include "platform/driver.h"

namespace {
// A failure code for creation when no device can be had.
constexpr HRESULT kNoDriver = static_cast<HRESULT>(0x88780078u);
constexpr HRESULT kUnsupported = static_cast<HRESULT>(0x80004001u);
}  // namespace

HRESULT DirectSoundCreate(const GUID* /*device*/, IDirectSound** sound, void* /*outer*/) {
  std::int32_t result = 0;
  // The driver is asked before the argument is checked, so a forced failure returns the driver's
  // result and leaves *sound unwritten.
  if (vantor::platform::CallFails("DirectSoundCreate", result)) return result;
  if (sound == nullptr) return kNoDriver;
  *sound = new (std::nothrow) IDirectSound();
  return *sound != nullptr ? DS_OK : kNoDriver;
}

HRESULT IDirectSound::SetCooperativeLevel(HWND /*window*/, DWORD /*level*/) {
  std::int32_t result = 0;
  if (vantor::platform::CallFails("IDirectSound::SetCooperativeLevel", result)) return result;
  return DS_OK;
}

HRESULT IDirectSound::CreateSoundBuffer(const DSBUFFERDESC*, IDirectSoundBuffer** buffer, void*) {
  // Every request is refused; clearing the pointer first leaves the caller null instead of a stale
  // buffer.
  if (buffer != nullptr) *buffer = nullptr;
  return kUnsupported;
}

ULONG IDirectSound::AddRef() { return ++references_; }

ULONG IDirectSound::Release() {
  // The count starts at 1 for the creator, so AddRef and two Releases give 2, 1, 0. The local copy
  // is needed because references_ is gone after the delete.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}
