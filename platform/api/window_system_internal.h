#pragma once
// Starting the window system afresh, for the simulated driver and tests; and a look at the device
// events a driver feeds in, for recording a session and replaying it.

#include "platform/types/win_types.h"

namespace vantor::platform {

// Forgets every class, window and queued message.
void ResetWindowSystem();

// What a driver fed in: a message posted to the queue, or a window moved on the screen (to x, y
// in `wParam` and `lParam`, with `message` WM_MOVE).
enum class DeviceEventKind { kPosted, kMoved };
// Sees each device event before it takes effect; false drops it. Whoever sets a tap sets it only
// around the driver's pumpEvents, so the game's own posts pass untouched.
using DeviceEventTap = bool (*)(DeviceEventKind kind, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void SetDeviceEventTap(DeviceEventTap tap);

}  // namespace vantor::platform
