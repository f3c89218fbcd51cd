// Laid-out text through the engine: what is measured is what is drawn, wrapping is the same as
// breaking the lines by hand, alignment, carets, kerning, replacement characters and the calls'
// refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/font.h"
#include "images/image.h"
#include "engine/windx.h"
#include "tests/engine/surface_frame.h"
#include "tests/platform/text/text_cases.h"

namespace {

namespace sim = vantor::sim;
namespace test = vantor::test;

class DrawString : public test::SurfaceFrameTest {
 protected:
  void SetUp() override {
    SurfaceFrameTest::SetUp();
    MakeFrame(test::kTextFrameWidth, test::kTextFrameHeight, false, Layout());
  }
  virtual sim::PixelLayout Layout() const { return sim::PixelLayout::k565; }
  // The frame cleared, with the lock held, and the clip rectangle the whole frame.
  void Fresh() {
    if (!Vantor.library_.backBufferLocked) {
      ASSERT_TRUE(Vantor.LockBackBuffer());
    }
    Vantor.SetClipRect(0, 0, Vantor.GetWidth() - 1, Vantor.GetHeight() - 1);
    Vantor.ClearScreen();
  }
  void DrawTheTable();
  std::vector<std::uint16_t> Pixels() const {
    std::vector<std::uint16_t> out;
    const auto* base = reinterpret_cast<const std::uint8_t*>(Vantor.GetBackBuffer());
    for (int y = 0; y < Vantor.GetHeight(); ++y) {
      const auto* row = reinterpret_cast<const std::uint16_t*>(base + y * Vantor.GetPitch());
      out.insert(out.end(), row, row + Vantor.GetWidth());
    }
    return out;
  }
  test::InkBox Ink() const {
    return test::InkOf(Vantor.GetBackBuffer(), Vantor.GetPitch(), Vantor.GetWidth(), Vantor.GetHeight());
  }
  Font Default(int size) {
    Font font;
    EXPECT_TRUE(font.LoadDefault(size)) << font.GetError();
    return font;
  }
};

class DrawString555 : public DrawString {
 protected:
  sim::PixelLayout Layout() const override { return sim::PixelLayout::k555; }
};

void DrawString::DrawTheTable() {
  {
    for (const test::TextCase& c : test::kTextCases) {
      SCOPED_TRACE(std::string("\"") + c.text + "\" at " + std::to_string(c.size) + ", box " + std::to_string(c.boxWidth));
      Fresh();
      const Font font = Default(c.size);
      const TextMetrics m = c.boxWidth > 0 ? font.MeasureBox(c.text, c.boxWidth, c.align) : font.Measure(c.text);
      const std::int32_t drawn =
          c.boxWidth > 0 ? Vantor.DrawStringBox(font, test::kTextX, test::kTextY, c.boxWidth, c.text, c.align, 255, 255, 255)
                         : Vantor.DrawString(font, test::kTextX, test::kTextY, c.text, 255, 255, 255);
      EXPECT_EQ(drawn, 1);
      const test::InkBox ink = Ink();
      EXPECT_EQ(ink, test::InkBox::Measured(m, test::kTextX, test::kTextY))
          << "drawn " << ink.x << "," << ink.y << " " << ink.width << "x" << ink.height;
      // The case must lie inside the frame, or the comparison would not see all of it.
      EXPECT_TRUE(ink.width == 0 || (ink.x > 0 && ink.y > 0 && ink.x + ink.width < test::kTextFrameWidth &&
                                     ink.y + ink.height < test::kTextFrameHeight));
      EXPECT_EQ(m.height, (m.lines - 1) * font.GetLineHeight() + font.GetAscent() + font.GetDescent());
      if (c.boxWidth > 0) {
        EXPECT_LE(m.width, c.boxWidth) << "every line of the table fits its box";
      } else {
        EXPECT_EQ(m.lines, 1 + static_cast<int>(std::count(c.text, c.text + std::strlen(c.text), '\n')));
      }
    }
  }
}

TEST_F(DrawString, EveryCaseOfTheTableDrawsExactlyTheBoxItMeasures) { DrawTheTable(); }
TEST_F(DrawString555, EveryCaseOfTheTableDrawsExactlyTheBoxItMeasures) { DrawTheTable(); }

// Wrapping in a box draws the pixels of the same text with its lines broken by hand, the widths
// taken from measuring the lines themselves (a line's glyphs stand where they would alone).
TEST_F(DrawString, WrappingDrawsWhatTheLinesBrokenByHandDraw) {
  struct Wrap {
    const char* text;
    const char* widthOf;  // the box is exactly this wide
    const char* byHand;
  };
  const Wrap cases[] = {
      {"aaa bbb ccc", "aaa bbb", "aaa bbb\nccc"},
      {"aaa bbb ccc", "aaa bbb ccc", "aaa bbb ccc"},
      {"aaa aaa aaa", "aaa", "aaa\naaa\naaa"},
      {"one  two", "one", "one\ntwo"},                   // both spaces go with the wrap
      {"xxxxxxxx", "xxxx", "xxxx\nxxxx"},                 // a word wider than the box
      {"Wave AVA\nAVA Wave", "Wave AVA", "Wave AVA\nAVA Wave"},  // kerned pairs, explicit break
      {"\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9\n\xC3\xA9t\xC3\xA9"},
  };
  const Font font = Default(17);
  for (const Wrap& w : cases) {
    SCOPED_TRACE(w.text);
    const std::int32_t box = font.Measure(w.widthOf).width;
    for (const TextAlign align : {TextAlign::Left, TextAlign::Centre, TextAlign::Right}) {
      Fresh();
      Vantor.DrawStringBox(font, 30, 20, box, w.text, align, 200, 220, 40);
      const std::vector<std::uint16_t> wrapped = Pixels();
      // The lines by hand, each placed in the box as the alignment says.
      Fresh();
      std::string rest = w.byHand;
      for (int line = 0;; ++line) {
        const std::size_t cut = rest.find('\n');
        const std::string text = rest.substr(0, cut);
        const std::int32_t width = font.Measure(text.c_str()).width;
        const std::int32_t offset = align == TextAlign::Left ? 0 : align == TextAlign::Right ? box - width : (box - width) / 2;
        Vantor.DrawString(font, 30 + offset, 20 + line * font.GetLineHeight(), text.c_str(), 200, 220, 40);
        if (cut == std::string::npos) break;
        rest = rest.substr(cut + 1);
      }
      EXPECT_EQ(wrapped, Pixels()) << "align " << static_cast<int>(align);
      const TextMetrics box_m = font.MeasureBox(w.text, box, align);
      EXPECT_EQ(box_m.lines, 1 + static_cast<int>(std::count(w.byHand, w.byHand + std::strlen(w.byHand), '\n')));
    }
  }
}

TEST_F(DrawString, KerningPullsPairsTogether) {
  const Font font = Default(40);
  for (const char* pair : {"AV", "To", "Wa"}) {
    const std::string a(1, pair[0]), b(1, pair[1]);
    EXPECT_LT(font.Measure(pair).width, font.Measure(a.c_str()).width + font.Measure(b.c_str()).width) << pair;
    // The caret before the second glyph is where it is drawn from.
    EXPECT_LT(font.GetCaretX(pair, 1), font.Measure(a.c_str()).width) << pair;
  }
}

TEST_F(DrawString, CaretsStandWhereTheNextCharacterIsDrawn) {
  const Font font = Default(21);
  const char* text = "0123 456\n789";
  // Characters: 12 in all; the line break is index 8, the second line starts at 9.
  EXPECT_EQ(font.GetCaretX(text, 0), 0);
  EXPECT_EQ(font.GetCaretX(text, -3), 0);
  for (int i = 1; i < 8; ++i) {
    const std::string all(text);
    const std::string prefix = all.substr(0, static_cast<std::size_t>(i)), next = all.substr(static_cast<std::size_t>(i), 1);
    EXPECT_GE(font.GetCaretX(text, i), font.GetCaretX(text, i - 1)) << i;
    // The prefix, and then the next character alone at the caret, draw what the longer prefix draws.
    Fresh();
    Vantor.DrawString(font, 10, 10, (prefix + next).c_str(), 255, 255, 255);
    const std::vector<std::uint16_t> whole = Pixels();
    Fresh();
    Vantor.DrawString(font, 10, 10, prefix.c_str(), 255, 255, 255);
    Vantor.DrawString(font, 10 + font.GetCaretX(text, i), 10, next.c_str(), 255, 255, 255);
    EXPECT_EQ(whole, Pixels()) << "caret " << i;
  }
  EXPECT_EQ(font.GetCaretX(text, 8), font.Measure("0123 456").width) << "the line break stands at its line's end";
  EXPECT_EQ(font.GetCaretX(text, 9), 0) << "the next line starts at the left";
  EXPECT_EQ(font.GetCaretX(text, 12), font.Measure("789").width);
  EXPECT_EQ(font.GetCaretX(text, 1000), font.Measure("789").width);
}

TEST_F(DrawString, IllFormedUtf8DrawsAsTheReplacementCharacter) {
  const Font font = Default(19);
  struct Bad {
    const char* bytes;
    const char* shown;
  };
  const Bad cases[] = {
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
      {"a\xE2\x82", "a\xEF\xBF\xBD"},                          // cut short at the end
      {"\xC0\xAF!", "\xEF\xBF\xBD\xEF\xBF\xBD!"},              // an overlong form: two parts
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"x\xF4\x90\x80\x80", "x\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
  };
  for (const Bad& c : cases) {
    Fresh();
    Vantor.DrawString(font, 10, 10, c.bytes, 255, 255, 255);
    const std::vector<std::uint16_t> bad = Pixels();
    Fresh();
    Vantor.DrawString(font, 10, 10, c.shown, 255, 255, 255);
    EXPECT_EQ(bad, Pixels()) << c.shown;
    EXPECT_EQ(font.Measure(c.bytes).width, font.Measure(c.shown).width);
    EXPECT_NE(font.Measure(c.bytes).inkWidth, 0);
  }
}

TEST_F(DrawString, OpacityAndClipRectangle) {
  const Font font = Default(30);
  Fresh();
  EXPECT_EQ(Vantor.DrawString(font, 10, 10, "Hidden", 255, 255, 255, 0), 1);
  EXPECT_EQ(Ink(), test::InkBox{}) << "opacity 0 draws nothing";
  Vantor.DrawString(font, 10, 10, "Shown", 255, 255, 255, 255);
  const std::vector<std::uint16_t> full = Pixels();
  Fresh();
  Vantor.DrawString(font, 10, 10, "Shown", 255, 255, 255, 1000);
  EXPECT_EQ(full, Pixels()) << "opacity above 255 is opaque";
  Fresh();
  Vantor.DrawString(font, 10, 10, "Shown", 255, 255, 255, 128);
  const std::vector<std::uint16_t> half = Pixels();
  for (std::size_t i = 0; i < full.size(); ++i) {
    // Half opacity on black gives half the field (each rounded), never more than full.
    ASSERT_LE(half[i] & 0x1F, full[i] & 0x1F);
    ASSERT_NEAR(half[i] & 0x1F, (full[i] & 0x1F) / 2.0, 1.0);
  }
  // The clip rectangle keeps text to it, as it keeps the images.
  Fresh();
  Vantor.SetClipRect(40, 0, 60, 239);
  Vantor.DrawString(font, 10, 10, "Shown", 255, 255, 255);
  const std::vector<std::uint16_t> clipped = Pixels();
  for (int y = 0; y < Vantor.GetHeight(); ++y) {
    for (int x = 0; x < Vantor.GetWidth(); ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * Vantor.GetWidth() + x;
      ASSERT_EQ(clipped[i], x >= 40 && x <= 60 ? full[i] : 0) << x << "," << y;
    }
  }
}

TEST_F(DrawString, RefusalsDrawNothingAndReturnZero) {
  Fresh();
  const Font empty;
  EXPECT_EQ(Vantor.DrawString(empty, 10, 10, "text", 255, 255, 255), 0);
  EXPECT_EQ(empty.Measure("text").width, 0);
  const Font font = Default(16);
  EXPECT_EQ(Vantor.DrawString(font, 10, 10, nullptr, 255, 255, 255), 0);
  EXPECT_EQ(font.Measure(nullptr).lines, 0);
  EXPECT_EQ(Vantor.DrawString(font, -5000, 10, "far away", 255, 255, 255), 1) << "nothing visible is not a failure";
  EXPECT_EQ(Ink(), test::InkBox{});
  Vantor.UnlockBackBuffer();
  EXPECT_EQ(Vantor.DrawString(font, 10, 10, "text", 255, 255, 255), 0) << "a pixel call needs the lock";
  ASSERT_TRUE(Vantor.LockBackBuffer());
  EXPECT_EQ(Ink(), test::InkBox{});
}

}  // namespace

// With an image as the target, laid-out text goes into the image: the same pixels, row for row,
// as the same text drawn into a frame of the image's size, and the back buffer untouched.
TEST_F(DrawString, DrawsIntoAnImageTargetAsIntoTheFrame) {
  const Font font = Default(15);
  const char* text = "Score 12345\nWave AVA";
  Fresh();
  Vantor.SetClipRect(0, 0, 119, 39);  // the image's size: a target's clip is the whole image
  Vantor.DrawString(font, 3, 2, text, 250, 200, 60, 180);
  const std::vector<std::uint16_t> inFrame = Pixels();
  Vantor.ClearScreen();
  const std::vector<std::uint16_t> cleared = Pixels();

  Image target;
  target.CreateBlank(120, 40, DRAW_PLAIN);
  ASSERT_TRUE(Vantor.SetDrawTarget(&target));
  EXPECT_EQ(Vantor.DrawString(font, 3, 2, text, 250, 200, 60, 180), 1);
  Vantor.ResetDrawTarget();

  EXPECT_EQ(Pixels(), cleared) << "the back buffer was drawn into";
  const auto* image = reinterpret_cast<const std::uint16_t*>(target.pixels);
  int inked = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 120; ++x) {
      const std::uint16_t want = inFrame[static_cast<std::size_t>(y) * Vantor.GetWidth() + x];
      ASSERT_EQ(image[y * 120 + x], want) << "at " << x << ", " << y;
      if (want != 0) ++inked;
    }
  }
  EXPECT_GT(inked, 100);
}
