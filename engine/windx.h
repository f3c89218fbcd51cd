#pragma once
/// \file
/// The engine object: all run-time state of the library, in the one global instance `Vantor`.

#include <cstdint>
#include <vector>

#include "engine/status.h"
#include "platform/win_types.h"

class Image;
class SoundX;
class IDirectDraw;
class IDirectDrawSurface;
class IDirectSound;
class IDirectSoundBuffer;

/// Slot 1: plots one pixel at (x, y) in the colour (red, green, blue).
using PlotRoutine = std::int32_t (*)(std::int32_t x, std::int32_t y, std::int32_t red, std::int32_t green,
                                     std::int32_t blue);
/// Slots 2 to 5: draws an image with its top-left pixel at (x, y).
using ImageRoutine = std::int32_t (*)(std::int32_t x, std::int32_t y, Image* image);

/// The engine. Plain public fields, in the documented order; reached through `Vantor`.
class WinDX {
 public:
  WinDX();
  ~WinDX();
  WinDX(const WinDX&) = delete;
  WinDX& operator=(const WinDX&) = delete;

  // --- Fields --------------------------------------------------------------------------------
  std::uint16_t* backBuffer;           ///< first pixel of the back surface while it is locked
  std::vector<std::int32_t> rowOffset; ///< byte offset of each row, entries 0 to `height`
  std::int32_t height;                 ///< frame height in rows
  std::int32_t width;                  ///< frame width; after display setup, pixels per row
  std::int32_t pitch;                  ///< bytes per row of the back surface
  PlotRoutine plotRoutine;             ///< slot 1
  ImageRoutine drawRoutine;            ///< slot 2: plain images
  ImageRoutine drawMaskedRoutine;      ///< slot 3: masked images
  ImageRoutine drawAlphaRoutine;       ///< slot 4: alpha images
  ImageRoutine drawAddRoutine;         ///< slot 5: additive images
  HINSTANCE instance;
  std::int32_t showCommand;
  std::int32_t status;
  std::int32_t fullscreenRequest;
  std::int32_t requestedWidth;
  std::int32_t requestedHeight;
  std::int32_t fullscreen;
  std::int32_t screenWidth;
  std::int32_t screenHeight;
  std::int32_t depth;
  std::int32_t clipLeft, clipTop, clipRight, clipBottom;  ///< clip rectangle, all bounds inclusive
  std::int32_t bufferSize;
  std::int32_t windowX, windowY;  ///< screen position of the window's client area
  RECT windowRect;
  std::int32_t active;
  HWND window;
  std::int32_t textRed, textGreen, textBlue;
  std::uint32_t textColor;  ///< red | green << 8 | blue << 16
  std::int32_t charCount;
  char charBuffer[1000];
  std::uint8_t keyState[256];
  std::int32_t mouseX, mouseY;
  std::int32_t lastMouseX, lastMouseY;
  std::int32_t mouseDown;
  std::int32_t mouseButton;
  std::int32_t mouseMoved;
  bool soundReady;
  std::uint16_t* addTable;
  IDirectDraw* directDraw;
  IDirectDrawSurface* frontSurface;
  IDirectDrawSurface* backSurface;
  IDirectSound* directSound;
  std::int32_t soundRate;
  std::int32_t soundBits;
  std::int32_t soundChannels;
  std::int32_t soundCount;
  std::int32_t soundCapacity;
  SoundX** sounds;
  IDirectSoundBuffer** soundBuffers;

  // --- State of our own beyond the documented fields -----------------------------------------
  bool backBufferLocked;       ///< a lock is in force: `backBuffer` may be written
  std::int32_t viewUpdateDepth; ///< ViewUpdate calls in progress (a message box can nest one)

  // --- Status and report ---------------------------------------------------------------------
  std::int32_t GetStatus();
  void ReportStatus();
  void ReportError(std::int32_t code);
  bool CleanUp();
  bool ReleaseDisplay();

  // --- Entry ---------------------------------------------------------------------------------
  void SetInstance(HINSTANCE instance, std::int32_t showCommand);
  void Quit();

  // --- Start-up ------------------------------------------------------------------------------
  bool Initialize(std::int32_t fullscreen, std::int32_t xres, std::int32_t yres);
  bool StartWindow();
  bool StartDisplay();
  bool StartSound();

  // --- Window and input ----------------------------------------------------------------------
  bool InitClass();
  bool InitWindow();
  bool ShowWin();
  std::uint8_t GetKey(std::int32_t key);
  void KeyDown(std::uint8_t key);
  void KeyUp(std::uint8_t key);
  void AddChar(char ch);
  char GetChar();
  void MouseMove(std::int32_t x, std::int32_t y);
  void MouseDown(std::int32_t button);
  void MouseUp();
  std::int32_t GetMouseX();
  std::int32_t GetMouseY();
  std::int32_t GetMouseButton();
  float GetMouseDY();
  void SetActive(std::int32_t flag);

  // --- Display setup -------------------------------------------------------------------------
  bool InitDirectDraw();
  bool CreateSurface();
  std::int32_t GetMaskShift(std::int32_t mask);
  std::int32_t GetMaskBits(std::int32_t mask);

  // --- Frame buffer and view -----------------------------------------------------------------
  bool LockBackBuffer();
  std::int32_t UnlockBackBuffer();
  void ClearScreen();
  void SetColor(std::int32_t red, std::int32_t green, std::int32_t blue);
  void FillRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t red,
                     std::int32_t green, std::int32_t blue);
  std::int32_t DrawText(std::int32_t x, std::int32_t y, const char* text);
  std::int32_t ViewUpdate();
  void SetViewPosition(std::int32_t x, std::int32_t y);
  void SetClipRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
  std::int32_t GetWidth();
  std::int32_t GetHeight();
  std::int32_t GetPitch();
  std::uint16_t* GetBackBuffer();
  HWND GetMainWindow();

  // --- Image drawing -------------------------------------------------------------------------
  std::int32_t DrawPixel(std::int32_t x, std::int32_t y, std::int32_t red, std::int32_t green, std::int32_t blue);
  std::int32_t DrawPlain(std::int32_t x, std::int32_t y, Image* image);
  std::int32_t DrawMasked(std::int32_t x, std::int32_t y, Image* image);
  std::int32_t DrawAlpha(std::int32_t x, std::int32_t y, Image* image);
  std::int32_t DrawAdditive(std::int32_t x, std::int32_t y, Image* image);
  bool ClipImage(std::int32_t x, std::int32_t y, Image* image, std::int32_t& destOffset, std::int32_t& sourceOffset,
                 std::int32_t& visibleWidth, std::int32_t& visibleHeight);
  std::int32_t DrawTiled(std::int32_t x, std::int32_t y, Image* image);
  void TileDivide(std::int32_t x, std::int32_t y, std::int32_t tileWidth, std::int32_t tileHeight,
                  std::int32_t& column, std::int32_t& row, std::int32_t& offsetX, std::int32_t& offsetY);
  void BuildAddTable();

  // --- Sound ---------------------------------------------------------------------------------
  int AddSound(SoundX& sound);
  void FillSoundBuffer(SoundX& sound);
  void PlaySound(SoundX& sound, bool resume);
  void PlaySound(SoundX& sound, bool resume, float volume, float pan);
  void RewindSound(SoundX& sound);
  void StopSound(SoundX& sound);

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
  /// line naming the file, when there is no frame or the file could not be written.
  bool SaveScreenshot(const char* fileName);
  /// Makes pressing `key` (a virtual-key code) save a screenshot, as SaveScreenshot does, named
  /// screenshot-NNN.png in the working folder with the next free number from 000; the frame saved
  /// is the one shown by the ViewUpdate of the frame in which the key went down. 0 (the default)
  /// or a code outside 1 to 255 turns it off.
  void SetScreenshotKey(std::int32_t key);

  std::int32_t frameRate;                ///< frames a second ViewUpdate paces to; 0: unpaced
  std::int64_t frameScheduleStart;       ///< clock reading (ns) the pacing schedule counts from
  std::int64_t frameScheduleCount;       ///< frames ended on the schedule since it started
  bool frameScheduleRunning;             ///< false until the first paced ViewUpdate starts it
  std::int64_t clockOrigin;              ///< clock reading (ns) at Initialize
  bool clockStarted;                     ///< Initialize has set `clockOrigin`
  std::int64_t lastFrameEnd;             ///< clock reading (ns) at the end of the last ViewUpdate
  bool frameEnded;                       ///< a ViewUpdate has set `lastFrameEnd`
  double frameTime;                      ///< seconds between the last two ViewUpdate calls
  std::uint8_t keyPressSeen[256];        ///< presses met by the window procedure since the frame began
  std::uint8_t keyReleaseSeen[256];      ///< releases met since the frame began
  std::uint8_t keyPressed[256];          ///< 1 when the key went down before this frame began
  std::uint8_t keyReleased[256];         ///< 1 when the key went up before this frame began
  std::int64_t frameNumber;              ///< frames begun by the main loop
  std::int32_t screenshotKey;            ///< the key that saves a screenshot; 0: none
  std::int64_t screenshotFrame;          ///< frame number of the last screenshot the key saved
  std::int32_t vsyncWish;                ///< 0 never asked; 1 asked off; 2 asked on
};

/// The engine. Constructed before any global of the game, destroyed after all of them.
extern WinDX& Vantor;

/// The window procedure registered with the window class.
LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
