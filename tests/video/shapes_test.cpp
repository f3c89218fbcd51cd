// The shapes: every call held to the reference model over a table of shapes (inside, across
// the edges and far outside the frame), in both layouts, opaque and blended, with and without a
// clip rectangle; a few shapes worked out by hand; shared edges; and the inputs that are refused.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "base/debugger.h"
#include "tests/video/test_frame.h"
#include "tests/support/sim_fixture.h"
#include "tests/video/draw_model.h"

namespace {

using vantor::test::Layout;
using vantor::test::ModelFrame;
using vantor::test::TestFrame;

// The largest radius the library accepts. The distance from -kFar to kFar is 2^31, one more than a
// signed 32-bit integer holds, so these shapes catch arithmetic done too narrowly.
constexpr std::int32_t kFar = 1 << 30;

// Pairs a library call with a separate test of the same geometry: draw paints through Vantor,
// inside answers for one pixel. Since inside is only yes or no, a pixel reached by two parts of a
// shape is still expected to be blended once.
struct Shape {
  std::string name;
  std::function<void(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t opacity)> draw;
  std::function<bool(std::int64_t x, std::int64_t y)> inside;
};

// The lambdas outlive this call inside the Shape, so they capture the coordinates by value.
Shape Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  return {"line " + std::to_string(x1) + "," + std::to_string(y1) + " " + std::to_string(x2) + "," +
              std::to_string(y2),
          [=](std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t o) {
            Vantor.DrawLine(x1, y1, x2, y2, r, g, b, o);
          },
          [=](std::int64_t x, std::int64_t y) { return vantor::test::OnLine(x, y, x1, y1, x2, y2); }};
}

Shape Ellipse(std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry, bool filled) {
  return {std::string(filled ? "filled" : "outlined") + " ellipse " + std::to_string(cx) + "," + std::to_string(cy) +
              " " + std::to_string(rx) + "x" + std::to_string(ry),
          [=](std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t o) {
            // Equal radii go through the circle calls and unequal ones through the ellipse calls,
            // so the table reaches both; the model uses the ellipse test for either.
            if (rx == ry) {
              filled ? Vantor.FillCircle(cx, cy, rx, r, g, b, o) : Vantor.DrawCircle(cx, cy, rx, r, g, b, o);
            } else {
              filled ? Vantor.FillEllipse(cx, cy, rx, ry, r, g, b, o) : Vantor.DrawEllipse(cx, cy, rx, ry, r, g, b, o);
            }
          },
          [=](std::int64_t x, std::int64_t y) {
            return filled ? vantor::test::InEllipse(x - cx, y - cy, rx, ry)
                          : vantor::test::OnEllipseOutline(x - cx, y - cy, rx, ry);
          }};
}

Shape Polygon(const std::string& name, std::vector<Vertex> points) {
  return {"polygon " + name,
          [=](std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t o) {
            // Three points go through FillTriangle, any other count through FillPolygon. Both
            // answer to the same InPolygon test, so they must agree on which edge pixels belong to
            // a shape.
            if (points.size() == 3) {
              Vantor.FillTriangle(points[0].x, points[0].y, points[1].x, points[1].y, points[2].x, points[2].y, r, g,
                                  b, o);
            } else {
              Vantor.FillPolygon(points.data(), static_cast<std::int32_t>(points.size()), r, g, b, o);
            }
          },
          [=](std::int64_t x, std::int64_t y) { return vantor::test::InPolygon(x, y, points); }};
}

Shape Polyline(const std::string& name, std::vector<Vertex> points) {
  return {"polyline " + name,
          [=](std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t o) {
            Vantor.DrawPolyline(points.data(), static_cast<std::int32_t>(points.size()), r, g, b, o);
          },
          [=](std::int64_t x, std::int64_t y) {
            // A single point has no segment, so the loop below would not run; it counts as one
            // pixel. The loop joins neighbours only, so the last point is not connected back to
            // the first.
            if (points.size() == 1) return x == points[0].x && y == points[0].y;
            for (std::size_t i = 1; i < points.size(); ++i) {
              if (vantor::test::OnLine(x, y, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y)) return true;
            }
            return false;
          }};
}

Shape Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  return {"rectangle " + std::to_string(x1) + "," + std::to_string(y1) + " " + std::to_string(x2) + "," +
              std::to_string(y2),
          [=](std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t o) {
            Vantor.DrawRectangle(x1, y1, x2, y2, r, g, b, o);
          },
          [=](std::int64_t x, std::int64_t y) {
            // Outline only, with both corners inclusive: 3,2 to 20,12 has two rows of 18 pixels
            // and two columns of 9 between them, 54 in all. Equal coordinates collapse it to a
            // line or a single pixel.
            return x >= x1 && x <= x2 && y >= y1 && y <= y2 && (x == x1 || x == x2 || y == y1 || y == y2);
          }};
}

// The coordinates are chosen for the 36 × 30 frame that the test attaches. The line from INT32_MIN
// to INT32_MAX spans 2^32 - 1 columns, and the outlined ellipse centred at kFar with radius kFar
// reaches the frame with its left tip at (0, 10).
std::vector<Shape> Shapes() {
  return {Line(2, 3, 30, 9),
          Line(30, 9, 2, 3),
          Line(5, 2, 9, 27),
          Line(20, 20, 3, 1),
          Line(-10, 5, 50, 5),
          Line(7, -4, 7, 40),
          Line(-kFar, -kFar, kFar, kFar),
          Line(INT32_MIN, 3, INT32_MAX, 29),
          Line(4, 4, 4, 4),
          Line(0, 0, 35, 35),
          Rectangle(3, 2, 20, 12),
          Rectangle(-5, -5, 100, 8),
          Rectangle(6, 6, 6, 6),
          Rectangle(6, 4, 6, 10),
          Rectangle(-kFar, -kFar, kFar, kFar),
          Ellipse(15, 12, 0, 0, true),
          Ellipse(15, 12, 1, 1, true),
          Ellipse(15, 12, 6, 6, true),
          Ellipse(15, 12, 6, 6, false),
          Ellipse(2, 27, 9, 9, false),
          Ellipse(18, 14, 11, 4, true),
          Ellipse(18, 14, 11, 4, false),
          Ellipse(18, 14, 2, 9, false),
          Ellipse(10, 10, kFar, kFar, true),
          Ellipse(kFar, 10, kFar, 3, false),
          Polygon("triangle", {{2, 2}, {25, 6}, {8, 24}}),
          Polygon("triangle turned the other way", {{8, 24}, {25, 6}, {2, 2}}),
          Polygon("flat-topped triangle", {{3, 4}, {20, 4}, {11, 20}}),
          Polygon("thin sliver", {{0, 0}, {35, 1}, {0, 2}}),
          Polygon("huge triangle", {{-kFar, -kFar}, {kFar, -kFar / 2}, {0, kFar}}),
          Polygon("convex hexagon", {{10, 2}, {22, 3}, {28, 12}, {21, 24}, {9, 23}, {4, 12}}),
          Polygon("concave arrow", {{2, 2}, {30, 14}, {2, 26}, {10, 14}}),
          Polyline("zigzag", {{1, 1}, {12, 20}, {20, 3}, {33, 27}, {33, 27}, {5, 26}}),
          Polyline("one point", {{6, 7}})};
}

struct Setting {
  Layout layout;
  std::int32_t opacity;
  bool clipped;
};

class ShapesModel : public vantor::test::SimTest, public ::testing::WithParamInterface<Setting> {};

TEST_P(ShapesModel, EveryShapeMatchesTheModel) {
  const Setting& s = GetParam();
  std::mt19937 rng(3);
  TestFrame frame;
  for (const Shape& shape : Shapes()) {
    frame.Attach(36, 30, s.layout);
    // Noise instead of a flat ground shows whether blending really reads each pixel. Bit 15 is
    // kept clear; in 555 it belongs to no colour field.
    for (auto& p : frame.pixels) p = static_cast<std::uint16_t>(rng() & 0x7FFF);
    if (s.clipped) Vantor.SetClipRect(4, 3, 29, 24);
    // Taken after the noise is written and before the shape is drawn, so that library and model
    // start from the same pixels.
    ModelFrame model = vantor::test::ModelOf(frame);
    vantor::test::ModelPaint(model, vantor::test::ModelColour(200, 120, 40, displayFormat), s.opacity, shape.inside);
    shape.draw(200, 120, 40, s.opacity);
    ASSERT_EQ(frame.pixels, model.pixels) << shape.name;
  }
}

// Four of the eight combinations, picked so that each layout runs both opaque and blended, and
// both clipped and unclipped. The generated names, such as 565_opacity100_clipped, must be unique
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Settings, ShapesModel,
                         ::testing::Values(Setting{Layout::k565, 255, false}, Setting{Layout::k565, 100, true},
                                           Setting{Layout::k555, 255, true}, Setting{Layout::k555, 37, false}),
                         [](const ::testing::TestParamInfo<Setting>& param) {
                           return std::string(param.param.layout == Layout::k565 ? "565" : "555") + "_opacity" +
                                  std::to_string(param.param.opacity) + (param.param.clipped ? "_clipped" : "");
                         });

class ShapesByHand : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    frame.Attach(16, 12, Layout::k565);
  }
  // Shows the top left w × h pixels, one line per row. Any value but 0 becomes #, so the colour
  // itself is not checked and the frame must start at 0.
  std::string Picture(std::int32_t w, std::int32_t h) {
    std::string out;
    for (std::int32_t y = 0; y < h; ++y) {
      for (std::int32_t x = 0; x < w; ++x) out += frame.At(x, y) == 0 ? '.' : '#';
      out += '\n';
    }
    return out;
  }
  TestFrame frame;
};

// The line drops 2 rows over 5 columns, so y is 2x / 5 rounded: 0, 0, 1, 1, 2, 2. In the triangle
// the slanted edge is x + y = 6, whose pixels are left out: row y holds 6 - y pixels, and row 6
// none. Attaching again gives each picture an empty frame.
TEST_F(ShapesByHand, SmallShapesLookAsDrawn) {
  Vantor.DrawLine(0, 0, 5, 2, 255, 255, 255);
  EXPECT_EQ(Picture(6, 3), "##....\n..##..\n....##\n");
  frame.Attach(16, 12, Layout::k565);
  Vantor.DrawCircle(3, 3, 3, 255, 255, 255);
  EXPECT_EQ(Picture(7, 7),
            "..###..\n"
            ".#...#.\n"
            "#.....#\n"
            "#.....#\n"
            "#.....#\n"
            ".#...#.\n"
            "..###..\n");
  frame.Attach(16, 12, Layout::k565);
  Vantor.FillTriangle(0, 0, 6, 0, 0, 6, 255, 255, 255);
  EXPECT_EQ(Picture(7, 7),
            "######.\n"
            "#####..\n"
            "####...\n"
            "###....\n"
            "##.....\n"
            "#......\n"
            ".......\n");
}

// Opacity 127 turns white on black into 0x7BEF. The diagonal is x + y = 12; its pixels, such as
// (6, 6), would be brighter if both triangles drew them and black if neither did. Right and bottom
// edges are left out, so the square covers 1 to 10 both ways, 100 pixels.
TEST_F(ShapesByHand, TrianglesSharingAnEdgeBlendEachPixelOnce) {
  frame.Attach(16, 12, Layout::k565, 0);
  // Two halves of the square from (1, 1) to (11, 11), split along its diagonal, half opaque.
  Vantor.FillTriangle(1, 1, 11, 1, 1, 11, 255, 255, 255, 127);
  Vantor.FillTriangle(11, 1, 11, 11, 1, 11, 255, 255, 255, 127);
  for (std::int32_t y = 0; y < 12; ++y) {
    for (std::int32_t x = 0; x < 16; ++x) {
      const bool inSquare = x >= 1 && x <= 10 && y >= 1 && y <= 10;
      EXPECT_EQ(frame.At(x, y), inSquare ? 0x7BEF : 0) << x << "," << y;
    }
  }
}

TEST_F(ShapesByHand, APolygonOfAMillionPointsFillsItsOutline) {
  // The square from (2, 2) to (14, 10) walked with a quarter of a million points per side.
  std::vector<Vertex> points;
  // Along the top about 20833 points share each column, so nearly all neighbouring points coincide
  // and their edges have no length. That side stops at column 13; the corner (14, 2) is the first
  // point of the next loop.
  const int perSide = 250000;
  for (int i = 0; i < perSide; ++i) points.push_back({2 + 12 * i / perSide, 2});
  for (int i = 0; i < perSide; ++i) points.push_back({14, 2 + 8 * i / perSide});
  for (int i = 0; i < perSide; ++i) points.push_back({14 - 12 * i / perSide, 10});
  for (int i = 0; i < perSide; ++i) points.push_back({2, 10 - 8 * i / perSide});
  Vantor.FillPolygon(points.data(), static_cast<std::int32_t>(points.size()), 255, 255, 255);
  for (std::int32_t y = 0; y < 12; ++y) {
    for (std::int32_t x = 0; x < 16; ++x) {
      // The right and bottom edges are left out here too: 12 × 8 = 96 pixels.
      EXPECT_EQ(frame.At(x, y), x >= 2 && x < 14 && y >= 2 && y < 10 ? 0xFFFF : 0) << x << "," << y;
    }
  }
}

TEST_F(ShapesByHand, EmptyAndRefusedShapesDrawNothing) {
  DebugLog.Open("debug.txt");
  const Vertex two[2] = {{1, 1}, {9, 9}};
  Vantor.FillPolygon(two, 0, 255, 255, 255);
  Vantor.FillPolygon(two, 1, 255, 255, 255);
  Vantor.FillPolygon(two, 2, 255, 255, 255);
  Vantor.FillPolygon(nullptr, 0, 255, 255, 255);
  Vantor.DrawPolyline(two, 0, 255, 255, 255);
  Vantor.DrawPolyline(two, -3, 255, 255, 255);
  Vantor.DrawRectangle(5, 5, 4, 8, 255, 255, 255);
  Vantor.DrawLine(1, 1, 9, 9, 255, 255, 255, 0);
  // Read before the next group of calls, to show that those above are quietly empty: too few
  // points for an area, a right edge left of the left one, opacity 0. The four calls below are
  // refused and logged.
  EXPECT_EQ(DebugText().find("refused"), std::string::npos);
  Vantor.FillPolygon(nullptr, 4, 255, 255, 255);
  Vantor.DrawPolyline(nullptr, 2, 255, 255, 255);
  Vantor.FillCircle(5, 5, -1, 255, 255, 255);
  Vantor.DrawEllipse(5, 5, 3, INT32_MAX, 255, 255, 255);
  for (std::uint16_t p : frame.pixels) ASSERT_EQ(p, 0);
  const std::string log = DebugText();
  EXPECT_NE(log.find("WinDX::FillPolygon: refused:  no points given for a count above 0"), std::string::npos) << log;
  EXPECT_NE(log.find("WinDX::DrawPolyline: refused:  no points given for a count above 0"), std::string::npos);
  EXPECT_NE(log.find("WinDX::FillCircle: refused:  a radius below 0 or above 2^30"), std::string::npos);
  EXPECT_NE(log.find("WinDX::DrawEllipse: refused:  a radius below 0 or above 2^30"), std::string::npos);
}

// No draw target is set, so these calls aim at the back buffer, which may be drawn on only while
// it is locked.
TEST_F(ShapesByHand, NothingIsDrawnWithoutALock) {
  Vantor.library_.backBufferLocked = false;
  Vantor.FillCircle(5, 5, 4, 255, 255, 255);
  Vantor.DrawLine(0, 0, 15, 11, 255, 255, 255);
  for (std::uint16_t p : frame.pixels) ASSERT_EQ(p, 0);
}

}  // namespace
