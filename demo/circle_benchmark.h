#pragma once
/// \file
/// The circle benchmark's state, for the programs that watch it run (its tests and its headless
/// runner). The game itself is the two hooks of engine/entry.h.

#include <cstdint>

#include "demo/circle.h"

/// Frames in a timed run before the motion stops and the elapsed time is shown.
inline constexpr std::int32_t kTimedFrames = 600;
/// The virtual-key code that starts the next run on the result screen.
inline constexpr std::int32_t kRestartKey = 32;

extern CircleList circles;
/// Frames drawn in the current run: 0 to 599 while running, 601 once finished.
extern std::int32_t frameCount;
/// Clock readings at the start and the end of the timed run, in milliseconds.
extern std::int32_t startTime;
extern std::int32_t endTime;
/// The text last formatted for the screen.
extern char disp[50];
