#pragma once
// The functions of libX11 and libXext the driver calls itself. SDL has both libraries loaded
// already on X; we borrow their functions at run time instead of linking X11 ourselves, so games
// link exactly what they linked before.

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

namespace vantor::platform::sdl {

struct X11Library {
  // libX11
  Display* (*openDisplay)(const char*) = nullptr;
  int (*closeDisplay)(Display*) = nullptr;
  char* (*displayString)(Display*) = nullptr;
  GC (*createGC)(Display*, Drawable, unsigned long, XGCValues*) = nullptr;
  int (*freeGC)(Display*, GC) = nullptr;
  int (*sync)(Display*, Bool) = nullptr;
  int (*flush)(Display*) = nullptr;
  int (*pending)(Display*) = nullptr;
  int (*nextEvent)(Display*, XEvent*) = nullptr;
  XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;
  Status (*getWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
  Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
  int (*getWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                           unsigned long*, unsigned char**) = nullptr;
  int (*free)(void*) = nullptr;
  Window (*defaultRootWindow)(Display*) = nullptr;
  // The screen's size in pixels and millimetres, for its density.
  int (*defaultScreen)(Display*) = nullptr;
  int (*displayWidth)(Display*, int) = nullptr;
  int (*displayWidthMM)(Display*, int) = nullptr;
  // libXext's shared-memory extension
  Bool (*shmQueryExtension)(Display*) = nullptr;
  int (*shmGetEventBase)(Display*) = nullptr;
  XImage* (*shmCreateImage)(Display*, Visual*, unsigned int, int, char*, XShmSegmentInfo*, unsigned int,
                            unsigned int) = nullptr;
  Bool (*shmAttach)(Display*, XShmSegmentInfo*) = nullptr;
  Bool (*shmDetach)(Display*, XShmSegmentInfo*) = nullptr;
  Bool (*shmPutImage)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int,
                      Bool) = nullptr;

  bool core = false;          // every libX11 function above was found
  bool sharedMemory = false;  // and every libXext one
  bool screenSize = false;    // the core and the three screen-size functions
};

// Loaded once, at the first call.
const X11Library& X11();

}  // namespace vantor::platform::sdl
