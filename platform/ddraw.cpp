// The display objects: reference counting.
#include "platform/ddraw.h"

// Both object kinds start with one reference and delete themselves when it reaches zero.
ULONG IDirectDrawSurface::AddRef() { return ++references_; }

ULONG IDirectDrawSurface::Release() {
  // The local outlives `delete this`; reading `references_` afterwards would touch freed memory.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

ULONG IDirectDraw::AddRef() { return ++references_; }

ULONG IDirectDraw::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}
