#pragma once
/// \file
/// Readable debug-log lines for the result codes of the display calls.

#include <cstdint>

/// Writes the line for `result` to the debug log when it is one of the known display result
/// codes; writes nothing for any other value, success included.
void LogDirectXError(std::int32_t result);

namespace vantor::detail {
/// The line written for `result`, or null when it has none.
const char* DirectXErrorLine(std::int32_t result);
/// How many result codes have a line.
int DirectXErrorCount();
}  // namespace vantor::detail
