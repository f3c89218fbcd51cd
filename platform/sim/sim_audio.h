#pragma once
// Control of the simulated audio device, for tests only. The device has no thread of its own:
// nothing is played until a test pulls frames, so what the mixer makes is fully deterministic.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantor::sim {

// The device's rate for the next open (44100 by default; a reset restores it).
void SetAudioRate(std::uint32_t rate);
// Whether a device can be opened at all (true by default): false makes DirectSoundCreate fail.
void SetAudioDeviceAvailable(bool available);
// Whether the device is open now.
bool AudioDeviceOpen();
// Runs the mixer for `frames` frames, as the device would, and returns them as left, right,
// left, ... samples. Silence while the device is closed.
std::vector<std::int16_t> PullAudio(std::size_t frames);
// How often the device's lock has been taken since the last reset, and how many holds are in
// force now (0 whenever no platform call is running).
int AudioLockCount();
int AudioLockDepth();

}  // namespace vantor::sim
