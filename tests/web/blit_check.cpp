// The browser build's vector drawing table held against the plain loops, in WebAssembly itself:
// random rectangles of every width up to a few vectors, drawn by both onto copies of the same
// random frame, must leave the same pixels. A game of one step: it prints what it found and
// ends, with exit code 0 when everything agreed.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "video/blit_kernels.h"
#include "vantor.h"

namespace detail = vantor::detail;

void initialize() {
  const detail::BlitKernels* vector = detail::WasmKernels();
  const detail::BlitKernels& plain = detail::PlainKernels();
  if (vector == nullptr) {
    std::printf("blit kernels: this build has no vector table\n");
    std::exit(1);
  }
  std::mt19937 random(12345);
  const detail::FieldMasks masks{0xF800, 0x07E0, 0x001F};
  int cases = 0, wrong = 0;
  for (int width = 0; width <= 40; ++width) {
    for (int trial = 0; trial < 20; ++trial, ++cases) {
      constexpr int kStride = 64, kRows = 6;
      std::vector<std::uint16_t> frame(kStride * kRows), source(kStride * kRows);
      std::vector<std::uint8_t> alpha(kStride * kRows);
      for (auto& p : frame) p = static_cast<std::uint16_t>(random());
      // Sources with many holes, as a masked sprite has.
      for (auto& p : source) p = random() % 3 == 0 ? 0 : static_cast<std::uint16_t>(random());
      for (auto& a : alpha) a = static_cast<std::uint8_t>(random());
      const int offset = static_cast<int>(random() % 8);
      std::vector<std::uint16_t> byPlain = frame, byVector = frame;
      const auto rect = [&](std::vector<std::uint16_t>& dest) {
        return detail::BlitRect{dest.data() + offset, kStride, source.data() + 1, kStride, alpha.data() + 1, width,
                                kRows};
      };
      plain.masked(rect(byPlain));
      vector->masked(rect(byVector));
      plain.alpha(rect(byPlain), masks);
      vector->alpha(rect(byVector), masks);
      plain.add(rect(byPlain), masks);
      vector->add(rect(byVector), masks);
      wrong += byPlain != byVector ? 1 : 0;
    }
  }
  std::printf("blit kernels %s: %d of %d cases differ from the plain loops\n", vector->name, wrong, cases);
  std::fflush(stdout);
  std::exit(wrong == 0 ? 0 : 1);
}

void run() {}
