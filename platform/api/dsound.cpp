// The DirectSound object and its sound buffers, on top of the mixer and the driver's device.
//
// The audio device is opened by the first DirectSound object and closed when the last one goes;
// each buffer holds a reference to its object, so the device outlives every buffer. A buffer's
// samples live in one block that the mixer reads on the device's thread. The game never writes
// that block directly: Lock hands out a copy, and Unlock copies it back under the device's lock,
// so the device waits for at most one copy. Setters and Play/Stop also change the mixer's voice
// only under that lock.
#include "platform/api/dsound.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/driver/driver.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_driver.h"

namespace {

// The largest buffer we make: far more than a game's sound, far less than the address space.
constexpr DWORD kMaxBufferBytes = 256u * 1024u * 1024u;
// The exact `dwSize` CreateSoundBuffer demands of a description; any other value is refused.
constexpr DWORD kBufferDescriptionSize = 36;
constexpr DWORD kCapsSize = 20;

// The open device: which driver's, and how many DirectSound objects use it.
const vantor::platform::SoundOps* openDevice = nullptr;
int deviceUsers = 0;

// Accepts only 8- or 16-bit PCM whose block size agrees with its other fields: 16-bit stereo must
// give 16 / 8 * 2 = 4. An accepted format has a non-zero `nBlockAlign`, which the divisions by it
// elsewhere rely on.
bool ValidFormat(const WAVEFORMATEX& format) {
  return format.wFormatTag == WAVE_FORMAT_PCM && format.nChannels > 0 &&
         (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) && format.nSamplesPerSec > 0 &&
         format.nBlockAlign == format.wBitsPerSample / 8 * format.nChannels;
}

}  // namespace

// --- DirectSound object -----------------------------------------------------------------------

HRESULT DirectSoundCreate(const GUID* /*device*/, IDirectSound** sound, void* /*outer*/) {
  std::int32_t result = 0;
  if (vantor::platform::CallFails("DirectSoundCreate", result)) return result;
  if (sound == nullptr) return DSERR_INVALIDPARAM;
  *sound = nullptr;
  // Only the first object opens the device; later ones share `openDevice`. If opening fails, no
  // global has changed, so a later call can try again.
  if (deviceUsers == 0) {
    const vantor::platform::SoundOps* ops = vantor::platform::ActiveDriver().sound;
    std::uint32_t rate = 0;
    if (!ops->openDevice(rate)) return DSERR_NODRIVER;
    // The device is already open here, so the mixer's rate is changed under the lock like its
    // other state.
    ops->lockDevice();
    vantor::platform::SharedMixer().SetOutputRate(rate);
    ops->unlockDevice();
    openDevice = ops;
  }
  IDirectSound* object = new (std::nothrow) IDirectSound(openDevice);
  if (object == nullptr) {
    // The count has not been raised yet, so 0 means this very call opened the device and must
    // close it again. With other objects alive it has to stay open.
    if (deviceUsers == 0) {
      openDevice->closeDevice();
      openDevice = nullptr;
    }
    return DSERR_OUTOFMEMORY;
  }
  // Counted only once the object exists; the destructor does the matching decrement.
  ++deviceUsers;
  *sound = object;
  return DS_OK;
}

IDirectSound::IDirectSound(const vantor::platform::SoundOps* device) : device_(device) {}

IDirectSound::~IDirectSound() {
  if (--deviceUsers == 0) {
    device_->closeDevice();
    openDevice = nullptr;
  }
}

void IDirectSound::LockDevice() const { device_->lockDevice(); }
void IDirectSound::UnlockDevice() const { device_->unlockDevice(); }

HRESULT IDirectSound::SetCooperativeLevel(HWND /*window*/, DWORD /*level*/) {
  std::int32_t result = 0;
  if (vantor::platform::CallFails("IDirectSound::SetCooperativeLevel", result)) return result;
  return DS_OK;
}

HRESULT IDirectSound::CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer,
                                        void* /*outer*/) {
  std::int32_t result = 0;
  if (vantor::platform::CallFails("IDirectSound::CreateSoundBuffer", result)) return result;
  if (buffer == nullptr) return DSERR_INVALIDPARAM;
  *buffer = nullptr;
  // The null tests come first because the later ones read through the pointers. The buffer must
  // hold at least one whole frame, and the upper limit also keeps `bytes + 1` in the constructor
  // from wrapping.
  if (description == nullptr || description->dwSize != kBufferDescriptionSize ||
      description->lpwfxFormat == nullptr || !ValidFormat(*description->lpwfxFormat) ||
      description->dwBufferBytes < description->lpwfxFormat->nBlockAlign ||
      description->dwBufferBytes > kMaxBufferBytes) {
    return DSERR_INVALIDPARAM;
  }
  auto* made = new (std::nothrow) IDirectSoundBuffer(this, *description->lpwfxFormat, description->dwBufferBytes);
  // The constructor cannot return an error, so a failed allocation shows as a missing voice or a
  // voice without data. The destructor copes with both, and the voice is not attached yet, so a
  // plain delete is enough.
  if (made == nullptr || made->voice_ == nullptr || made->voice_->data == nullptr) {
    delete made;
    return DSERR_OUTOFMEMORY;
  }
  made->flags_ = description->dwFlags;
  LockDevice();
  // Attached only when samples, frame count and format are all in place, since the mixer may read
  // the voice as soon as the lock is released.
  vantor::platform::SharedMixer().Attach(made->voice_);
  UnlockDevice();
  // The buffer's reference to this object, given back in IDirectSoundBuffer::Release. Taken last,
  // so the failure path above has none to undo.
  AddRef();
  *buffer = made;
  return DS_OK;
}

ULONG IDirectSound::AddRef() { return ++references_; }

// Buffers hold references in this same count, so the object survives the game's own last Release
// while a buffer is still alive.
ULONG IDirectSound::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

// --- Sound buffer -----------------------------------------------------------------------------

IDirectSoundBuffer::IDirectSoundBuffer(IDirectSound* owner, const WAVEFORMATEX& format, DWORD bytes)
    : owner_(owner), format_(format), bytes_(bytes), voice_(new (std::nothrow) vantor::platform::MixerVoice) {
  if (voice_ == nullptr) return;
  // 16-bit samples are read as such by the mixer, so the block is made of 16-bit units.
  std::int16_t* block = new (std::nothrow) std::int16_t[(bytes + 1) / 2];
  if (block == nullptr) return;
  // Starts the buffer silent: 8-bit PCM is unsigned with its middle at 0x80, 16-bit is signed
  // around 0. The size is rounded up to whole units, so 5 bytes become 3 units and 6 bytes are
  // filled.
  std::memset(block, format.wBitsPerSample == 8 ? 0x80 : 0, (bytes + 1) / 2 * 2);
  voice_->data = block;
  // Bytes after the last whole frame are not played: 10 bytes at 4 per frame give 2 frames.
  voice_->frames = bytes / format.nBlockAlign;
  voice_->format = vantor::platform::PcmFormat{format.nSamplesPerSec, format.wBitsPerSample, format.nChannels};
}

// The voice must already be detached from the mixer, which Release sees to. The samples go before
// the voice that points to them, under the type they were allocated with.
IDirectSoundBuffer::~IDirectSoundBuffer() {
  delete[] staging_;
  if (voice_ != nullptr) delete[] static_cast<const std::int16_t*>(voice_->data);
  delete voice_;
}

std::uint8_t* IDirectSoundBuffer::Samples() const {
  return reinterpret_cast<std::uint8_t*>(const_cast<void*>(voice_->data));
}

HRESULT IDirectSoundBuffer::GetCaps(DSBCAPS* caps) {
  std::int32_t result = 0;
  if (vantor::platform::CallFails("IDirectSoundBuffer::GetCaps", result)) return result;
  if (caps == nullptr || caps->dwSize != kCapsSize) return DSERR_INVALIDPARAM;
  caps->dwFlags = flags_;
  caps->dwBufferBytes = bytes_;
  caps->dwUnlockTransferRate = 0;
  caps->dwPlayCpuOverhead = 0;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written) {
  std::int32_t result = 0;
  if (vantor::platform::CallFails("IDirectSoundBuffer::GetFormat", result)) return result;
  if (format == nullptr || size < sizeof(WAVEFORMATEX)) return DSERR_INVALIDPARAM;
  *format = format_;
  if (written != nullptr) *written = sizeof(WAVEFORMATEX);
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Lock(DWORD offset, DWORD bytes, void** first, DWORD* firstBytes, void** second,
                                 DWORD* secondBytes, DWORD flags) {
  std::int32_t result = 0;
  if (vantor::platform::CallFails("IDirectSoundBuffer::Lock", result)) return result;
  // `staging_` doubles as the lock flag, so a buffer has one lock at a time.
  if (staging_ != nullptr) return DSERR_INVALIDCALL;
  if (first == nullptr || firstBytes == nullptr) return DSERR_INVALIDPARAM;
  if ((flags & DSBLOCK_ENTIREBUFFER) != 0) {
    offset = 0;
    bytes = bytes_;
  }
  // Testing `offset` first keeps the subtraction from wrapping. With 1000 bytes, offset 900 and
  // length 200 are refused, as only 100 remain.
  if (bytes == 0 || offset >= bytes_ || bytes > bytes_ - offset) return DSERR_INVALIDPARAM;
  staging_ = new (std::nothrow) std::uint8_t[bytes];
  if (staging_ == nullptr) return DSERR_OUTOFMEMORY;
  // Only this thread ever writes the block, so reading it needs no lock.
  std::memcpy(staging_, Samples() + offset, bytes);
  stagingOffset_ = offset;
  stagingBytes_ = bytes;
  *first = staging_;
  *firstBytes = bytes;
  // The range is one contiguous copy, so the second part is reported empty.
  if (second != nullptr) *second = nullptr;
  if (secondBytes != nullptr) *secondBytes = 0;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Unlock(void* first, DWORD firstBytes, void* /*second*/, DWORD /*secondBytes*/) {
  std::int32_t result = 0;
  if (vantor::platform::CallFails("IDirectSoundBuffer::Unlock", result)) return result;
  // A pointer other than the one Lock gave is refused and the lock stays in force.
  if (staging_ == nullptr || first != staging_) return DSERR_INVALIDPARAM;
  // A caller may hand back fewer bytes than it locked; only those are stored and the rest of its
  // changes are dropped. A larger count is cut to the locked size.
  const DWORD count = std::min(firstBytes, stagingBytes_);
  owner_->LockDevice();
  std::memcpy(Samples() + stagingOffset_, staging_, count);
  owner_->UnlockDevice();
  delete[] staging_;
  staging_ = nullptr;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Restore() {
  std::int32_t result = 0;
  if (vantor::platform::CallFails("IDirectSoundBuffer::Restore", result)) return result;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetCurrentPosition(DWORD position) {
  std::int32_t result = 0;
  if (vantor::platform::CallFails("IDirectSoundBuffer::SetCurrentPosition", result)) return result;
  if (position >= bytes_) return DSERR_INVALIDPARAM;
  owner_->LockDevice();
  // The position is fixed point with the frame number in the upper 32 bits. Byte 10 at 4 bytes per
  // frame becomes frame 2 with no fraction, so it reads back as byte 8. The value is widened
  // before the shift, which would otherwise lose it.
  voice_->position = std::uint64_t{position / format_.nBlockAlign} << 32;
  owner_->UnlockDevice();
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetCurrentPosition(DWORD* play, DWORD* write) {
  std::int32_t result = 0;
  if (vantor::platform::CallFails("IDirectSoundBuffer::GetCurrentPosition", result)) return result;
  owner_->LockDevice();
  // Drops the fraction of a frame, so the reported byte offset lies on a frame boundary. Play and
  // write positions are the same value.
  const std::uint64_t frame = voice_->position >> 32;
  owner_->UnlockDevice();
  const auto bytes = static_cast<DWORD>(frame * format_.nBlockAlign);
  if (play != nullptr) *play = bytes;
  if (write != nullptr) *write = bytes;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetVolume(LONG volume) {
  std::int32_t result = 0;
  if (vantor::platform::CallFails("IDirectSoundBuffer::SetVolume", result)) return result;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  volume_ = volume;
  ApplyGains();
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetVolume(LONG* volume) {
  std::int32_t result = 0;
  if (vantor::platform::CallFails("IDirectSoundBuffer::GetVolume", result)) return result;
  if (volume == nullptr) return DSERR_INVALIDPARAM;
  *volume = volume_;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetPan(LONG pan) {
  std::int32_t result = 0;
  if (vantor::platform::CallFails("IDirectSoundBuffer::SetPan", result)) return result;
  if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
  pan_ = pan;
  ApplyGains();
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetPan(LONG* pan) {
  std::int32_t result = 0;
  if (vantor::platform::CallFails("IDirectSoundBuffer::GetPan", result)) return result;
  if (pan == nullptr) return DSERR_INVALIDPARAM;
  *pan = pan_;
  return DS_OK;
}

// Works out both gains from the stored volume and pan, so changing one setting keeps the other.
// They are stored under a single lock, so the mixer cannot pair a new left gain with an old right
// one.
void IDirectSoundBuffer::ApplyGains() {
  std::int32_t left = 0;
  std::int32_t right = 0;
  vantor::platform::GainsFor(volume_, pan_, left, right);
  owner_->LockDevice();
  voice_->gainLeft = left;
  voice_->gainRight = right;
  owner_->UnlockDevice();
}

HRESULT IDirectSoundBuffer::Play(DWORD /*reserved*/, DWORD /*priority*/, DWORD /*flags*/) {
  std::int32_t result = 0;
  if (vantor::platform::CallFails("IDirectSoundBuffer::Play", result)) return result;
  owner_->LockDevice();
  // The position is left alone, so a stopped buffer goes on from where it was unless
  // SetCurrentPosition moves it.
  voice_->playing = true;
  owner_->UnlockDevice();
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Stop() {
  std::int32_t result = 0;
  if (vantor::platform::CallFails("IDirectSoundBuffer::Stop", result)) return result;
  owner_->LockDevice();
  voice_->playing = false;
  owner_->UnlockDevice();
  return DS_OK;
}

// Reads the flag from the mixer's voice itself, as the buffer keeps no playing state of its own.
HRESULT IDirectSoundBuffer::GetStatus(DWORD* status) {
  std::int32_t result = 0;
  if (vantor::platform::CallFails("IDirectSoundBuffer::GetStatus", result)) return result;
  if (status == nullptr) return DSERR_INVALIDPARAM;
  owner_->LockDevice();
  const bool playing = voice_->playing;
  owner_->UnlockDevice();
  *status = playing ? DSBSTATUS_PLAYING : 0;
  return DS_OK;
}

ULONG IDirectSoundBuffer::AddRef() { return ++references_; }

ULONG IDirectSoundBuffer::Release() {
  const ULONG left = --references_;
  if (left == 0) {
    // Kept in a local because `owner_` is gone after `delete this`.
    IDirectSound* owner = owner_;
    owner->LockDevice();
    // Detaching under the lock comes before the delete, or the mixer could still read freed
    // samples.
    vantor::platform::SharedMixer().Detach(voice_);
    owner->UnlockDevice();
    delete this;
    // Must come last: this may drop the final reference, destroying the owner and closing the
    // device whose lock was used above.
    owner->Release();
  }
  return left;
}
