// The 16-bit routines display setup installs in the engine's five slots: each hands the view of
// the back buffer to the drawing routine of its kind and reports an image of the wrong kind.
#include "engine/draw16.h"

#include "engine/back_buffer_view.h"
#include "images/image.h"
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

// Draws through `routine` into the current frame; an image drawn into itself is read from a copy.
std::int32_t DrawInto(Routine routine, std::int32_t x, std::int32_t y, Image* image) {
  if (image != nullptr && image == Vantor.library_.drawTarget) {
    Image copy;
    const Image* source = vantor::detail::DrawSource(Vantor, image, copy);
    if (source == nullptr) return 1;
    return Finish(routine(vantor::detail::BackBufferView(Vantor), x, y, source));
  }
  return Finish(routine(vantor::detail::BackBufferView(Vantor), x, y, image));
}

}  // namespace

std::int32_t Plot16(std::int32_t x, std::int32_t y, std::int32_t red, std::int32_t green, std::int32_t blue) {
  vantor::video::PlotPixel(vantor::detail::BackBufferView(Vantor), x, y, red, green, blue);
  return 1;
}

std::int32_t Draw16(std::int32_t x, std::int32_t y, Image* image) {
  return DrawInto(vantor::video::DrawPlain, x, y, image);
}

std::int32_t DrawMasked16(std::int32_t x, std::int32_t y, Image* image) {
  return DrawInto(vantor::video::DrawMasked, x, y, image);
}

std::int32_t DrawAlpha16(std::int32_t x, std::int32_t y, Image* image) {
  return DrawInto(vantor::video::DrawAlpha, x, y, image);
}

std::int32_t DrawAdd16(std::int32_t x, std::int32_t y, Image* image) {
  return DrawInto(vantor::video::DrawAdditive, x, y, image);
}
