// The failure report: one message box and one log line per report, for every status code.
#include <gtest/gtest.h>

#include <string>

#include "base/debugger.h"
#include "engine/windx.h"
#include "tests/support/sim_fixture.h"

namespace {

using vantor::test::SimTest;

struct ReportCase {
  std::int32_t code;
  const char* codeLine;
  const char* adviceStart;  // the advice begins with this
};

void PrintTo(const ReportCase& c, std::ostream* out) { *out << "code " << c.code; }

const char* const kUnregistered = "Error: UNREGISTERED";

class ReportTest : public SimTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportTest, ShowsBoxAndLogsCodeLine) {
  const ReportCase& c = GetParam();
  DebugLog.Open("debug.txt");
  Vantor.status = c.code;
  Vantor.ReportStatus();

  ASSERT_EQ(vantor::sim::MessageBoxes().size(), 1u);
  const auto& box = vantor::sim::MessageBoxes()[0];
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_EQ(box.caption, "Vantor");
  EXPECT_EQ(box.style, MB_OK);
  const std::string prefix = std::string("Unable to start Vantor.\n\n") + c.codeLine + "\n\n";
  EXPECT_EQ(box.text.substr(0, prefix.size()), prefix);
  EXPECT_EQ(box.text.substr(prefix.size(), std::string(c.adviceStart).size()), c.adviceStart);
  EXPECT_EQ(box.text.substr(prefix.size()), StatusAdvice(c.code));
  EXPECT_EQ(DebugText(), std::string("Vantor ") + c.codeLine + "\n  ");
  EXPECT_EQ(Vantor.status, c.code) << "the report never changes the status";
}

const ReportCase kCases[] = {
    {0, "Error: NO_INIT (User did not initialize Vantor)", "You must start Vantor by calling:\n  Vantor.Initialize"},
    {1, "Error: INITCLASS_FAILED (Cannot Initialize Window Class)", "Are you using Windows 98/2000/NT?"},
    {2, kUnregistered, "Unregistered error with Vantor. Please report."},
    {3, "Error: INITWINTEMP_FAILED (Cannot Initialize Temp Window)", "Are you using Windows"},
    {4, kUnregistered, "Unregistered error"},
    {5, "Error: INITWINREAL_FAILED (Cannot Initialize Main Window)", "Are you using Windows"},
    {6, kUnregistered, "Unregistered error"},
    {7, "Error: SHOWWIN_FAILED (Unable to show Main Window)", "Are you using Windows"},
    {8, kUnregistered, "Unregistered error"},
    {9, "Error: DDSTART_FAILED (Unable to start DirectX)", "Are you using DirectX SDK 3.1 or 8.1?"},
    {10, kUnregistered, "Unregistered error"},
    {11, "Error: DDSETLEVEL_FAILED (Unable to set DirectX Cooperative Level)", "Are you using DirectX SDK"},
    {12, kUnregistered, "Unregistered error"},
    {13, "Error: SETMODE_FAILED (Unable to set screen mode)", "Are you using DirectX SDK"},
    {14, kUnregistered, "Unregistered error"},
    {15, "Error: FRONTSURFACE_FAILED (Unable to create primary surface)", "Are you using DirectX SDK"},
    {16, kUnregistered, "Unregistered error"},
    {17, "Error: BACKSURFACE_FAILED (Unable to create secondary surface)", "Are you using DirectX SDK"},
    {18, kUnregistered, "Unregistered error"},
    {19, kUnregistered, "Unregistered error"},
    {20, kUnregistered, "Unregistered error"},
    {21, "Error: REQSIZE_FAILED (Requested size too large)",
     "The requested game size must be smaller than the current screen settings."},
    {22, "Error: BPP_FAILED (Screen depth not supported)", "Vantor supports 16-bit screen depths ONLY!\n\n"},
    {23, "Error: SOUNDINIT_FAILED (Unable to initialize Direct Sound)", "Vantor unable to initialize sound."},
    {24, "Error: SOUNDCOOP_FAILED (Unable to set Direct Sound Cooperative Level",
     "Vantor unable to set Direct Sound cooperative level."},
    {25, "Error: SOUNDCREATE_FAILED (Unable to create Direct Sound buffer.", "Vantor unable to create a sound buffer"},
    {26, "Error: SOUNDMATCH_FAILED (Loaded sounds do not match.", "You are attempting to load several sounds"},
    {27, "Error: SOUNDCAPS_FAILED (Unable to get Sound Buffer Capabilities.", "Vantor was unable to retrieve"},
    {28, "Error: SOUNDBUFLEN_FAILED (Direct Sound buffer and SoundX buffers do not match.",
     "Direct Sound and SoundX buffer lengths do not match."},
    {29, "Error: SOUNDLOST_FAIL (Direct Sound buffer was lost.", "Direct Sound buffer was lost. Make sure"},
    {30, "Error: SOUNDINVALID_FAIL (Direct Sound Invalid Call.", "DirectX, via Vantor, made an invalid sound call."},
    {31, "Error: SOUNDPARAM_FAIL (Direct Sound Invalid Parameter.", "DirectX, via Vantor, used an invalid parameter."},
    {32, "Error: SOUNDPARAM_FAIL (Direct Sound needs Priority Level",
     "DirectX, via Vantor, is using an invalid priority level."},
    {33, "Error: IMAGEUSE_FAILED (Image used incorrectly)", "Purpose of image on load does not match its use."},
    {34, kUnregistered, "Unregistered error with Vantor. Please report."},
    {-1, kUnregistered, "Unregistered error with Vantor. Please report."},
    {INT32_MIN, kUnregistered, "Unregistered error with Vantor. Please report."},
};

INSTANTIATE_TEST_SUITE_P(EveryCode, ReportTest, ::testing::ValuesIn(kCases),
                         [](const auto& p) {
                           const std::int32_t code = p.param.code;
                           return code < 0 ? "minus" + std::to_string(-static_cast<std::int64_t>(code))
                                           : "code" + std::to_string(code);
                         });

TEST(ReportTexts, AdviceWithPercentSignsIsNotAFormat) {
  // The report composes by concatenation, so no text is ever read as a format; the advice of
  // every code comes back unchanged, including the long multi-line ones.
  EXPECT_STREQ(StatusAdvice(22),
               "Vantor supports 16-bit screen depths ONLY!\n\nPlease adjust your screen depth to 16-bit as "
               "follows:\n- Right click on desktop\n- Select Properties\n- Goto Settings Tab\n- Select High Color "
               "(16-bit)");
  EXPECT_STREQ(StatusAdvice(26),
               "You are attempting to load several sounds with different quality, resolution, and channel info. "
               "All sounds to be played simultaneously must have the same resolution (bits per sample), same "
               "quality (samples per second), and same number of channels (mono vs. stereo). Edit WAV files "
               "accordinging.");
  EXPECT_STREQ(StatusName(32), "SOUNDPRIORITY_FAIL");
  EXPECT_STREQ(StatusName(34), "UNKNOWN");
}

TEST_F(SimTest, TwoErrorsGiveTwoBoxesAndKeepTheLastCode) {
  DebugLog.Open("debug.txt");
  Vantor.ReportError(26);
  Vantor.ReportError(33);
  ASSERT_EQ(vantor::sim::MessageBoxes().size(), 2u);
  EXPECT_EQ(Vantor.GetStatus(), 33);
  EXPECT_EQ(DebugText(),
            "Vantor Error: SOUNDMATCH_FAILED (Loaded sounds do not match.\n  "
            "Vantor Error: IMAGEUSE_FAILED (Image used incorrectly)\n  ");
}

TEST_F(SimTest, ConstructionLeavesNothingStartedAndNothingHeld) {
  EXPECT_EQ(Vantor.status, NO_INIT);
  EXPECT_EQ(Vantor.requestedWidth, -1);
  EXPECT_EQ(Vantor.requestedHeight, -1);
  EXPECT_EQ(Vantor.addTable, nullptr);
  EXPECT_EQ(Vantor.sounds, nullptr);
  EXPECT_EQ(Vantor.soundBuffers, nullptr);
  EXPECT_EQ(Vantor.soundCount, 0);
  EXPECT_EQ(Vantor.soundCapacity, 0);
  EXPECT_EQ(Vantor.backBuffer, nullptr);
  EXPECT_EQ(Vantor.window, nullptr);
  EXPECT_FALSE(Vantor.soundReady);
  EXPECT_EQ(Vantor.charCount, 0);
}

TEST_F(SimTest, CleanUpWithNothingMadeReleasesNothingTwice) {
  EXPECT_TRUE(Vantor.CleanUp());
  EXPECT_TRUE(Vantor.CleanUp());
  EXPECT_EQ(Vantor.directDraw, nullptr);
  EXPECT_EQ(DebugText(), "");
}

}  // namespace
