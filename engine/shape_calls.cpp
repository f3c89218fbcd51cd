// The drawing calls with options and the shape calls: each hands the current frame (the back
// buffer or the image target) to its routine below the engine and says why it refused.
#include <cstdint>

#include "base/debugger.h"
#include "engine/back_buffer_view.h"
#include "engine/windx.h"
#include "images/image.h"
#include "video/draw_part_internal.h"
#include "video/primitives.h"
#include "video/transform_draw.h"

namespace {

using vantor::video::DrawResult;

// The image target drawn into itself is read from a copy. Out of line, so the usual draw pays
// one comparison for it.
[[gnu::noinline]] vantor::video::DrawOutcome DrawFromCopy(WinDX& e, std::int32_t x, std::int32_t y, Image* image,
                                                         std::uint8_t kind, const DrawOptions& options) {
  // `copy` is declared here so that it outlives the draw: `source` may point to it, and the
  // routine reads through that pointer until it returns.
  Image copy;
  const Image* source = vantor::detail::DrawSource(e, image, copy);
  if (source == nullptr) return {};
  return vantor::video::DrawImageWithOptions(vantor::detail::BackBufferView(e), x, y, source, kind, options);
}

// With the back buffer as the target and an image other than the target, the usual case, the
// plain part of an image is drawn inline here (video/draw_part_internal.h).
template <std::uint8_t Kind>
std::int32_t DrawWithOptions(WinDX& e, const char* call, std::int32_t x, std::int32_t y, Image* image,
                             const DrawOptions& options) {
  // An image that is the target itself takes the copying path, any other the inline one. The null
  // test is needed because a null image would equal a `drawTarget` that is null too; as it stands,
  // a null image goes on to the inline routine, whose outcome decides the return value.
  const vantor::video::DrawOutcome outcome =
      image != nullptr && image == e.library_.drawTarget
          ? DrawFromCopy(e, x, y, image, Kind, options)
          : vantor::detail::DrawImageWithOptions<Kind>(vantor::detail::BackBufferView(e), x, y, image, options);
  // Two results give 0: a wrong kind is reported as an engine error, a refusal goes to the debug
  // log with its reason after the call's name. Everything else falls to the default and returns 1,
  // so a failure added to `DrawResult` needs a case of its own here.
  switch (outcome.result) {
    case DrawResult::kWrongKind: e.ReportError(IMAGEUSE_FAILED); return 0;
    case DrawResult::kRefused: DebugLog.Write(call, outcome.refusal); return 0;
    default: return 1;
  }
}

// The paint is made from the view of the current target, so it belongs to that target and is built
// anew for each call. Callers take the view and the paint as two arguments of one call, whose
// order of evaluation the language leaves open; neither may therefore change what the other sees.
vantor::video::Paint PaintOf(WinDX& e, std::int32_t red, std::int32_t green, std::int32_t blue,
                             std::int32_t opacity) {
  return vantor::video::MakePaint(vantor::detail::BackBufferView(e), red, green, blue, opacity);
}

// Checks both radii before any view is taken. 0 is accepted, -1 is refused, and the upper limit
// matters because a 32-bit radius can reach 2147483647. A refusal is logged under `call`, and the
// caller then draws nothing.
bool RadiiAccepted(const char* call, std::int64_t rx, std::int64_t ry) {
  if (rx >= 0 && ry >= 0 && rx <= vantor::video::kLargestRadius && ry <= vantor::video::kLargestRadius) return true;
  DebugLog.Write(call, "a radius below 0 or above 2^30");
  return false;
}

// Refuses only a null pointer that comes with a positive count: null with 5 is logged, null with 0
// passes in silence. True therefore does not mean there is something to draw, and callers still
// have to test the count.
bool PointsAccepted(const char* call, const Vertex* points, std::int32_t count) {
  if (count <= 0 || points != nullptr) return true;
  DebugLog.Write(call, "no points given for a count above 0");
  return false;
}

}  // namespace

// The kind is a template argument, so each of the four calls gets its own instance of
// `DrawWithOptions`; the text is the prefix of its refusals in the debug log. Returns 1, or 0 when
// the draw was refused or the image is of another kind.
std::int32_t WinDX::DrawPlainEx(std::int32_t x, std::int32_t y, Image* image, const DrawOptions& options) {
  return DrawWithOptions<DRAW_PLAIN>(*this, "WinDX::DrawPlainEx: refused:", x, y, image, options);
}

std::int32_t WinDX::DrawMaskedEx(std::int32_t x, std::int32_t y, Image* image, const DrawOptions& options) {
  return DrawWithOptions<DRAW_MASKED>(*this, "WinDX::DrawMaskedEx: refused:", x, y, image, options);
}

std::int32_t WinDX::DrawAlphaEx(std::int32_t x, std::int32_t y, Image* image, const DrawOptions& options) {
  return DrawWithOptions<DRAW_ALPHA>(*this, "WinDX::DrawAlphaEx: refused:", x, y, image, options);
}

std::int32_t WinDX::DrawAdditiveEx(std::int32_t x, std::int32_t y, Image* image, const DrawOptions& options) {
  return DrawWithOptions<DRAW_ADDITIVE>(*this, "WinDX::DrawAdditiveEx: refused:", x, y, image, options);
}

void WinDX::DrawPoint(std::int32_t x, std::int32_t y, std::int32_t red, std::int32_t green, std::int32_t blue,
                      std::int32_t opacity) {
  vantor::video::DrawPoint(vantor::detail::BackBufferView(*this), x, y, PaintOf(*this, red, green, blue, opacity));
}

// The end points go down unchecked and unclipped, in the order given.
void WinDX::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t red,
                     std::int32_t green, std::int32_t blue, std::int32_t opacity) {
  vantor::video::DrawLine(vantor::detail::BackBufferView(*this), x1, y1, x2, y2,
                          PaintOf(*this, red, green, blue, opacity));
}

void WinDX::DrawRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t red,
                          std::int32_t green, std::int32_t blue, std::int32_t opacity) {
  vantor::video::DrawRectOutline(vantor::detail::BackBufferView(*this), x1, y1, x2, y2,
                                 PaintOf(*this, red, green, blue, opacity));
}

void WinDX::FillCircle(std::int32_t cx, std::int32_t cy, std::int32_t radius, std::int32_t red, std::int32_t green,
                       std::int32_t blue, std::int32_t opacity) {
  // A circle is an ellipse with equal radii, so the one radius is tested and passed twice; `true`
  // asks for the filled form, `false` in `DrawCircle` for the outline.
  if (!RadiiAccepted("WinDX::FillCircle: refused:", radius, radius)) return;
  vantor::video::DrawEllipse(vantor::detail::BackBufferView(*this), cx, cy, radius, radius, true,
                             PaintOf(*this, red, green, blue, opacity));
}

void WinDX::DrawCircle(std::int32_t cx, std::int32_t cy, std::int32_t radius, std::int32_t red, std::int32_t green,
                       std::int32_t blue, std::int32_t opacity) {
  if (!RadiiAccepted("WinDX::DrawCircle: refused:", radius, radius)) return;
  vantor::video::DrawEllipse(vantor::detail::BackBufferView(*this), cx, cy, radius, radius, false,
                             PaintOf(*this, red, green, blue, opacity));
}

void WinDX::FillEllipse(std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry, std::int32_t red,
                        std::int32_t green, std::int32_t blue, std::int32_t opacity) {
  if (!RadiiAccepted("WinDX::FillEllipse: refused:", rx, ry)) return;
  vantor::video::DrawEllipse(vantor::detail::BackBufferView(*this), cx, cy, rx, ry, true,
                             PaintOf(*this, red, green, blue, opacity));
}

void WinDX::DrawEllipse(std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry, std::int32_t red,
                        std::int32_t green, std::int32_t blue, std::int32_t opacity) {
  if (!RadiiAccepted("WinDX::DrawEllipse: refused:", rx, ry)) return;
  // The qualified name is needed: plain `DrawEllipse` would find this member rather than the
  // routine in `vantor::video`.
  vantor::video::DrawEllipse(vantor::detail::BackBufferView(*this), cx, cy, rx, ry, false,
                             PaintOf(*this, red, green, blue, opacity));
}

void WinDX::FillTriangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t x3,
                         std::int32_t y3, std::int32_t red, std::int32_t green, std::int32_t blue,
                         std::int32_t opacity) {
  // The array lives until the routine returns, and its count is fixed at 3, so the point checks of
  // `FillPolygon` are not needed.
  const Vertex corners[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
  vantor::video::FillPolygon(vantor::detail::BackBufferView(*this), corners, 3,
                             PaintOf(*this, red, green, blue, opacity));
}

void WinDX::FillPolygon(const Vertex* points, std::int32_t count, std::int32_t red, std::int32_t green,
                        std::int32_t blue, std::int32_t opacity) {
  // The pointer check runs first, so a null pointer with a count of 2 is still logged, while valid
  // points with a count of 2 are ignored in silence. The count test also protects the cast below:
  // -1 would become a huge `std::size_t`.
  if (!PointsAccepted("WinDX::FillPolygon: refused:", points, count) || count < 3) return;
  vantor::video::FillPolygon(vantor::detail::BackBufferView(*this), points, static_cast<std::size_t>(count),
                             PaintOf(*this, red, green, blue, opacity));
}

void WinDX::DrawPolyline(const Vertex* points, std::int32_t count, std::int32_t red, std::int32_t green,
                         std::int32_t blue, std::int32_t opacity) {
  // A single point is passed on, unlike in `FillPolygon`, which needs three. Counts of 0 or less
  // end here, before the cast to an unsigned size.
  if (!PointsAccepted("WinDX::DrawPolyline: refused:", points, count) || count <= 0) return;
  vantor::video::DrawPolyline(vantor::detail::BackBufferView(*this), points, static_cast<std::size_t>(count),
                              PaintOf(*this, red, green, blue, opacity));
}
