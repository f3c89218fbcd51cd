#pragma once
// Internal: the quit messages the engine posts, noted on its side too.
//
// The main loop learns of a quit from PeekMessageA. Should that call fail, the quit message would
// wait in the queue for ever and the game would run on; so the engine keeps its own note of every
// quit it posts, and the loop ends on the note when the queue cannot be read.

namespace vantor::detail {

// PostQuitMessage(code), noted.
void PostEngineQuit(int code);
// Whether a noted quit is still waiting; `code` is its exit code. The note is cleared.
bool TakeNotedQuit(int& code);
// Clears the note: the quit message has been taken from the queue, or a new run starts.
void ForgetNotedQuit();

}  // namespace vantor::detail
