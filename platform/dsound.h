#pragma once
// The sound objects the engine plays through: the DirectSound object and its sound buffers.
// (Being filled in: buffers, the mixer and the audio device come with playback.)

#include "platform/win_types.h"

using ULONG = std::uint32_t;

struct GUID;
struct DSBUFFERDESC;
class IDirectSoundBuffer;

constexpr DWORD DSSCL_NORMAL = 1;
constexpr HRESULT DS_OK = 0;

class IDirectSound {
 public:
  HRESULT SetCooperativeLevel(HWND window, DWORD level);
  HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer, void* outer);
  ULONG AddRef();
  ULONG Release();

 private:
  ULONG references_ = 1;
};

HRESULT DirectSoundCreate(const GUID* device, IDirectSound** sound, void* outer);
