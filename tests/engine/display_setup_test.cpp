// Display setup on the simulated driver: the frame geometry and row table taken from the back
// surface, the pixel format, where the window's client area lies, the primary's retry and its
// log lines, and the mask helpers.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "base/debugger.h"
#include "engine/windx.h"
#include "platform/api/ddraw.h"
#include "platform/api/ddraw_internal.h"
#include "platform/sim/sim.h"
#include "platform/api/window_system.h"
#include "platform/api/window_info.h"
#include "tests/support/sim_fixture.h"
#include "engine/draw16.h"
#include "base/pixel_format.h"

namespace {

using vantor::sim::PixelLayout;

class DisplaySetupTest : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    Vantor.SetInstance(nullptr, SW_SHOWNORMAL);
  }
  // The window and display stages, as the start call runs them, with the log open.
  bool Start(std::int32_t fullscreen, std::int32_t width, std::int32_t height) {
    // Opened before the stages run, so that the lines they log reach the file DebugText reads.
    DebugLog.Open("debug.txt");
    Vantor.fullscreenRequest = fullscreen;
    Vantor.requestedWidth = width;
    Vantor.requestedHeight = height;
    // The display stage runs only if the window stage succeeded; after a failure Vantor.status
    // tells which step refused.
    return Vantor.StartWindow() && Vantor.StartDisplay();
  }
};

TEST_F(DisplaySetupTest, UnpaddedWindowedFrameHasTwoBytesAPixelAndARowPerLine) {
  ASSERT_TRUE(Start(0, 800, 500));
  EXPECT_EQ(Vantor.status, INIT_COMPLETE);
  EXPECT_EQ(Vantor.pitch, 1600);
  EXPECT_EQ(Vantor.width, 800);
  EXPECT_EQ(Vantor.height, 500);
  // One entry more than there are rows: the last is the offset just past the frame, 500 * 1600 =
  // 800000, the same as bufferSize.
  ASSERT_EQ(Vantor.rowOffset.size(), 501u);
  EXPECT_EQ(Vantor.rowOffset[0], 0);
  EXPECT_EQ(Vantor.rowOffset[1], 1600);
  EXPECT_EQ(Vantor.rowOffset[500], 800000);
  EXPECT_EQ(Vantor.bufferSize, 800000);
  EXPECT_EQ(Vantor.clipRight, 799);
  EXPECT_EQ(Vantor.clipBottom, 499);
}

TEST_F(DisplaySetupTest, PaddedPitchWidensTheFrameButNotTheClipRectangle) {
  // The width follows the pitch, at two bytes a pixel: 1664 / 2 = 832. The clip rectangle keeps to
  // the 800 pixels asked for, so the 32 padding pixels of each row lie outside it. The pitch must
  // be set before Start, which creates the surfaces.
  vantor::sim::SetSurfacePitch(800, 1664);
  ASSERT_TRUE(Start(0, 800, 500));
  EXPECT_EQ(Vantor.pitch, 1664);
  EXPECT_EQ(Vantor.width, 832);
  EXPECT_EQ(Vantor.rowOffset[500], 832000);
  EXPECT_EQ(Vantor.bufferSize, 500 * 832 * 2);
  EXPECT_EQ(Vantor.clipLeft, 0);
  EXPECT_EQ(Vantor.clipTop, 0);
  EXPECT_EQ(Vantor.clipRight, 799);
  EXPECT_EQ(Vantor.clipBottom, 499);
}

TEST_F(DisplaySetupTest, WindowPositionComesFromTheClientArea) {
  ASSERT_TRUE(Start(0, 800, 500));
  const vantor::platform::WindowInfo* info = vantor::platform::FindWindowInfo(Vantor.window);
  ASSERT_NE(info, nullptr);
  // The frame takes 3 pixels at the left (112 - 109) and 24 at the top (145 - 121). With 3 more at
  // the right and at the bottom, 800 by 500 becomes 806 by 527 outside.
  EXPECT_EQ(info->x, 109);
  EXPECT_EQ(info->y, 121);
  EXPECT_EQ(info->outerWidth, 806);
  EXPECT_EQ(info->outerHeight, 527);
  // The client area starts inside the frame and is exactly the frame.
  EXPECT_EQ(Vantor.windowX, 112);
  EXPECT_EQ(Vantor.windowY, 145);
  EXPECT_EQ(Vantor.windowRect.left, 112);
  EXPECT_EQ(Vantor.windowRect.top, 145);
  EXPECT_EQ(Vantor.windowRect.right, 112 + 800);
  EXPECT_EQ(Vantor.windowRect.bottom, 145 + 500);
}

TEST_F(DisplaySetupTest, FullScreenWindowSitsAtTheOriginWithoutAFrame) {
  ASSERT_TRUE(Start(1, 640, 480));
  EXPECT_EQ(Vantor.windowX, 0);
  EXPECT_EQ(Vantor.windowY, 0);
  EXPECT_EQ(Vantor.windowRect.right, 640);
  EXPECT_EQ(Vantor.windowRect.bottom, 480);
  // Exactly one mode was set, at 16 bits a pixel and for this window.
  ASSERT_EQ(vantor::sim::DisplayModes().size(), 1u);
  EXPECT_EQ(vantor::sim::DisplayModes()[0].width, 640);
  EXPECT_EQ(vantor::sim::DisplayModes()[0].height, 480);
  EXPECT_EQ(vantor::sim::DisplayModes()[0].bitsPerPixel, 16);
  EXPECT_EQ(vantor::sim::DisplayModes()[0].window, Vantor.window);
}

struct TallFrameCase {
  const char* name;
  std::int32_t fullscreen;
  int screenWidth, screenHeight;
  std::int32_t width, height;  // requested
  std::int32_t rows;           // frame height that results
};
// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
// it the struct would be printed as raw bytes.
void PrintTo(const TallFrameCase& c, std::ostream* os) { *os << c.name; }

class TallFrameTest : public DisplaySetupTest, public ::testing::WithParamInterface<TallFrameCase> {};

TEST_P(TallFrameTest, RowTableHoldsEveryRowAndLeavesTheRoutinesIntact) {
  const TallFrameCase& c = GetParam();
  // The screen must have its size before Start, as the windowed case that requests 0 by 0 takes
  // its frame from it.
  vantor::sim::SetScreen(c.screenWidth, c.screenHeight);
  ASSERT_TRUE(Start(c.fullscreen, c.width, c.height));
  EXPECT_EQ(Vantor.height, c.rows);
  ASSERT_EQ(Vantor.rowOffset.size(), static_cast<std::size_t>(c.rows) + 1);
  // The loop includes i == rows, the end entry: 1080 rows give 1081 entries, the last being 1080
  // times the pitch.
  for (std::int32_t i = 0; i <= c.rows; ++i) ASSERT_EQ(Vantor.rowOffset[static_cast<std::size_t>(i)], Vantor.pitch * i);
  // Filling a long row table must leave these pointers on the 16-bit routines that setup chose.
  EXPECT_EQ(Vantor.plotRoutine, &Plot16);
  EXPECT_EQ(Vantor.drawRoutine, &Draw16);
  EXPECT_EQ(Vantor.drawAddRoutine, &DrawAdd16);
  EXPECT_EQ(Vantor.bufferSize, c.rows * Vantor.width * 2);
}

// The heights lie on both sides of a table of 1024 entries: 1023 rows need exactly 1024, while
// 1024 rows need 1025. One case gets its height from the screen instead of the request.
INSTANTIATE_TEST_SUITE_P(Heights, TallFrameTest,
                         ::testing::Values(TallFrameCase{"FullScreen1920x1080", 1, 1024, 768, 1920, 1080, 1080},
                                           TallFrameCase{"FullScreen1280x1024", 1, 1024, 768, 1280, 1024, 1024},
                                           TallFrameCase{"WindowedWholeScreen", 0, 2560, 1440, 0, 0, 1440},
                                           TallFrameCase{"Windowed1023", 0, 1280, 1024, 640, 1023, 1023}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DisplaySetupTest, RequestOfZeroTakesTheScreensSize) {
  vantor::sim::SetScreen(800, 600);
  ASSERT_TRUE(Start(0, 0, 0));
  EXPECT_EQ(Vantor.width, 800);
  EXPECT_EQ(Vantor.height, 600);
  EXPECT_EQ(Vantor.clipRight, 799);
  EXPECT_EQ(Vantor.clipBottom, 599);
}

// Unlike a windowed request, a full-screen size of 0 is not replaced by the screen's size. Setup
// ends at the display mode, before a front surface exists.
TEST_F(DisplaySetupTest, FullScreenSizeOfZeroIsRefusedAsADisplayMode) {
  EXPECT_FALSE(Start(1, 0, 0));
  EXPECT_EQ(Vantor.status, SETMODE_FAILED);
  EXPECT_EQ(Vantor.frontSurface, nullptr);
}

struct LayoutCase {
  const char* name;
  PixelLayout layout;
  std::int32_t fullscreen;
  PixelFormat expected;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutTest : public DisplaySetupTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, PixelFormatFollowsTheBackSurface) {
  // The format is a global outside Vantor, so it is cleared first; otherwise values left by an
  // earlier case could satisfy the checks even if setup wrote nothing.
  displayFormat = PixelFormat{};
  vantor::sim::SetPixelLayout(GetParam().layout);
  ASSERT_TRUE(Start(GetParam().fullscreen, 320, 200));
  const PixelFormat& f = displayFormat;
  const PixelFormat& e = GetParam().expected;
  EXPECT_EQ(f.redMask, e.redMask);
  EXPECT_EQ(f.greenMask, e.greenMask);
  EXPECT_EQ(f.blueMask, e.blueMask);
  EXPECT_EQ(f.redShift, e.redShift);
  EXPECT_EQ(f.greenShift, e.greenShift);
  EXPECT_EQ(f.blueShift, e.blueShift);
  EXPECT_EQ(f.redBits, e.redBits);
  EXPECT_EQ(f.greenBits, e.greenBits);
  EXPECT_EQ(f.blueBits, e.blueBits);
}

// Masks, then shifts, then bit counts, each in the order red, green, blue. In 565 green has six
// bits, from bit 5 to bit 10; in 555 it has five, so red starts at bit 10 instead of 11.
constexpr PixelFormat k565{0xF800, 0x07E0, 0x001F, 11, 5, 0, 5, 6, 5};
constexpr PixelFormat k555{0x7C00, 0x03E0, 0x001F, 10, 5, 0, 5, 5, 5};

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutTest,
                         ::testing::Values(LayoutCase{"Windowed565", PixelLayout::k565, 0, k565},
                                           LayoutCase{"Windowed555", PixelLayout::k555, 0, k555},
                                           LayoutCase{"FullScreen565", PixelLayout::k565, 1, k565},
                                           LayoutCase{"FullScreen555", PixelLayout::k555, 1, k555}),
                         [](const auto& param) { return std::string(param.param.name); });

// --- The primary's second request ------------------------------------------------------------

struct PrimaryFailureCase {
  // Kept unsigned so the codes can be written as they are usually read; the tests cast them to the
  // signed result type that FailCall takes.
  std::uint32_t code;
  const char* line;  // null: the code has no line
};
void PrintTo(const PrimaryFailureCase& c, std::ostream* os) { *os << std::hex << "0x" << c.code; }

class PrimaryFailureTest : public DisplaySetupTest, public ::testing::WithParamInterface<PrimaryFailureCase> {};

TEST_P(PrimaryFailureTest, FullScreenLogsTheCodeOnceThenRepeatsTheRequest) {
  const PrimaryFailureCase& c = GetParam();
  // The last argument is how many calls fail: with 1 the first request is refused and the repeated
  // one goes through.
  vantor::sim::FailCall("IDirectDraw::CreateSurface", static_cast<std::int32_t>(c.code), 1);
  ASSERT_TRUE(Start(1, 320, 200)) << "the second, identical request is granted";
  // The refused request and its repetition make up both calls; the full-screen back surface adds
  // none.
  EXPECT_EQ(vantor::sim::CallCount("IDirectDraw::CreateSurface"), 2);
  // The log puts two spaces after each entry, so they follow the newline that ends the line in the
  // table. A code without a line adds nothing, and the expected text starts with the surface
  // messages of the granted request.
  const std::string line = c.line != nullptr ? std::string(c.line) + "  " : std::string();
  EXPECT_EQ(DebugText(), line +
                             "WinDX:: Front Buffer NOT IN VIDEO MEMORY.\n  WinDX:: Back Buffer NOT IN VIDEO MEMORY.\n  "
                             "WinDX:: Back Buffer is a valid flip (back) buffer.\n  ");
}

TEST_P(PrimaryFailureTest, FullScreenSecondRefusalStoresFifteenAfterOneLine) {
  const PrimaryFailureCase& c = GetParam();
  // Both requests are refused here, yet the line is expected once: the second refusal sets the
  // status without logging again.
  vantor::sim::FailCall("IDirectDraw::CreateSurface", static_cast<std::int32_t>(c.code), 2);
  EXPECT_FALSE(Start(1, 320, 200));
  EXPECT_EQ(Vantor.status, FRONTSURFACE_FAILED);
  EXPECT_EQ(Vantor.frontSurface, nullptr);
  EXPECT_EQ(DebugText(), c.line != nullptr ? std::string(c.line) + "  " : std::string());
}

TEST_P(PrimaryFailureTest, WindowedRetryLogsNothing) {
  const PrimaryFailureCase& c = GetParam();
  vantor::sim::FailCall("IDirectDraw::CreateSurface", static_cast<std::int32_t>(c.code), 2);
  EXPECT_FALSE(Start(0, 320, 200));
  EXPECT_EQ(Vantor.status, FRONTSURFACE_FAILED);
  // The log stays empty in a window whatever the code, so the call count is what shows that the
  // request was repeated.
  EXPECT_EQ(vantor::sim::CallCount("IDirectDraw::CreateSurface"), 2);
  EXPECT_EQ(DebugText(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Codes, PrimaryFailureTest,
    ::testing::Values(PrimaryFailureCase{0x8007000Eu, "<WinDX::CreateSurface> Out of Memory\n"},
                      PrimaryFailureCase{0x80070057u, "<WinDX::CreateSurface> Invalid Params\n"},
                      PrimaryFailureCase{0x8876005Fu, "<WinDX::CreateSurface> Incompatible Primary\n"},
                      PrimaryFailureCase{0x88760064u, "<WinDX::CreateSurface> Invalid Caps\n"},
                      PrimaryFailureCase{0x88760082u, "<WinDX::CreateSurface> Invalid Object\n"},
                      PrimaryFailureCase{0x88760091u, "<WinDX::CreateSurface> Invalid Pixel Format\n"},
                      PrimaryFailureCase{0x887600B4u, "<WinDX::CreateSurface> No Alpha HW\n"},
                      PrimaryFailureCase{0x887600D4u, "<WinDX::CreateSurface> No Cooperate Level Set\n"},
                      PrimaryFailureCase{0x887600E1u, "<WinDX::CreateSurface> No Exclusive Mode\n"},
                      PrimaryFailureCase{0x887600E6u, "<WinDX::CreateSurface> No Flip HW\n"},
                      PrimaryFailureCase{0x88760154u, "<WinDX::CreateSurface> No Z-Buffer HW\n"},
                      PrimaryFailureCase{0x8876017Cu, "<WinDX::CreateSurface> Out Of Video Memory\n"},
                      PrimaryFailureCase{0x88760233u, "<WinDX::CreateSurface> No Direct Draw HW\n"},
                      PrimaryFailureCase{0x88760234u, "<WinDX::CreateSurface> Primary Surface Already Exists\n"},
                      PrimaryFailureCase{0x88760235u, "<WinDX::CreateSurface> No Emulation\n"},
                      PrimaryFailureCase{0x80004005u, nullptr}, PrimaryFailureCase{0x887601C2u, nullptr},
                      PrimaryFailureCase{0x00000001u, nullptr}),
    [](const auto& param) {
      char name[16];
      // GoogleTest accepts only letters, digits and underscores in these names and needs them to
      // be unique, so the code itself serves as the name. "x", eight digits and the terminator
      // take 10 of the 16 bytes.
      std::snprintf(name, sizeof name, "x%08X", static_cast<unsigned>(param.param.code));
      return std::string(name);
    });

TEST_F(DisplaySetupTest, BackSurfaceThatCannotBeDescribedIsNotTaken) {
  // The front surface's description would otherwise stand in for the back surface's geometry.
  vantor::sim::FailCall("IDirectDrawSurface::GetSurfaceDesc", static_cast<std::int32_t>(0x80004005u), 2);
  // The failure must come before the geometry is taken over: the height is still the requested 200
  // and no row table has been built.
  EXPECT_FALSE(Start(0, 320, 200));
  EXPECT_EQ(Vantor.status, BACKSURFACE_FAILED);
  EXPECT_EQ(Vantor.height, 200) << "the frame geometry is left as the window stage chose it";
  EXPECT_TRUE(Vantor.rowOffset.empty());
}

TEST_F(DisplaySetupTest, SecondSetupReleasesTheSurfacesItReplaces) {
  ASSERT_TRUE(Start(0, 320, 200));
  EXPECT_EQ(vantor::platform::LiveSurfaceCount(), 2);
  // Runs the surface step again with no clean-up between. The count stays at 2, one front and one
  // back surface; if the old pair were still held it would be higher.
  ASSERT_TRUE(Vantor.CreateSurface());
  EXPECT_EQ(vantor::platform::LiveSurfaceCount(), 2);
}

// --- Mask helpers ----------------------------------------------------------------------------

struct MaskCase {
  std::uint32_t mask;
  std::int32_t shift, bits;
};
void PrintTo(const MaskCase& c, std::ostream* os) { *os << std::hex << "0x" << c.mask; }

// Start is never called here: the mask helpers work from their argument and need no window or
// display.
class MaskTest : public DisplaySetupTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskTest, ShiftAndBitCount) {
  // The helpers take a signed mask, so 0x80000000 arrives as a negative number. Its expected
  // result, shift 31 and one bit, holds only if copies of the sign bit are not counted: an
  // arithmetic shift right by 31 would give -1, which has 32 bits set.
  const auto mask = static_cast<std::int32_t>(GetParam().mask);
  EXPECT_EQ(Vantor.GetMaskShift(mask), GetParam().shift);
  EXPECT_EQ(Vantor.GetMaskBits(mask), GetParam().bits);
}

// The shift is the position of the lowest set bit and the count is the length of the run above it:
// 0x07E0 has bits 5 to 10 set, which gives 5 and 6. A mask of 0 has no set bit to find and must
// still return, with 0 for both.
INSTANTIATE_TEST_SUITE_P(Masks, MaskTest,
                         ::testing::Values(MaskCase{0xF800, 11, 5}, MaskCase{0x07E0, 5, 6}, MaskCase{0x001F, 0, 5},
                                           MaskCase{0x7C00, 10, 5}, MaskCase{0x03E0, 5, 5}, MaskCase{0x0001, 0, 1},
                                           MaskCase{0, 0, 0}, MaskCase{0x80000000u, 31, 1},
                                           MaskCase{0xFFFFFFFFu, 0, 32}, MaskCase{0xFF000000u, 24, 8}),
                         [](const auto& param) {
                           char name[16];
                           // Named by the mask in hexadecimal, which stays unique as long as no
                           // mask is listed twice.
                           std::snprintf(name, sizeof name, "x%08X", static_cast<unsigned>(param.param.mask));
                           return std::string(name);
                         });

}  // namespace
