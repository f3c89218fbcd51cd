// What the image routines refuse, and what they accept but draw nothing for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "base/debugger.h"
#include "images/image.h"
#include "tests/video/test_frame.h"
#include "tests/support/sim_fixture.h"

namespace {

using vantor::test::Layout;
using vantor::test::TestFrame;

using Call = std::int32_t (WinDX::*)(std::int32_t, std::int32_t, Image*);

// Ties a draw call to the image kind it accepts. The name serves in failure messages and as the
// suffix of the test names.
struct Routine {
  const char* name;
  Call call;
  std::uint8_t kind;
};

const Routine kRoutines[] = {{"DrawPlain", &WinDX::DrawPlain, DRAW_PLAIN},
                             {"DrawMasked", &WinDX::DrawMasked, DRAW_MASKED},
                             {"DrawAlpha", &WinDX::DrawAlpha, DRAW_ALPHA},
                             {"DrawAdditive", &WinDX::DrawAdditive, DRAW_ADDITIVE}};

// Attaches a 32×16 frame filled with 0x5555, so that a pixel written with another value shows up
// in FrameUntouched.
class DrawChecks : public vantor::test::SimTest, public ::testing::WithParamInterface<Routine> {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    frame.Attach(32, 16, Layout::k565, 0x5555);
  }
  bool FrameUntouched() const {
    for (std::uint16_t p : frame.pixels) {
      if (p != 0x5555) return false;
    }
    return true;
  }
  TestFrame frame;
};

// A null image is refused with 0, a status, one message box and a log line. The log is opened
// before the draw because the last text check reads that line back.
TEST_P(DrawChecks, MissingImageReportsStatus33) {
  const Routine& r = GetParam();
  DebugLog.Open("debug.txt");
  EXPECT_EQ((Vantor.*r.call)(0, 0, nullptr), 0);
  EXPECT_EQ(Vantor.status, IMAGEUSE_FAILED);
  ASSERT_EQ(vantor::sim::MessageBoxes().size(), 1u);
  EXPECT_EQ(vantor::sim::MessageBoxes()[0].caption, "Vantor");
  EXPECT_NE(vantor::sim::MessageBoxes()[0].text.find(StatusCodeLine(IMAGEUSE_FAILED)), std::string::npos);
  EXPECT_NE(DebugText().find(StatusCodeLine(IMAGEUSE_FAILED)), std::string::npos);
  EXPECT_TRUE(FrameUntouched());
}

TEST_P(DrawChecks, EveryOtherKindReportsStatus33) {
  const Routine& r = GetParam();
  int boxes = 0;
  for (int kind : {0, 1, 2, 3, 4, 7}) {
    if (kind == r.kind) continue;
    // The image is built with DRAW_ALPHA and then only its kind is changed, so its buffers are
    // complete and the kind alone can cause the refusal.
    Image image;
    image.CreateBlank(4, 4, DRAW_ALPHA);
    image.Fill(1, 1, 1);
    image.SetKind(static_cast<std::uint8_t>(kind));
    // Reset in each pass, or the IMAGEUSE_FAILED left by the pass before would satisfy the check
    // below.
    Vantor.status = INIT_COMPLETE;
    EXPECT_EQ((Vantor.*r.call)(1, 1, &image), 0) << r.name << " with kind " << kind;
    EXPECT_EQ(Vantor.status, IMAGEUSE_FAILED) << r.name << " with kind " << kind;
    ++boxes;
    // The boxes of earlier passes stay in the list, so its size is held to a running total, not to
    // 1.
    EXPECT_EQ(vantor::sim::MessageBoxes().size(), static_cast<std::size_t>(boxes)) << "one report per call";
  }
  EXPECT_TRUE(FrameUntouched());
}

TEST_P(DrawChecks, TheRightKindDrawsAndReportsNothing) {
  const Routine& r = GetParam();
  Image image;
  image.CreateBlank(4, 4, r.kind);
  image.Fill(1, 1, 1);
  // Alpha 0 lets the source cover the frame fully and 255 leaves the frame as it was. Zeroing the
  // 4 × 4 bytes makes sure the draw is visible.
  if (image.alpha != nullptr) std::memset(image.alpha, 0, 16);
  Vantor.status = INIT_COMPLETE;
  EXPECT_EQ((Vantor.*r.call)(1, 1, &image), 1);
  EXPECT_EQ(Vantor.status, INIT_COMPLETE);
  EXPECT_TRUE(vantor::sim::MessageBoxes().empty());
  EXPECT_FALSE(FrameUntouched());
}

// An image of the right kind with nothing usable in it is no error: the call returns 1, reports
// nothing and leaves the frame alone.
TEST_P(DrawChecks, NoPixelsOrTooSmallBuffersDrawNothing) {
  const Routine& r = GetParam();
  Image empty;
  empty.SetKind(r.kind);
  EXPECT_EQ((Vantor.*r.call)(0, 0, &empty), 1);

  // A buffer that holds fewer bytes than its size needs is no buffer.
  Image small;
  small.Create(4, 4, IMG_FORMAT4);
  small.SetKind(r.kind);
  // With every byte at 0xFF, pixels read from this buffer would differ from the 0x5555 background.
  std::memset(small.pixels, 0xFF, small.pixelBytes);
  EXPECT_EQ((Vantor.*r.call)(0, 0, &small), 1);

  // An alpha plane left over from a smaller size.
  Image stale;
  stale.Create(2, 2, IMG_16BIT | IMG_ALPHA);
  stale.Allocate(8, 8, 0);
  // 8 × 8 pixels at 2 bytes need 128 bytes, so the colour buffer is large enough. The alpha plane
  // is still the one made for 2 × 2 pixels, 4 entries where 64 are needed.
  stale.pixels = static_cast<std::uint8_t*>(std::calloc(128, 1));
  stale.pixelBytes = 128;
  std::memset(stale.pixels, 0xFF, 128);
  stale.SetKind(r.kind);
  EXPECT_EQ((Vantor.*r.call)(0, 0, &stale), 1);

  // The additive routine is expected to turn down the short alpha plane as well, so it counts here
  // with the alpha routine.
  const bool usesAlpha = r.kind == DRAW_ALPHA || r.kind == DRAW_ADDITIVE;
  EXPECT_EQ(FrameUntouched(), usesAlpha) << "only the plain and masked routines can draw the stale image";
  EXPECT_TRUE(vantor::sim::MessageBoxes().empty());
}

TEST_P(DrawChecks, WithoutALockTheKindIsCheckedAndNothingDrawn) {
  const Routine& r = GetParam();
  Vantor.library_.backBufferLocked = false;
  Image image;
  image.CreateBlank(4, 4, r.kind);
  image.Fill(1, 1, 1);
  if (image.alpha != nullptr) std::memset(image.alpha, 0, 16);
  EXPECT_EQ((Vantor.*r.call)(0, 0, &image), 1);
  EXPECT_TRUE(FrameUntouched());
  // A null image still gives 0 while a valid one gave 1 above, so the image check does not depend
  // on the lock.
  EXPECT_EQ((Vantor.*r.call)(0, 0, nullptr), 0);
  EXPECT_EQ(Vantor.status, IMAGEUSE_FAILED);
  EXPECT_EQ(Vantor.DrawPixel(0, 0, 1, 1, 1), 1);
  EXPECT_TRUE(FrameUntouched());

  // After a failed start there may be no buffer at all.
  Vantor.backBuffer = nullptr;
  // The flag now claims a lock while the pointer is null. The routines have to test the pointer
  // too, or they would write through it.
  Vantor.library_.backBufferLocked = true;
  EXPECT_EQ((Vantor.*r.call)(0, 0, &image), 1);
  EXPECT_EQ(Vantor.DrawPixel(0, 0, 1, 1, 1), 1);
}

// Gives the test cases readable names. Without it GoogleTest would number them 0 to 3.
std::string RoutineName(const ::testing::TestParamInfo<Routine>& routine) { return routine.param.name; }

INSTANTIATE_TEST_SUITE_P(Routines, DrawChecks, ::testing::ValuesIn(kRoutines), RoutineName);

// Attaches no frame, so the draw slots are empty unless a test fills one itself.
class DrawSlots : public vantor::test::SimTest {};

TEST_F(DrawSlots, EmptySlotsReturnZero) {
  Image image;
  image.CreateBlank(2, 2, DRAW_PLAIN);
  EXPECT_EQ(Vantor.DrawPixel(0, 0, 1, 1, 1), 0);
  EXPECT_EQ(Vantor.DrawPlain(0, 0, &image), 0);
  EXPECT_EQ(Vantor.DrawMasked(0, 0, &image), 0);
  EXPECT_EQ(Vantor.DrawAlpha(0, 0, &image), 0);
  EXPECT_EQ(Vantor.DrawAdditive(0, 0, &image), 0);
  // A refused image also returns 0, so the absence of a message box is what tells an empty slot
  // from a refusal.
  EXPECT_TRUE(vantor::sim::MessageBoxes().empty());
}

// Kept at namespace scope because the slot takes a plain function, which cannot capture a local
// variable.
std::int32_t recordedX = 0;
std::int32_t RecordSlot(std::int32_t x, std::int32_t, Image*) {
  recordedX = x;
  // 42 is a result the real routines do not give in these tests, so it can only have come through
  // the slot.
  return 42;
}

TEST_F(DrawSlots, CallsForwardToTheirSlot) {
  Vantor.drawAddRoutine = RecordSlot;
  // The null image reaches the slot unchecked: DrawAdditive just forwards, and the image checks
  // belong to the routine behind the slot.
  EXPECT_EQ(Vantor.DrawAdditive(17, 0, nullptr), 42);
  EXPECT_EQ(recordedX, 17);
}

TEST_F(DrawSlots, AddTableIsRefilledInPlace) {
  Vantor.BuildAddTable();
  std::uint16_t* table = Vantor.addTable;
  ASSERT_NE(table, nullptr);
  // Entry a * 32 + b holds a + b, capped at 31, the top of a 5-bit field. So 3 + 4 gives 7, 20 +
  // 20 gives 31, and 16 + 15 reaches 31 without the cap.
  EXPECT_EQ(table[3 * 32 + 4], 7);
  EXPECT_EQ(table[20 * 32 + 20], 31);
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[31 * 32 + 31], 31);
  EXPECT_EQ(table[16 * 32 + 15], 31);
  EXPECT_EQ(table[15 * 32 + 15], 30);
  // Spoils the entry for 0 + 5. The second build has to restore it to 5 and keep the same table
  // address, so pointers taken earlier stay valid.
  table[5] = 999;
  Vantor.BuildAddTable();
  EXPECT_EQ(Vantor.addTable, table);
  EXPECT_EQ(table[5], 5);
}

}  // namespace
