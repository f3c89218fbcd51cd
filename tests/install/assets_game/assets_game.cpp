// A game whose files come with it: it opens an image at its working directory and one in a folder
// below, as a game built with vantor_add_game(... ASSETS folder) finds them in both builds, draws
// both for 20 frames and ends with 0; a file that does not load ends it with 1 at once.
#include <vantor.h>

#include <cstdio>
#include <cstdlib>

namespace {
Image top, below;
int frames = 0;

void Load(Image& image, const char* name) {
  ImageFile file;
  file.Load(name, &image, DRAW_PLAIN);
  std::printf("assets game: %s %s\n", name, file.done ? "loaded" : "DID NOT LOAD");
  if (!file.done) std::exit(1);
}
}  // namespace

void initialize() {
  Vantor.Initialize(0, 320, 240);
  Load(top, "circle.tif");
  Load(below, "images/circle.tif");
}

void run() {
  Vantor.LockBackBuffer();
  Vantor.ClearScreen();
  Vantor.DrawPlain(frames * 4, 10, &top);
  Vantor.DrawPlain(100, 20 + frames * 2, &below);
  Vantor.UnlockBackBuffer();
  Vantor.SetColor(255, 255, 255);
  Vantor.DrawText(10, 200, "assets game");
  Vantor.ViewUpdate();
  if (++frames == 20) Vantor.Quit();
}
