#pragma once
/// \file
/// The program entry and the two hooks every game supplies.

#include "platform/win_types.h"

/// Called once at start. Must call `Vantor.Initialize(fullscreen, xres, yres)`.
void initialize();
/// Called whenever no window message waits: once per frame.
void run();

/// The program entry: starts the game, runs the message loop, cleans up; returns the exit code.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, char* commandLine, int showCommand);
