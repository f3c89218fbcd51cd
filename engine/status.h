#pragma once
/// \file
/// Status codes stored in the engine by every start-up stage and run-time error, and the texts
/// of the failure report.

#include <cstdint>

/// Status codes of `WinDX::status`.
enum StatusCode : std::int32_t {
  NO_INIT = 0,
  INITCLASS_FAILED = 1,
  INITCLASS_OK = 2,
  INITWINTEMP_FAILED = 3,
  INITWINTEMP_OK = 4,
  INITWINREAL_FAILED = 5,
  INITWINREAL_OK = 6,
  SHOWWIN_FAILED = 7,
  SHOWWIN_OK = 8,
  DDSTART_FAILED = 9,
  DDSTART_OK = 10,
  DDSETLEVEL_FAILED = 11,
  DDSETLEVEL_OK = 12,
  SETMODE_FAILED = 13,
  SETMODE_OK = 14,
  FRONTSURFACE_FAILED = 15,
  FRONTSURFACE_OK = 16,
  BACKSURFACE_FAILED = 17,
  BACKSURFACE_OK = 18,
  INIT_COMPLETE = 19,
  LOCK_FAILED = 20,
  REQSIZE_FAILED = 21,
  BPP_FAILED = 22,
  SOUNDINIT_FAILED = 23,
  SOUNDCOOP_FAILED = 24,
  SOUNDCREATE_FAILED = 25,
  SOUNDMATCH_FAILED = 26,
  SOUNDCAPS_FAILED = 27,
  SOUNDBUFLEN_FAILED = 28,
  SOUNDLOST_FAIL = 29,
  SOUNDINVALID_FAIL = 30,
  SOUNDPARAM_FAIL = 31,
  SOUNDPRIORITY_FAIL = 32,
  IMAGEUSE_FAILED = 33,
};

/// The name of a status code ("INIT_COMPLETE"), or "UNKNOWN" for a code outside 0 to 33.
const char* StatusName(std::int32_t code);
/// The first text of the failure report for a code: its code line.
const char* StatusCodeLine(std::int32_t code);
/// The second text of the failure report for a code: what the user can do about it.
const char* StatusAdvice(std::int32_t code);
