// Drawing into an image instead of the back buffer: choosing the target, its frame view, and
// the copy that lets a game draw the target into itself.
#include <cstring>

#include "base/debugger.h"
#include "engine/back_buffer_view.h"
#include "engine/windx.h"
#include "images/image.h"
#include "platform/text/text_raster.h"

// The null test must come first, because the later ones read the image. A refusal leaves the
// previous target in force.
bool WinDX::SetDrawTarget(Image* image) {
  const char* why = nullptr;
  if (image == nullptr) {
    why = "no image";
  } else if (image->kind != DRAW_PLAIN && image->kind != DRAW_MASKED) {
    why = "the image is not of kind DRAW_PLAIN or DRAW_MASKED";
  } else if (!image->Has16BitPixels()) {
    why = "the image has no 16-bit pixels";
  }
  if (why != nullptr) {
    DebugLog.Write("WinDX::SetDrawTarget: refused:", why);
    ReportError(IMAGEUSE_FAILED);
    return false;
  }
  library_.drawTarget = image;
  // Emptying the table makes DrawTargetView compute the row offsets anew for this image.
  library_.drawTargetRows.clear();
  return true;
}

void WinDX::ResetDrawTarget() { library_.drawTarget = nullptr; }

Image* WinDX::GetDrawTarget() { return library_.drawTarget; }

// A target must be set before this is called, as the pointer is followed unchecked. Size and
// pixels are read from the image at each call, so a change made after SetDrawTarget is seen.
vantor::FrameView vantor::detail::DrawTargetView(WinDX& engine) {
  Image& image = *engine.library_.drawTarget;
  vantor::FrameView view;
  if (!image.Has16BitPixels()) return view;  // no pixels: nothing is written
  const std::int32_t w = image.width, h = image.height;
  std::vector<std::int32_t>& rows = engine.library_.drawTargetRows;
  // Offsets past the int32 range cannot be stored; such an image takes no single pixels.
  const bool fits = static_cast<std::int64_t>(w) * 2 * h <= INT32_MAX;
  // The entry count reveals a changed height and rows[1] a changed width, so an unchanged size
  // reuses the table. An image of 100 by 50 gets 51 entries, from 0 in steps of 200 up to 10000.
  if (fits && (rows.size() != static_cast<std::size_t>(h) + 1 || (h > 0 && rows[1] != 2 * w))) {
    rows.resize(static_cast<std::size_t>(h) + 1);
    for (std::int32_t i = 0; i <= h; ++i) rows[static_cast<std::size_t>(i)] = 2 * w * i;
  }
  view.pixels = reinterpret_cast<std::uint16_t*>(image.pixels);
  // A pitch of 0 marks an image too large for the offsets; DrawTextIntoTarget turns such a view
  // down.
  view.pitch = fits ? 2 * w : 0;
  view.width = w;
  view.height = h;
  // The clip edges are inclusive and span the whole image; the engine's clip rectangle plays no
  // part here.
  view.clip = {0, 0, w - 1, h - 1};
  view.format = displayFormat;
  if (fits) view.rowOffset = rows;
  return view;
}

// Returns the image itself unless it is the current target with pixels. The duplicate lives in the
// caller's `copy`, which must outlast the use of the returned pointer.
const Image* vantor::detail::DrawSource(WinDX& engine, const Image* image, Image& copy) {
  if (image == nullptr || image != engine.library_.drawTarget || !image->Has16BitPixels()) return image;
  const std::size_t count = static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height);
  copy.Allocate(image->width, image->height, IMG_16BIT | IMG_ALPHA);
  if (!copy.Has16BitPixels()) return nullptr;  // no memory for the copy: nothing is drawn
  std::memcpy(copy.pixels, image->pixels, 2 * count);
  // The alpha plane holds one byte per pixel, against two for the colours, hence the plain count.
  if (image->HasAlphaPlane() && copy.HasAlphaPlane()) std::memcpy(copy.alpha, image->alpha, count);
  // The draw routines refuse an image of another kind, so the copy has to carry the original's.
  copy.kind = image->kind;
  return &copy;
}

std::int32_t vantor::detail::DrawTextIntoTarget(WinDX& engine, std::int32_t x, std::int32_t y, const char* text) {
  const vantor::FrameView view = DrawTargetView(engine);
  // The target is checked before the text, so even an empty string gives 0 when there is nowhere
  // to write.
  if (!view.Writable() || view.pitch == 0) return 0;
  vantor::platform::PixelBuffer target;
  target.pixels = view.pixels;
  target.width = view.width;
  target.height = view.height;
  target.pitch = view.pitch;
  // The display's masks are used because the target's pixels share the display's layout, as the
  // view's format says.
  target.redMask = static_cast<std::uint32_t>(displayFormat.redMask);
  target.greenMask = static_cast<std::uint32_t>(displayFormat.greenMask);
  target.blueMask = static_cast<std::uint32_t>(displayFormat.blueMask);
  // Null text counts as empty, which succeeds without reaching the rasterizer.
  const auto length = text != nullptr ? static_cast<std::int32_t>(std::strlen(text)) : 0;
  if (length == 0) return 1;
  return vantor::platform::RasterizeText(target, x, y, text, length, engine.textColor) ? 1 : 0;
}
