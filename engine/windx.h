#pragma once
/// \file
/// The engine object: all run-time state of the library, in the one global instance `Vantor`.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/font.h"
#include "engine/status.h"
#include "platform/types/win_types.h"
#include "video/draw_options.h"

class Image;
class SoundX;
class IDirectDraw;
class IDirectDrawSurface;
class IDirectSound;
class IDirectSoundBuffer;

/// A slot-1 routine: plots one pixel at frame point (x, y). `red`, `green` and `blue` are field
/// values of the display's layout (`displayFormat`: 0 to 31 for a 5-bit field, 0 to 63 for a 6-bit
/// field), shifted into place unscaled. Returns 1 when it ran.
using PlotRoutine = std::int32_t (*)(std::int32_t x, std::int32_t y, std::int32_t red, std::int32_t green,
                                     std::int32_t blue);
/// A slot 2 to 5 routine: draws `image` with its top-left pixel at frame point (x, y), clipped to
/// the clip rectangle. Returns 0 when the image is missing or was prepared for another kind (status
/// 33 is reported), else 1, whether or not anything was visible.
using ImageRoutine = std::int32_t (*)(std::int32_t x, std::int32_t y, Image* image);

/// The engine: every piece of the library's run-time state, in plain public fields, and every call
/// a game makes. There is exactly one, the global `Vantor`; a game calls `Vantor.Initialize(...)`,
/// `Vantor.DrawMasked(...)` and so on.
///
/// Most fields are set by the library and are there to be read; the calls are the game's interface.
/// The fields come first, then the calls; what the library keeps only for itself (the lock, pacing,
/// key edges, screenshots) sits apart at the end, in `library_`.
/// Start-up stages and run-time errors store a status code in `status` (see `StatusCode`) and
/// answer false or 0; the calls themselves never end the program.
class WinDX {
 public:
  // --- Fields --------------------------------------------------------------------------------
  /// Valid only between a successful `LockBackBuffer` and the next `UnlockBackBuffer`: row r starts
  /// `pitch` × r bytes after it, and each pixel is a 16-bit value in the display's layout
  /// (`displayFormat`). It keeps its last value after an unlock; do not write through it then.
  std::uint16_t* backBuffer{};         ///< first pixel of the back surface while it is locked
  /// `rowOffset[i]` is `pitch` × i, for rows 0 to `height` inclusive; filled by display setup.
  std::vector<std::int32_t> rowOffset{}; ///< byte offset of each row, entries 0 to `height`
  /// Rows of the frame (the back surface), set by display setup.
  std::int32_t height{};               ///< frame height in rows
  /// Before display setup, the frame width the window stage chose; afterwards `pitch` / 2, the 16-bit
  /// pixels of one row of the back surface including any padding at its end. The clip rectangle keeps
  /// the chosen width.
  std::int32_t width{};                ///< frame width; after display setup, pixels per row
  /// Bytes from one row of the back surface to the next.
  std::int32_t pitch{};                ///< bytes per row of the back surface
  /// The routine `DrawPixel` calls (`Plot16`); null until display setup, and then `DrawPixel` answers 0.
  PlotRoutine plotRoutine{};           ///< slot 1
  /// The routine `DrawPlain` and `DrawTiled` call (`Draw16`); null until display setup.
  ImageRoutine drawRoutine{};          ///< slot 2: plain images
  /// The routine `DrawMasked` calls (`DrawMasked16`); null until display setup.
  ImageRoutine drawMaskedRoutine{};    ///< slot 3: masked images
  /// The routine `DrawAlpha` calls (`DrawAlpha16`); null until display setup.
  ImageRoutine drawAlphaRoutine{};     ///< slot 4: alpha images
  /// The routine `DrawAdditive` calls (`DrawAdd16`); null until display setup.
  ImageRoutine drawAddRoutine{};       ///< slot 5: additive images
  /// The program's instance handle, stored by the program entry (`SetInstance`) and given to the
  /// window class and windows.
  HINSTANCE instance{};
  /// How the main window is first shown (a `SW_*` value), stored by the program entry.
  std::int32_t showCommand{};
  /// The status code of the last start-up stage that ran or of the last run-time error (`StatusCode`,
  /// 0 to 33). 19 (`INIT_COMPLETE`) after a complete start; read it with `GetStatus`.
  std::int32_t status{};
  /// The `fullscreen` argument of `Initialize`: 1 asks for full screen, any other value for a window.
  std::int32_t fullscreenRequest{};
  /// The `xres` argument of `Initialize`, in pixels; -1 before it is called.
  std::int32_t requestedWidth{};
  /// The `yres` argument of `Initialize`, in pixels; -1 before it is called.
  std::int32_t requestedHeight{};
  /// 1 while running full screen, any other value windowed; copied from `fullscreenRequest` when the
  /// window is made.
  std::int32_t fullscreen{};
  /// Width of the screen (the desktop) in pixels, read when the window is made.
  std::int32_t screenWidth{};
  /// Height of the screen in pixels, read when the window is made.
  std::int32_t screenHeight{};
  /// The screen's bits per pixel, read when the window is made; the start goes on only at 16.
  std::int32_t depth{};
  /// Left column of the clip rectangle. The image routines draw only inside it (and inside the frame);
  /// the window stage sets it to (0, 0, w − 1, h − 1) for the w × h frame it chose, and `SetClipRect`
  /// changes it.
  std::int32_t clipLeft{};  ///< clip rectangle's left bound, inclusive
  /// Top row of the clip rectangle, inclusive; see `clipLeft`.
  std::int32_t clipTop{};
  /// Right column of the clip rectangle, inclusive; see `clipLeft`.
  std::int32_t clipRight{};
  /// Bottom row of the clip rectangle, inclusive; see `clipLeft`.
  std::int32_t clipBottom{};
  /// Bytes of the back buffer: `height` × `width` × 2, set by display setup.
  std::int32_t bufferSize{};
  /// Screen column of the window's client area: where a windowed `ViewUpdate` copies the frame. Set
  /// by display setup, by window moves and by `SetViewPosition`.
  std::int32_t windowX{};
  /// Screen row of the window's client area; see `windowX`.
  std::int32_t windowY{};
  /// The window's client rectangle in screen coordinates, as display setup found it.
  RECT windowRect{};
  /// 1 while the view may be presented: set when the application is activated, when the window gets
  /// the focus after a complete start, and at the end of display setup; 0 when it loses the focus.
  std::int32_t active{};
  /// The main window; null until the window stage creates it. See `GetMainWindow`.
  HWND window{};
  /// Red component of the text colour as passed to `SetColor`, unchanged (8-bit components, 0 to 255
  /// meant; other values are kept here but only their low byte reaches `textColor`).
  std::int32_t textRed{};
  /// Green component of the text colour as passed to `SetColor`; see `textRed`.
  std::int32_t textGreen{};
  /// Blue component of the text colour as passed to `SetColor`; see `textRed`.
  std::int32_t textBlue{};
  /// The text colour as `DrawText` uses it: the low byte of each `SetColor` component, packed. Black
  /// (0) until `SetColor` is called.
  std::uint32_t textColor{};  ///< red | green << 8 | blue << 16
  /// Characters waiting in `charBuffer`, 0 to 1000.
  std::int32_t charCount{};
  /// Typed characters (Windows-1252 bytes), oldest first; `GetChar` takes the newest.
  char charBuffer[1000]{};
  /// Indexed by virtual-key code (`VK_*`, letters and digits by their upper-case character): 1 while
  /// the key is held, else 0. Read it with `GetKey`.
  std::uint8_t keyState[256]{};
  /// Mouse column in client coordinates (pixels from the left of the frame); see `GetMouseX`.
  std::int32_t mouseX{};
  /// Mouse row in client coordinates (pixels from the top of the frame); see `GetMouseY`.
  std::int32_t mouseY{};
  /// `mouseX` before the latest mouse move.
  std::int32_t lastMouseX{};
  /// `mouseY` before the latest mouse move.
  std::int32_t lastMouseY{};
  /// 1 while a mouse button is held, else 0.
  std::int32_t mouseDown{};
  /// The button pressed last: 1 left, 2 right, 16 middle; 0 after any button is released, even while
  /// another one is still held. See `GetMouseButton`.
  std::int32_t mouseButton{};
  /// Set to 1 by every mouse move; the library never clears it, so a game that wants to know about
  /// new moves clears it itself.
  std::int32_t mouseMoved{};
  /// True once the sound start succeeded; while false every play, rewind and stop does nothing.
  bool soundReady{};
  /// The 32 × 32 table of saturated 5-bit sums built by `BuildAddTable`: entry [j × 32 + i] is
  /// min(i + j, 31). Null until built; owned by the engine.
  std::uint16_t* addTable{};
  /// The display object; null until display setup makes it and after `CleanUp`.
  IDirectDraw* directDraw{};
  /// The primary surface: the screen when windowed, the visible half of the flip chain in full
  /// screen. Null until display setup and after `CleanUp`.
  IDirectDrawSurface* frontSurface{};
  /// The back surface the game draws into (see `LockBackBuffer`). Null until display setup and after
  /// `CleanUp`.
  IDirectDrawSurface* backSurface{};
  /// The sound object, holding the audio device open; null until the sound start and after `CleanUp`.
  IDirectSound* directSound{};
  /// Samples per second of every playback buffer: the rate of the first sound registered.
  std::int32_t soundRate{};
  /// Bits per sample of every playback buffer: those of the first sound registered.
  std::int32_t soundBits{};
  /// Channels of every playback buffer: those of the first sound registered.
  std::int32_t soundChannels{};
  /// Sounds registered so far; also the index the next one gets.
  std::int32_t soundCount{};
  /// Entries allocated in `sounds` and `soundBuffers` (grown by 10 at a time).
  std::int32_t soundCapacity{};
  /// The registered sounds, by registration index. The engine does not own them.
  SoundX** sounds{};
  /// One playback buffer per registered sound, parallel to `sounds`; null where creation failed.
  IDirectSoundBuffer** soundBuffers{};

  // --- Construction --------------------------------------------------------------------------
  /// Sets `status` to `NO_INIT`, the requested size to -1 × -1, and the table and sound lists to
  /// empty; every other field starts at zero (or null). The library makes the one engine itself, in
  /// zero-filled storage, before any global of the game; a game never constructs one.
  WinDX();
  /// Frees the table of saturated sums (`addTable`); the display and sound objects go in `CleanUp`.
  ~WinDX();
  /// Not copyable: there is one engine.
  WinDX(const WinDX&) = delete;
  /// Not assignable: there is one engine.
  WinDX& operator=(const WinDX&) = delete;

  // --- Status and report ---------------------------------------------------------------------
  /// The current status code (`StatusCode`): 19 (`INIT_COMPLETE`) after a complete start, the code of
  /// the failing stage after a failed one, or the code of the last run-time error.
  std::int32_t GetStatus();
  /// Shows the failure report for the current status: a message box titled "Vantor" with the code
  /// line and the advice (`StatusCodeLine`, `StatusAdvice`), waiting until the user closes it, then
  /// the line "Vantor <code line>" in the debug log. Never ends the program, never changes `status`.
  /// Without a display the box goes to standard error instead and returns at once.
  void ReportStatus();
  /// Stores `code` in `status`, then `ReportStatus`. The library raises its run-time errors this way.
  void ReportError(std::int32_t code);
  /// Stops and releases every playback buffer and the sound object, then releases the back surface,
  /// the primary and the display object. Called by the program entry when the main loop ends; a
  /// second call does nothing. Always returns true.
  bool CleanUp();
  /// Releases the back surface, the primary and the display object, in that order, where they exist,
  /// and sets each to null. Always returns true.
  bool ReleaseDisplay();

  // --- Entry ---------------------------------------------------------------------------------
  /// Stores the program's instance handle and the show command (`SW_*`); the program entry calls it.
  void SetInstance(HINSTANCE instance, std::int32_t showCommand);
  /// Asks the main loop to end: the current `run` completes, the messages already waiting are
  /// delivered, then `CleanUp` runs and the program exits with code 0. May be called at any time.
  void Quit();

  // --- Start-up ------------------------------------------------------------------------------
  /// The start call; a game calls it once, from `initialize()`.
  ///
  /// \param fullscreen 1 for full screen; any other value (0, false) for a window.
  /// \param xres frame width in pixels. Windowed, 0 or less takes the screen's width, and a width
  /// larger than the screen's fails with `REQSIZE_FAILED`; in full screen the frame is scaled to fit
  /// the screen, letterboxed.
  /// \param yres frame height in pixels, likewise.
  /// \return true when the window, display and sound all started (status 19). On false `status`
  /// holds the failing stage's code, which the program entry reports once `initialize()` has
  /// returned; after a failed sound start (23 or 24) the game still runs, without sound.
  ///
  /// Opens "debug.txt" afresh and logs the start and its end there. Calling it twice fails (status 1).
  bool Initialize(std::int32_t fullscreen, std::int32_t xres, std::int32_t yres);
  /// The window stage group of `Initialize`: `InitClass`, `InitWindow`, `ShowWin`, stopping at the
  /// first that fails; true when all three succeed.
  bool StartWindow();
  /// The display stage group of `Initialize`: `InitDirectDraw`, then `CreateSurface`. On success it
  /// also drops every character typed during the start and returns true.
  bool StartDisplay();
  /// The sound stage of `Initialize`: opens the audio device. False with status 23
  /// (`SOUNDINIT_FAILED`) when there is none, 24 (`SOUNDCOOP_FAILED`) when it refuses the window; on
  /// success sets `soundReady` and leaves the status as it was.
  bool StartSound();

  // --- Window and input ----------------------------------------------------------------------
  /// Registers the window class "Vantor". False with status 1 on failure, else status 2.
  bool InitClass();
  /// Checks the screen (16 bits per pixel, else status 22; windowed, the requested size must fit,
  /// else 21), chooses the frame size and the clip rectangle, measures the window frame with a hidden
  /// window (3 when it cannot be made) and creates the main window, centred when windowed (5 when it
  /// cannot be made). True with status 6.
  bool InitWindow();
  /// Shows and updates the main window; false with status 7 when the update fails, else status 8.
  bool ShowWin();
  /// 1 while the key with virtual-key code `key` is held, else 0. Letters and digits are their
  /// upper-case characters ('A', '7'), other keys the `VK_*` constants; a code outside 0 to 255 gives 0.
  std::uint8_t GetKey(std::int32_t key);
  /// Marks the key `key` as held. The window procedure calls it for each key press; a game may call it
  /// to simulate one.
  void KeyDown(std::uint8_t key);
  /// Marks the key `key` as released.
  void KeyUp(std::uint8_t key);
  /// Pushes a typed character. When 1000 are already waiting the character is dropped and
  /// "WinDX: Keyboard buffer overflow." is written to the debug log.
  void AddChar(char ch);
  /// Takes the most recently typed character that is still waiting, or 0 when none is. Characters come
  /// out newest first (a stack): typing a, b, c gives c, b, a. They are Windows-1252 bytes; Enter
  /// gives 13, Backspace 8, Tab 9, Escape 27.
  char GetChar();
  /// Records a mouse move to client point (x, y): the old position goes to `lastMouseX`,
  /// `lastMouseY`, and `mouseMoved` is set.
  void MouseMove(std::int32_t x, std::int32_t y);
  /// Records a button press: `mouseDown` 1 and `mouseButton` = `button` (1 left, 2 right, 16 middle).
  void MouseDown(std::int32_t button);
  /// Records a button release: `mouseDown` and `mouseButton` 0.
  void MouseUp();
  /// The mouse column in client coordinates: pixels from the left edge of the frame.
  std::int32_t GetMouseX();
  /// The mouse row in client coordinates: pixels from the top edge of the frame.
  std::int32_t GetMouseY();
  /// The button pressed last: 1 left, 2 right, 16 middle, 0 once any button is released.
  std::int32_t GetMouseButton();
  /// How far the latest mouse move went down, in pixels (`mouseY` − `lastMouseY`; negative upwards).
  /// There is no horizontal counterpart: take `mouseX` − `lastMouseX`.
  float GetMouseDY();
  /// Sets `active`: 1 lets `ViewUpdate` present, anything else makes it skip presenting.
  void SetActive(std::int32_t flag);

  // --- Display setup -------------------------------------------------------------------------
  /// The first display stage: makes the display object (status 9 on failure, 10 on success) and sets
  /// its cooperative level, exclusive in full screen (11 on failure, 12 on success).
  bool InitDirectDraw();
  /// The second display stage: in full screen sets the display mode (13 / 14) and makes a flip chain;
  /// windowed, a primary and an off-screen back surface of the frame size (15 when the primary cannot
  /// be made, 17 when the back surface cannot). Then reads the geometry and the pixel layout, installs
  /// the 16-bit drawing routines, logs where the surfaces live, and ends with status 19 and `active` 1.
  bool CreateSurface();
  /// The index of the lowest set bit of a colour mask (11 for 0xF800); 0 for a mask of 0.
  std::int32_t GetMaskShift(std::int32_t mask);
  /// The number of bits of a contiguous colour mask (5 for 0xF800, 6 for 0x07E0); 0 for a mask of 0.
  std::int32_t GetMaskBits(std::int32_t mask);

  // --- Frame buffer and view -----------------------------------------------------------------
  /// Locks the back surface for pixel drawing: `backBuffer` then points at its first pixel. Call it
  /// at the start of a frame, before `ClearScreen`, `FillRectangle`, `DrawPixel` and the image calls.
  /// False when the lock fails (status 20, `LOCK_FAILED`, reported at once) or when the start never
  /// made a back surface (nothing reported); the pixel calls then draw nothing until a lock succeeds.
  bool LockBackBuffer();
  /// Ends the lock so that text can be drawn and the frame shown. Always returns 1, also without a lock.
  std::int32_t UnlockBackBuffer();
  /// Sets every pixel of the back buffer to 0 (black), row padding included. Needs the lock.
  void ClearScreen();
  /// The colour of later `DrawText` calls, as 8-bit components: 0 to 255 each (255, 255, 255 is
  /// white). Only the low byte of each value is used. The text colour starts black.
  void SetColor(std::int32_t red, std::int32_t green, std::int32_t blue);
  /// Fills the rectangle with corners (x1, y1) and (x2, y2), both inclusive, in frame pixels.
  /// The colour is 8-bit components, 0 to 255 each (not checked: other values spill into the
  /// neighbouring fields), converted to the display's layout by keeping each component's top bits
  /// (on 5-6-5, (255, 255, 255) gives 0xFFFF). Nothing is drawn when y1 > y2 or
  /// x1 > x2. The rectangle is cut to the frame (not to the clip rectangle). Needs the lock.
  void FillRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t red,
                     std::int32_t green, std::int32_t blue);
  /// Draws `text` (zero-terminated, Windows-1252) with the top-left corner of its line at frame point
  /// (x, y), in the `SetColor` colour, transparent behind the glyphs, in the library's TrueType font
  /// (about 16 pixels per line). Call it after `UnlockBackBuffer`: while the lock holds nothing is
  /// drawn, "WinDX::DrawText: Unable to get device context handle." is logged and 0 returned. Returns
  /// 1 when drawn; 0 also when the start never made a back surface.
  std::int32_t DrawText(std::int32_t x, std::int32_t y, const char* text);
  /// Shows the frame: in full screen the back buffer becomes visible; windowed, the back buffer is
  /// copied to the window's place on the screen. Call it once at the end of every frame, after the
  /// unlock (while the lock holds nothing is shown). Nothing is shown either while the view is
  /// inactive (`active` not 1) or the window is not in the foreground. Returns 1, or 0 when a windowed copy was refused because the previous one is still in
  /// progress, or lost surfaces could not be restored (a windowed copy that meets lost surfaces shows
  /// a message box first; while they stay lost because they cannot be restored, only the first copy
  /// shows it, the later ones are one line in the debug log, and the next loss after a restore that
  /// worked shows it again).
  std::int32_t ViewUpdate();
  /// Sets the screen position a windowed `ViewUpdate` copies to (`windowX`, `windowY`). Window moves
  /// set it too.
  void SetViewPosition(std::int32_t x, std::int32_t y);
  /// Sets the clip rectangle, all four bounds inclusive frame pixels, stored unchanged. The image
  /// calls draw only inside it (and never outside the frame); `FillRectangle`, `DrawPixel` and
  /// `DrawText` ignore it.
  void SetClipRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
  /// `width`: pixels per row of the back buffer (`pitch` / 2) once the display is set up.
  std::int32_t GetWidth();
  /// `height`: rows of the back buffer.
  std::int32_t GetHeight();
  /// `pitch`: bytes from one row of the back buffer to the next.
  std::int32_t GetPitch();
  /// `backBuffer`: the first 16-bit pixel of the back buffer, usable only while the lock holds. Pixels
  /// are in the display's layout (`displayFormat`); row r starts `GetPitch()` × r bytes further.
  std::uint16_t* GetBackBuffer();
  /// The main window's handle (`window`); null before the window stage.
  HWND GetMainWindow();

  // --- Image drawing -------------------------------------------------------------------------
  /// Plots one pixel at frame point (x, y). The colour is field values of the display's layout, not
  /// 8-bit components: red and blue 0 to 31, green 0 to 63 on 5-6-5 (0 to 31 on 5-5-5), shifted into
  /// place unscaled. Points outside the frame are skipped; the clip rectangle is not used. Needs the
  /// lock. Returns 1, or 0 before display setup.
  std::int32_t DrawPixel(std::int32_t x, std::int32_t y, std::int32_t red, std::int32_t green, std::int32_t blue);
  /// Copies a `DRAW_PLAIN` image with its top-left pixel at frame point (x, y), clipped to the clip
  /// rectangle. Returns 1 (also when nothing is visible or no lock holds); 0 when `image` is null or
  /// was prepared for another kind, which reports status 33 (`IMAGEUSE_FAILED`) in a message box,
  /// once per call; 0 before display setup.
  std::int32_t DrawPlain(std::int32_t x, std::int32_t y, Image* image);
  /// Draws a `DRAW_MASKED` image at (x, y), clipped: its pixels of 0 are holes. Results and failures
  /// as `DrawPlain`.
  std::int32_t DrawMasked(std::int32_t x, std::int32_t y, Image* image);
  /// Blends a `DRAW_ALPHA` image at (x, y), clipped, through its alpha plane (as prepared by
  /// `Image::PrepareForKind`). An image without an alpha plane draws nothing. Results and failures as
  /// `DrawPlain`.
  std::int32_t DrawAlpha(std::int32_t x, std::int32_t y, Image* image);
  /// Adds a `DRAW_ADDITIVE` image at (x, y), clipped, to the frame field by field, each field
  /// saturating at its maximum; pixels of 0 leave the frame as it is. An image without an alpha plane
  /// draws nothing. Results and failures as `DrawPlain`.
  std::int32_t DrawAdditive(std::int32_t x, std::int32_t y, Image* image);
  /// Clips `image` placed at (x, y) to the clip rectangle and the frame. On true, `destOffset` is the
  /// first visible pixel's index in the back buffer (rows of `width` pixels), `sourceOffset` its index
  /// in the image, and `visibleWidth` × `visibleHeight` the visible part. False (outputs unchanged)
  /// when nothing is visible or `image` is null.
  bool ClipImage(std::int32_t x, std::int32_t y, Image* image, std::int32_t& destOffset, std::int32_t& sourceOffset,
                 std::int32_t& visibleWidth, std::int32_t& visibleHeight);
  /// Fills the frame with copies of a `DRAW_PLAIN` image laid edge to edge, scrolled so that frame
  /// point (0, 0) shows the pattern's point (x, y); each tile goes through `DrawPlain`, so every tile
  /// of another kind reports status 33. A null image reports 33 once; an empty one draws nothing.
  /// Always returns 1.
  std::int32_t DrawTiled(std::int32_t x, std::int32_t y, Image* image);
  /// Divides x by `tileWidth` into `column` and `offsetX`, and y by `tileHeight` into `row` and
  /// `offsetY`, so that quotient × tile + remainder is the value; a negative value gives a remainder
  /// of 1 to the tile size (−32 by 32 gives −2 and 32). A tile size of 0 gives four zeros.
  void TileDivide(std::int32_t x, std::int32_t y, std::int32_t tileWidth, std::int32_t tileHeight,
                  std::int32_t& column, std::int32_t& row, std::int32_t& offsetX, std::int32_t& offsetY);
  /// Builds (or refills in place) `addTable`, the 32 × 32 table of saturated 5-bit sums. No drawing
  /// call needs it; it is there for a game's own pixel code.
  void BuildAddTable();

  // --- Sound ---------------------------------------------------------------------------------
  /// Registers a sound and creates its playback buffer; returns its index. `PlaySound` does this on
  /// first use, so a game rarely calls it. The first sound registered fixes the format of every
  /// buffer; a sound whose channels, bits or rate differ reports status 26 (`SOUNDMATCH_FAILED`) once
  /// per difference and plays in that shared format anyway. A buffer that cannot be made reports 25.
  int AddSound(SoundX& sound);
  /// Copies the sound's samples into its playback buffer, registering it first when it has none. Reports
  /// 27 when the buffer's size cannot be read, 28 when it does not match the sound (the rest is
  /// filled with silence), 29 to 32 when the buffer cannot be locked.
  void FillSoundBuffer(SoundX& sound);
  /// Plays `sound` once, at its last volume and pan. `resume` false starts from the beginning, true
  /// goes on from where it stopped. Does nothing without sound (`soundReady` false) or when its buffer
  /// could not be made. Errors are those of `AddSound` and `FillSoundBuffer`, reported at once.
  void PlaySound(SoundX& sound, bool resume);
  /// As `PlaySound(sound, resume)`, with a volume and a pan.
  ///
  /// \param sound the sound to play; the engine keeps a pointer to it from now on.
  /// \param resume false starts from the beginning, true goes on from where it stopped.
  /// \param volume 1 full level, 0 is 50 dB quieter, −1 is 100 dB quieter (silent); values outside
  /// −1 to 1 are refused by the device, which keeps the old volume.
  /// \param pan −1 full left, 0 centre, 1 full right; values outside −1 to 1 are refused likewise.
  void PlaySound(SoundX& sound, bool resume, float volume, float pan);
  /// Moves the sound's play position to its beginning; a playing sound goes on playing from there.
  /// Registers and fills the sound as `PlaySound` does; does nothing without sound.
  void RewindSound(SoundX& sound);
  /// Stops the sound where it is (`PlaySound` with `resume` true goes on from there). Does nothing for
  /// a sound that was never played or without sound.
  void StopSound(SoundX& sound);

  // --- Overlapping plays and linear levels ---------------------------------------------------
  /// Starts a new play of `sound` from its beginning, beside any plays of it already going on, and
  /// returns the play's handle (-1 without sound or when the sound has no samples). Each play is a
  /// voice of a fixed pool of 32 with its own level, pan and stop; when all 32 are playing, the play
  /// that started first is stopped for the new one and the debug log says so. A play uses the
  /// sound's samples as they were when it started, in the sound's own format, and ends by itself
  /// at the sound's end. Plays sum in the mixer like every other sound, clamped to 16 bits once at
  /// the end. Registers and fills the sound as `PlaySound` does (with its reports); `StopSound`
  /// does not stop these plays (`StopVoice` does).
  ///
  /// \param sound the sound to play; the engine keeps a pointer to it from now on.
  /// \param level 0 silent to 1 full, linear in amplitude (see `PlaySoundAtLevel`).
  /// \param pan −1 full left, 0 centre, 1 full right, as for `PlaySound`; values beyond are clamped.
  std::int32_t PlayVoice(SoundX& sound, float level, float pan);
  /// Sets the level (0 silent to 1 full, linear) of a play `PlayVoice` started; a handle whose play
  /// has ended or was stolen is ignored.
  void SetVoiceLevel(std::int32_t voice, float level);
  /// Sets the pan (−1 left to 1 right) of a play `PlayVoice` started; a stale handle is ignored.
  void SetVoicePan(std::int32_t voice, float pan);
  /// Stops a play `PlayVoice` started; a stale handle is ignored.
  void StopVoice(std::int32_t voice);
  /// True while the play of that handle is still sounding.
  bool VoicePlaying(std::int32_t voice);
  /// As `PlaySound(sound, resume, volume, pan)`, with a linear level in place of the volume:
  /// 0 silent to 1 full, where 0.5 is half the amplitude (6 dB down). The level goes to the device
  /// as 2000 × log10(level) hundredths of a decibel, so the sound's gain is the level itself; levels
  /// below 0.00001 (100 dB down) are silence, levels above 1 are full.
  void PlaySoundAtLevel(SoundX& sound, bool resume, float level, float pan);

  // --- Pacing, clock, key edges and screenshots ----------------------------------------------

  /// Paces the frames: from now on ViewUpdate returns on a fixed schedule of `framesPerSecond`
  /// frames a second, by sleeping (and spinning only the last fraction of a millisecond). The
  /// schedule's deadlines lie on a monotonic clock, one period apart, so a frame that ends late
  /// does not shift the frames after it; a frame that overran its deadline starts the next at
  /// once, and one that fell behind by more than a whole period starts a new schedule from there
  /// instead of rushing to catch up. 0 (the default) or less: unpaced, ViewUpdate returns as soon
  /// as the frame is shown. The new rate's schedule starts at the next ViewUpdate.
  void SetFrameRate(std::int32_t framesPerSecond);
  /// Asks that presents wait for the display's vertical blank (`on` true) or not. Returns true
  /// when presents now wait for it. Where the display cannot wait (the window surface of a
  /// windowed game, the dummy video driver, a screen without a graphics card) the call is
  /// accepted, returns false, and SetFrameRate is how to pace. The wish is kept and applied
  /// again when Initialize has set up the display.
  bool SetVSync(bool on);
  /// In the browser, whether the page shows the library's start screen over the canvas before
  /// the game's first frame: on by default, because a page may play sound, and go full screen,
  /// only after the player's first click or key press. That gesture, on the start screen, starts
  /// the sound, makes a game that set a display mode full screen, and is not passed to the game.
  /// Call it before or in initialize (later it changes nothing). On the desktop it does nothing.
  void SetStartScreen(bool on);
  /// Seconds since Initialize was called, on a monotonic clock; 0 before it.
  double GetTime();
  /// Seconds the last whole frame took, from one ViewUpdate to the next (pacing included);
  /// 0 until two frames have been shown.
  double GetFrameTime();
  /// True in the one frame after the key went down: from the frame whose messages brought the
  /// press until the next frame begins. Repeats of a held key are not presses. Virtual-key codes
  /// 0 to 255; any other code is false.
  bool GetKeyPressed(std::int32_t key);
  /// True in the one frame after the key went up, as GetKeyPressed is for presses.
  bool GetKeyReleased(std::int32_t key);
  /// Writes the frame the player sees (the last one ViewUpdate showed: the back buffer when
  /// windowed, the visible buffer when full screen) to `fileName`, each pixel expanded to 8 bits
  /// a colour as the display expands it. A name ending in ".png" (in any case) writes PNG, any
  /// other name an uncompressed 24-bit TIFF that LoadTiff reads back. The file is written beside
  /// the target under a temporary name, flushed to disk and then renamed over it, so a failed
  /// save leaves an existing file as it was. Returns true when written; false, with a debug-log
  /// line naming the file, when there is no frame or the file could not be written. While a
  /// recorded session is replayed, the file is `fileName` with ".replay" before its extension
  /// ("shot.png" is written as "shot.replay.png"), so a replay leaves the recorded run's pictures
  /// as they were; the screenshot key's pictures are then screenshot-NNN.replay.png.
  bool SaveScreenshot(const char* fileName);
  /// Makes pressing `key` (a virtual-key code) save a screenshot, as SaveScreenshot does, named
  /// screenshot-NNN.png in the working folder with the next free number from 000; the frame saved
  /// is the one shown by the ViewUpdate of the frame in which the key went down. 0 (the default)
  /// or a code outside 1 to 255 turns it off.
  void SetScreenshotKey(std::int32_t key);

  // --- Laid-out text -------------------------------------------------------------------------
  /// Draws `text` (zero-terminated UTF-8) in `font` with the top-left corner of its first line at
  /// frame point (x, y); the first baseline is at y + `font.GetAscent()`. Lines break only at the
  /// text's line breaks, each starting at x. The glyphs are anti-aliased and blended into the back
  /// buffer: a pixel moves towards the colour (8-bit components, 0 to 255 each, only the low byte
  /// used, their top bits kept as the display's fields) by the glyph's coverage times `opacity`
  /// (0 to 255, 255 opaque; values outside are taken as the nearest), every field rounded to the
  /// nearest. Drawing is kept to the clip rectangle and the frame, as the image calls are. It
  /// draws exactly the pixels `font.Measure(text)` gives. This is a pixel call: it needs the lock
  /// (unlike `DrawText`). Returns 1 (also when nothing is visible); 0, drawing nothing, for an
  /// empty font, a null text, or without a lock.
  std::int32_t DrawString(const Font& font, std::int32_t x, std::int32_t y, const char* text, std::int32_t red,
                          std::int32_t green, std::int32_t blue, std::int32_t opacity = 255);
  /// As `DrawString`, in a box `boxWidth` pixels wide whose top-left corner is (x, y): lines wrap
  /// at spaces so that each fits the box (a word wider than the box is broken between two of its
  /// characters), and each line stands in the box as `align` says. The box has no bottom: the
  /// lines go down as far as they need (`font.MeasureBox` gives how far). A width of 0 or less
  /// wraps nothing and aligns every line left. Results as `DrawString`.
  std::int32_t DrawStringBox(const Font& font, std::int32_t x, std::int32_t y, std::int32_t boxWidth, const char* text,
                             TextAlign align, std::int32_t red, std::int32_t green, std::int32_t blue,
                             std::int32_t opacity = 255);

  // --- Drawing with options, shapes and image targets ---------------------------------------

  /// Draws a `DRAW_PLAIN` image as `options` say: a part of it, flipped, scaled, rotated about an
  /// origin placed at frame point (x, y), tinted and with an opacity (the rules are written with
  /// `DrawOptions`). `DrawOptions{}` draws exactly as `DrawPlain(x, y, image)`. Clipped to the clip
  /// rectangle and the frame; needs the lock (or an image target). Returns 1, also when nothing is
  /// visible; 0 when `image` is null or of another kind (status 33 reported, as `DrawPlain`), and 0
  /// with a debug-log line saying why when the options cannot be drawn (a negative source size, a
  /// scale or angle that is NaN or infinite, a scale beyond 1/65536 to 65536).
  std::int32_t DrawPlainEx(std::int32_t x, std::int32_t y, Image* image, const DrawOptions& options);
  /// `DrawPlainEx` for a `DRAW_MASKED` image: its pixels of 0 stay holes, the others are drawn as
  /// plain pixels.
  std::int32_t DrawMaskedEx(std::int32_t x, std::int32_t y, Image* image, const DrawOptions& options);
  /// `DrawPlainEx` for a `DRAW_ALPHA` image: blended through its alpha plane as `DrawAlpha` blends,
  /// with the tint and opacity applied to the premultiplied pixel and its coverage.
  std::int32_t DrawAlphaEx(std::int32_t x, std::int32_t y, Image* image, const DrawOptions& options);
  /// `DrawPlainEx` for a `DRAW_ADDITIVE` image: the tinted pixel, scaled by the opacity, is added as
  /// `DrawAdditive` adds.
  std::int32_t DrawAdditiveEx(std::int32_t x, std::int32_t y, Image* image, const DrawOptions& options);

  /// Shapes. Each takes its colour as 8-bit components (0 to 255, converted as `FillRectangle`
  /// converts them) and an opacity: 255 (the default) writes the colour, 0 draws nothing, and a
  /// value between blends each field as ⌊(colour × k + frame × (256 − k)) / 256⌋ with
  /// k = opacity + 1. Shapes are clipped to the clip rectangle and the frame, and they need the
  /// lock (or an image target). A point, line, outline, circle, ellipse or polygon draws each of
  /// its pixels once; a polyline is its lines drawn one after another, each joint once, so where
  /// its lines cross or meet at a sharp angle a translucent colour is blended twice. Coordinates
  /// are the frame pixels themselves and may lie anywhere in the int32 range.
  ///
  /// A point: the pixel (x, y).
  void DrawPoint(std::int32_t x, std::int32_t y, std::int32_t red, std::int32_t green, std::int32_t blue,
                 std::int32_t opacity = 255);
  /// A line from (x1, y1) to (x2, y2), both ends drawn, at any slope: along its longer axis one
  /// pixel per column (or row), the other coordinate the exact position rounded half up, walked
  /// from the end with the smaller coordinate, so both directions give the same pixels.
  void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t red,
                std::int32_t green, std::int32_t blue, std::int32_t opacity = 255);
  /// The outline of the rectangle with corners (x1, y1) and (x2, y2), both inclusive, one pixel
  /// thick: the pixels `FillRectangle` would fill that lie on its border. Nothing when x1 > x2 or
  /// y1 > y2.
  void DrawRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t red,
                     std::int32_t green, std::int32_t blue, std::int32_t opacity = 255);
  /// A filled circle: the pixels whose centres lie within radius + ½ of the centre pixel's centre
  /// ((dx² + dy² ≤ r² + r). Radius 0 is the centre pixel; a negative radius or one above 2^30 is
  /// refused with a debug-log line.
  void FillCircle(std::int32_t cx, std::int32_t cy, std::int32_t radius, std::int32_t red, std::int32_t green,
                  std::int32_t blue, std::int32_t opacity = 255);
  /// The outline of `FillCircle`'s disc: its pixels that have one of their four neighbours outside
  /// it, a closed ring one pixel thick.
  void DrawCircle(std::int32_t cx, std::int32_t cy, std::int32_t radius, std::int32_t red, std::int32_t green,
                  std::int32_t blue, std::int32_t opacity = 255);
  /// A filled ellipse with radii rx across and ry down: the pixels whose centres lie inside the
  /// ellipse of radii rx + ½ and ry + ½ about the centre pixel's centre, so `FillEllipse` with
  /// rx = ry = r is `FillCircle`. Radii as `FillCircle`'s.
  void FillEllipse(std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry, std::int32_t red,
                   std::int32_t green, std::int32_t blue, std::int32_t opacity = 255);
  /// The outline of `FillEllipse`'s area, as `DrawCircle` is of the disc.
  void DrawEllipse(std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry, std::int32_t red,
                   std::int32_t green, std::int32_t blue, std::int32_t opacity = 255);
  /// A filled triangle: `FillPolygon` of its three corners.
  void FillTriangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t x3,
                    std::int32_t y3, std::int32_t red, std::int32_t green, std::int32_t blue,
                    std::int32_t opacity = 255);
  /// A filled polygon of `count` corners in either order. A pixel is drawn when its centre lies
  /// inside; a centre exactly on an edge is inside for a left or top edge and outside for a right
  /// or bottom one, so polygons that share an edge draw each of its pixels once. Made for convex
  /// polygons; any other is filled by the even–odd rule. Fewer than 3 corners draw nothing;
  /// `points` null with a `count` above 0 is refused with a debug-log line.
  void FillPolygon(const Vertex* points, std::int32_t count, std::int32_t red, std::int32_t green,
                   std::int32_t blue, std::int32_t opacity = 255);
  /// Lines from each of the `count` points to the next, as `DrawLine` draws them; each joint is
  /// drawn once. One point draws that pixel; 0 nothing; `points` null with a `count` above 0 is
  /// refused with a debug-log line.
  void DrawPolyline(const Vertex* points, std::int32_t count, std::int32_t red, std::int32_t green,
                    std::int32_t blue, std::int32_t opacity = 255);

  /// Makes `image` the target of drawing: from now on `ClearScreen`, `FillRectangle`, `DrawPixel`,
  /// the image calls (plain and with options), `DrawTiled`, the shapes and `DrawText` go into its
  /// pixels instead of the back buffer, until `ResetDrawTarget`. While an image is the target the
  /// clip rectangle is the whole image, drawing needs no lock, and `DrawText` draws whether or not
  /// the back buffer is locked. The image must be of kind `DRAW_PLAIN` or `DRAW_MASKED` with 16-bit
  /// pixels (from `CreateBlank`, say); it is then drawn like any other image. A null image, one of
  /// another kind or one without pixels is refused: status 33 (`IMAGEUSE_FAILED`) is reported and a
  /// debug-log line says why; the target stays as it was and false is returned. The engine keeps
  /// the pointer: call `ResetDrawTarget` before the image is destroyed.
  bool SetDrawTarget(Image* image);
  /// Draws into the back buffer again.
  void ResetDrawTarget();
  /// The image being drawn into, or null while drawing goes to the back buffer.
  Image* GetDrawTarget();

  // --- Gamepads ------------------------------------------------------------------------------
  /// True while a pad is connected in slot `pad` (0 to 3, `PAD_COUNT` slots). A pad takes the
  /// lowest free slot when it is plugged in (or is found at start) and keeps it until it is
  /// unplugged. What the pad calls answer is taken when a frame begins and holds for the whole
  /// frame, so a pad unplugged in the middle of one is still there until the next. Any other
  /// slot number is false.
  bool IsPadConnected(std::int32_t pad);
  /// The number of pads connected.
  std::int32_t GetPadCount();
  /// True in the one frame after a pad took slot `pad`, as `GetKeyPressed` is for a key: how a
  /// game is told of a pad plugged in while it runs.
  bool GetPadConnectedNow(std::int32_t pad);
  /// True in the one frame after the pad in slot `pad` went away. The buttons it held count as
  /// released in that frame, and every call about the slot answers as for no pad.
  bool GetPadDisconnectedNow(std::int32_t pad);
  /// True while `button` (`PAD_SOUTH` to `PAD_RIGHT`, engine/gamepad.h) is held on the pad in
  /// slot `pad`. False for no pad, or a slot or button out of range.
  bool GetPadButton(std::int32_t pad, std::int32_t button);
  /// True in the one frame after the button went down, as `GetKeyPressed` is for keys: a press
  /// and release between two frames is still one press.
  bool GetPadButtonPressed(std::int32_t pad, std::int32_t button);
  /// True in the one frame after the button went up.
  bool GetPadButtonReleased(std::int32_t pad, std::int32_t button);
  /// The position of `axis` (`PAD_LEFT_X` to `PAD_RIGHT_TRIGGER`): sticks −1 to 1 (right and
  /// down positive), triggers 0 to 1, as the pad reports it, dead zone not applied (see
  /// `PadDeadZone`). 0 for no pad, or a slot or axis out of range.
  float GetPadAxis(std::int32_t pad, std::int32_t axis);
  /// A stick or trigger value with the dead zone taken out: 0 while |value| ≤ `deadZone`, then
  /// rising evenly to ±1 at ±1, so a worn stick resting off centre reads 0 and the full range
  /// is still there. `deadZone` is 0 to 1 (below 0 counts as 0; 1 or more makes every value 0);
  /// values beyond ±1 give ±1. A pair of stick axes can be given the same zone each.
  static float PadDeadZone(float value, float deadZone);
  /// Rumbles the pad in slot `pad`: `low` and `high` are the strengths of its low- and
  /// high-frequency motors, 0 to 1 (clamped), for `milliseconds` (0 stops it). A later call
  /// replaces an earlier one. False when there is no such pad or it has no rumble.
  bool RumblePad(std::int32_t pad, float low, float high, std::int32_t milliseconds);
  /// Adds the pad mappings of a file in the community's mapping-database format
  /// (`gamecontrollerdb.txt`): one pad a line, `id,name,control:input,...,platform:Linux,`;
  /// blank lines and lines starting with `#` are skipped, as are lines for another platform. The
  /// built-in mappings already know most pads; this teaches more, or changes one. Each broken
  /// line is refused with its line number in the debug log and the rest are kept. Returns the
  /// number of mappings taken, or -1 (logged, naming the file) when the file cannot be read.
  /// Pads plugged in later use them; call it before `Initialize` for the pads found at start.
  std::int32_t LoadPadMappings(const char* fileName);

  // --- Folders -------------------------------------------------------------------------------
  /// The folder the program itself is in, ending in '/': where its assets are, whichever folder
  /// it was started from (the working folder may be anywhere). "" when it cannot be found, with
  /// a debug-log line. In the browser, "/", the root of the page's files.
  static std::string GetProgramFolder();
  /// The per-user folder of the game named `gameName`, ending in '/', for saves and settings:
  /// `$XDG_DATA_HOME/gameName/` (`~/.local/share/gameName/` when `XDG_DATA_HOME` is not set or
  /// is not an absolute path), created with its parents on first use. `gameName` is one folder
  /// name: a name that is empty, holds '/', "..", or a control character, or is "." is refused,
  /// so the folder is never outside the user's data folder. "" when refused or when it cannot
  /// be created, with a debug-log line naming the name or folder. In the browser,
  /// `/home/web_user/.local/share/gameName/` in the page's file system (it lasts as long as the
  /// page until the browser build backs it with the browser's storage).
  static std::string GetUserFolder(const char* gameName);

  // --- The window while the game runs --------------------------------------------------------
  /// Lets the player resize the main window of a windowed game (`on` true; false: its size is
  /// fixed again). The frame keeps its size whatever the window's: it is shown scaled into the
  /// window, as large as whole multiples allow while one fits, otherwise (a window smaller than
  /// the frame) the largest size with the frame's aspect, centred between black bars, pixels
  /// repeated as they are (no smoothing). Mouse positions are frame points at every size (a point
  /// on a bar lies outside the frame). May be called before `Initialize`. Where the display has
  /// no windows to resize (the browser), nothing happens.
  void SetResizable(bool on);
  /// Switches a windowed game's main window to cover the whole screen (`on` true), the frame
  /// scaled as for `SetResizable`, or back to the window it was. Returns whether the window now
  /// covers the screen. A game started full screen (`Initialize` with 1) already is and stays
  /// so: false. False too before the window is shown, and where the display cannot (the browser).
  bool SetWindowFullScreen(bool on);
  /// Whether `SetWindowFullScreen` (or Alt+Enter) has the window covering the screen now.
  bool IsWindowFullScreen();
  /// Makes Alt+Enter switch a windowed game between its window and full screen (`on` true), as
  /// `SetWindowFullScreen` does; the key then reaches the game as no key. Off by default.
  void SetAltEnterFullScreen(bool on);
  /// Maximises the main window of a windowed game, as its maximise button would (the window
  /// manager decides how large; the frame is shown scaled), or puts it back (`on` false).
  /// Returns whether it is maximised now: false where nobody maximises windows (no window
  /// manager, no display, the browser).
  bool SetWindowMaximized(bool on);

  // --- The library's own state ------------------------------------------------------------
  /// State the library keeps for itself beside the fields above: the back-buffer lock, frame pacing,
  /// the clock, key edges and screenshots. Not part of a game's interface: a game uses the calls that
  /// read it (`GetFrameTime`, `GetKeyPressed`, ...), and its members may change between versions.
  /// Like every field it starts at zero.
  /// New state of the library goes here, never among the fields above, whose order games rely on.
  struct LibraryState {
    // The back buffer's lock and the view.
    bool backBufferLocked{};         ///< a lock is in force: `backBuffer` may be written
    std::int32_t viewUpdateDepth{};  ///< ViewUpdate calls in progress (a message box can nest one)
    // A platform call that keeps failing is reported once, not once a frame.
    bool lockFailureReported{};      ///< the last lock failed and was reported; cleared by a lock
    bool textContextFailureLogged{}; ///< the last DrawText found no context and logged it
    bool backSurfaceStuck{};         ///< the back surface holds a lock or context it would not give back
    bool textContextUnreleasable{};  ///< a context could not be handed back: text is skipped
    bool stuckSurfaceLogged{};       ///< the remaking of a stuck back surface was logged
    bool lostSurfaceBoxShown{};      ///< the lost-surface box was shown; cleared by a restore that works
    bool lostSurfaceLogged{};        ///< a later copy that met the surfaces still lost was logged
    bool soundFillFailureReported{}; ///< the last sound buffer lock failed and was reported; cleared by a lock
    bool soundBufferRemadeLogged{};  ///< the remaking of a sound buffer that stayed locked was logged
    // Frame pacing and the clock.
    std::int32_t frameRate{};        ///< frames a second ViewUpdate paces to; 0: unpaced
    std::int64_t frameScheduleStart{}; ///< clock reading (ns) the pacing schedule counts from
    std::int64_t frameScheduleCount{}; ///< frames ended on the schedule since it started
    bool frameScheduleRunning{};     ///< false until the first paced ViewUpdate starts it
    std::int64_t clockOrigin{};      ///< clock reading (ns) at Initialize
    bool clockStarted{};             ///< Initialize has set `clockOrigin`
    std::int64_t lastFrameEnd{};     ///< clock reading (ns) at the end of the last ViewUpdate
    bool frameEnded{};               ///< a ViewUpdate has set `lastFrameEnd`
    double frameTime{};              ///< seconds between the last two ViewUpdate calls
    // Key edges, per frame.
    std::uint8_t keyPressSeen[256]{}; ///< presses met by the window procedure since the frame began
    std::uint8_t keyReleaseSeen[256]{}; ///< releases met since the frame began
    std::uint8_t keyPressed[256]{};   ///< 1 when the key went down before this frame began
    std::uint8_t keyReleased[256]{};  ///< 1 when the key went up before this frame began
    std::int64_t frameNumber{};       ///< frames begun by the main loop
    // Screenshots.
    std::int32_t screenshotKey{}; ///< the key that saves a screenshot; 0: none
    std::int64_t screenshotFrame{}; ///< frame number of the last screenshot the key saved
    // The vertical-blank wish, applied again once the display is set up.
    std::int32_t vsyncWish{}; ///< 0 never asked; 1 asked off; 2 asked on
    // The image drawing goes into instead of the back buffer (`SetDrawTarget`), and the byte
    // offset of each of its rows for the pixel calls.
    Image* drawTarget{};                       ///< null: the back buffer
    std::vector<std::int32_t> drawTargetRows{}; ///< 2 × width × row for rows 0 to height

    /// Gamepads: one slot as the engine keeps it, filled from the driver's pad messages by the
    /// window procedure and turned into the frame's answers when a frame begins.
    struct PadSlotState {
      bool connected{};               ///< a pad is in the slot now
      bool connectSeen{};             ///< it came since the frame began
      bool disconnectSeen{};          ///< it went since the frame began
      std::uint32_t held{};           ///< a bit per button held now
      std::uint32_t pressSeen{};      ///< buttons that went down since the frame began
      std::uint32_t releaseSeen{};    ///< buttons that went up since the frame began
      std::int16_t axes[6]{};         ///< each axis now, −32768 to 32767
      bool frameConnected{};          ///< `connected` when the frame began
      bool frameConnectedNow{};       ///< the frame's connection edge
      bool frameDisconnectedNow{};    ///< the frame's disconnection edge
      std::uint32_t frameHeld{};      ///< `held` when the frame began
      std::uint32_t framePressed{};   ///< the frame's press edges
      std::uint32_t frameReleased{};  ///< the frame's release edges
      std::int16_t frameAxes[6]{};    ///< `axes` when the frame began
    };
    PadSlotState padSlots[4]{};  ///< the four pad slots
  };
  /// The library's own state; see `LibraryState`.
  LibraryState library_{};
};

/// The engine. Constructed before any global of the game and destroyed after all of them, so a
/// game's globals may use it in their constructors and destructors.
extern WinDX& Vantor;

/// The window procedure of the class "Vantor": turns window messages into engine state (keys,
/// typed characters, mouse, window position, the active flag; closing the window ends the main
/// loop), then passes every message to `DefWindowProcA` and returns its result.
LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
