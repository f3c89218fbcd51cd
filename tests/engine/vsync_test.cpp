// Waiting for the vertical blank: the engine asks the driver, says what the driver answered, and
// asks again once the display has been set up.
#include <gtest/gtest.h>

#include <vector>

#include "engine/windx.h"
#include "platform/driver/driver.h"
#include "tests/engine/extras_fixture.h"

namespace {

using vantor::test::ExtrasTest;
namespace platform = vantor::platform;

struct Asked {
  HWND window;
  bool on;
};
std::vector<Asked> asked;
bool canWait = false;

bool RecordVSync(HWND window, bool on) {
  asked.push_back({window, on});
  return canWait && on;
}

class VSyncTest : public ExtrasTest {
 protected:
  void SetUp() override {
    ExtrasTest::SetUp();
    asked.clear();
    canWait = false;
    // The simulated driver as it is, with a vertical blank of the test's own.
    driver_ = platform::ActiveDriver();
    display_ = *driver_.display;
    display_.setVSync = &RecordVSync;
    driver_.display = &display_;
    platform::SetDriver(&driver_);
  }

  platform::Driver driver_{};
  platform::DisplayOps display_{};
};

TEST_F(VSyncTest, TheSimulatedDisplayCannotWaitAndTheCallIsStillAccepted) {
  platform::SetDriver(nullptr);
  vantor::sim::Install();
  EXPECT_FALSE(Vantor.SetVSync(true));
  StartWindowed(64, 40);
  EXPECT_FALSE(Vantor.SetVSync(true));
  EXPECT_FALSE(Vantor.SetVSync(false));
  EXPECT_EQ(Vantor.ViewUpdate(), 1);
}

TEST_F(VSyncTest, TheAnswerIsTheDriversAndAWishBeforeStartIsAppliedToTheDisplay) {
  canWait = true;
  EXPECT_TRUE(Vantor.SetVSync(true));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].window, nullptr);
  StartWindowed(64, 40);
  ASSERT_EQ(asked.size(), 2u) << "asked again once the display exists";
  EXPECT_EQ(asked[1].window, Vantor.window);
  EXPECT_TRUE(asked[1].on);
  EXPECT_FALSE(Vantor.SetVSync(false));
  canWait = false;
  EXPECT_FALSE(Vantor.SetVSync(true)) << "a display that cannot wait says so";
}

TEST_F(VSyncTest, WithoutAWishTheDriverIsNotAsked) {
  StartWindowed(64, 40);
  EXPECT_TRUE(asked.empty());
}

}  // namespace
