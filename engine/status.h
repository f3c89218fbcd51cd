#pragma once
/// \file
/// Status codes stored in the engine by every start-up stage and run-time error, and the texts
/// of the failure report.

#include <cstdint>

/// Status codes of `WinDX::status`, as `WinDX::GetStatus` returns them. A start-up stage that fails
/// stores an odd code (or 21 to 24) and stops the start; one that succeeds stores the even code after
/// its failure code, and a complete start ends at 19. Codes 20 and 25 to 33 are run-time errors,
/// reported in a message box at once. The program entry reports any start that did not reach 19.
enum StatusCode : std::int32_t {
  /// The start value: the game's `initialize()` never called `Vantor.Initialize`.
  NO_INIT = 0,
  /// The window class could not be registered (also: `Initialize` called a second time).
  INITCLASS_FAILED = 1,
  /// The window class was registered.
  INITCLASS_OK = 2,
  /// The hidden window that measures the window frame could not be made.
  INITWINTEMP_FAILED = 3,
  /// The hidden measuring window was made.
  INITWINTEMP_OK = 4,
  /// The main window could not be made.
  INITWINREAL_FAILED = 5,
  /// The main window was made.
  INITWINREAL_OK = 6,
  /// Showing and updating the main window failed.
  SHOWWIN_FAILED = 7,
  /// The main window is shown.
  SHOWWIN_OK = 8,
  /// The display object could not be made.
  DDSTART_FAILED = 9,
  /// The display object was made.
  DDSTART_OK = 10,
  /// The display refused the cooperative level (windowed or exclusive full screen).
  DDSETLEVEL_FAILED = 11,
  /// The cooperative level was set.
  DDSETLEVEL_OK = 12,
  /// Full screen only: the display mode was refused (for example a size of 0 or less).
  SETMODE_FAILED = 13,
  /// Full screen only: the display mode was set.
  SETMODE_OK = 14,
  /// The primary surface could not be made, even on the second try.
  FRONTSURFACE_FAILED = 15,
  /// The primary surface was made.
  FRONTSURFACE_OK = 16,
  /// The back surface could not be made or obtained.
  BACKSURFACE_FAILED = 17,
  /// The back surface is there.
  BACKSURFACE_OK = 18,
  /// The display is set up: geometry, pixel layout and drawing routines are known. A complete start
  /// ends here (the sound start leaves it).
  INIT_COMPLETE = 19,
  /// `LockBackBuffer` could not lock the back surface; reported at once.
  LOCK_FAILED = 20,
  /// Windowed, the requested width or height is larger than the screen's.
  REQSIZE_FAILED = 21,
  /// The screen is not 16 bits per pixel.
  BPP_FAILED = 22,
  /// No audio device could be opened; the game runs without sound.
  SOUNDINIT_FAILED = 23,
  /// The audio device refused the window; the game runs without sound.
  SOUNDCOOP_FAILED = 24,
  /// A sound's playback buffer could not be made; that sound stays silent.
  SOUNDCREATE_FAILED = 25,
  /// A sound's channels, bits or rate differ from the first sound's; it plays in the first sound's
  /// format anyway (one report per difference).
  SOUNDMATCH_FAILED = 26,
  /// A playback buffer's size could not be read.
  SOUNDCAPS_FAILED = 27,
  /// A playback buffer's size does not match its sound (for example after `SoundX::Shorten`).
  SOUNDBUFLEN_FAILED = 28,
  /// A playback buffer stayed lost after 10 restores.
  SOUNDLOST_FAIL = 29,
  /// The sound device called the lock of a playback buffer invalid.
  SOUNDINVALID_FAIL = 30,
  /// The sound device refused a parameter of the lock of a playback buffer.
  SOUNDPARAM_FAIL = 31,
  /// The sound device wants a higher priority level for the lock of a playback buffer.
  SOUNDPRIORITY_FAIL = 32,
  /// An image was drawn by a call that does not match the kind it was prepared for (or no image was
  /// given): a `DRAW_MASKED` image must go to `WinDX::DrawMasked`, and so on.
  IMAGEUSE_FAILED = 33,
};

/// The constant's name of a status code ("INIT_COMPLETE"), or "UNKNOWN" for a code outside 0 to 33.
/// Handy for a game's own log lines.
const char* StatusName(std::int32_t code);
/// The first text of the failure report for `code`, for example "Error: BPP_FAILED (Screen depth not
/// supported)"; "Error: UNREGISTERED" for codes without a text of their own (the even codes 2 to
/// 20, and every code outside 0 to 33). Never null.
const char* StatusCodeLine(std::int32_t code);
/// The second text of the failure report for `code`: what the user can do about it. Never null.
const char* StatusAdvice(std::int32_t code);
