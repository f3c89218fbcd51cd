#pragma once
/// \file
/// The display objects the engine draws through: the DirectDraw object and its 16-bit surfaces.
///
/// Surfaces live in memory, with the pitch and the 5-6-5 or 5-5-5 layout the active driver gives
/// new surfaces. In windowed mode the primary surface is the screen itself (a screen-sized virtual
/// surface): a copy into it is shown through the driver wherever it lands under a window. In full
/// screen the primary is a flip chain of two frame-sized buffers, and a flip hands the new visible
/// buffer to the driver. A result of 0 (`DD_OK`) means success; failures are negative.

#include <cstdint>

#include "platform/pixel_buffer.h"
#include "platform/win_types.h"

using ULONG = std::uint32_t;
struct GUID;

/// The size a caller puts in `DDSURFACEDESC::dwSize`; the calls refuse any other value.
constexpr DWORD kSurfaceDescriptionSize = 108;
/// The size of a pixel-format record as the calls report it.
constexpr DWORD kPixelFormatSize = 32;

struct DDPIXELFORMAT {
  DWORD dwSize;
  DWORD dwFlags;        ///< DDPF_RGB for the surfaces made here
  DWORD dwFourCC;
  DWORD dwRGBBitCount;  ///< 16
  DWORD dwRBitMask;
  DWORD dwGBitMask;
  DWORD dwBBitMask;
  DWORD dwRGBAlphaBitMask;
};

struct DDSCAPS {
  DWORD dwCaps;
};

/// A surface description: what a caller asks for in CreateSurface, and what GetSurfaceDesc and
/// Lock report. `dwFlags` says which of the fields are meant.
struct DDSURFACEDESC {
  DWORD dwSize;             ///< must be kSurfaceDescriptionSize
  DWORD dwFlags;            ///< DDSD_*
  DWORD dwHeight;
  DWORD dwWidth;
  LONG lPitch;              ///< bytes from one row to the next
  DWORD dwBackBufferCount;
  void* lpSurface;          ///< first pixel, filled by Lock
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS ddsCaps;
};

// Which fields of a description are meant.
constexpr DWORD DDSD_CAPS = 0x00000001;
constexpr DWORD DDSD_HEIGHT = 0x00000002;
constexpr DWORD DDSD_WIDTH = 0x00000004;
constexpr DWORD DDSD_PITCH = 0x00000008;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x00000020;
constexpr DWORD DDSD_LPSURFACE = 0x00000800;
constexpr DWORD DDSD_PIXELFORMAT = 0x00001000;

// Pixel-format flags.
constexpr DWORD DDPF_RGB = 0x00000040;

// Surface capabilities.
constexpr DWORD DDSCAPS_BACKBUFFER = 0x00000004;
constexpr DWORD DDSCAPS_COMPLEX = 0x00000008;
constexpr DWORD DDSCAPS_FLIP = 0x00000010;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x00000040;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x00000200;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x00004000;

// Cooperative levels.
constexpr DWORD DDSCL_FULLSCREEN = 0x00000001;
constexpr DWORD DDSCL_NORMAL = 0x00000008;
constexpr DWORD DDSCL_EXCLUSIVE = 0x00000010;

// Waiting flags of Lock, Flip and BltFast.
constexpr DWORD DDLOCK_WAIT = 0x00000001;
constexpr DWORD DDFLIP_WAIT = 0x00000001;
constexpr DWORD DDBLTFAST_WAIT = 0x00000010;

// Result codes.
constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT DDERR_GENERIC = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DDERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DDERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DDERR_INCOMPATIBLEPRIMARY = static_cast<HRESULT>(0x8876005Fu);
constexpr HRESULT DDERR_INVALIDCAPS = static_cast<HRESULT>(0x88760064u);
constexpr HRESULT DDERR_INVALIDMODE = static_cast<HRESULT>(0x88760078u);
constexpr HRESULT DDERR_INVALIDOBJECT = static_cast<HRESULT>(0x88760082u);
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = static_cast<HRESULT>(0x88760091u);
constexpr HRESULT DDERR_NOALPHAHW = static_cast<HRESULT>(0x887600B4u);
constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = static_cast<HRESULT>(0x887600D4u);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = static_cast<HRESULT>(0x887600E1u);
constexpr HRESULT DDERR_NOFLIPHW = static_cast<HRESULT>(0x887600E6u);
constexpr HRESULT DDERR_NOTFOUND = static_cast<HRESULT>(0x887600FFu);
constexpr HRESULT DDERR_NOZBUFFERHW = static_cast<HRESULT>(0x88760154u);
constexpr HRESULT DDERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);
constexpr HRESULT DDERR_SURFACEBUSY = static_cast<HRESULT>(0x887601AEu);
constexpr HRESULT DDERR_SURFACELOST = static_cast<HRESULT>(0x887601C2u);
constexpr HRESULT DDERR_WASSTILLDRAWING = static_cast<HRESULT>(0x8876021Cu);
constexpr HRESULT DDERR_NODIRECTDRAWHW = static_cast<HRESULT>(0x88760233u);
constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = static_cast<HRESULT>(0x88760234u);
constexpr HRESULT DDERR_NOEMULATION = static_cast<HRESULT>(0x88760235u);
constexpr HRESULT DDERR_NOTFLIPPABLE = static_cast<HRESULT>(0x88760246u);
constexpr HRESULT DDERR_NOTLOCKED = static_cast<HRESULT>(0x88760248u);

class IDirectDraw;
class IDirectDrawSurface;

namespace vantor::platform {
struct SurfaceAccess;  // the platform's own view of a surface's insides
}  // namespace vantor::platform

/// A 16-bit surface in memory.
///
/// Lock hands out the pixels until Unlock; while they are out, GetDC, Flip and BltFast involving
/// the surface refuse with DDERR_SURFACEBUSY (a second Lock gives the same pixels again). A device
/// context is a lock of its own: while one is out, Lock and a second GetDC refuse the same way.
/// A lost surface (the device dropped its memory) refuses Lock, GetDC, Flip and BltFast with
/// DDERR_SURFACELOST until Restore.
class IDirectDrawSurface {
 public:
  /// The back buffer of a flip chain (`caps` holding DDSCAPS_BACKBUFFER), with a reference added.
  HRESULT GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** attached);
  /// Fills size, pitch, pixel format and caps; `description->dwSize` must be 108.
  HRESULT GetSurfaceDesc(DDSURFACEDESC* description);
  /// Fills the description as GetSurfaceDesc does and sets `lpSurface` to the first pixel of the
  /// surface (`rect` null) or of the rectangle, which must lie inside it.
  HRESULT Lock(RECT* rect, DDSURFACEDESC* description, DWORD flags, HANDLE event);
  HRESULT Unlock(void* rect);
  /// A device context whose text lands in this surface's pixels.
  HRESULT GetDC(HDC* dc);
  HRESULT ReleaseDC(HDC dc);
  /// On the primary of a flip chain: the back buffer becomes visible and the visible one the
  /// back buffer. `target` is null or that back buffer.
  HRESULT Flip(IDirectDrawSurface* target, DWORD flags);
  /// DD_OK, or DDERR_SURFACELOST when the surface's memory was lost.
  HRESULT IsLost();
  /// Gives a lost surface its memory back (cleared); a flip chain is restored as a whole.
  HRESULT Restore();
  /// Copies `source` (all of it when `sourceRect` is null) with its top-left corner at (x, y),
  /// taken as signed coordinates, clipped to this surface.
  HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags);
  ULONG AddRef();
  ULONG Release();

  IDirectDrawSurface(const IDirectDrawSurface&) = delete;
  IDirectDrawSurface& operator=(const IDirectDrawSurface&) = delete;

 private:
  friend class IDirectDraw;
  friend struct vantor::platform::SurfaceAccess;
  IDirectDrawSurface() = default;
  ~IDirectDrawSurface();

  bool Busy() const { return locked_ || dcOut_ != nullptr; }
  void FillDescription(DDSURFACEDESC& description) const;
  vantor::platform::PixelBuffer Pixels() const;
  void Present(const RECT& area);
  IDirectDrawSurface* ChainPrimary();

  ULONG references_ = 1;
  std::uint16_t* pixels_ = nullptr;  // owned
  std::int32_t width_ = 0, height_ = 0, pitch_ = 0;
  std::uint32_t redMask_ = 0, greenMask_ = 0, blueMask_ = 0;
  DWORD caps_ = 0;
  HWND window_ = nullptr;                     // where presents of a primary go
  IDirectDraw* owner_ = nullptr;              // the object that made it; cleared when that goes
  IDirectDrawSurface* attached_ = nullptr;    // primary of a flip chain: its back buffer (one reference)
  IDirectDrawSurface* chainFront_ = nullptr;  // back buffer of a flip chain: its primary (no reference)
  bool locked_ = false;
  HDC dcOut_ = nullptr;
  bool lost_ = false;
};

/// The DirectDraw object: the cooperative level, the display mode and the making of surfaces.
class IDirectDraw {
 public:
  /// DDSCL_NORMAL (windowed) or DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN (which needs a live window).
  HRESULT SetCooperativeLevel(HWND window, DWORD flags);
  /// Full screen only: a frame of width × height at 16 bits per pixel, taken as signed values.
  /// Sizes of 0 or less or above 16384, other depths, and modes the driver refuses give
  /// DDERR_INVALIDMODE.
  HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel);
  /// A primary (screen-sized when windowed; a flip chain with one back buffer in full screen) or
  /// an off-screen surface of the described size. Asking for video memory when the driver has
  /// none fails with DDERR_OUTOFVIDEOMEMORY.
  HRESULT CreateSurface(DDSURFACEDESC* description, IDirectDrawSurface** surface, void* outer);
  ULONG AddRef();
  ULONG Release();

  IDirectDraw(const IDirectDraw&) = delete;
  IDirectDraw& operator=(const IDirectDraw&) = delete;

 private:
  friend HRESULT DirectDrawCreate(GUID* driver, IDirectDraw** directDraw, void* outer);
  IDirectDraw() = default;
  ~IDirectDraw();
  IDirectDrawSurface* MakeSurface(std::int32_t width, std::int32_t height, DWORD caps, HRESULT& result);

  ULONG references_ = 1;
  DWORD level_ = 0;  // 0 until a cooperative level is set
  HWND window_ = nullptr;
  std::int32_t modeWidth_ = 0, modeHeight_ = 0;  // 0 until a display mode is set
};

/// Makes the DirectDraw object of the default display driver (`driver` null).
HRESULT DirectDrawCreate(GUID* driver, IDirectDraw** directDraw, void* outer);
