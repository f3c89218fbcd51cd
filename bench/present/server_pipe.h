#pragma once
// The display server's side of a present alone: two images of the frame's size in shared memory
// on a connection of this program's own to a window's display, put in turn, each as soon as the
// put before the last is done (as the library's present keeps them), the wait for a completion
// polling. Put untouched, the server copies pixels its cache already holds; rewritten before each
// put, past the cache as the present writes a frame, the server reads a new frame's pixels from
// memory, and no present of new frames through the same server, whatever it writes, can take
// less a frame. Its own file, because libX11's names clash with the engine's.

#include <SDL.h>

#include <memory>

namespace bench {

class ServerPipe {
 public:
  // `width` × `height` images for `window`, which must be on X; Ready() says whether they are.
  ServerPipe(SDL_Window* window, int width, int height);
  ~ServerPipe();
  ServerPipe(const ServerPipe&) = delete;
  ServerPipe& operator=(const ServerPipe&) = delete;

  bool Ready() const;
  // Sends the next image to the window, after the server is done with that image's last put;
  // `fresh`: with every pixel of it written anew first.
  void Put(bool fresh);

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace bench
