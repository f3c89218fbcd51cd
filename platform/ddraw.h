#pragma once
// The display objects the engine draws through: the DirectDraw object and its surfaces.
// (Being filled in: creation, surfaces in memory, lock, flip and copy come with display setup.)

#include "platform/win_types.h"

using ULONG = std::uint32_t;

class IDirectDrawSurface {
 public:
  ULONG AddRef();
  ULONG Release();

 private:
  ULONG references_ = 1;
};

class IDirectDraw {
 public:
  ULONG AddRef();
  ULONG Release();

 private:
  ULONG references_ = 1;
};
