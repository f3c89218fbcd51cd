#pragma once
// What a driver does for sound: it owns the audio device. The device always plays signed 16-bit
// stereo at the rate the driver reports, and pulls every frame it plays from the mixer
// (platform/mixer.h). The DirectSound stand-in opens the device when its first object is made and
// closes it when the last one goes, and brackets every change to what the mixer reads with the
// device's lock, so that the device's thread never sees a half-made change.

#include <cstdint>

namespace vantor::platform {

struct SoundOps {
  // Opens the output device and starts it pulling from the mixer. On success stores the device's
  // frames per second (44100 or 48000) in `rate`; false when no device can be opened.
  bool (*openDevice)(std::uint32_t& rate);
  // Stops the device; the mixer is not called again once this returns.
  void (*closeDevice)();
  // While held, the device does not run the mixer. Held only for as long as a copy takes.
  void (*lockDevice)();
  void (*unlockDevice)();
};

}  // namespace vantor::platform
