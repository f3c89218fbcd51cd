// The draw-and-measure table in a real game, built for the desktop and the browser: each case of
// the table is drawn alone into the cleared back buffer in the default font, white at full
// opacity, and the box of the pixels it changed is held against the font's measurement. It
// prints one line per case with the hash of the frame, then
//   text check: N of M cases differ from their measurement
// and ends. The browser's lines must be the desktop's, hash for hash.
#include <cstdint>
#include <cstdio>

#include "tests/platform/text/text_cases.h"
#include "vantor.h"

namespace {

namespace test = vantor::test;

Font fonts[test::kMaxCaseSize + 1];

std::uint32_t Fnv(std::uint32_t hash, std::uint8_t byte) { return (hash ^ byte) * 16777619u; }

}  // namespace

void initialize() { Vantor.Initialize(0, test::kTextFrameWidth, test::kTextFrameHeight); }

void run() {
  static bool done = false;
  if (done) return;
  done = true;
  int index = 0, differ = 0;
  for (const test::TextCase& c : test::kTextCases) {
    Font& font = fonts[c.size];
    if (!font.IsLoaded() && !font.LoadDefault(c.size)) {
      std::printf("text case %d: the default font did not load: %s\n", index, font.GetError());
      ++differ;
      continue;
    }
    if (!Vantor.LockBackBuffer()) break;
    Vantor.ClearScreen();
    if (c.boxWidth > 0) {
      Vantor.DrawStringBox(font, test::kTextX, test::kTextY, c.boxWidth, c.text, c.align, 255, 255, 255);
    } else {
      Vantor.DrawString(font, test::kTextX, test::kTextY, c.text, 255, 255, 255);
    }
    const TextMetrics m = c.boxWidth > 0 ? font.MeasureBox(c.text, c.boxWidth, c.align) : font.Measure(c.text);
    const test::InkBox drawn = test::InkOf(Vantor.GetBackBuffer(), Vantor.GetPitch(), Vantor.GetWidth(), Vantor.GetHeight());
    std::uint32_t hash = 2166136261u;
    const auto* base = reinterpret_cast<const std::uint8_t*>(Vantor.GetBackBuffer());
    for (int y = 0; y < Vantor.GetHeight(); ++y) {
      for (int x = 0; x < Vantor.GetWidth() * 2; ++x) hash = Fnv(hash, base[y * Vantor.GetPitch() + x]);
    }
    Vantor.UnlockBackBuffer();
    const bool same = drawn == test::InkBox::Measured(m, test::kTextX, test::kTextY);
    differ += same ? 0 : 1;
    std::printf("text case %d: hash %08x ink %d %d %d %d %s\n", index, hash, drawn.x, drawn.y, drawn.width, drawn.height,
                same ? "as measured" : "DIFFERS from the measurement");
    ++index;
  }
  std::printf("text check: %d of %d cases differ from their measurement\n", differ,
              static_cast<int>(sizeof test::kTextCases / sizeof test::kTextCases[0]));
  std::fflush(stdout);
  Vantor.Quit();
}
