#pragma once
// What the engine does otherwise while a session is replayed.

#include <string>

namespace vantor::detail {

// The name a screenshot is saved under: while a recording is replayed, ".replay" goes before the
// file's extension ("shot.png" becomes "shot.replay.png", "shots/shot" "shots/shot.replay"), so a
// replay never writes over the pictures its recorded run took; otherwise `name` itself.
std::string ScreenshotName(const std::string& name);

}  // namespace vantor::detail
