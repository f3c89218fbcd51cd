// The browser page's start screen, turned on or off by the game. The page's driver draws it and
// waits for the player's gesture; every other driver has none.
#include "engine/windx.h"
#include "platform/driver/driver.h"

void WinDX::SetStartScreen(bool on) { vantor::platform::ActiveDriver().setStartScreen(on); }
