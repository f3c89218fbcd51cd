#pragma once
// Releasing the platform's reference-counted objects (surfaces, the display and sound objects,
// sound buffers) through the pointer that holds them.

namespace vantor::platform {

// Releases the object, if there is one, and clears the pointer so it is never released twice.
template <class Object>
void ReleaseAndClear(Object*& object) {
  if (object == nullptr) return;
  object->Release();
  object = nullptr;
}

}  // namespace vantor::platform
