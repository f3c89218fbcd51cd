// The 16-bit routines display setup installs in the engine's five slots: each hands the view of
// the back buffer to the drawing routine of its kind and reports an image of the wrong kind.
#include "engine/draw16.h"

#include "engine/back_buffer_view.h"
#include "images/image.h"
#include "video/draw_image_internal.h"
#include "video/draw_routines.h"

namespace {

std::int32_t Finish(vantor::video::DrawResult result) {
  if (result == vantor::video::DrawResult::kWrongKind) {
    Vantor.ReportError(IMAGEUSE_FAILED);
    return 0;
  }
  return 1;
}

using Routine = vantor::video::DrawResult (*)(const vantor::FrameView&, std::int32_t, std::int32_t, const Image*);

// The image target drawn into itself: read from a copy, so that no row is read after it was
// written. Out of line, so the usual draw pays one comparison for it.
[[gnu::noinline]] std::int32_t DrawFromCopy(Routine routine, std::int32_t x, std::int32_t y, Image* image) {
  Image copy;
  const Image* source = vantor::detail::DrawSource(Vantor, image, copy);
  if (source == nullptr) return 1;
  return Finish(routine(vantor::detail::BackBufferView(Vantor), x, y, source));
}

bool IsTarget(const Image* image) { return image != nullptr && image == Vantor.library_.drawTarget; }

// A slot routine of one kind. With the back buffer as the target (the usual case), the whole
// routine is inlined here: its frame view lives in registers.
template <std::uint8_t Kind>
std::int32_t DrawSlot(Routine routine, std::int32_t x, std::int32_t y, Image* image) {
  if (Vantor.library_.drawTarget == nullptr) {
    return Finish(vantor::detail::DrawImage<Kind>(vantor::detail::BackBufferView(Vantor), x, y, image));
  }
  if (IsTarget(image)) return DrawFromCopy(routine, x, y, image);
  return Finish(routine(vantor::detail::BackBufferView(Vantor), x, y, image));
}

}  // namespace

std::int32_t Plot16(std::int32_t x, std::int32_t y, std::int32_t red, std::int32_t green, std::int32_t blue) {
  vantor::video::PlotPixel(vantor::detail::BackBufferView(Vantor), x, y, red, green, blue);
  return 1;
}

std::int32_t Draw16(std::int32_t x, std::int32_t y, Image* image) {
  return DrawSlot<DRAW_PLAIN>(vantor::video::DrawPlain, x, y, image);
}

std::int32_t DrawMasked16(std::int32_t x, std::int32_t y, Image* image) {
  return DrawSlot<DRAW_MASKED>(vantor::video::DrawMasked, x, y, image);
}

std::int32_t DrawAlpha16(std::int32_t x, std::int32_t y, Image* image) {
  return DrawSlot<DRAW_ALPHA>(vantor::video::DrawAlpha, x, y, image);
}

std::int32_t DrawAdd16(std::int32_t x, std::int32_t y, Image* image) {
  return DrawSlot<DRAW_ADDITIVE>(vantor::video::DrawAdditive, x, y, image);
}
