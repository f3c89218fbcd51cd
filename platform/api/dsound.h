#pragma once
/// \file
/// The sound objects the engine plays through: the DirectSound object, which owns the audio
/// device, and its sound buffers, each holding PCM samples that the mixer plays into the device.
///
/// Records whose size the API fixes carry that size in their size field (a buffer description
/// says 36, a capabilities record 20); their real `sizeof` on this machine may differ, and nothing
/// here depends on it.

#include <cstdint>

#include "platform/types/win_types.h"

/// A reference count as AddRef and Release return it.
using ULONG = std::uint32_t;

/// A 16-byte identifier; only ever all zero here.
struct GUID {
  /// First 4 bytes.
  std::uint32_t Data1;
  /// Next 2 bytes.
  std::uint16_t Data2;
  /// Next 2 bytes.
  std::uint16_t Data3;
  /// Last 8 bytes.
  std::uint8_t Data4[8];
};

namespace vantor::platform {
struct SoundOps;
struct MixerVoice;
}  // namespace vantor::platform

/// Cooperative level: share the audio device with other programs.
constexpr DWORD DSSCL_NORMAL = 1;
/// `WAVEFORMATEX::wFormatTag` of uncompressed PCM samples.
constexpr WORD WAVE_FORMAT_PCM = 1;

/// Buffer flag: the buffer's rate may be changed.
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x20;
/// Buffer flag: the buffer has a pan.
constexpr DWORD DSBCAPS_CTRLPAN = 0x40;
/// Buffer flag: the buffer has a volume.
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x80;

/// Lock flag: lock the whole buffer whatever size is asked.
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x2;

/// Status bits of IDirectSoundBuffer::GetStatus.
/// The buffer is playing.
constexpr DWORD DSBSTATUS_PLAYING = 0x1;

/// Full level: no attenuation.
constexpr LONG DSBVOLUME_MAX = 0;
/// The quietest volume: 100 dB of attenuation.
constexpr LONG DSBVOLUME_MIN = -10000;
/// Full left: the right channel 100 dB down.
constexpr LONG DSBPAN_LEFT = -10000;
/// Centred: both channels at full level.
constexpr LONG DSBPAN_CENTER = 0;
/// Full right: the left channel 100 dB down.
constexpr LONG DSBPAN_RIGHT = 10000;

/// Success.
constexpr HRESULT DS_OK = 0;
/// The buffer's memory was lost; Restore it.
constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096u);
/// The call is not valid now (a second Lock before Unlock).
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
/// An argument is wrong (a null pointer, a bad size field, a value out of range).
constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
/// The call needs a higher cooperative level.
constexpr HRESULT DSERR_PRIOLEVELNEEDED = static_cast<HRESULT>(0x88780046u);
/// No audio device could be opened.
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);
/// Not enough memory.
constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);

/// The sample format of a buffer: uncompressed PCM.
struct WAVEFORMATEX {
  /// `WAVE_FORMAT_PCM`.
  WORD wFormatTag;
  /// Channels: 1 mono, 2 stereo.
  WORD nChannels;
  /// Frames per second.
  DWORD nSamplesPerSec;
  /// Bytes per second: `nBlockAlign` × `nSamplesPerSec`.
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;  ///< bytes per frame
  /// Bits per sample: 8 (unsigned) or 16 (signed).
  WORD wBitsPerSample;
  /// Extra format bytes: 0.
  WORD cbSize;
};

/// What CreateSoundBuffer is asked for. `dwSize` is 36.
struct DSBUFFERDESC {
  /// 36.
  DWORD dwSize;
  /// `DSBCAPS_*` flags.
  DWORD dwFlags;
  /// The buffer's size in bytes: whole frames.
  DWORD dwBufferBytes;
  /// 0.
  DWORD dwReserved;
  /// The sample format of the buffer.
  WAVEFORMATEX* lpwfxFormat;
  /// All zero.
  GUID guid3DAlgorithm;
};

/// What GetCaps answers. `dwSize` is 20.
struct DSBCAPS {
  /// 20.
  DWORD dwSize;
  /// The buffer's `DSBCAPS_*` flags.
  DWORD dwFlags;
  /// The buffer's size in bytes.
  DWORD dwBufferBytes;
  /// 0: not measured.
  DWORD dwUnlockTransferRate;
  /// 0: not measured.
  DWORD dwPlayCpuOverhead;
};

class IDirectSound;

/// One sound buffer: a block of PCM frames with a play position, a volume and a pan, played once
/// from its position to its end by the mixer. Every operation takes the audio device's lock for
/// as long as it touches what the mixer reads, and no longer.
class IDirectSoundBuffer {
 public:
  /// Fills `caps` (whose `dwSize` must be 20) with the buffer's flags and size; DSERR_INVALIDPARAM
  /// otherwise.
  HRESULT GetCaps(DSBCAPS* caps);
  /// Copies the buffer's sample format into `format` (at least `size` bytes); `written`, when not
  /// null, gets the bytes copied.
  HRESULT GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written);
  /// Gives a writable copy of the bytes from `offset` on: the first region holds all of them,
  /// the second is always empty (the buffer is never wrapped). Unlock hands the bytes back.
  HRESULT Lock(DWORD offset, DWORD bytes, void** first, DWORD* firstBytes, void** second, DWORD* secondBytes,
               DWORD flags);
  /// Hands back the bytes from Lock (`first` must be what Lock gave); the mixer plays them from now
  /// on. DSERR_INVALIDPARAM without a matching Lock.
  HRESULT Unlock(void* first, DWORD firstBytes, void* second, DWORD secondBytes);
  /// Gives a lost buffer its memory back; buffers here are never lost, so it always succeeds.
  HRESULT Restore();
  /// Position in bytes from the start of the buffer (rounded down to a whole frame).
  HRESULT SetCurrentPosition(DWORD position);
  /// The play position in bytes, and where writing is safe (the same here); either may be null.
  HRESULT GetCurrentPosition(DWORD* play, DWORD* write);
  /// Attenuation in hundredths of a decibel, DSBVOLUME_MIN to DSBVOLUME_MAX.
  HRESULT SetVolume(LONG volume);
  /// The current volume, in hundredths of a decibel.
  HRESULT GetVolume(LONG* volume);
  /// Attenuation of the other side in hundredths of a decibel: DSBPAN_LEFT to DSBPAN_RIGHT.
  HRESULT SetPan(LONG pan);
  /// The current pan, in hundredths of a decibel.
  HRESULT GetPan(LONG* pan);
  /// Plays once from the current position to the end, then stops with the position back at 0.
  HRESULT Play(DWORD reserved, DWORD priority, DWORD flags);
  /// Stops playing; the position stays where it is, so Play goes on from there.
  HRESULT Stop();
  /// `DSBSTATUS_PLAYING` while playing, else 0.
  HRESULT GetStatus(DWORD* status);
  /// Adds a reference; returns the new count.
  ULONG AddRef();
  /// Drops a reference and frees the buffer when none is left; returns the count left.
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
  /// Accepts any window and level (`DSSCL_NORMAL` is what the engine asks for).
  HRESULT SetCooperativeLevel(HWND window, DWORD level);
  /// A silent buffer of `description->dwBufferBytes` bytes in its `lpwfxFormat`, volume full and pan
  /// centred, stored in `*buffer`. DSERR_INVALIDPARAM for a bad description (wrong `dwSize`, no or
  /// an unplayable format, a size below one frame or too large), DSERR_OUTOFMEMORY when it cannot be
  /// had. `outer` is not used.
  HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer, void* outer);
  /// Adds a reference; returns the new count.
  ULONG AddRef();
  /// Drops a reference; the last one closes the audio device once its buffers are gone too. Returns
  /// the count left.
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
