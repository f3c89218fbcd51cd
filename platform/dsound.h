#pragma once
/// \file
/// The sound objects the engine plays through: the DirectSound object, which owns the audio
/// device, and its sound buffers, each holding PCM samples that the mixer plays into the device.
///
/// Records whose size the API fixes carry that size in their size field (a buffer description
/// says 36, a capabilities record 20); their real `sizeof` on this machine may differ, and nothing
/// here depends on it.

#include <cstdint>

#include "platform/win_types.h"

using ULONG = std::uint32_t;

/// A 16-byte identifier; only ever all zero here.
struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};

namespace vantor::platform {
struct SoundOps;
struct MixerVoice;
}  // namespace vantor::platform

constexpr DWORD DSSCL_NORMAL = 1;
constexpr WORD WAVE_FORMAT_PCM = 1;

constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr DWORD DSBCAPS_CTRLPAN = 0x40;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x80;

/// Lock flag: lock the whole buffer whatever size is asked.
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x2;

/// Status bits of IDirectSoundBuffer::GetStatus.
constexpr DWORD DSBSTATUS_PLAYING = 0x1;

constexpr LONG DSBVOLUME_MAX = 0;
constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBPAN_LEFT = -10000;
constexpr LONG DSBPAN_CENTER = 0;
constexpr LONG DSBPAN_RIGHT = 10000;

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096u);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DSERR_PRIOLEVELNEEDED = static_cast<HRESULT>(0x88780046u);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);
constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);

/// The sample format of a buffer: uncompressed PCM.
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;  ///< bytes per frame
  WORD wBitsPerSample;
  WORD cbSize;
};

/// What CreateSoundBuffer is asked for. `dwSize` is 36.
struct DSBUFFERDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwReserved;
  WAVEFORMATEX* lpwfxFormat;
  GUID guid3DAlgorithm;
};

/// What GetCaps answers. `dwSize` is 20.
struct DSBCAPS {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwUnlockTransferRate;
  DWORD dwPlayCpuOverhead;
};

class IDirectSound;

/// One sound buffer: a block of PCM frames with a play position, a volume and a pan, played once
/// from its position to its end by the mixer. Every operation takes the audio device's lock for
/// as long as it touches what the mixer reads, and no longer.
class IDirectSoundBuffer {
 public:
  HRESULT GetCaps(DSBCAPS* caps);
  HRESULT GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written);
  /// Gives a writable copy of the bytes from `offset` on: the first region holds all of them,
  /// the second is always empty (the buffer is never wrapped). Unlock hands the bytes back.
  HRESULT Lock(DWORD offset, DWORD bytes, void** first, DWORD* firstBytes, void** second, DWORD* secondBytes,
               DWORD flags);
  HRESULT Unlock(void* first, DWORD firstBytes, void* second, DWORD secondBytes);
  HRESULT Restore();
  /// Position in bytes from the start of the buffer (rounded down to a whole frame).
  HRESULT SetCurrentPosition(DWORD position);
  HRESULT GetCurrentPosition(DWORD* play, DWORD* write);
  /// Attenuation in hundredths of a decibel, DSBVOLUME_MIN to DSBVOLUME_MAX.
  HRESULT SetVolume(LONG volume);
  HRESULT GetVolume(LONG* volume);
  /// Attenuation of the other side in hundredths of a decibel: DSBPAN_LEFT to DSBPAN_RIGHT.
  HRESULT SetPan(LONG pan);
  HRESULT GetPan(LONG* pan);
  /// Plays once from the current position to the end, then stops with the position back at 0.
  HRESULT Play(DWORD reserved, DWORD priority, DWORD flags);
  HRESULT Stop();
  HRESULT GetStatus(DWORD* status);
  ULONG AddRef();
  ULONG Release();

 private:
  friend class IDirectSound;
  IDirectSoundBuffer(IDirectSound* owner, const WAVEFORMATEX& format, DWORD bytes);
  ~IDirectSoundBuffer();
  std::uint8_t* Samples() const;
  void ApplyGains();

  IDirectSound* owner_;
  WAVEFORMATEX format_;
  DWORD bytes_;
  DWORD flags_ = 0;
  LONG volume_ = DSBVOLUME_MAX;
  LONG pan_ = DSBPAN_CENTER;
  vantor::platform::MixerVoice* voice_;
  std::uint8_t* staging_ = nullptr;  ///< the region handed out by Lock, null while unlocked
  DWORD stagingOffset_ = 0;
  DWORD stagingBytes_ = 0;
  ULONG references_ = 1;
};

/// The DirectSound object: holds the audio device open while it (or one of its buffers) lives.
class IDirectSound {
 public:
  HRESULT SetCooperativeLevel(HWND window, DWORD level);
  HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer, void* outer);
  ULONG AddRef();
  ULONG Release();

 private:
  friend HRESULT DirectSoundCreate(const GUID*, IDirectSound**, void*);
  friend class IDirectSoundBuffer;
  explicit IDirectSound(const vantor::platform::SoundOps* device);
  ~IDirectSound();
  void LockDevice() const;
  void UnlockDevice() const;

  const vantor::platform::SoundOps* device_;
  ULONG references_ = 1;
};

/// Opens the default audio device (`device` null). Fails with a non-zero result when no device
/// can be opened.
HRESULT DirectSoundCreate(const GUID* device, IDirectSound** sound, void* outer);
