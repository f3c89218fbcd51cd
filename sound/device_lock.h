#pragma once
// Internal: the audio device's lock, for the sound floor's own voices and streams, which change
// what the mixer reads just as the sound buffers do.

#include "platform/audio/sound_driver.h"
#include "platform/driver/driver.h"

namespace vantor::sound {

// Holds the device's lock for its lifetime. The device's thread does not mix while it is held.
class DeviceLock {
 public:
  DeviceLock() : ops_(platform::ActiveDriver().sound) { ops_->lockDevice(); }
  ~DeviceLock() { ops_->unlockDevice(); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  const platform::SoundOps* ops_;
};

}  // namespace vantor::sound
