// Locking, clearing, filling and text on the back surface.
#include <gtest/gtest.h>

#include <string>

#include "base/debugger.h"
#include "images/image.h"
#include "platform/api/ddraw.h"
#include "platform/api/ddraw_internal.h"
#include "tests/engine/surface_frame.h"

namespace {

using vantor::platform::SurfacePixels;
namespace sim = vantor::sim;

// Checks what the engine writes to the back surface by reading the simulated surface's memory
// directly. A typical test makes a frame, paints every 16-bit pixel with a known value, locks,
// draws, unlocks, and then counts the pixels that no longer hold that value. Failed locks, a
// missing surface and a refused device context are covered too: drawing must then leave the
// surface alone and the engine's status and log must say the right thing, or nothing.
class FramePixels : public vantor::test::SurfaceFrameTest {
 protected:
  std::uint16_t Back(int x, int y) const { return SurfacePixels(Vantor.backSurface).Row(y)[x]; }
  // Fills every byte of the back surface, padding included.
  void Paint(std::uint16_t value) {
    const auto pixels = SurfacePixels(Vantor.backSurface);
    for (int y = 0; y < pixels.height; ++y) {
      // The pitch is in bytes and a pixel takes two, so pitch / 2 covers the row with its padding,
      // which may be more than the visible width.
      for (int x = 0; x < pixels.pitch / 2; ++x) pixels.Row(y)[x] = value;
    }
  }
  // Counts over the padding as well, so a write past the visible right edge shows up even though
  // Back is not asked about it.
  int CountNot(std::uint16_t value) const {
    const auto pixels = SurfacePixels(Vantor.backSurface);
    int n = 0;
    for (int y = 0; y < pixels.height; ++y) {
      for (int x = 0; x < pixels.pitch / 2; ++x) n += pixels.Row(y)[x] != value;
    }
    return n;
  }
};

TEST_F(FramePixels, LockGivesTheBackSurfacePixels) {
  MakeFrame(800, 500, false);
  EXPECT_FALSE(Vantor.library_.backBufferLocked);
  ASSERT_TRUE(Vantor.LockBackBuffer());
  EXPECT_TRUE(Vantor.library_.backBufferLocked);
  EXPECT_EQ(Vantor.GetBackBuffer(), SurfacePixels(Vantor.backSurface).pixels);
  EXPECT_EQ(Vantor.UnlockBackBuffer(), 1);
  EXPECT_FALSE(Vantor.library_.backBufferLocked);
  EXPECT_EQ(Vantor.GetBackBuffer(), SurfacePixels(Vantor.backSurface).pixels) << "the address is left as it was";
  // Unlocking is harmless when no lock is held, so a game may call it after a failed lock.
  EXPECT_EQ(Vantor.UnlockBackBuffer(), 1) << "also without a lock";
  EXPECT_EQ(Vantor.GetWidth(), 800);
  EXPECT_EQ(Vantor.GetHeight(), 500);
  EXPECT_EQ(Vantor.GetPitch(), 1600);
  EXPECT_EQ(Vantor.GetMainWindow(), window_);
}

TEST_F(FramePixels, FailedLockReportsStatus20AndDrawingTouchesNothing) {
  MakeFrame(64, 32, false);
  DebugLog.Open("debug.txt");
  Paint(0x5555);
  std::uint16_t* const before = Vantor.backBuffer;
  sim::FailCall("IDirectDrawSurface::Lock", DDERR_SURFACELOST, 1);
  EXPECT_FALSE(Vantor.LockBackBuffer());
  EXPECT_EQ(Vantor.status, LOCK_FAILED);
  ASSERT_EQ(sim::MessageBoxes().size(), 1u);
  EXPECT_NE(sim::MessageBoxes()[0].text.find(StatusCodeLine(LOCK_FAILED)), std::string::npos);
  EXPECT_NE(DebugText().find(StatusCodeLine(LOCK_FAILED)), std::string::npos);
  // A failed lock keeps the earlier address and does not null it, so the address alone does not
  // tell whether drawing is allowed.
  EXPECT_EQ(Vantor.backBuffer, before);

  // The game draws regardless: nothing may be written.
  Vantor.backBuffer = SurfacePixels(Vantor.backSurface).pixels;  // even a plausible address
  Image sprite;
  sprite.CreateBlank(8, 8, DRAW_MASKED);
  sprite.Fill(1, 1, 1);
  Vantor.ClearScreen();
  Vantor.FillRectangle(0, 0, 10, 10, 255, 255, 255);
  // Both calls answer 1 although the count below shows that no pixel changed, so the result is no
  // proof that something was drawn.
  EXPECT_EQ(Vantor.DrawMasked(2, 2, &sprite), 1);
  EXPECT_EQ(Vantor.DrawPixel(1, 1, 31, 63, 31), 1);
  Vantor.DrawTiled(0, 0, &sprite);  // not plain: one report per tile, nothing drawn
  EXPECT_EQ(CountNot(0x5555), 0);
  Vantor.UnlockBackBuffer();
}

TEST_F(FramePixels, WithoutABackSurfaceEverythingIsSilent) {
  // A start that failed before the surfaces existed; the game's frame still runs.
  DebugLog.Open("debug.txt");
  // Set by hand to stand for an earlier failure. It must still be 15 at the end: neither the lock
  // nor ViewUpdate may replace the first cause with its own code, show a box or write to the log.
  Vantor.status = 15;
  Image sprite;
  sprite.CreateBlank(8, 8, DRAW_MASKED);
  EXPECT_FALSE(Vantor.LockBackBuffer());
  Vantor.ClearScreen();
  Vantor.FillRectangle(0, 0, 10, 10, 255, 255, 255);
  EXPECT_EQ(Vantor.DrawMasked(0, 0, &sprite), 0) << "empty slot";
  EXPECT_EQ(Vantor.UnlockBackBuffer(), 1);
  EXPECT_EQ(Vantor.DrawText(0, 0, "Frame: 1"), 0);
  Vantor.active = 1;
  EXPECT_EQ(Vantor.ViewUpdate(), 1);
  EXPECT_EQ(Vantor.status, 15);
  EXPECT_TRUE(sim::MessageBoxes().empty());
  EXPECT_EQ(DebugText(), "");
}

TEST_F(FramePixels, ClearScreenZeroesWholeRowsWithPadding) {
  // A pitch of 1664 bytes is 832 pixels, 32 more than the 800 asked for. The width field follows
  // the pitch, and ClearScreen has to zero those 32 in each row too.
  sim::SetSurfacePitch(800, 1664);
  MakeFrame(800, 500, false);
  EXPECT_EQ(Vantor.width, 832);
  Paint(0xFFFF);
  ASSERT_TRUE(Vantor.LockBackBuffer());
  Vantor.ClearScreen();
  Vantor.UnlockBackBuffer();
  EXPECT_EQ(CountNot(0), 0);
}

// Red goes in the lowest byte, then green, then blue: 255, 128, 0 gives 0x000080FF. Of 300, which
// is 0x12C, only 0x2C reaches the packed colour, while textRed keeps the full 300.
TEST_F(FramePixels, SetColorPacksTheLowBytes) {
  Vantor.SetColor(255, 128, 0);
  EXPECT_EQ(Vantor.textColor, 0x000080FFu);
  Vantor.SetColor(300, 0, 0);
  EXPECT_EQ(Vantor.textRed, 300);
  EXPECT_EQ(Vantor.textColor, 0x0000002Cu);
  Vantor.SetColor(1, 2, 3);
  EXPECT_EQ(Vantor.textColor, 0x00030201u);
  EXPECT_EQ(Vantor.textGreen, 2);
  EXPECT_EQ(Vantor.textBlue, 3);
}

// Both corners belong to the rectangle, so x1 = 10 to x2 = 12 on one row is three pixels. The
// value is the colour as packed for the layout.
struct FillCase {
  sim::PixelLayout layout;
  std::int32_t x1, y1, x2, y2, r, g, b;
  std::uint16_t value;
  int pixels;  // how many pixels change
};

class FillRectangle : public FramePixels, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillRectangle, FillsInsideTheFrameOnly) {
  const FillCase& c = GetParam();
  MakeFrame(64, 32, false, c.layout);
  Paint(0x1111);
  ASSERT_TRUE(Vantor.LockBackBuffer());
  Vantor.FillRectangle(c.x1, c.y1, c.x2, c.y2, c.r, c.g, c.b);
  Vantor.UnlockBackBuffer();
  // The count includes the padding, which the loop below does not visit; the loop in turn checks
  // that the right pixels changed.
  EXPECT_EQ(CountNot(0x1111), c.pixels);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) {
      const bool inside = x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2;
      ASSERT_EQ(Back(x, y), inside ? c.value : 0x1111) << "(" << x << ", " << y << ")";
    }
  }
}

constexpr auto k555 = sim::PixelLayout::k555;
constexpr auto k565 = sim::PixelLayout::k565;

// Channels lose their low bits: 8 becomes 1 in five bits and 2 in six, so grey 8 is 0x0421 in 555
// and 0x0841 in 565. Clipping to 64 by 32 leaves columns 0 to 2 and rows 0 to 1, six pixels, at
// the top left, and 60 to 63 by 30 to 31, eight pixels, at the bottom right. Swapped corners draw
// nothing. The last case spans the whole int32 range, where a width taken before clipping would
// overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillRectangle,
    ::testing::Values(FillCase{k555, 10, 20, 12, 20, 255, 255, 255, 0x7FFF, 3},
                      FillCase{k555, 0, 0, 0, 0, 8, 8, 8, 0x0421, 1},
                      FillCase{k565, 10, 20, 12, 20, 255, 255, 255, 0xFFFF, 3},
                      FillCase{k565, 0, 0, 0, 0, 8, 8, 8, 0x0841, 1},
                      FillCase{k565, 1, 1, 4, 2, 255, 0, 0, 0xF800, 8},
                      FillCase{k555, 1, 1, 5, 2, 0, 255, 0, 0x03E0, 10},
                      FillCase{k565, 5, 6, 9, 5, 255, 255, 255, 0xFFFF, 0},    // y1 > y2
                      FillCase{k565, 9, 5, 5, 6, 255, 255, 255, 0xFFFF, 0},    // x1 > x2
                      FillCase{k565, -10, -10, 2, 1, 0, 0, 255, 0x001F, 6},   // clipped at the top left
                      FillCase{k565, 60, 30, 99, 99, 0, 0, 255, 0x001F, 8},   // clipped at the bottom right
                      FillCase{k565, -5, 3, 70, 3, 0, 0, 255, 0x001F, 64},    // a whole row
                      FillCase{k565, 64, 0, 90, 31, 0, 0, 255, 0x001F, 0},    // right of the frame
                      FillCase{k565, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 0, 0, 0, 64 * 32}));

TEST_F(FramePixels, DrawTextPutsGlyphsInTheTextColour) {
  MakeFrame(200, 40, false);
  Paint(0x0000);
  Vantor.SetColor(255, 255, 255);
  EXPECT_EQ(Vantor.DrawText(10, 5, "Frame: 599"), 1);
  int ink = 0, minX = 1000, maxX = -1, minY = 1000, maxY = -1;
  const auto pixels = SurfacePixels(Vantor.backSurface);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 200; ++x) {
      const std::uint16_t p = pixels.Row(y)[x];
      if (p == 0) continue;
      // One exact value for all ink means the glyph edges are not blended with the background.
      ASSERT_EQ(p, 0xFFFF) << "glyph pixels are exactly the colour, (" << x << ", " << y << ")";
      ++ink;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  // This check is what catches an empty result: with no ink the bounds keep their starting values
  // of 1000 and -1, and the four checks below would pass.
  EXPECT_GT(ink, 150);
  EXPECT_GE(minX, 10);
  EXPECT_LT(maxX, 10 + 73);
  EXPECT_GE(minY, 5);
  EXPECT_LT(maxY, 5 + 16);
}

TEST_F(FramePixels, DrawTextOfNothingTakesAndReleasesTheContext) {
  MakeFrame(64, 32, false);
  Paint(0x2222);
  EXPECT_EQ(Vantor.DrawText(0, 0, ""), 1);
  // A surface that has given out a context cannot be locked until it is released, so even an empty
  // text must pair the two calls.
  EXPECT_EQ(sim::CallCount("IDirectDrawSurface::GetDC"), 1);
  EXPECT_EQ(sim::CallCount("IDirectDrawSurface::ReleaseDC"), 1);
  EXPECT_EQ(CountNot(0x2222), 0);
}

TEST_F(FramePixels, DrawTextWithoutAContextLogsAndReturnsZero) {
  MakeFrame(64, 32, false);
  DebugLog.Open("debug.txt");
  sim::FailCall("IDirectDrawSurface::GetDC", DDERR_GENERIC, 1);
  EXPECT_EQ(Vantor.DrawText(0, 0, "Hi"), 0);
  EXPECT_EQ(DebugText(), "WinDX::DrawText: Unable to get device context handle.\n  ");
  // While the lock holds the surface has no context to give either.
  ASSERT_TRUE(Vantor.LockBackBuffer());
  // GetDC fails here without being forced, because the surface is locked. Text therefore has to be
  // drawn outside the lock, unlike the pixel routines.
  EXPECT_EQ(Vantor.DrawText(0, 0, "Hi"), 0);
  Vantor.UnlockBackBuffer();
  EXPECT_EQ(Vantor.DrawText(0, 0, "Hi"), 1);
  // Three DrawText calls but one release: a context that was never obtained must not be released.
  EXPECT_EQ(sim::CallCount("IDirectDrawSurface::ReleaseDC"), 1);
}

}  // namespace
