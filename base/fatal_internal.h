#pragma once
// Test and fuzzing hook of the fatal exit: a harness that must survive a fatal refusal (a fuzzer
// feeding thousands of files) replaces the exit with a throw of its own.

namespace vantor::detail {

using FatalExitHandler = void (*)(int code);
// Replaces what FatalExit does. The handler must not return; null restores the real exit.
void SetFatalExitHandler(FatalExitHandler handler);

}  // namespace vantor::detail
