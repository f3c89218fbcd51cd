// Loading the functions of x11_library.h.
#include "platform/sdl/x11/x11_library.h"

#include <dlfcn.h>

namespace vantor::platform::sdl {
namespace {

void* Open(const char* name) {
  // RTLD_NOLOAD yields a handle only if the library is already in the process, so a copy SDL has
  // loaded is used first; otherwise the second dlopen loads it.
  void* library = dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
  return library != nullptr ? library : dlopen(name, RTLD_LAZY);
}

template <typename F>
bool Find(void* library, const char* name, F& function) {
  // A library that did not open gives a null function and false, so a missing libXext ends as
  // `sharedMemory` being false.
  function = library != nullptr ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
  return function != nullptr;
}

}  // namespace

const X11Library& X11() {
  // Built on the first call and kept for the life of the program; the handles are never closed, so
  // the pointers stay valid.
  static const X11Library functions = [] {
    X11Library f;
    void* x11 = Open("libX11.so.6");
    void* xext = Open("libXext.so.6");
    // The chain stops at the first name not found and leaves later pointers unset, so callers test
    // the flag before they call through its group.
    f.core = Find(x11, "XOpenDisplay", f.openDisplay) && Find(x11, "XCloseDisplay", f.closeDisplay) &&
             Find(x11, "XDisplayString", f.displayString) && Find(x11, "XCreateGC", f.createGC) &&
             Find(x11, "XFreeGC", f.freeGC) && Find(x11, "XSync", f.sync) && Find(x11, "XFlush", f.flush) &&
             Find(x11, "XPending", f.pending) && Find(x11, "XNextEvent", f.nextEvent) &&
             Find(x11, "XSetErrorHandler", f.setErrorHandler) &&
             Find(x11, "XGetWindowAttributes", f.getWindowAttributes) && Find(x11, "XInternAtom", f.internAtom) &&
             Find(x11, "XGetWindowProperty", f.getWindowProperty) && Find(x11, "XFree", f.free) &&
             Find(x11, "XDefaultRootWindow", f.defaultRootWindow);
    f.screenSize = f.core && Find(x11, "XDefaultScreen", f.defaultScreen) &&
                   Find(x11, "XDisplayWidth", f.displayWidth) && Find(x11, "XDisplayWidthMM", f.displayWidthMM);
    // Needs `core` too, since the presenter also opens displays, syncs and reads events through
    // it.
    f.sharedMemory = f.core && Find(xext, "XShmQueryExtension", f.shmQueryExtension) &&
                     Find(xext, "XShmGetEventBase", f.shmGetEventBase) &&
                     Find(xext, "XShmCreateImage", f.shmCreateImage) && Find(xext, "XShmAttach", f.shmAttach) &&
                     Find(xext, "XShmDetach", f.shmDetach) && Find(xext, "XShmPutImage", f.shmPutImage);
    return f;
  }();
  return functions;
}

}  // namespace vantor::platform::sdl
