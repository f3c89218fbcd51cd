#pragma once
// The picture a replay leaves of a frame that differs from its recording.

#include <string>

#include "platform/session/session_internal.h"

namespace vantor::platform::session {

// Writes the region as an 8-bit RGB PNG file (uncompressed: stored deflate blocks), each 16-bit
// pixel expanded as the screen shows it. False when the file cannot be written.
bool WritePicture(const std::string& path, const ShownRegion& region);

}  // namespace vantor::platform::session
