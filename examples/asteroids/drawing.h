// The asteroids game's pictures: its PNG sprites turned and scaled as they fly (blended through
// their alpha, masked or added), sparks for the explosions, a field of stars, and the score,
// the wave and the lives laid out in text and shapes.
#pragma once

#include <string>

#include "world.h"

namespace asteroids {

// Loads the sprites from the assets folder (a path ending in '/') and the fonts; false, with a
// line on standard error naming it, when one of them did not load.
bool LoadPictures(const std::string& folder);

// Draws the world into the back buffer, which must be locked.
void DrawWorld(const World& world);

}  // namespace asteroids
