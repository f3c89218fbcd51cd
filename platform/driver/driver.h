#pragma once
// The driver table: the few things that differ between a real desktop and a test.
//
// Everything a game sees of the window system, the display and sound is implemented once, in the
// driver-neutral core of this folder (message queue, windows and their frames, surfaces in memory,
// text, the mixer). A driver only answers the questions the core cannot answer alone: how big the
// screen is, how to show a window or a frame, where device events come from, how a message box is
// shown, and whether a platform call must fail. `sdl` is the real driver; `sim` is the test driver.
//
// A driver may leave any entry empty: when it is registered or set, every empty entry is filled
// with one that does the neutral thing (no events, no message box, nothing shown, no failures), so
// the core calls every entry without asking first.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/types/pixel_buffer.h"
#include "platform/types/platform_calls.h"
#include "platform/types/win_types.h"

namespace vantor::platform {

// What a windowed game's main window may be asked while the game runs. The frame keeps its size
// in every mode and is shown scaled into the window: whole multiples while they fit, else the
// largest size with its aspect, centred between black bars.
enum class WindowMode {
  kResizable,   // the player may resize (and maximise) the window
  kFullScreen,  // the window covers the screen
  kMaximized,   // the window fills the desktop, as its maximise button does
  kAltEnter,    // Alt+Enter switches between the window and full screen
};

struct WindowOps {
  // Moves pending device events (keys, mouse, focus, close) into the message queue. Never waits.
  void (*pumpEvents)();
  // Shows a message box and returns once it is closed (IDOK), or 0 when none could be shown.
  int (*messageBox)(HWND owner, const char* text, const char* caption, UINT style);
  void (*screenSize)(int& width, int& height);
  int (*screenDepth)();
  // The window's record changed in the core: created, shown or hidden, moved, or destroyed.
  void (*windowCreated)(HWND window);
  void (*windowShown)(HWND window, bool visible);
  void (*windowDestroyed)(HWND window);
  // The window that receives keyboard input, or null.
  HWND (*foregroundWindow)();
  // Gamepads come in as messages (platform/types/pad_messages.h); these two reach the pads
  // themselves. Rumbles the pad in `slot` with its low- and high-frequency motors at `low` and
  // `high` (0 to 65535) for `milliseconds`; false when no pad is there or it cannot rumble.
  bool (*padRumble)(int slot, std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds);
  // Adds one line of a mapping database (a pad's id, its name, then control:input pairs) to the
  // driver's mappings; false when the driver refuses it. A driver with no mappings of its own (the
  // neutral answer) takes every line and has no use for it.
  bool (*addPadMapping)(const char* line);
  // The main window's modes while the game runs (`window` may be null before it is shown: a wish
  // for resizing or Alt+Enter is then kept for it). Asks for `mode` on or off and returns whether
  // it is on now; the neutral answer is false (the window cannot do it).
  bool (*setWindowMode)(HWND window, WindowMode mode, bool on);
  // Whether `mode` is on for the window now.
  bool (*windowModeOn)(HWND window, WindowMode mode);
  // The window's title changed in the core (a replay shows its frame and state there); the
  // neutral answer shows nothing.
  void (*windowTitleChanged)(HWND window);
};

// A presented frame's hash (platform/pixels/frame_hash.h), opaque here: while a session is
// recorded or replayed, its present wrapper hands one to each present entry, which passes it to
// the expansion it shows the pixels with (or ignores it; the session folds what was not folded).
// Null when nothing is recorded.
struct FrameHash;

struct DisplayOps {
  // The colour masks of new 16-bit surfaces (5-6-5 unless 5-5-5 is chosen).
  void (*pixelLayout)(std::uint32_t& red, std::uint32_t& green, std::uint32_t& blue);
  // Bytes per row for a new surface `width` pixels wide (at least 2 × width).
  std::int32_t (*surfacePitch)(std::int32_t width);
  // Whether new surfaces report being in video memory.
  bool (*videoMemory)();
  // Full-screen presentation of `window` at a frame of width × height; false refuses the mode.
  bool (*setDisplayMode)(HWND window, std::int32_t width, std::int32_t height, std::int32_t bpp);
  // Windowed: the screen (primary) changed inside `area`, in screen coordinates; show what of it
  // lies in `window`'s client area.
  void (*presentScreen)(HWND window, const PixelBuffer& screen, const RECT& area, FrameHash* hash);
  // Full screen: `frame` has just become the visible buffer. Waits for the vertical blank.
  void (*presentFlip)(HWND window, const PixelBuffer& frame, FrameHash* hash);
  // True once since the last call when the device lost the surfaces' contents (a renderer reset).
  bool (*takeSurfacesLost)();
  // Windowed: shows `source`'s pixels from (sourceX, sourceY) on the screen rectangle `area`
  // (screen coordinates, already clipped to the screen) as a copy onto the screen would show
  // them, and returns true. A driver whose screen is only seen through its windows does this, and
  // the core then skips copying the pixels into the screen surface. False (the neutral answer):
  // the core copies, then calls presentScreen.
  bool (*presentDirect)(HWND window, const PixelBuffer& source, std::int32_t sourceX, std::int32_t sourceY,
                        const RECT& area, FrameHash* hash);
  // Makes `window`'s presents wait for the vertical blank (`on`) or not; returns whether they
  // now wait. False (the neutral answer): the display cannot wait, and presents never do.
  bool (*setVSync)(HWND window, bool on);
};

struct SoundOps;  // platform/audio/sound_driver.h

struct Driver {
  const char* name;
  // Asked once by every platform entry point: true when this call must fail, with the result to
  // give in `result`. The real driver always answers false.
  bool (*callFails)(std::string_view call, std::int32_t& result);
  const WindowOps* window;
  const DisplayOps* display;
  const SoundOps* sound;
  // Called once when the program ends, after the main loop.
  void (*shutdown)();
  // Whether the driver can run in this process (asked when the program's driver is chosen). Empty:
  // it always can.
  bool (*available)();
  // A host that calls the program once per displayed frame and needs control back after each (a
  // browser) is asked before each call whether the program's next step may run now: before the
  // start (`started` false), whether the game's initialize may (the saved files it may read are
  // loaded); after it, whether the game's next frame may (no start screen waits for the player).
  // Empty: always.
  bool (*stepReady)(bool started);
  // Whether a start screen waits for the player's first click or key before the game's first
  // frame (`on`, a host's default where it has one) or not. Empty: there is no start screen.
  void (*setStartScreen)(bool on);
};

// The registry is open: the build's own drivers are registered at start-up from its list
// (platform/bootstrap/), a test target registers the simulated driver itself, and any other
// driver may be added the same way (platform/README.md says how).

// Makes `driver` known by its name, replacing a driver of that name; false for a null driver or
// one without a name. The table is copied with its empty entries filled.
bool RegisterDriver(const Driver* driver);
// The names of the registered drivers, in the order they were first registered.
std::vector<std::string_view> DriverNames();
// The registered driver of that name, with its empty entries filled, or null.
const Driver* FindDriver(std::string_view name);
// Makes the driver of that name the active one; false when none is registered by that name.
bool UseDriver(std::string_view name);

// The driver in use: the one set last, or the program's default: the driver VANTOR_DRIVER names
// when it is registered and available (otherwise one line on stderr says why not), else the first
// registered driver that is available, else one that does nothing.
const Driver& ActiveDriver();
// Makes `driver` the active one, its empty entries filled (the table it points at is copied and
// may change later); null goes back to the program's default driver.
void SetDriver(const Driver* driver);

// Shorthand for the fault question, for use at the top of each platform entry point: `call` is
// a name from kFallibleCalls (platform/platform_calls.h).
inline bool CallFails(CallName call, std::int32_t& result) { return ActiveDriver().callFails(call.view(), result); }

}  // namespace vantor::platform
