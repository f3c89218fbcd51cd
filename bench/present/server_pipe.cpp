/*
 * Measures the server's half of a present by sending ready-made images to a window over a second X
 * connection. The constructor opens the connection and builds the images, and Ready() reports
 * whether every step worked; Put relies on that and checks nothing itself. Put raises an image's
 * count of unfinished puts, and WaitFor lowers it as completion events arrive, so an image is
 * rewritten or sent again only once its count is back to zero.
 */
#include "bench/present/server_pipe.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <emmintrin.h>
#include <sys/shm.h>

#include <cstring>

namespace bench {
namespace {

// A server that refuses the segments (one on another machine, say) reports it as an error, which
// Xlib's default handler would end the program for; noted instead while the images are made.
bool refused = false;
int NoteRefusal(Display*, XErrorEvent*) {
  refused = true;
  return 0;
}

}  // namespace

struct ServerPipe::Connection {
  struct Image {
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    bool attached = false;
    int inFlight = 0;
  };

  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  int completion = 0;
  int width = 0, height = 0;
  Image images[2];
  int next = 0;
  int frames = 0;
  bool ready = false;

  // Polls the connection without sleeping until the image's puts are done.
  void WaitFor(Image& image) {
    while (image.inFlight > 0) {
      while (XPending(display) == 0) {
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        // A timeout of 0 makes poll return at once, so the loop spins instead of sleeping.
        poll(&connection, 1, 0);
      }
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != completion) continue;
      const auto& done = reinterpret_cast<const XShmCompletionEvent&>(event);
      for (Image& each : images) {
        if (each.segment.shmseg == done.shmseg && each.inFlight > 0) --each.inFlight;
      }
    }
  }

  bool Open(SDL_Window* sdlWindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(sdlWindow, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
    display = XOpenDisplay(DisplayString(info.info.x11.display));
    if (display == nullptr || !XShmQueryExtension(display)) return false;
    window = info.info.x11.window;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
    // The server assigns extension event numbers at run time, so the completion type is an offset
    // from the queried base.
    completion = XShmGetEventBase(display) + ShmCompletion;
    gc = XCreateGC(display, window, 0, nullptr);
    for (Image& image : images) {
      image.image = XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                                    nullptr, &image.segment, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height));
      if (image.image == nullptr) return false;
      // Sized from the image's own row length, padding included: 800 x 500 with 3200-byte rows
      // takes 1,600,000 bytes.
      const std::size_t bytes = static_cast<std::size_t>(image.image->bytes_per_line) * height;
      image.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
      if (image.segment.shmid < 0) return false;
      void* address = shmat(image.segment.shmid, nullptr, 0);
      shmctl(image.segment.shmid, IPC_RMID, nullptr);  // gone with the last to detach
      if (address == reinterpret_cast<void*>(-1)) return false;
      image.segment.shmaddr = image.image->data = static_cast<char*>(address);
      image.segment.readOnly = True;
      std::memset(address, 0x5A, bytes);
      refused = false;
      XErrorHandler previous = XSetErrorHandler(NoteRefusal);
      const bool asked = XShmAttach(display, &image.segment) != 0;
      // XShmAttach only queues the request. The round trip brings any error back while NoteRefusal
      // is still installed.
      XSync(display, False);
      XSetErrorHandler(previous);
      if (!asked || refused) return false;
      image.attached = true;
    }
    return true;
  }

  // Also cleans up after an Open that stopped midway, hence the test on each resource. Puts finish
  // first, then the server detaches, and only then is the memory unmapped here.
  ~Connection() {
    if (display == nullptr) return;
    for (Image& image : images) {
      WaitFor(image);
      if (image.attached) XShmDetach(display, &image.segment);
    }
    XSync(display, False);
    for (Image& image : images) {
      if (image.segment.shmaddr != nullptr) shmdt(image.segment.shmaddr);
      if (image.image != nullptr) {
        image.image->data = nullptr;
        XDestroyImage(image.image);
      }
    }
    if (gc != nullptr) XFreeGC(display, gc);
    XCloseDisplay(display);
  }
};

ServerPipe::ServerPipe(SDL_Window* window, int width, int height) : connection_(std::make_unique<Connection>()) {
  connection_->width = width;
  connection_->height = height;
  connection_->ready = window != nullptr && connection_->Open(window);
}

ServerPipe::~ServerPipe() = default;

bool ServerPipe::Ready() const { return connection_->ready; }

// Images alternate 0, 1, 0, so the third call is the first that may have to wait, for the first
// call's put.
void ServerPipe::Put(bool fresh) {
  Connection& c = *connection_;
  Connection::Image& image = c.images[c.next];
  c.WaitFor(image);
  if (fresh) {
    // A new value in every pixel, written past the cache as the present writes its frames.
    const std::size_t blocks = static_cast<std::size_t>(image.image->bytes_per_line) * c.height / 16;
    const __m128i value = _mm_set1_epi32(++c.frames);
    auto* block = reinterpret_cast<__m128i*>(image.image->data);
    for (std::size_t i = 0; i < blocks; ++i) _mm_stream_si128(block + i, value);
    // Streaming stores are weakly ordered; the fence completes them before the server is asked to
    // read the pixels.
    _mm_sfence();
  }
  // The final True requests the completion event, without which WaitFor would never return.
  XShmPutImage(c.display, c.window, c.gc, image.image, 0, 0, 0, 0, static_cast<unsigned>(c.width),
               static_cast<unsigned>(c.height), True);
  XFlush(c.display);
  ++image.inFlight;
  c.next ^= 1;
}

}  // namespace bench
