#pragma once
/// \file
/// Readable debug-log lines for the result codes of the display calls.

#include <cstdint>

/// Writes the line for `result` to the debug log when it is one of the known display result
/// codes; writes nothing for any other value, success included.
void LogDirectXError(std::int32_t result);
