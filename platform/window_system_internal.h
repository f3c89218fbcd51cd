#pragma once
// Starting the window system afresh, for the simulated driver and tests.

namespace vantor::platform {

// Forgets every class, window and queued message.
void ResetWindowSystem();

}  // namespace vantor::platform
