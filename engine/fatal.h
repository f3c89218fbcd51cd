#pragma once
/// \file
/// The one way the library ends the program after a fatal misuse or a malformed file.

#include <cstdint>

namespace vantor::detail {

/// Ends the program with `code` (−1 gives exit status 255). The message has been shown already.
[[noreturn]] void FatalExit(int code);

/// Replaces what FatalExit does, for a harness that must survive it (a fuzzer throws instead of
/// exiting). The handler must not return; null restores the real exit.
using FatalExitHandler = void (*)(int code);
void SetFatalExitHandler(FatalExitHandler handler);

}  // namespace vantor::detail
