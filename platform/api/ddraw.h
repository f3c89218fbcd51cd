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

#include "platform/types/pixel_buffer.h"
#include "platform/types/win_types.h"

/// A reference count as AddRef and Release return it.
using ULONG = std::uint32_t;
struct GUID;

/// The size a caller puts in `DDSURFACEDESC::dwSize`; the calls refuse any other value.
constexpr DWORD kSurfaceDescriptionSize = 108;
/// The size of a pixel-format record as the calls report it.
constexpr DWORD kPixelFormatSize = 32;

/// The pixel format of a surface, as GetSurfaceDesc and Lock report it.
struct DDPIXELFORMAT {
  /// The record's size: kPixelFormatSize.
  DWORD dwSize;
  DWORD dwFlags;        ///< DDPF_RGB for the surfaces made here
  /// 0: no compressed formats here.
  DWORD dwFourCC;
  DWORD dwRGBBitCount;  ///< 16
  /// The red field's bits (0xF800 on 5-6-5, 0x7C00 on 5-5-5).
  DWORD dwRBitMask;
  /// The green field's bits (0x07E0 or 0x03E0).
  DWORD dwGBitMask;
  /// The blue field's bits (0x001F).
  DWORD dwBBitMask;
  /// 0: surfaces have no alpha bits.
  DWORD dwRGBAlphaBitMask;
};

/// Surface capabilities, as CreateSurface is asked for them and GetSurfaceDesc reports them.
struct DDSCAPS {
  /// `DDSCAPS_*` bits.
  DWORD dwCaps;
};

/// A surface description: what a caller asks for in CreateSurface, and what GetSurfaceDesc and
/// Lock report. `dwFlags` says which of the fields are meant.
struct DDSURFACEDESC {
  DWORD dwSize;             ///< must be kSurfaceDescriptionSize
  DWORD dwFlags;            ///< DDSD_*
  /// Rows.
  DWORD dwHeight;
  /// Pixels per row.
  DWORD dwWidth;
  LONG lPitch;              ///< bytes from one row to the next
  /// Back buffers of a flip chain (1 in full screen).
  DWORD dwBackBufferCount;
  void* lpSurface;          ///< first pixel, filled by Lock
  /// The pixel format.
  DDPIXELFORMAT ddpfPixelFormat;
  /// The capabilities (`DDSCAPS_*`).
  DDSCAPS ddsCaps;
};

// Which fields of a description are meant.
/// `ddsCaps` is meant.
constexpr DWORD DDSD_CAPS = 0x00000001;
/// `dwHeight` is meant.
constexpr DWORD DDSD_HEIGHT = 0x00000002;
/// `dwWidth` is meant.
constexpr DWORD DDSD_WIDTH = 0x00000004;
/// `lPitch` is meant.
constexpr DWORD DDSD_PITCH = 0x00000008;
/// `dwBackBufferCount` is meant.
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x00000020;
/// `lpSurface` is meant.
constexpr DWORD DDSD_LPSURFACE = 0x00000800;
/// `ddpfPixelFormat` is meant.
constexpr DWORD DDSD_PIXELFORMAT = 0x00001000;

// Pixel-format flags.
/// The pixel format holds RGB masks.
constexpr DWORD DDPF_RGB = 0x00000040;

// Surface capabilities.
/// The back buffer of a flip chain.
constexpr DWORD DDSCAPS_BACKBUFFER = 0x00000004;
/// A primary with attached surfaces (a flip chain).
constexpr DWORD DDSCAPS_COMPLEX = 0x00000008;
/// Part of a flip chain.
constexpr DWORD DDSCAPS_FLIP = 0x00000010;
/// An off-screen surface (the windowed back surface).
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x00000040;
/// The primary surface: what is on show.
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x00000200;
/// Asked for, or placed in, video memory.
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x00004000;

// Cooperative levels.
/// Cooperative level: full screen (with `DDSCL_EXCLUSIVE`).
constexpr DWORD DDSCL_FULLSCREEN = 0x00000001;
/// Cooperative level: windowed, sharing the screen.
constexpr DWORD DDSCL_NORMAL = 0x00000008;
/// Cooperative level: exclusive use of the display (with `DDSCL_FULLSCREEN`).
constexpr DWORD DDSCL_EXCLUSIVE = 0x00000010;

// Waiting flags of Lock, Flip and BltFast.
/// Lock: wait until the surface can be had.
constexpr DWORD DDLOCK_WAIT = 0x00000001;
/// Flip: wait until the flip can be made.
constexpr DWORD DDFLIP_WAIT = 0x00000001;
/// BltFast: wait until the copy can be made.
constexpr DWORD DDBLTFAST_WAIT = 0x00000010;

// Result codes.
/// Success.
constexpr HRESULT DD_OK = 0;
/// The action is not supported.
constexpr HRESULT DDERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
/// A failure without a more telling code.
constexpr HRESULT DDERR_GENERIC = static_cast<HRESULT>(0x80004005u);
/// Not enough memory.
constexpr HRESULT DDERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
/// An argument is wrong (a null pointer, a bad size field, a rectangle outside the surface).
constexpr HRESULT DDERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057u);
/// The primary surface does not match the existing one.
constexpr HRESULT DDERR_INCOMPATIBLEPRIMARY = static_cast<HRESULT>(0x8876005Fu);
/// The capabilities asked for cannot go together.
constexpr HRESULT DDERR_INVALIDCAPS = static_cast<HRESULT>(0x88760064u);
/// The display mode is refused.
constexpr HRESULT DDERR_INVALIDMODE = static_cast<HRESULT>(0x88760078u);
/// The object is not a valid one.
constexpr HRESULT DDERR_INVALIDOBJECT = static_cast<HRESULT>(0x88760082u);
/// The pixel format is refused.
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = static_cast<HRESULT>(0x88760091u);
/// No alpha hardware.
constexpr HRESULT DDERR_NOALPHAHW = static_cast<HRESULT>(0x887600B4u);
/// A surface was asked for before the cooperative level was set.
constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = static_cast<HRESULT>(0x887600D4u);
/// The call needs the exclusive (full-screen) level.
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = static_cast<HRESULT>(0x887600E1u);
/// No flipping hardware.
constexpr HRESULT DDERR_NOFLIPHW = static_cast<HRESULT>(0x887600E6u);
/// The thing asked for does not exist (no back buffer to attach).
constexpr HRESULT DDERR_NOTFOUND = static_cast<HRESULT>(0x887600FFu);
/// No depth-buffer hardware.
constexpr HRESULT DDERR_NOZBUFFERHW = static_cast<HRESULT>(0x88760154u);
/// Video memory was asked for and there is none (or not enough).
constexpr HRESULT DDERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);
/// The surface is locked or its device context is out.
constexpr HRESULT DDERR_SURFACEBUSY = static_cast<HRESULT>(0x887601AEu);
/// The surface lost its memory; Restore it.
constexpr HRESULT DDERR_SURFACELOST = static_cast<HRESULT>(0x887601C2u);
/// The previous copy is still in progress.
constexpr HRESULT DDERR_WASSTILLDRAWING = static_cast<HRESULT>(0x8876021Cu);
/// No display hardware.
constexpr HRESULT DDERR_NODIRECTDRAWHW = static_cast<HRESULT>(0x88760233u);
/// This display object already made a primary surface.
constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = static_cast<HRESULT>(0x88760234u);
/// No software emulation.
constexpr HRESULT DDERR_NOEMULATION = static_cast<HRESULT>(0x88760235u);
/// The surface is not the primary of a flip chain.
constexpr HRESULT DDERR_NOTFLIPPABLE = static_cast<HRESULT>(0x88760246u);
/// Unlock without a lock.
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
  /// Hands the pixels from Lock back; DDERR_NOTLOCKED without a lock. `rect` is not used.
  HRESULT Unlock(void* rect);
  /// A device context whose text lands in this surface's pixels.
  HRESULT GetDC(HDC* dc);
  /// Hands back the context from GetDC; DDERR_INVALIDPARAMS for any other handle.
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
  /// Adds a reference; returns the new count.
  ULONG AddRef();
  /// Drops a reference and frees the surface when none is left; returns the count left.
  ULONG Release();

  /// Not copyable: surfaces are shared by reference count.
  IDirectDrawSurface(const IDirectDrawSurface&) = delete;
  /// Not assignable.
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
  std::uint16_t* pixels_ = nullptr;  // owned: from NewPixelMemory, freed with std::free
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
  /// Adds a reference; returns the new count.
  ULONG AddRef();
  /// Drops a reference and frees the object when none is left (its surfaces stay until their own
  /// last release); returns the count left.
  ULONG Release();

  /// Not copyable: the object is shared by reference count.
  IDirectDraw(const IDirectDraw&) = delete;
  /// Not assignable.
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
