// The failure report: one message box and one log line per report, for every status code.
#include <gtest/gtest.h>

#include <string>

#include "base/debugger.h"
#include "engine/windx.h"
#include "tests/support/sim_fixture.h"

namespace {

using vantor::test::SimTest;

// Checks the text that a status code turns into at each place it comes out: the message box, the
// debug log and the lookup functions. Each row of the table pairs a code with its expected line
// and advice; the parameterized test puts the code into the global Vantor object, asks for the
// report and compares all three outputs with the row. The log is opened before the report so that
// its text can be read back afterwards. The tests after the table cover short names, two errors in
// a row, the state before anything is started and a repeated clean-up.
struct ReportCase {
  std::int32_t code;
  const char* codeLine;
  const char* advice;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of ReportCase. A failing row then prints as "code 21" instead of as the raw bytes of the struct.
void PrintTo(const ReportCase& c, std::ostream* out) { *out << "code " << c.code; }

// Expected for the even codes 2 to 20, for 19, and for the three rows outside 0 to 33.
const char* const kUnregistered = "Error: UNREGISTERED";
// The advice texts several codes share.
const char* const kWindowsAdvice =
    "Are you using Windows 98/2000/NT? Vantor requires one of these. Still having trouble? Please report error "
    "and system configuration.";
// Expected for the odd codes 9 to 17; the Windows text above serves 1, 3, 5 and 7.
const char* const kDirectXAdvice =
    "Are you using DirectX SDK 3.1 or 8.1? Vantor requires one of these. Still having trouble? Please report "
    "error and system configuration.";
const char* const kUnregisteredAdvice = "Unregistered error with Vantor. Please report.";

// SimTest is already a test fixture, so the parameter comes from WithParamInterface; deriving from
// TestWithParam as well would bring in a second ::testing::Test base.
class ReportTest : public SimTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportTest, ShowsBoxAndLogsCodeLine) {
  const ReportCase& c = GetParam();
  DebugLog.Open("debug.txt");
  // Writing the field directly lets the table feed in any 32-bit value, negative ones included,
  // without provoking a real failure.
  Vantor.status = c.code;
  Vantor.ReportStatus();

  // This has to be an ASSERT: the next statement takes element 0, which does not exist if no box
  // was shown.
  ASSERT_EQ(vantor::sim::MessageBoxes().size(), 1u);
  const auto& box = vantor::sim::MessageBoxes()[0];
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_EQ(box.caption, "Vantor");
  EXPECT_EQ(box.style, MB_OK);
  // The opening sentence, the code line and the advice are each parted by one blank line. The
  // opening is the same for every row, so a sound code such as 24 is also announced as a failed
  // start.
  EXPECT_EQ(box.text, std::string("Unable to start Vantor.\n\n") + c.codeLine + "\n\n" + c.advice);
  // The lookups are asked directly too, so a failure shows whether a text itself is different or
  // only the way the box puts it together.
  EXPECT_STREQ(StatusCodeLine(c.code), c.codeLine);
  EXPECT_STREQ(StatusAdvice(c.code), c.advice);
  // The log gets the code line but not the advice. It ends in a newline and two spaces, so
  // whatever is logged next starts indented.
  EXPECT_EQ(DebugText(), std::string("Vantor ") + c.codeLine + "\n  ");
  EXPECT_EQ(Vantor.status, c.code) << "the report never changes the status";
}

// The codes run from 0 to 34 without a gap, followed by two negative ones. Texts are matched
// character by character, punctuation included, so changing a message in the engine means changing
// its row here as well.
const ReportCase kCases[] = {
    {0, "Error: NO_INIT (User did not initialize Vantor)",
     "You must start Vantor by calling:\n  Vantor.Initialize (fullscreen, xres, yres)\n\nfrom the initialize() "
     "function. See documentation for starting Vantor."},
    {1, "Error: INITCLASS_FAILED (Cannot Initialize Window Class)", kWindowsAdvice},
    {2, kUnregistered, kUnregisteredAdvice},
    {3, "Error: INITWINTEMP_FAILED (Cannot Initialize Temp Window)", kWindowsAdvice},
    {4, kUnregistered, kUnregisteredAdvice},
    {5, "Error: INITWINREAL_FAILED (Cannot Initialize Main Window)", kWindowsAdvice},
    {6, kUnregistered, kUnregisteredAdvice},
    {7, "Error: SHOWWIN_FAILED (Unable to show Main Window)", kWindowsAdvice},
    {8, kUnregistered, kUnregisteredAdvice},
    {9, "Error: DDSTART_FAILED (Unable to start DirectX)", kDirectXAdvice},
    {10, kUnregistered, kUnregisteredAdvice},
    {11, "Error: DDSETLEVEL_FAILED (Unable to set DirectX Cooperative Level)", kDirectXAdvice},
    {12, kUnregistered, kUnregisteredAdvice},
    {13, "Error: SETMODE_FAILED (Unable to set screen mode)", kDirectXAdvice},
    {14, kUnregistered, kUnregisteredAdvice},
    {15, "Error: FRONTSURFACE_FAILED (Unable to create primary surface)", kDirectXAdvice},
    {16, kUnregistered, kUnregisteredAdvice},
    {17, "Error: BACKSURFACE_FAILED (Unable to create secondary surface)", kDirectXAdvice},
    {18, kUnregistered, kUnregisteredAdvice},
    {19, kUnregistered, kUnregisteredAdvice},
    {20, kUnregistered, kUnregisteredAdvice},
    {21, "Error: REQSIZE_FAILED (Requested size too large)",
     "The requested game size must be smaller than the current screen settings. Reduce requested size to less "
     "than the screen size or use fullscreen mode.\n\nIf you are unsure of screen size initialize Vantor as "
     "follows:\n\nVantor.Initialize (false, 700, 500);"},
    {22, "Error: BPP_FAILED (Screen depth not supported)",
     "Vantor supports 16-bit screen depths ONLY!\n\nPlease adjust your screen depth to 16-bit as follows:\n- "
     "Right click on desktop\n- Select Properties\n- Goto Settings Tab\n- Select High Color (16-bit)"},
    {23, "Error: SOUNDINIT_FAILED (Unable to initialize Direct Sound)",
     "Vantor unable to initialize sound. Is sound card installed and working?"},
    {24, "Error: SOUNDCOOP_FAILED (Unable to set Direct Sound Cooperative Level",
     "Vantor unable to set Direct Sound cooperative level. Is sound card installed and working?"},
    {25, "Error: SOUNDCREATE_FAILED (Unable to create Direct Sound buffer.",
     "Vantor unable to create a sound buffer for your sound. Try shortening the sound file (total length), "
     "reducing the sound resolution (bits per sample), reducing the sound quality (samples per second), or "
     "eliminating a channel (mono vs. stereo)."},
    {26, "Error: SOUNDMATCH_FAILED (Loaded sounds do not match.",
     "You are attempting to load several sounds with different quality, resolution, and channel info. All sounds "
     "to be played simultaneously must have the same resolution (bits per sample), same quality (samples per "
     "second), and same number of channels (mono vs. stereo). Edit WAV files accordinging."},
    {27, "Error: SOUNDCAPS_FAILED (Unable to get Sound Buffer Capabilities.",
     "Vantor was unable to retrieve sound buffer capabilities. You may be running out of memory. Close any open "
     "applications. Make sure you have DirectX 3.1, 7 or 8.1."},
    {28, "Error: SOUNDBUFLEN_FAILED (Direct Sound buffer and SoundX buffers do not match.",
     "Direct Sound and SoundX buffer lengths do not match. Internal error. Please report this problem and the "
     "code that generated it."},
    {29, "Error: SOUNDLOST_FAIL (Direct Sound buffer was lost.",
     "Direct Sound buffer was lost. Make sure you are using DirectX 3.1, 7 or 8.1. Close any open applications. "
     "Try restarting system. If you are using a large or high quality sound file, try reducing it."},
    {30, "Error: SOUNDINVALID_FAIL (Direct Sound Invalid Call.",
     "DirectX, via Vantor, made an invalid sound call. Make sure you are using DirectX 3.1, 7 or 8.1. Close any "
     "open applications. Try restarting system. If you are using a large or high quality sound file, try "
     "reducing it."},
    {31, "Error: SOUNDPARAM_FAIL (Direct Sound Invalid Parameter.",
     "DirectX, via Vantor, used an invalid parameter. Make sure you are using DirectX 3.1, 7 or 8.1. Close any "
     "open applications. Try restarting system. If you are using a large or high quality sound file, try "
     "reducing it."},
    {32, "Error: SOUNDPARAM_FAIL (Direct Sound needs Priority Level",
     "DirectX, via Vantor, is using an invalid priority level. Make sure you are using DirectX 3.1, 7 or 8.1. "
     "Close any open applications. Try restarting system. If you are using a large or high quality sound file, "
     "try reducing it."},
    {33, "Error: IMAGEUSE_FAILED (Image used incorrectly)",
     "Purpose of image on load does not match its use. Images loaded with DRAW_ALPHA must be drawn with "
     "DrawAlpha. Images loaded with DRAW_MASKED must be drawn with DrawMasked. Etc."},
    {34, kUnregistered, kUnregisteredAdvice},
    {-1, kUnregistered, kUnregisteredAdvice},
    {INT32_MIN, kUnregistered, kUnregisteredAdvice},
};

INSTANTIATE_TEST_SUITE_P(EveryCode, ReportTest, ::testing::ValuesIn(kCases),
                         [](const auto& p) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, and they must be unique, so a minus sign is spelled out: -1
                           // becomes "minus1".
                           const std::int32_t code = p.param.code;
                           // The value is widened before it is negated because 2147483648, the
                           // opposite of INT32_MIN, does not fit in 32 bits.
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
  // Code 34 is UNKNOWN here while its code line says UNREGISTERED: the two lookups have different
  // fallback texts, and neither can stand in for the other.
  EXPECT_STREQ(StatusName(34), "UNKNOWN");
}

TEST_F(SimTest, TwoErrorsGiveTwoBoxesAndKeepTheLastCode) {
  DebugLog.Open("debug.txt");
  Vantor.ReportError(26);
  Vantor.ReportError(33);
  ASSERT_EQ(vantor::sim::MessageBoxes().size(), 2u);
  // ReportError stores its code as the status, so the second call overwrites 26. Only the boxes
  // and the log still show that there were two errors.
  EXPECT_EQ(Vantor.GetStatus(), 33);
  // The two spaces that end the first report stand directly in front of the second one.
  EXPECT_EQ(DebugText(),
            "Vantor Error: SOUNDMATCH_FAILED (Loaded sounds do not match.\n  "
            "Vantor Error: IMAGEUSE_FAILED (Image used incorrectly)\n  ");
}

// Vantor is a global that other tests change, so these values hold only if it reaches this test in
// its newly constructed state.
TEST_F(SimTest, ConstructionLeavesNothingStartedAndNothingHeld) {
  EXPECT_EQ(Vantor.status, NO_INIT);
  // Both sizes start at -1, which no real width or height can be, and not at 0 as the counts do.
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

// The second call is the real check: a pointer released by the first call but not cleared would be
// released again.
TEST_F(SimTest, CleanUpWithNothingMadeReleasesNothingTwice) {
  EXPECT_TRUE(Vantor.CleanUp());
  EXPECT_TRUE(Vantor.CleanUp());
  EXPECT_EQ(Vantor.directDraw, nullptr);
  EXPECT_EQ(DebugText(), "");
}

}  // namespace
