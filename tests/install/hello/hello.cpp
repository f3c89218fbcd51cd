// A game that includes nothing but the library's one header: it starts, draws a few frames with
// each kind of call a game makes, and ends by itself.
#include <vantor.h>

#include <cstdio>

namespace {
int frames = 0;
Image tile;
TextBuffer console;
}  // namespace

void initialize() {
  Vantor.Initialize(0, 320, 200);
  tile.CreateBlank(16, 16, DRAW_PLAIN);
  tile.Fill(31, 0, 0);
  console.Create(0, 8);
  console.PutChar('h');
  console.PutChar('i');
}

void run() {
  Vantor.LockBackBuffer();
  Vantor.ClearScreen();
  Vantor.DrawTiled(frames, 0, &tile);
  Vantor.FillRectangle(10, 10, 40, 30, 255, 255, 255);
  Vantor.UnlockBackBuffer();
  Vantor.SetColor(255, 255, 0);
  Vantor.DrawText(10, 40, console.GetCurrentLine());
  Vantor.ViewUpdate();
  if (++frames == 10 || Vantor.GetKey(VK_ESCAPE)) {
    std::printf("hello: %d frames, status %d\n", frames, Vantor.GetStatus());
    Vantor.Quit();
  }
}
