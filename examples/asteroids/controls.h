// The asteroids game's input: the keyboard and up to four gamepads turned into the world's
// controls, and the scripted player that tests use, which presses keys as a player would.
#pragma once

#include "world.h"

namespace asteroids {

// What the keys and pads ask for this frame. Keys: the arrows (or A, D, W) turn and thrust,
// Space or Ctrl fires, Space or Enter starts. Pads: the left stick or the pad's arrows turn,
// its south button fires, its east button, up arrow or right trigger thrusts, Start starts.
Controls ReadControls();

// The scripted player: posts key presses and releases to the window, as the window system
// delivers a player's, looking at the world to aim. `frame` counts the game's frames from 1.
// It starts a game, hunts rocks for a while, then flies into them until the game is over, and
// presses Escape a little after the end screen. `screenshotFrame` is when it presses F12.
void PlayScript(const World& world, int frame, int screenshotFrame);

}  // namespace asteroids
