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
};

/// The engine. Constructed before any global of the game, destroyed after all of them.
extern WinDX& Vantor;

/// The window procedure registered with the window class.
LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
