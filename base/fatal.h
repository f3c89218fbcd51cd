#pragma once
// The one way the library ends the program after a fatal misuse or a malformed file. Internal:
// not installed; readers and the file object call it after their message has been shown.

namespace vantor::detail {

// Ends the program with `code` (-1 gives exit status 255). The message has been shown already.
[[noreturn]] void FatalExit(int code);

}  // namespace vantor::detail
