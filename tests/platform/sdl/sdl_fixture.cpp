/*
 * Puts the real driver on SDL's dummy video under each test and turns what a window shows into
 * pixels a test can compare. SetUp registers the window class that Create and Open use, so it must
 * run first; TakeMessages then reads the queue without dispatching. WindowShot picks the window
 * surface or the renderer, and both go through Read, which gives them one pixel layout.
 */
#include "tests/platform/sdl/sdl_fixture.h"

#include "platform/sdl/sdl_driver.h"

namespace vantor::test {
namespace {

LRESULT TestProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// The callback gets the buffer and its pitch in bytes and returns 0 on success. After a failure
// the shot keeps its size but has no pixels, so check for that before calling At.
Shot Read(int width, int height, const std::function<int(void*, int)>& read) {
  Shot shot;
  shot.width = width;
  shot.height = height;
  shot.pixels.resize(static_cast<std::size_t>(width) * height);
  if (read(shot.pixels.data(), width * 4) != 0) shot.pixels.clear();
  // A source without alpha may leave that byte 0: 0x00FF0000 becomes 0xFFFF0000.
  for (auto& pixel : shot.pixels) pixel |= 0xFF000000u;
  return shot;
}

}  // namespace

void SdlTest::SetUp() {
  SimTest::SetUp();
  platform::SetDriver(nullptr);
  ASSERT_STREQ(platform::ActiveDriver().name, "sdl");
  ASSERT_TRUE(platform::sdl::EnsureVideo());
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = TestProcedure;
  windowClass.lpszClassName = "SdlTest";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void SdlTest::TearDown() {
  // Windows go first, so the flush also drops the events their closing queued.
  platform::sdl::CloseAllSdlWindows();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SimTest::TearDown();
}

HWND SdlTest::Create(DWORD style, int x, int y, int width, int height, const char* title) {
  return CreateWindowExA(WS_EX_APPWINDOW, "SdlTest", title, style, x, y, width, height, nullptr, nullptr, nullptr,
                         nullptr);
}

HWND SdlTest::Open(DWORD style, int x, int y, int width, int height, const char* title) {
  HWND window = Create(style, x, y, width, height, title);
  if (window != nullptr) ShowWindow(window, SW_SHOWNORMAL);
  return window;
}

std::vector<MSG> SdlTest::TakeMessages() {
  std::vector<MSG> messages;
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
    // WM_QUIT is removed but not returned, and anything behind it stays queued.
    if (message.message == WM_QUIT) break;
    messages.push_back(message);
  }
  return messages;
}

Shot WindowSurfaceShot(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return {};
  return Read(surface->w, surface->h, [surface](void* pixels, int pitch) {
    return SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                             SDL_PIXELFORMAT_ARGB8888, pixels, pitch);
  });
}

Shot RendererShot(SDL_Renderer* renderer) {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  return Read(width, height, [renderer](void* pixels, int pitch) {
    return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, pitch);
  });
}

Shot WindowShot(HWND window) {
  const platform::sdl::SdlWindow* record = platform::sdl::FindSdlWindow(window);
  if (record == nullptr) return {};
  // SDL does not allow a window surface on a window that has a renderer, so the record decides.
  return record->renderer != nullptr ? RendererShot(record->renderer) : WindowSurfaceShot(record->window);
}

}  // namespace vantor::test
