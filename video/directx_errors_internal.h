#pragma once
// The table behind LogDirectXError, for display setup and for tests that walk it.

#include <cstdint>

namespace vantor::detail {

// The line written for `result`, or null when it has none.
const char* DirectXErrorLine(std::int32_t result);
// The line display setup logs when the full-screen primary surface is refused with `result`
// (before it asks again without video memory), or null when it logs none for that code.
const char* PrimarySurfaceFailureLine(std::int32_t result);
// How many result codes have a line.
int DirectXErrorCount();

}  // namespace vantor::detail
