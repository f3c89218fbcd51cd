// The texts of the failure report. Codes without a text of their own share the last entry.
#include "engine/status.h"

namespace {

// One row of the report table. The members point at string literals, which live as long as the
// program, so the pointers handed out by the functions below stay valid and nobody frees them.
struct ReportText {
  // Set in every row, even where the other two members are null, because StatusName returns it
  // without a null test. A row added without a name would hand out null.
  const char* name;      // the code's constant
  // Null marks a code that has no failure report, such as 2 (INITCLASS_OK) or 20 (LOCK_FAILED).
  // TextOf tests this member alone to decide whether the row can be used.
  const char* codeLine;
  // Null beside a null codeLine, where TextOf replaces the whole row, and also in rows 29 to 32,
  // which do have a codeLine. For those four the text comes from SoundCallAdvice instead.
  const char* advice;
};

// Shared by the four window-stage failures, codes 1, 3, 5 and 7, so an edit here changes all four
// reports.
constexpr const char* kWindowsAdvice =
    "Are you using Windows 98/2000/NT? Vantor requires one of these. Still having trouble? Please report error "
    "and system configuration.";
// Shared by the display-stage failures with codes 9, 11, 13, 15 and 17.
constexpr const char* kDirectXAdvice =
    "Are you using DirectX SDK 3.1 or 8.1? Vantor requires one of these. Still having trouble? Please report "
    "error and system configuration.";
// Stands in for a whole row, so its codeLine and advice must both stay non-null. Its name is used
// only for codes outside the table; a code inside it keeps its own name even when its report falls
// back to this one.
constexpr ReportText kUnregistered{"UNKNOWN", "Error: UNREGISTERED", "Unregistered error with Vantor. Please report."};

// Indexed by code: the constant's name, the report's code line and its advice; entries with a
// null code line report as kUnregistered.
constexpr ReportText kTexts[34] = {
    /* 0 */ {"NO_INIT", "Error: NO_INIT (User did not initialize Vantor)",
             "You must start Vantor by calling:\n  Vantor.Initialize (fullscreen, xres, yres)\n\nfrom the "
             "initialize() function. See documentation for starting Vantor."},
    /* 1 */ {"INITCLASS_FAILED", "Error: INITCLASS_FAILED (Cannot Initialize Window Class)", kWindowsAdvice},
    /* 2 */ {"INITCLASS_OK", nullptr, nullptr},
    /* 3 */ {"INITWINTEMP_FAILED", "Error: INITWINTEMP_FAILED (Cannot Initialize Temp Window)", kWindowsAdvice},
    /* 4 */ {"INITWINTEMP_OK", nullptr, nullptr},
    /* 5 */ {"INITWINREAL_FAILED", "Error: INITWINREAL_FAILED (Cannot Initialize Main Window)", kWindowsAdvice},
    /* 6 */ {"INITWINREAL_OK", nullptr, nullptr},
    /* 7 */ {"SHOWWIN_FAILED", "Error: SHOWWIN_FAILED (Unable to show Main Window)", kWindowsAdvice},
    /* 8 */ {"SHOWWIN_OK", nullptr, nullptr},
    /* 9 */ {"DDSTART_FAILED", "Error: DDSTART_FAILED (Unable to start DirectX)", kDirectXAdvice},
    /* 10 */ {"DDSTART_OK", nullptr, nullptr},
    /* 11 */ {"DDSETLEVEL_FAILED", "Error: DDSETLEVEL_FAILED (Unable to set DirectX Cooperative Level)", kDirectXAdvice},
    /* 12 */ {"DDSETLEVEL_OK", nullptr, nullptr},
    /* 13 */ {"SETMODE_FAILED", "Error: SETMODE_FAILED (Unable to set screen mode)", kDirectXAdvice},
    /* 14 */ {"SETMODE_OK", nullptr, nullptr},
    /* 15 */ {"FRONTSURFACE_FAILED", "Error: FRONTSURFACE_FAILED (Unable to create primary surface)", kDirectXAdvice},
    /* 16 */ {"FRONTSURFACE_OK", nullptr, nullptr},
    /* 17 */ {"BACKSURFACE_FAILED", "Error: BACKSURFACE_FAILED (Unable to create secondary surface)", kDirectXAdvice},
    /* 18 */ {"BACKSURFACE_OK", nullptr, nullptr},
    /* 19 */ {"INIT_COMPLETE", nullptr, nullptr},
    /* 20 */ {"LOCK_FAILED", nullptr, nullptr},
    /* 21 */ {"REQSIZE_FAILED", "Error: REQSIZE_FAILED (Requested size too large)",
              "The requested game size must be smaller than the current screen settings. Reduce requested size "
              "to less than the screen size or use fullscreen mode.\n\nIf you are unsure of screen size "
              "initialize Vantor as follows:\n\nVantor.Initialize (false, 700, 500);"},
    /* 22 */ {"BPP_FAILED", "Error: BPP_FAILED (Screen depth not supported)",
              "Vantor supports 16-bit screen depths ONLY!\n\nPlease adjust your screen depth to 16-bit as "
              "follows:\n- Right click on desktop\n- Select Properties\n- Goto Settings Tab\n- Select High Color "
              "(16-bit)"},
    /* 23 */ {"SOUNDINIT_FAILED", "Error: SOUNDINIT_FAILED (Unable to initialize Direct Sound)",
              "Vantor unable to initialize sound. Is sound card installed and working?"},
    /* 24 */ {"SOUNDCOOP_FAILED", "Error: SOUNDCOOP_FAILED (Unable to set Direct Sound Cooperative Level",
              "Vantor unable to set Direct Sound cooperative level. Is sound card installed and working?"},
    /* 25 */ {"SOUNDCREATE_FAILED", "Error: SOUNDCREATE_FAILED (Unable to create Direct Sound buffer.",
              "Vantor unable to create a sound buffer for your sound. Try shortening the sound file (total "
              "length), reducing the sound resolution (bits per sample), reducing the sound quality (samples per "
              "second), or eliminating a channel (mono vs. stereo)."},
    /* 26 */ {"SOUNDMATCH_FAILED", "Error: SOUNDMATCH_FAILED (Loaded sounds do not match.",
              "You are attempting to load several sounds with different quality, resolution, and channel info. "
              "All sounds to be played simultaneously must have the same resolution (bits per sample), same "
              "quality (samples per second), and same number of channels (mono vs. stereo). Edit WAV files "
              "accordinging."},
    /* 27 */ {"SOUNDCAPS_FAILED", "Error: SOUNDCAPS_FAILED (Unable to get Sound Buffer Capabilities.",
              "Vantor was unable to retrieve sound buffer capabilities. You may be running out of memory. Close "
              "any open applications. Make sure you have DirectX 3.1, 7 or 8.1."},
    /* 28 */ {"SOUNDBUFLEN_FAILED", "Error: SOUNDBUFLEN_FAILED (Direct Sound buffer and SoundX buffers do not match.",
              "Direct Sound and SoundX buffer lengths do not match. Internal error. Please report this problem "
              "and the code that generated it."},
    /* 29 */ {"SOUNDLOST_FAIL", "Error: SOUNDLOST_FAIL (Direct Sound buffer was lost.", nullptr},
    /* 30 */ {"SOUNDINVALID_FAIL", "Error: SOUNDINVALID_FAIL (Direct Sound Invalid Call.", nullptr},
    /* 31 */ {"SOUNDPARAM_FAIL", "Error: SOUNDPARAM_FAIL (Direct Sound Invalid Parameter.", nullptr},
    /* 32 */ {"SOUNDPRIORITY_FAIL", "Error: SOUNDPARAM_FAIL (Direct Sound needs Priority Level", nullptr},
    /* 33 */ {"IMAGEUSE_FAILED", "Error: IMAGEUSE_FAILED (Image used incorrectly)",
              "Purpose of image on load does not match its use. Images loaded with DRAW_ALPHA must be drawn with "
              "DrawAlpha. Images loaded with DRAW_MASKED must be drawn with DrawMasked. Etc."},
};

// The four sound-call texts share their ending; each has its own opening sentence.
const char* SoundCallAdvice(std::int32_t code) {
  // The order must follow the codes SOUNDLOST_FAIL (29) to SOUNDPRIORITY_FAIL (32), since the
  // position is worked out from the code.
  static const char* const kAdvice[4] = {
      "Direct Sound buffer was lost. Make sure you are using DirectX 3.1, 7 or 8.1. Close any open applications. "
      "Try restarting system. If you are using a large or high quality sound file, try reducing it.",
      "DirectX, via Vantor, made an invalid sound call. Make sure you are using DirectX 3.1, 7 or 8.1. Close any "
      "open applications. Try restarting system. If you are using a large or high quality sound file, try "
      "reducing it.",
      "DirectX, via Vantor, used an invalid parameter. Make sure you are using DirectX 3.1, 7 or 8.1. Close any "
      "open applications. Try restarting system. If you are using a large or high quality sound file, try "
      "reducing it.",
      "DirectX, via Vantor, is using an invalid priority level. Make sure you are using DirectX 3.1, 7 or 8.1. "
      "Close any open applications. Try restarting system. If you are using a large or high quality sound file, "
      "try reducing it.",
  };
  // There is no range check here: the caller must pass 29 to 32. Code 31 gives 31 - 29 = 2, the
  // invalid-parameter text; 28 or 33 would index outside the array.
  return kAdvice[code - SOUNDLOST_FAIL];
}

// Picks the row a report is built from. The result refers to a constant with static storage, so it
// may be kept, and its codeLine is non-null. Its advice can still be null for codes 29 to 32,
// which StatusAdvice handles before calling here.
const ReportText& TextOf(std::int32_t code) {
  // The range tests must come before the table lookup: || stops at the first true operand, so -1
  // or 34 never indexes kTexts. Code 19 passes both range tests but has a null codeLine, so it
  // falls back as well.
  if (code < 0 || code > IMAGEUSE_FAILED || kTexts[code].codeLine == nullptr) return kUnregistered;
  return kTexts[code];
}

}  // namespace

// Reads the table directly instead of going through TextOf, so codes without a report keep their
// names: 19 gives "INIT_COMPLETE" here, while StatusCodeLine(19) gives "Error: UNREGISTERED".
const char* StatusName(std::int32_t code) {
  // IMAGEUSE_FAILED (33) is the last index of the 34 rows. A code added after it needs a new row
  // and a new upper bound, both here and in TextOf.
  if (code < 0 || code > IMAGEUSE_FAILED) return kUnregistered.name;
  return kTexts[code].name;
}

// WinDX::ReportStatus appends this result to a std::string, which requires a non-null pointer;
// TextOf's fallback guarantees that.
const char* StatusCodeLine(std::int32_t code) { return TextOf(code).codeLine; }

// Chooses between two sources of advice, and together they cover every code: SoundCallAdvice for
// 29 to 32, the table row or its fallback for the rest.
const char* StatusAdvice(std::int32_t code) {
  // Must run before the table lookup. Row 29 has a codeLine, so TextOf would return it as it is,
  // and its null advice would reach the string concatenation in ReportStatus.
  if (code >= SOUNDLOST_FAIL && code <= SOUNDPRIORITY_FAIL) return SoundCallAdvice(code);
  return TextOf(code).advice;
}
