#pragma once
/// \file
/// Readable debug-log lines for the result codes of the display calls.

#include <cstdint>

/// Writes a readable line for a display result code to the debug log, for example
/// "DirectX: Generic failure." for 0x80004005 (`DDERR_GENERIC`). Codes are compared as 32-bit
/// patterns; for a code the table does not know, and for success (0), nothing is written. Changes
/// no engine state. The library itself never calls it: it is there for a game that makes display
/// calls of its own.
void LogDirectXError(std::int32_t result);
