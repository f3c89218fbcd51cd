#pragma once
/// \file
/// The program entry and the two hooks every game supplies.

#include "platform/types/win_types.h"

/// Supplied by the game: called once, before the first frame. It must call
/// `Vantor.Initialize(fullscreen, xres, yres)`, and may then load images and sounds. A start that did
/// not complete (status not 19) is reported in a message box after it returns; when there is then
/// no window to close, the program ends after the report.
void initialize();
/// Supplied by the game: called whenever no window message waits, that is once per frame: lock,
/// draw, unlock, text, `ViewUpdate`. It is never re-entered, and nothing paces it: the next frame
/// starts as soon as this one returns and the messages are delivered.
void run();

/// The program entry, called by the library's `main`: stores `instance` and `showCommand` in the
/// engine, calls `initialize()`, reports a start that did not reach status 19, then loops, delivering
/// every waiting message and calling `run()` whenever none waits, until the quit message arrives;
/// then `WinDX::CleanUp`. `previousInstance` and `commandLine` are ignored. Returns the exit code
/// (0). A game does not call it.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, char* commandLine, int showCommand);
