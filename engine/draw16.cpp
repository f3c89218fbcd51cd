// The 16-bit routines display setup installs in the engine's five slots: each hands the view of
// the back buffer to the drawing routine of its kind and reports an image of the wrong kind.
#include "engine/draw16.h"

#include "engine/back_buffer_view.h"
#include "video/draw_routines.h"

namespace {

std::int32_t Finish(vantor::video::DrawResult result) {
  if (result == vantor::video::DrawResult::kWrongKind) {
    Vantor.ReportError(IMAGEUSE_FAILED);
    return 0;
  }
  return 1;
}

}  // namespace

std::int32_t Plot16(std::int32_t x, std::int32_t y, std::int32_t red, std::int32_t green, std::int32_t blue) {
  vantor::video::PlotPixel(vantor::detail::BackBufferView(Vantor), x, y, red, green, blue);
  return 1;
}

std::int32_t Draw16(std::int32_t x, std::int32_t y, Image* image) {
  return Finish(vantor::video::DrawPlain(vantor::detail::BackBufferView(Vantor), x, y, image));
}

std::int32_t DrawMasked16(std::int32_t x, std::int32_t y, Image* image) {
  return Finish(vantor::video::DrawMasked(vantor::detail::BackBufferView(Vantor), x, y, image));
}

std::int32_t DrawAlpha16(std::int32_t x, std::int32_t y, Image* image) {
  return Finish(vantor::video::DrawAlpha(vantor::detail::BackBufferView(Vantor), x, y, image));
}

std::int32_t DrawAdd16(std::int32_t x, std::int32_t y, Image* image) {
  return Finish(vantor::video::DrawAdditive(vantor::detail::BackBufferView(Vantor), x, y, image));
}
