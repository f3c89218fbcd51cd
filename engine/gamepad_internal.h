#pragma once
// Internal: the engine's side of the pads, for the window procedure, the main loop and tests.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types/win_types.h"

class WinDX;

namespace vantor::detail {

// True for a pad message (platform/types/pad_messages.h), after recording it in the engine's
// pad slots; false for any other message.
bool HandlePadMessage(WinDX& engine, UINT message, WPARAM wParam, LPARAM lParam);

// Called when a frame begins: what the pads did since the last frame becomes the frame's answers.
void BeginPadFrame(WinDX& engine);

// What to do with one line of a mapping file.
enum class MappingLine {
  kSkip,    // blank, a comment, or for another platform
  kTake,    // a well-formed mapping for this platform
  kRefuse,  // broken: `reason` says how
};
// Checks one line (without its line end) of a mapping database.
MappingLine CheckPadMapping(std::string_view line, std::string& reason);

}  // namespace vantor::detail
