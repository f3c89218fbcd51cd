// The browser build's pixel expansion held against its table, in WebAssembly itself: the vector
// routine (WebAssembly's 128-bit vectors) and the two-table routine must give every pixel exactly as the table does, in both
// layouts and both byte orders. A game of one step: it prints what it found and ends, with exit
// code 0 when everything agreed.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/pixels/pixel_expand.h"
#include "vantor.h"

namespace platform = vantor::platform;

void initialize() {
  std::vector<std::uint16_t> all(65536 + 8);
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint16_t>(i * 40503u);
  const char* chosen = platform::ExpandKernelName();
  int allWrong = 0;
  for (const char* kernel : {"simd128", "byte-pair"}) {
    platform::ForceExpandKernel(kernel);
    int wrong = 0;
    for (vantor::PixelLayout layout : {vantor::PixelLayout::k565, vantor::PixelLayout::k555}) {
      std::vector<std::uint32_t> argb(65536), rgba(65536);
      platform::ExpandRow(layout, all.data() + 1, argb.data(), 65536);
      platform::ExpandRowRgba(layout, all.data() + 1, rgba.data(), 65536);
      for (int i = 0; i < 65536; ++i) {
        wrong += argb[i] != platform::ExpandPixel(layout, all[i + 1]) ? 1 : 0;
        wrong += rgba[i] != platform::ExpandPixelRgba(layout, all[i + 1]) ? 1 : 0;
      }
    }
    std::printf("expand kernel %s: %d of %d pixels differ from the table (the build starts on %s)\n",
                platform::ExpandKernelName(), wrong, 65536 * 4, chosen);
    allWrong += wrong;
  }
  std::fflush(stdout);
  std::exit(allWrong == 0 ? 0 : 1);
}

void run() {}
