/*
 * Times three parts of a frame, the clear, the masked sprite draws and the 16-bit to 32-bit
 * expansion, for a FrameLimit and for the library's routines, then prints the library's time as a
 * ratio to the limit's. One FrameLimit and two LibraryFrames, on heap and on aligned buffers, are
 * built from one scene and kept for the three groups. Each part forms one Interleaved group of
 * three members, so the times set against each other come from the same rounds. The scene is not
 * stepped here, so each draw sees the circles where the caller left them.
 */
#include "bench/demo/frame_parts.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/pixel_format.h"
#include "bench/common/interleaved.h"
#include "bench/demo/frame_limit.h"
#include "images/image.h"
#include "platform/pixels/pixel_expand.h"
#include "video/draw_routines.h"
#include "video/frame_view.h"

namespace circle_bench {
namespace {

// Alignment and size unit of the aligned buffers in bytes; the destructor must hand operator
// delete[] the same alignment that Take gave operator new[].
constexpr std::size_t kLine = 64;

// The 16-bit frame, its 32-bit screen and the sprite as an image, the library's routines drawing
// through a frame view of them.
struct LibraryFrame {
  std::uint16_t* frame = nullptr;
  std::uint32_t* screen = nullptr;
  Image sprite;
  std::vector<std::int32_t> rows;
  vantor::FrameView view;
  int width = 0, height = 0;
  std::vector<std::unique_ptr<std::uint8_t[]>> heap;  // what `aligned` false took from the heap
  std::vector<void*> lines;                           // what `aligned` true did

  LibraryFrame(const Scene& scene, bool aligned) : width(scene.width), height(scene.height) {
    const std::size_t count = static_cast<std::size_t>(width) * height;
    frame = static_cast<std::uint16_t*>(Take(count * 2, aligned));
    screen = static_cast<std::uint32_t*>(Take(count * 4, aligned));
    // new[] leaves the memory unset, so the frame starts as zeros; the screen needs no such start
    // because Expand writes its full width and height.
    std::memset(frame, 0, count * 2);
    sprite.CreateBlank(kSprite, kSprite, DRAW_MASKED);
    std::uint8_t* pixels = sprite.pixels;
    if (aligned) {
      // The image's own buffer swapped for an aligned one for the run, and back before it is freed.
      pixels = static_cast<std::uint8_t*>(Take(sprite.pixelBytes, true));
      heldPixels = sprite.pixels;
      sprite.pixels = pixels;
    }
    std::memcpy(pixels, scene.sprite.data(), static_cast<std::size_t>(kSprite) * kSprite * 2);
    rows.resize(static_cast<std::size_t>(height) + 1);
    // Byte offsets, two bytes a pixel, with one entry past the last row: at width 800 row 3 starts
    // at 4800.
    for (int i = 0; i <= height; ++i) rows[static_cast<std::size_t>(i)] = 2 * width * i;
    view.pixels = frame;
    view.pitch = 2 * width;
    view.width = width;
    view.height = height;
    view.clip = {0, 0, width - 1, height - 1};
    view.format = PixelFormat{0xF800, 0x07E0, 0x001F, 11, 5, 0, 5, 6, 5};
    view.rowOffset = rows;
  }
  // The body runs before the members are destroyed, so the image has its own buffer back by the
  // time it goes. The `heap` buffers free themselves.
  ~LibraryFrame() {
    if (heldPixels != nullptr) sprite.pixels = heldPixels;
    for (void* p : lines) ::operator delete[](p, std::align_val_t{kLine});
  }
  // A copy would delete the same `lines` buffers a second time.
  LibraryFrame(const LibraryFrame&) = delete;
  LibraryFrame& operator=(const LibraryFrame&) = delete;

  void* Take(std::size_t bytes, bool aligned) {
    if (aligned) {
      // The size is rounded up to whole lines: 100 bytes become 128, while 8192 stay 8192.
      lines.push_back(::operator new[]((bytes + kLine - 1) / kLine * kLine, std::align_val_t{kLine}));
      return lines.back();
    }
    heap.emplace_back(new std::uint8_t[bytes]);
    return heap.back().get();
  }

  void Clear() { vantor::video::ClearFrame(view); }
  void Draw(const Scene& scene) {
    for (const SceneCircle& c : scene.circles) {
      // The cast cuts the float position towards zero, so 12.9 draws at 12 and -0.5 at 0.
      vantor::video::DrawMasked(view, static_cast<std::int32_t>(c.x), static_cast<std::int32_t>(c.y), &sprite);
    }
  }
  void Expand() {
    vantor::platform::ExpandRect(vantor::PixelLayout::k565, frame, 2 * width, screen, 4 * width, width, height);
  }

 private:
  std::uint8_t* heldPixels = nullptr;
};

template <typename Body>
std::function<void(benchmark::State&)> Loop(Body body) {
  // ClobberMemory makes the compiler treat the pixels as read after each pass, so it cannot drop
  // the writes.
  return [body](benchmark::State& state) mutable {
    for (auto _ : state) {
      body();
      benchmark::ClobberMemory();
    }
  };
}

}  // namespace

void PrintFrameParts(const Scene& scene, const char* level, int rounds) {
  auto limit = std::make_shared<FrameLimit>(scene, level);
  auto heap = std::make_shared<LibraryFrame>(scene, false);
  auto lines = std::make_shared<LibraryFrame>(scene, true);
  std::printf("\n== where the frame's time goes: the limit's parts beside the library's routines on the scene's"
              " first frame, per frame (load %s)\n",
              bench::LoadAverage().c_str());
  struct Part {
    const char* name;
    std::function<void(benchmark::State&)> limit, heap, aligned;
  };
  // The lambdas hold shared pointers, so copies of a std::function work on the same frame. `scene`
  // is held by reference, which is enough because the groups run before this function returns.
  const Part parts[] = {
      {"clear", Loop([limit] { limit->Clear(); }), Loop([heap] { heap->Clear(); }), Loop([lines] { lines->Clear(); })},
      {"sprites", Loop([limit] { limit->CopySpritePixels(); }), Loop([heap, &scene] { heap->Draw(scene); }),
       Loop([lines, &scene] { lines->Draw(scene); })},
      {"expansion", Loop([limit] { limit->Expand(); }), Loop([heap] { heap->Expand(); }),
       Loop([lines] { lines->Expand(); })},
  };
  for (const Part& part : parts) {
    bench::Interleaved g(std::string("parts/") + part.name, rounds, 0.05);
    const int l = g.Add(std::string("parts/") + part.name + "/limit", part.limit);
    const int h = g.Add(std::string("parts/") + part.name + "/library, heap buffers", part.heap);
    const int a = g.Add(std::string("parts/") + part.name + "/library, aligned buffers", part.aligned);
    g.Run(true);
    g.PrintFigures();
    g.PrintRatio(h, l);
    g.PrintRatio(a, l);
  }
  std::fflush(stdout);
}

}  // namespace circle_bench
