// The asteroids game's sounds: a play of its own for every shot and explosion, so that they
// overlap, and a low pulse streamed as music while a game is on.
#pragma once

#include <string>
#include <vector>

#include "world.h"

namespace asteroids {

// Loads the sounds and opens the music from the assets folder (a path ending in '/'). A sound
// that does not load stays silent; the game plays on without it.
void LoadSounds(const std::string& folder);

// Plays what the events of the last steps call for, panned to where each happened.
void PlayEvents(const std::vector<Event>& events);

}  // namespace asteroids
