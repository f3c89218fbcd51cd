// Frames through shared memory on X, two images in turn.
//
// SDL's window surface goes through shared memory too, but its update waits until the server has
// copied the image before it returns, so the next frame's expansion waits for the copy of the
// last. Here each window has two images in shared memory: while the server copies one onto the
// window, the next frame is written into the other, and the server's completion event for an
// image is awaited only before that image is written again. The images go through a connection
// of our own to the same display, so the completion events come to us and never into SDL's queue.
//
// Shared memory is refused, and the caller goes on through the window surface, where the server
// cannot attach our segments (a display on another machine), has no MIT-SHM, a segment cannot be
// made, the window's pixels are of a kind we do not write, or VANTOR_X_SHARED_MEMORY=0 is set.
//
// The 32-bit pixels are streamed into an image, past the cache (pixel_expand.h says why), unless
// the server last ran on the game's own processor: then the two take turns on it, nothing overlaps,
// and the server reads the image fastest from that processor's cache (one 800 x 500 present took
// 112 us streamed and 63 us cached there, against 68 us streamed elsewhere). The server's
// processor is looked at every kProcessorCheck frames.
//
// A wait for a completion first polls the connection, for at most kSpinNanoseconds, before it
// sleeps: a thread put to sleep and woken by the event is back later than one that kept its
// processor, by several microseconds of a windowed present of about 65 us. The bound keeps a slow
// server from costing a whole processor, and a paced game finds its completion already come, so
// it never polls. Where the server shares our processor, it would be the one kept waiting, so
// the wait sleeps at once; VANTOR_X_SPIN=0 makes it sleep at once everywhere. The setting is read
// again with the server's processor, so a running game may change it.
//
// A segment is marked for removal as soon as the server has attached it, so it goes with the last
// of the two sides to detach, even if the program never gets to release it. The functions of
// libX11 and libXext come from x11_library.h.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "platform/sdl/sdl_driver.h"
#include "platform/sdl/x11/server_processor.h"
#include "platform/sdl/x11/x11_library.h"
#include "platform/driver/settings.h"

namespace vantor::platform::sdl {

struct SharedPresenter {
  struct Image {
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    // Puts of this image whose completion has not come yet. A repaint can send an image that is
    // still being copied, so there may be more than one, and the image is free only at none.
    int inFlight = 0;
    bool shown = false;     // has been sent once (its bars are drawn)
    SDL_Rect sent{0, 0, 0, 0};
  };
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  int completionType = 0;
  int width = 0, height = 0;
  bool wide = true;  // 32-bit pixels; else 16-bit ones of the frame's layout
  vantor::PixelLayout layout = vantor::PixelLayout::k565;
  Image images[2];
  int next = 0;   // the image the next frame goes into
  int last = -1;  // the image sent last
  bool broken = false;
  std::unique_ptr<ServerProcessor> server;  // where the server runs, when it is on this machine
  int untilCheck = 0;                       // frames until the server's processor is looked at again
  bool sharesProcessor = false;
  bool spin = true;  // a wait polls the connection before it sleeps
};

namespace {

constexpr int kProcessorCheck = 32;
constexpr std::int64_t kSpinNanoseconds = 2'000'000;
bool breakAttachForTests = false;

// Errors on our connection are ours to handle: they are noted, never fatal. Others go on to the
// handler that was there (SDL's). Xlib reports errors while it reads from a connection, which on
// ours happens only inside the calls made under this guard.
Display* guarded = nullptr;
bool errorSeen = false;
XErrorHandler previousHandler = nullptr;

int OnError(Display* display, XErrorEvent* error) {
  if (display == guarded) {
    errorSeen = true;
    return 0;
  }
  return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

class ErrorGuard {
 public:
  explicit ErrorGuard(Display* display) : outer_(guarded), outerHandler_(previousHandler) {
    guarded = display;
    previousHandler = X11().setErrorHandler(OnError);
    if (previousHandler == OnError) previousHandler = outerHandler_;
  }
  ~ErrorGuard() {
    X11().setErrorHandler(previousHandler);
    guarded = outer_;
    previousHandler = outerHandler_;
  }
  ErrorGuard(const ErrorGuard&) = delete;
  ErrorGuard& operator=(const ErrorGuard&) = delete;

 private:
  Display* outer_;
  XErrorHandler outerHandler_;
};

bool Spins() { return ChosenSetting("VANTOR_X_SPIN", {"1", "0"}, "a choice of polling", "1") != 1; }

bool Refused() {
  return ChosenSetting("VANTOR_X_SHARED_MEMORY", {"1", "0"}, "a shared-memory choice", "1") == 1;
}

// Marks the image of the completion event as done with.
void Note(SharedPresenter& presenter, const XEvent& event) {
  if (event.type != presenter.completionType) return;
  const auto& done = reinterpret_cast<const XShmCompletionEvent&>(event);
  for (SharedPresenter::Image& image : presenter.images) {
    if (image.image != nullptr && image.segment.shmseg == done.shmseg && image.inFlight > 0) --image.inFlight;
  }
}

// Reads whatever the server has sent without waiting.
void Drain(SharedPresenter& presenter) {
  const X11Library& x = X11();
  while (x.pending(presenter.display) > 0) {
    XEvent event;
    x.nextEvent(presenter.display, &event);
    Note(presenter, event);
  }
}

// Polls `connection` without sleeping until it has something to read, at most kSpinNanoseconds;
// true once it has (or a signal came: the caller goes on at once, as after any wakeup).
bool Spin(pollfd& connection) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + std::chrono::nanoseconds(kSpinNanoseconds);
  do {
    if (poll(&connection, 1, 0) != 0) return true;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  } while (Clock::now() < until);
  return false;
}

// Waits until the server is done with `image`. A request that failed sends no completion, so
// once an error was seen, or the server keeps silent for long, a round trip settles it: after it,
// every completion that will ever come has come.
void WaitFor(SharedPresenter& presenter, SharedPresenter::Image& image) {
  if (image.inFlight == 0) return;
  const X11Library& x = X11();
  ErrorGuard guard(presenter.display);
  bool spin = presenter.spin;  // once a wait, so the bound holds
  for (int quiet = 0; image.inFlight > 0;) {
    Drain(presenter);
    if (image.inFlight == 0) break;
    if (errorSeen || quiet >= 20) {
      x.sync(presenter.display, False);
      Drain(presenter);
      if (image.inFlight > 0 || errorSeen) presenter.broken = true;
      for (SharedPresenter::Image& each : presenter.images) each.inFlight = 0;
      break;
    }
    pollfd wait{ConnectionNumber(presenter.display), POLLIN, 0};
    if (spin) {
      spin = false;
      if (Spin(wait)) continue;
    }
    if (poll(&wait, 1, 100) == 0) ++quiet;
  }
  errorSeen = false;
}

void FreeImage(SharedPresenter& presenter, SharedPresenter::Image& image) {
  const X11Library& x = X11();
  if (image.segment.shmaddr != nullptr) {
    if (image.segment.shmseg != 0) x.shmDetach(presenter.display, &image.segment);
    shmdt(image.segment.shmaddr);
  }
  if (image.image != nullptr) {
    image.image->data = nullptr;
    XDestroyImage(image.image);
  }
  image = SharedPresenter::Image{};
}

void FreeImages(SharedPresenter& presenter) {
  if (presenter.display == nullptr) return;
  {
    ErrorGuard guard(presenter.display);
    for (SharedPresenter::Image& image : presenter.images) FreeImage(presenter, image);
    // The server detaches before it answers; the segments are gone once this returns.
    X11().sync(presenter.display, False);
    errorSeen = false;
  }
  presenter.width = presenter.height = 0;
  presenter.next = 0;
  presenter.last = -1;
}

// One image in a fresh segment that the server has attached; false (and nothing left over) when
// the server or the system refuses.
bool MakeImage(SharedPresenter& presenter, Visual* visual, int depth, SharedPresenter::Image& image) {
  const X11Library& x = X11();
  image.segment.shmid = -1;
  image.image = x.shmCreateImage(presenter.display, visual, static_cast<unsigned int>(depth), ZPixmap, nullptr,
                                 &image.segment, static_cast<unsigned int>(presenter.width),
                                 static_cast<unsigned int>(presenter.height));
  if (image.image == nullptr) return false;
  const std::size_t bytes = static_cast<std::size_t>(image.image->bytes_per_line) * presenter.height;
  image.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (image.segment.shmid < 0) {
    FreeImage(presenter, image);
    return false;
  }
  void* address = shmat(image.segment.shmid, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(image.segment.shmid, IPC_RMID, nullptr);
    FreeImage(presenter, image);
    return false;
  }
  image.segment.shmaddr = static_cast<char*>(address);
  image.segment.readOnly = True;  // the server only reads from it
  image.image->data = image.segment.shmaddr;

  const int realId = image.segment.shmid;
  if (breakAttachForTests) image.segment.shmid = -1;  // no segment of that name: the server refuses it
  ErrorGuard guard(presenter.display);
  const bool asked = x.shmAttach(presenter.display, &image.segment) != 0;
  x.sync(presenter.display, False);
  const bool attached = asked && !errorSeen;
  errorSeen = false;
  image.segment.shmid = realId;
  shmctl(realId, IPC_RMID, nullptr);
  if (!attached) {
    image.segment.shmseg = 0;  // never attached: nothing to detach
    FreeImage(presenter, image);
    return false;
  }
  return true;
}

// The kind of pixels the window takes, from its image format: 32-bit 8-8-8 or the frame's own
// 16-bit layout, least significant byte first; false for anything else.
bool Writable(const XImage& image, vantor::PixelLayout layout, bool& wide) {
  if (image.byte_order != LSBFirst || image.format != ZPixmap) return false;
  if (image.bits_per_pixel == 32 && image.red_mask == 0xFF0000 && image.green_mask == 0xFF00 &&
      image.blue_mask == 0xFF) {
    wide = true;
    return true;
  }
  const bool is565 = layout == vantor::PixelLayout::k565;
  if (image.bits_per_pixel == 16 && image.red_mask == (is565 ? 0xF800u : 0x7C00u) &&
      image.green_mask == (is565 ? 0x07E0u : 0x03E0u) && image.blue_mask == 0x1F) {
    wide = false;
    return true;
  }
  return false;
}

bool MakeImages(SharedPresenter& presenter, int width, int height, vantor::PixelLayout layout) {
  XWindowAttributes attributes{};
  {
    ErrorGuard guard(presenter.display);
    const Status got = X11().getWindowAttributes(presenter.display, presenter.window, &attributes);
    const bool failed = got == 0 || errorSeen;
    errorSeen = false;
    if (failed) return false;
  }
  presenter.width = width;
  presenter.height = height;
  presenter.layout = layout;
  for (SharedPresenter::Image& image : presenter.images) {
    if (!MakeImage(presenter, attributes.visual, attributes.depth, image) ||
        !Writable(*image.image, layout, presenter.wide)) {
      FreeImages(presenter);
      return false;
    }
  }
  return true;
}

// Our connection to the window's display, with MIT-SHM; null when there is none.
SharedPresenter* OpenPresenter(SDL_Window* window) {
  const X11Library& x = X11();
  if (!x.sharedMemory) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
  Display* display = x.openDisplay(x.displayString(info.info.x11.display));
  if (display == nullptr) return nullptr;
  auto* presenter = new SharedPresenter;
  presenter->display = display;
  presenter->server = std::make_unique<ServerProcessor>(ConnectionNumber(display));
  presenter->window = info.info.x11.window;
  ErrorGuard guard(display);
  if (x.shmQueryExtension(display)) {
    XGCValues values{};
    values.graphics_exposures = False;
    presenter->gc = x.createGC(display, presenter->window, GCGraphicsExposures, &values);
    presenter->completionType = x.shmGetEventBase(display) + ShmCompletion;
    x.sync(display, False);
  }
  if (presenter->gc == nullptr || errorSeen) {
    errorSeen = false;
    x.closeDisplay(display);
    delete presenter;
    return nullptr;
  }
  return presenter;
}

}  // namespace

bool TakeSharedImage(SdlWindow& record, int width, int height, vantor::PixelLayout layout, SharedPixels& out) {
  if (record.sharedRefused || width <= 0 || height <= 0) return false;
  if (record.shared == nullptr) {
    if (Refused() || HeadlessVideo()) {
      record.sharedRefused = true;
      return false;
    }
    record.shared = OpenPresenter(record.window);
    if (record.shared == nullptr) {
      record.sharedRefused = true;
      return false;
    }
  }
  SharedPresenter& presenter = *record.shared;
  if (presenter.width != width || presenter.height != height || presenter.layout != layout) {
    for (SharedPresenter::Image& image : presenter.images) WaitFor(presenter, image);
    FreeImages(presenter);
    if (presenter.broken || !MakeImages(presenter, width, height, layout)) {
      ReleaseShared(record);
      record.sharedRefused = true;
      return false;
    }
  }
  SharedPresenter::Image& image = presenter.images[presenter.next];
  WaitFor(presenter, image);
  if (presenter.broken) {
    ReleaseShared(record);
    record.sharedRefused = true;
    return false;
  }
  out.pixels = reinterpret_cast<std::uint8_t*>(image.image->data);
  out.pitch = image.image->bytes_per_line;
  out.width = width;
  out.height = height;
  out.wide = presenter.wide;
  out.fresh = !image.shown;
  if (--presenter.untilCheck <= 0) {
    presenter.untilCheck = kProcessorCheck;
    presenter.sharesProcessor = presenter.server != nullptr && presenter.server->SharesOurs();
    presenter.spin = !presenter.sharesProcessor && Spins();
  }
  out.stores = presenter.sharesProcessor ? ExpandStores::kCached : ExpandStores::kStreaming;
  return true;
}

namespace {

// Sends `area` of `image` to the window, asking for its completion, and counts the put as
// awaited: every put goes through here, so each completion has its count to take off.
void Put(SharedPresenter& presenter, SharedPresenter::Image& image, const SDL_Rect& area) {
  const X11Library& x = X11();
  ErrorGuard guard(presenter.display);
  x.shmPutImage(presenter.display, presenter.window, presenter.gc, image.image, area.x, area.y, area.x, area.y,
                static_cast<unsigned int>(area.w), static_cast<unsigned int>(area.h), True);
  x.flush(presenter.display);
  ++image.inFlight;
}

}  // namespace

void ShowSharedImage(SdlWindow& record, const SDL_Rect& area) {
  if (record.shared == nullptr) return;
  SharedPresenter& presenter = *record.shared;
  SharedPresenter::Image& image = presenter.images[presenter.next];
  SDL_Rect sent = area;
  const SDL_Rect whole{0, 0, presenter.width, presenter.height};
  if (SDL_IntersectRect(&sent, &whole, &sent) != SDL_TRUE) return;
  Put(presenter, image, sent);
  image.shown = true;
  image.sent = sent;
  presenter.last = presenter.next;
  presenter.next ^= 1;
}

bool RepaintShared(SdlWindow& record) {
  if (record.shared == nullptr || record.shared->last < 0) return false;
  SharedPresenter& presenter = *record.shared;
  SharedPresenter::Image& image = presenter.images[presenter.last];
  // Full screen, every image holds the whole picture, bars included.
  Put(presenter, image, record.fullscreen ? SDL_Rect{0, 0, presenter.width, presenter.height} : image.sent);
  return true;
}

void ReleaseShared(SdlWindow& record) {
  SharedPresenter* presenter = record.shared;
  record.shared = nullptr;
  if (presenter == nullptr) return;
  for (SharedPresenter::Image& image : presenter->images) WaitFor(*presenter, image);
  FreeImages(*presenter);
  {
    ErrorGuard guard(presenter->display);
    if (presenter->gc != nullptr) X11().freeGC(presenter->display, presenter->gc);
    X11().closeDisplay(presenter->display);
    errorSeen = false;
  }
  delete presenter;
}

bool SharedMemoryInUse(const SdlWindow& record) { return record.shared != nullptr && record.shared->width > 0; }

int SharedSegmentCount(const SdlWindow& record) {
  if (record.shared == nullptr) return 0;
  int count = 0;
  for (const SharedPresenter::Image& image : record.shared->images) count += image.segment.shmaddr != nullptr;
  return count;
}

int SharedPutsAwaited(const SdlWindow& record) {
  if (record.shared == nullptr) return 0;
  int count = 0;
  for (const SharedPresenter::Image& image : record.shared->images) count += image.inFlight;
  return count;
}

void BreakSharedAttachForTests(bool broken) { breakAttachForTests = broken; }

}  // namespace vantor::platform::sdl
