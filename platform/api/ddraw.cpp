// The display objects on surfaces in memory.
//
// Every surface is a block of 16-bit pixels with the pitch and colour masks the driver chose when
// it was made. A flip chain is two such surfaces whose blocks trade places on a flip, so the back
// buffer's Lock always returns the block that is not on show. The driver only hears about what
// became visible: the changed part of the screen after a copy into a windowed primary, or the
// whole frame after a flip.
//
// Surfaces can be lost when the device drops their memory; the driver says so through
// takeSurfacesLost(), which every surface call polls, and Restore brings the memory back cleared.
#include "platform/api/ddraw.h"
#include "platform/api/ddraw_internal.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>

#include "base/pixel_memory_internal.h"
#include "platform/api/device_context.h"
#include "platform/driver/driver.h"
#include "platform/api/window_system.h"
#include "platform/api/window_info.h"

namespace {

// No device offers a side longer than this; larger requests are refused rather than allocated.
constexpr std::int32_t kLargestSide = 16384;

// Registry of the surfaces that exist: MakeSurface inserts, the destructor erases. The pointers
// are borrowed, so membership adds no reference and keeps no surface alive.
std::set<IDirectDrawSurface*>& LiveSurfaces() {
  static std::set<IDirectDrawSurface*> live;
  return live;
}

const vantor::platform::DisplayOps& Display() { return *vantor::platform::ActiveDriver().display; }

// Asks the driver whether the device dropped the surfaces' memory since the last call.
void PollDevice() {
  const vantor::platform::DisplayOps& display = Display();
  // One report marks the surfaces of all DirectDraw objects at once, whichever surface happened to
  // ask. A surface that is not being called therefore still learns of the loss.
  if (display.takeSurfacesLost()) vantor::platform::LoseAllSurfaces();
}

// On true the caller returns `result` at once, before it checks its arguments or changes any
// state, so output pointers are then left as they were.
bool Fails(vantor::platform::CallName call, HRESULT& result) { return vantor::platform::CallFails(call, result); }

}  // namespace

// --- Surfaces ------------------------------------------------------------------------------

IDirectDrawSurface::~IDirectDrawSurface() {
  // An open device context still points into the pixel block, so it has to be closed before the
  // block is freed.
  if (dcOut_ != nullptr) vantor::platform::CloseDeviceContext(dcOut_);
  std::free(pixels_);
  LiveSurfaces().erase(this);
}

// The view copies the current block's address. A flip gives that block to the other surface, so
// each user builds a new view instead of keeping one.
vantor::platform::PixelBuffer IDirectDrawSurface::Pixels() const {
  return vantor::platform::PixelBuffer{pixels_, width_, height_, pitch_, redMask_, greenMask_, blueMask_};
}

// Leaves dwSize as the caller set it. lpSurface is null here; Lock alone fills it in afterwards
// and adds the flag that announces it.
void IDirectDrawSurface::FillDescription(DDSURFACEDESC& description) const {
  description.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
  if (attached_ != nullptr) description.dwFlags |= DDSD_BACKBUFFERCOUNT;
  description.dwHeight = static_cast<DWORD>(height_);
  description.dwWidth = static_cast<DWORD>(width_);
  description.lPitch = pitch_;
  description.dwBackBufferCount = attached_ != nullptr ? 1 : 0;
  description.lpSurface = nullptr;
  description.ddpfPixelFormat = DDPIXELFORMAT{kPixelFormatSize, DDPF_RGB, 0, 16, redMask_, greenMask_, blueMask_, 0};
  description.ddsCaps.dwCaps = caps_;
}

// A back buffer leads to its front through chainFront_; a front or a surface outside a chain leads
// to itself. Restore can thus start from either half.
IDirectDrawSurface* IDirectDrawSurface::ChainPrimary() { return chainFront_ != nullptr ? chainFront_ : this; }

void IDirectDrawSurface::Present(const RECT& area) {
  // Copies into offscreen surfaces and back buffers end here, since nothing on show has changed.
  if ((caps_ & DDSCAPS_PRIMARYSURFACE) == 0) return;
  const vantor::platform::DisplayOps& display = Display();
  if (attached_ != nullptr) {
    // With a chain the whole frame is shown and `area` plays no part.
    display.presentFlip(window_, Pixels(), nullptr);
  } else {
    display.presentScreen(window_, Pixels(), area, nullptr);
  }
}

HRESULT IDirectDrawSurface::GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** attached) {
  HRESULT result = DD_OK;
  if (Fails("IDirectDrawSurface::GetAttachedSurface", result)) return result;
  if (caps == nullptr || attached == nullptr) return DDERR_INVALIDPARAMS;
  *attached = nullptr;
  // Only the front half has attached_ set, so a back buffer or a windowed primary answers that
  // nothing was found.
  if (attached_ == nullptr || (caps->dwCaps & DDSCAPS_BACKBUFFER) == 0) return DDERR_NOTFOUND;
  // The caller gets a reference of its own and must Release it; the one the front holds on its
  // back buffer is separate.
  attached_->AddRef();
  *attached = attached_;
  return DD_OK;
}

HRESULT IDirectDrawSurface::GetSurfaceDesc(DDSURFACEDESC* description) {
  HRESULT result = DD_OK;
  if (Fails("IDirectDrawSurface::GetSurfaceDesc", result)) return result;
  if (description == nullptr || description->dwSize != kSurfaceDescriptionSize) return DDERR_INVALIDPARAMS;
  FillDescription(*description);
  return DD_OK;
}

HRESULT IDirectDrawSurface::Lock(RECT* rect, DDSURFACEDESC* description, DWORD /*flags*/, HANDLE /*event*/) {
  HRESULT result = DD_OK;
  if (Fails("IDirectDrawSurface::Lock", result)) return result;
  if (description == nullptr || description->dwSize != kSurfaceDescriptionSize) return DDERR_INVALIDPARAMS;
  // Right and bottom are exclusive: on a 640×480 surface {0, 0, 640, 480} is the largest valid
  // rectangle, and an empty one such as {5, 5, 5, 9} is refused.
  if (rect != nullptr && (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
                          rect->right > width_ || rect->bottom > height_)) {
    return DDERR_INVALIDPARAMS;
  }
  // Polling before the test lets a loss be reported by this very call rather than the next one.
  PollDevice();
  if (lost_) return DDERR_SURFACELOST;
  if (dcOut_ != nullptr) return DDERR_SURFACEBUSY;
  // A flag, not a count: a further Lock while locked succeeds, and a single Unlock ends them all.
  locked_ = true;
  FillDescription(*description);
  description->dwFlags |= DDSD_LPSURFACE;
  std::uint16_t* first = pixels_;
  // Points at the rectangle's first pixel, while lPitch stays that of the whole surface. For left
  // 10 and top 5 the address is five pitches plus 20 bytes into the block.
  if (rect != nullptr) first = Pixels().Row(rect->top) + rect->left;
  description->lpSurface = first;
  return DD_OK;
}

// Neither polls nor presents: a lock taken before a loss can still be ended, and pixels written
// through it are not announced to the driver.
HRESULT IDirectDrawSurface::Unlock(void* /*rect*/) {
  HRESULT result = DD_OK;
  if (Fails("IDirectDrawSurface::Unlock", result)) return result;
  if (!locked_) return DDERR_NOTLOCKED;
  locked_ = false;
  return DD_OK;
}

HRESULT IDirectDrawSurface::GetDC(HDC* dc) {
  HRESULT result = DD_OK;
  if (Fails("IDirectDrawSurface::GetDC", result)) return result;
  if (dc == nullptr) return DDERR_INVALIDPARAMS;
  *dc = nullptr;
  PollDevice();
  if (lost_) return DDERR_SURFACELOST;
  if (Busy()) return DDERR_SURFACEBUSY;
  vantor::platform::DeviceContext context;
  // The context draws straight into this block, which is why Flip refuses to swap blocks while a
  // context is out.
  context.target = Pixels();
  context.owner = this;
  dcOut_ = vantor::platform::OpenDeviceContext(context);
  *dc = dcOut_;
  return DD_OK;
}

HRESULT IDirectDrawSurface::ReleaseDC(HDC dc) {
  HRESULT result = DD_OK;
  if (Fails("IDirectDrawSurface::ReleaseDC", result)) return result;
  // The null test is needed by itself: with no context out dcOut_ is null too, and a null handle
  // would otherwise match it.
  if (dc == nullptr || dc != dcOut_) return DDERR_INVALIDPARAMS;
  vantor::platform::CloseDeviceContext(dcOut_);
  dcOut_ = nullptr;
  return DD_OK;
}

HRESULT IDirectDrawSurface::Flip(IDirectDrawSurface* target, DWORD /*flags*/) {
  HRESULT result = DD_OK;
  if (Fails("IDirectDrawSurface::Flip", result)) return result;
  if ((caps_ & DDSCAPS_PRIMARYSURFACE) == 0 || attached_ == nullptr) return DDERR_NOTFLIPPABLE;
  // The chain has one back buffer, so naming it and passing null mean the same.
  if (target != nullptr && target != attached_) return DDERR_INVALIDPARAMS;
  PollDevice();
  if (lost_ || attached_->lost_) return DDERR_SURFACELOST;
  if (Busy() || attached_->Busy()) return DDERR_SURFACEBUSY;
  // Only the block pointers trade places; both halves were made with the same width and height.
  // Addresses from an earlier Lock now belong to the other surface, and the back buffer holds the
  // frame shown before, not a cleared one.
  std::swap(pixels_, attached_->pixels_);
  Present(RECT{0, 0, width_, height_});
  return DD_OK;
}

HRESULT IDirectDrawSurface::IsLost() {
  HRESULT result = DD_OK;
  if (Fails("IDirectDrawSurface::IsLost", result)) return result;
  PollDevice();
  return lost_ ? DDERR_SURFACELOST : DD_OK;
}

HRESULT IDirectDrawSurface::Restore() {
  HRESULT result = DD_OK;
  if (Fails("IDirectDrawSurface::Restore", result)) return result;
  // Takes in a loss not yet reported, so that it is repaired here instead of surfacing in the next
  // call.
  PollDevice();
  IDirectDrawSurface* front = ChainPrimary();
  // Covers both halves of a chain whichever one was asked. Outside a chain the second entry is
  // null and is skipped.
  for (IDirectDrawSurface* part : {front, front->attached_}) {
    if (part == nullptr || !part->lost_) continue;
    // The block itself was never freed, so clearing it is enough. A half that was not lost keeps
    // its pixels.
    std::memset(part->pixels_, 0, static_cast<std::size_t>(part->pitch_) * static_cast<std::size_t>(part->height_));
    part->lost_ = false;
  }
  return DD_OK;
}

HRESULT IDirectDrawSurface::BltFast(DWORD x, DWORD y, IDirectDrawSurface* source, RECT* sourceRect, DWORD /*flags*/) {
  HRESULT result = DD_OK;
  if (Fails("IDirectDrawSurface::BltFast", result)) return result;
  if (source == nullptr) return DDERR_INVALIDPARAMS;
  RECT from{0, 0, source->width_, source->height_};
  if (sourceRect != nullptr) {
    from = *sourceRect;
    // The source rectangle must lie wholly inside the source and is refused otherwise; only the
    // destination is clipped.
    if (from.left < 0 || from.top < 0 || from.left >= from.right || from.top >= from.bottom ||
        from.right > source->width_ || from.bottom > source->height_) {
      return DDERR_INVALIDPARAMS;
    }
  }
  PollDevice();
  if (lost_ || source->lost_) return DDERR_SURFACELOST;
  if (Busy() || source->Busy()) return DDERR_SURFACEBUSY;

  // Clip the destination rectangle to this surface, in 64 bits so no position can wrap around.
  const std::int64_t left = static_cast<std::int32_t>(x);
  // The unsigned position is read as signed, so 0xFFFFFFF6 means -10 and a copy may start above or
  // left of the surface.
  const std::int64_t top = static_cast<std::int32_t>(y);
  const std::int64_t clippedLeft = std::max<std::int64_t>(left, 0);
  const std::int64_t clippedTop = std::max<std::int64_t>(top, 0);
  // Measured from the unclipped left. A 100-pixel-wide copy at x = -10 onto a 640-wide surface
  // gives left 0 and right 90, hence 90 columns.
  const std::int64_t clippedRight = std::min<std::int64_t>(left + (from.right - from.left), width_);
  const std::int64_t clippedBottom = std::min<std::int64_t>(top + (from.bottom - from.top), height_);
  // A copy that falls wholly outside counts as success and presents nothing.
  if (clippedLeft >= clippedRight || clippedTop >= clippedBottom) return DD_OK;

  const auto columns = static_cast<std::size_t>(clippedRight - clippedLeft);
  // Skips the source pixels that were clipped away: at x = -10, `clippedLeft - left` is 10, so
  // reading starts 10 pixels further in.
  const auto sourceX = static_cast<std::int32_t>(from.left + (clippedLeft - left));
  const auto sourceY = static_cast<std::int32_t>(from.top + (clippedTop - top));
  const auto rows = static_cast<std::int32_t>(clippedBottom - clippedTop);
  const vantor::platform::PixelBuffer to = Pixels();
  const vantor::platform::PixelBuffer in = source->Pixels();
  const RECT changed{static_cast<LONG>(clippedLeft), static_cast<LONG>(clippedTop), static_cast<LONG>(clippedRight),
                     static_cast<LONG>(clippedBottom)};
  // The windowed screen of a driver that shows copies straight from their source is never read
  // back, so the copy into it is left out.
  const vantor::platform::DisplayOps& display = Display();
  // No attached surface means a windowed primary. A copy from the primary to itself needs the
  // pixels kept in memory, so it never takes this path; when the driver declines, the ordinary
  // copy follows.
  if ((caps_ & DDSCAPS_PRIMARYSURFACE) != 0 && attached_ == nullptr && source != this &&
      display.presentDirect(window_, in, sourceX, sourceY, changed, nullptr)) {
    return DD_OK;
  }
  // A copy within one surface may overlap: walk the rows away from the overlap.
  const bool upward = source == this && clippedTop > sourceY;
  // Moving rows 0 to 9 down by one has to begin with row 9; starting at row 0 would overwrite row
  // 1 before it was read.
  for (std::int32_t i = 0; i < rows; ++i) {
    const std::int32_t row = upward ? rows - 1 - i : i;
    // Within one row source and destination may overlap as well, which memmove allows and memcpy
    // does not.
    std::memmove(to.Row(static_cast<std::int32_t>(clippedTop) + row) + clippedLeft, in.Row(sourceY + row) + sourceX,
                 columns * sizeof(std::uint16_t));
  }
  Present(changed);
  return DD_OK;
}

ULONG IDirectDrawSurface::AddRef() { return ++references_; }

ULONG IDirectDrawSurface::Release() {
  const ULONG left = --references_;
  if (left != 0) return left;
  // A back buffer whose last reference goes first unhooks itself, so the front keeps no pointer to
  // a deleted surface.
  if (chainFront_ != nullptr) chainFront_->attached_ = nullptr;
  IDirectDrawSurface* back = attached_;
  attached_ = nullptr;
  if (back != nullptr) {
    // The back buffer may outlive the front when a caller still holds a reference from
    // GetAttachedSurface. It then stands alone, with no link to the deleted front.
    back->chainFront_ = nullptr;
    back->Release();
  }
  delete this;
  return 0;
}

// --- The DirectDraw object -----------------------------------------------------------------

IDirectDraw::~IDirectDraw() {
  // Surfaces may outlive their maker. Clearing owner_ also keeps a later object at the same
  // address from taking an old primary for its own.
  for (IDirectDrawSurface* surface : LiveSurfaces()) {
    if (surface->owner_ == this) surface->owner_ = nullptr;
  }
}

HRESULT DirectDrawCreate(GUID* /*driver*/, IDirectDraw** directDraw, void* outer) {
  HRESULT result = DD_OK;
  if (Fails("DirectDrawCreate", result)) return result;
  if (directDraw == nullptr || outer != nullptr) return DDERR_INVALIDPARAMS;
  *directDraw = new (std::nothrow) IDirectDraw();
  return *directDraw != nullptr ? DD_OK : DDERR_OUTOFMEMORY;
}

HRESULT IDirectDraw::SetCooperativeLevel(HWND window, DWORD flags) {
  HRESULT result = DD_OK;
  if (Fails("IDirectDraw::SetCooperativeLevel", result)) return result;
  // An exact match: either exclusive flag without the other, or any extra flag, is refused.
  const bool exclusive = flags == (DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
  if (!exclusive && flags != DDSCL_NORMAL) return DDERR_INVALIDPARAMS;
  const bool live = vantor::platform::FindWindowInfo(window) != nullptr;
  // Exclusive mode needs a live window. Normal mode also accepts null, but not a handle that leads
  // to no window.
  if (exclusive ? !live : (window != nullptr && !live)) return DDERR_INVALIDPARAMS;
  level_ = flags;
  window_ = window;
  // Zero stands for no mode set, which makes a later flip chain take the screen's size.
  if (!exclusive) modeWidth_ = modeHeight_ = 0;
  return DD_OK;
}

HRESULT IDirectDraw::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) {
  HRESULT result = DD_OK;
  if (Fails("IDirectDraw::SetDisplayMode", result)) return result;
  if ((level_ & DDSCL_EXCLUSIVE) == 0) return DDERR_NOEXCLUSIVEMODE;
  const auto w = static_cast<std::int32_t>(width);
  const auto h = static_cast<std::int32_t>(height);
  const auto bpp = static_cast<std::int32_t>(bitsPerPixel);
  // Values above INT32_MAX turn negative in the casts and are refused here with zero.
  if (w <= 0 || h <= 0 || w > kLargestSide || h > kLargestSide || bpp != 16) return DDERR_INVALIDMODE;
  const vantor::platform::DisplayOps& display = Display();
  if (!display.setDisplayMode(window_, w, h, bpp)) return DDERR_INVALIDMODE;
  // Remembered only once the driver has accepted, so a refused request leaves the earlier mode in
  // force.
  modeWidth_ = w;
  modeHeight_ = h;
  return DD_OK;
}

IDirectDrawSurface* IDirectDraw::MakeSurface(std::int32_t width, std::int32_t height, DWORD caps, HRESULT& result) {
  // Checked first, so that `width * 2` below cannot overflow.
  if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) {
    result = DDERR_INVALIDPARAMS;
    return nullptr;
  }
  const vantor::platform::DisplayOps& display = Display();
  std::int32_t pitch = display.surfacePitch(width);
  // The driver's pitch is raised to at least the bytes of one row, then to an even number: for
  // width 641 an answer of 1283 becomes 1284.
  pitch = std::max(pitch, width * 2);
  pitch += pitch & 1;  // rows of 16-bit pixels start on 16-bit boundaries
  // Byte offsets of rows are 32-bit values for the engine, so no surface may be larger than that.
  if (static_cast<std::int64_t>(pitch) * height > INT32_MAX) {
    result = DDERR_OUTOFMEMORY;
    return nullptr;
  }
  const std::size_t count = static_cast<std::size_t>(pitch / 2) * static_cast<std::size_t>(height);
  auto* pixels = static_cast<std::uint16_t*>(vantor::detail::NewPixelMemory(count * sizeof(std::uint16_t)));
  auto* surface = pixels != nullptr ? new (std::nothrow) IDirectDrawSurface() : nullptr;
  // Either allocation may have failed; freeing a null block does nothing, so one path serves both
  // cases.
  if (surface == nullptr) {
    std::free(pixels);
    result = DDERR_OUTOFMEMORY;
    return nullptr;
  }
  surface->pixels_ = pixels;
  surface->width_ = width;
  surface->height_ = height;
  surface->pitch_ = pitch;
  display.pixelLayout(surface->redMask_, surface->greenMask_, surface->blueMask_);
  const bool video = display.videoMemory();
  // The flag tells where the driver keeps surfaces, not what was asked for, so a request without
  // it may still come back with it.
  surface->caps_ = (caps & ~DDSCAPS_VIDEOMEMORY) | (video ? DDSCAPS_VIDEOMEMORY : 0);
  surface->window_ = window_;
  surface->owner_ = this;
  LiveSurfaces().insert(surface);
  result = DD_OK;
  return surface;
}

HRESULT IDirectDraw::CreateSurface(DDSURFACEDESC* description, IDirectDrawSurface** surface, void* outer) {
  HRESULT result = DD_OK;
  if (Fails("IDirectDraw::CreateSurface", result)) return result;
  if (surface == nullptr) return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  if (description == nullptr || outer != nullptr || description->dwSize != kSurfaceDescriptionSize) {
    return DDERR_INVALIDPARAMS;
  }
  if (level_ == 0) return DDERR_NOCOOPERATIVELEVELSET;
  const DWORD flags = description->dwFlags;
  // Caps count only when their flag is set. Without it they are zero, which leads to the plain
  // offscreen case.
  const DWORD caps = (flags & DDSD_CAPS) != 0 ? description->ddsCaps.dwCaps : 0;
  const vantor::platform::DisplayOps& display = Display();
  if ((caps & DDSCAPS_VIDEOMEMORY) != 0 && !display.videoMemory()) {
    return DDERR_OUTOFVIDEOMEMORY;
  }

  if ((caps & DDSCAPS_PRIMARYSURFACE) == 0) {
    if ((caps & (DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_BACKBUFFER)) != 0) return DDERR_INVALIDCAPS;
    if ((flags & DDSD_WIDTH) == 0 || (flags & DDSD_HEIGHT) == 0) return DDERR_INVALIDPARAMS;
    const DWORD kind = (caps & DDSCAPS_OFFSCREENPLAIN) != 0 ? caps : caps | DDSCAPS_OFFSCREENPLAIN;
    *surface = MakeSurface(static_cast<std::int32_t>(description->dwWidth),
                           static_cast<std::int32_t>(description->dwHeight), kind, result);
    return result;
  }

  for (const IDirectDrawSurface* live : LiveSurfaces()) {
    // The limit is per DirectDraw object: primaries made by another one, or whose maker is gone,
    // do not count.
    if (live->owner_ == this && (live->caps_ & DDSCAPS_PRIMARYSURFACE) != 0) return DDERR_PRIMARYSURFACEALREADYEXISTS;
  }
  if ((caps & DDSCAPS_FLIP) == 0) {
    // Windowed: the primary is the whole screen.
    if ((caps & (DDSCAPS_COMPLEX | DDSCAPS_BACKBUFFER)) != 0) return DDERR_INVALIDCAPS;
    // The caller's width and height are not consulted for a primary.
    int width = 0, height = 0;
    vantor::platform::ActiveDriver().window->screenSize(width, height);
    *surface = MakeSurface(width, height, caps, result);
    return result;
  }

  // Full screen: a flip chain of the display mode's size with one back buffer.
  if ((level_ & DDSCL_EXCLUSIVE) == 0) return DDERR_NOEXCLUSIVEMODE;
  if ((caps & DDSCAPS_COMPLEX) == 0 || (caps & DDSCAPS_BACKBUFFER) != 0) return DDERR_INVALIDCAPS;
  if ((flags & DDSD_BACKBUFFERCOUNT) == 0 || description->dwBackBufferCount != 1) return DDERR_INVALIDPARAMS;
  int width = modeWidth_, height = modeHeight_;
  if (width == 0 || height == 0) vantor::platform::ActiveDriver().window->screenSize(width, height);
  IDirectDrawSurface* front = MakeSurface(width, height, caps, result);
  if (front == nullptr) return result;
  IDirectDrawSurface* back =
      MakeSurface(width, height, (caps & ~DDSCAPS_PRIMARYSURFACE) | DDSCAPS_BACKBUFFER, result);
  if (back == nullptr) {
    // Gives up the half-built chain; `result` already holds the reason the back buffer failed.
    front->Release();
    return result;
  }
  // The front takes over the back buffer's first reference and gives it up in its own Release. The
  // caller receives only the front and reaches the back through GetAttachedSurface.
  front->attached_ = back;
  back->chainFront_ = front;
  *surface = front;
  return DD_OK;
}

ULONG IDirectDraw::AddRef() { return ++references_; }

ULONG IDirectDraw::Release() {
  const ULONG left = --references_;
  // The count is returned from a local, since the object may be gone by then.
  if (left == 0) delete this;
  return left;
}

// --- Platform-internal access --------------------------------------------------------------

namespace vantor::platform {

PixelBuffer SurfacePixels(const IDirectDrawSurface* surface) {
  return surface != nullptr ? SurfaceAccess::Pixels(*surface) : PixelBuffer{};
}

void LoseAllSurfaces() {
  // Only marks the surfaces; their pixels stay untouched until Restore clears them.
  for (IDirectDrawSurface* surface : LiveSurfaces()) SurfaceAccess::MarkLost(*surface);
}

// Each half of a flip chain counts, so one full-screen chain adds two.
int LiveSurfaceCount() { return static_cast<int>(LiveSurfaces().size()); }

}  // namespace vantor::platform
