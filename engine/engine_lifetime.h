#pragma once
// Internal: rebuilding the engine object, for tests that need a fresh one.

namespace vantor::detail {

// Destroys `Vantor`, zero-fills its storage and constructs it again, as at program start.
void ResetEngine();

}  // namespace vantor::detail
