/*
 * Draws text on an offscreen device, reads the pixels back and compares where the ink lies with
 * the rectangle DrawText returns and the size Measure gives. FindInk gathers all the ink of a
 * frame into one box, so a test that draws again before measuring has to clear first. Other tests
 * look at the textures kept for drawn texts: which requests share one, what happens when a font
 * file can't be opened, and how a caller's memo behaves once the textures are dropped.
 */
#include "engine/render/text_renderer.h"

#include <gtest/gtest.h>
#include <SDL_ttf.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/render/render_device.h"
#include "engine/render/render_test_util.h"

using namespace eng;
using namespace render_test;

namespace {

// Each test gets a device of its own, so texture counts and font settings do not carry over from
// one test to the next.
class TextRendering : public ::testing::Test {
 protected:
  void SetUp() override {
    device = RenderDevice::OpenOffscreen(320, 120);
    device->Clear({0, 0, 0, 1});
  }
  std::unique_ptr<RenderDevice> device;
};

TEST_F(TextRendering, RussianTextRendersInsideWhereItSaysItWent) {
  TextStyle style;
  style.sizePx = 24;
  RectF at = device->DrawText("Привет, подлодка", {10, 10, 300, 100}, style);
  Vec2 measured = device->Text().Measure("Привет, подлодка", 24);
  // The rectangle has the size of the text, not of the 300 x 100 box, and the default style puts
  // it at the box's top-left corner.
  EXPECT_EQ(at.w, measured.x);
  EXPECT_EQ(at.h, measured.y);
  EXPECT_EQ(at.x, 10);
  EXPECT_EQ(at.y, 10);

  Ink ink = FindInk(device->ReadPixels());
  EXPECT_GT(ink.count, 300);
  EXPECT_GE(ink.minX, at.x);
  EXPECT_LE(ink.maxX, at.x + at.w);
  EXPECT_GE(ink.minY, at.y);
  EXPECT_LE(ink.maxY, at.y + at.h);
  EXPECT_GT(ink.maxX - ink.minX, 150);  // the whole phrase, not one glyph
}

TEST_F(TextRendering, CyrillicIsReadAsUtf8Letters) {
  // Read as Latin-1 each of these letters would be two glyphs of other widths.
  TTF_Font* font = TTF_OpenFont(TextRenderer::DefaultRegularFont().c_str(), 30);
  // Stops the test here, since the glyph calls below need an open font. It has the same size, 30,
  // as the Measure call, so the advances can be compared.
  ASSERT_NE(font, nullptr) << TTF_GetError();
  for (Uint32 letter : {0x0416u /* Ж */, 0x044Bu /* ы */, 0x0451u /* ё */}) {
    int advance = 0;
    ASSERT_EQ(TTF_GlyphMetrics32(font, letter, nullptr, nullptr, nullptr, nullptr, &advance), 0);
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, letter));
    // Builds the two-byte UTF-8 form, which covers 0x80 to 0x7FF. For 0x0416 the upper bits give
    // 0xC0 | 0x10 = 0xD0 and the lower six 0x80 | 0x16 = 0x96. The zeros after them end the
    // string.
    char utf8[4] = {static_cast<char>(0xC0 | (letter >> 6)), static_cast<char>(0x80 | (letter & 0x3F)), 0, 0};
    std::string three = std::string(utf8) + utf8 + utf8;
    // The width is three advances only if each pair of bytes is taken as one letter.
    EXPECT_EQ(device->Text().Measure(three, 30).x, 3 * advance) << letter;
  }
  TTF_CloseFont(font);
}

TEST_F(TextRendering, OneWhiteTextureServesEveryColour) {
  TextStyle red;
  red.sizePx = 30;
  red.color = {1, 0, 0, 1};
  TextStyle green = red;
  green.color = {0, 1, 0, 1};
  device->DrawText("Ш", {0, 0, 160, 120}, red);
  device->DrawText("Ш", {160, 0, 160, 120}, green);
  // The draws differ only in colour and box, so neither may be part of what a texture is found by.
  // The colour is applied when the white texture is drawn.
  EXPECT_EQ(device->Text().TextureCount(), 1u);

  PixelBuffer p = device->ReadPixels();
  int reds = 0, greens = 0, other = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      Rgba8 c = p.At(x, y);
      // Each colour counts only in its own half. Dim edge pixels stay out of both counts, but
      // other still catches them if a channel is lit that should be 0.
      if (c.r > 200 && c.g == 0 && c.b == 0) reds += x < 160;
      if (c.g > 200 && c.r == 0 && c.b == 0) greens += x >= 160;
      if (c.b != 0 || (c.r != 0 && c.g != 0)) ++other;
    }
  EXPECT_GT(reds, 50);
  // The same texture is drawn at the same offset in two boxes 160 pixels apart, so the counts
  // match exactly.
  EXPECT_EQ(reds, greens);
  EXPECT_EQ(other, 0);
}

TEST_F(TextRendering, AlignsTheBlockInItsBox) {
  struct Case {
    TextAlign align;
    TextVAlign vAlign;
    // -1 stands in the cases that are compared with the box edges instead and do not read these.
    float wantCenterX, wantCenterY;  // where the ink's box centre should be
  };
  // Spans 20..300 across and 10..110 down, so its centre is (160, 60).
  const RectF box{20, 10, 280, 100};
  for (const Case& c : {Case{TextAlign::Left, TextVAlign::Top, -1, -1}, Case{TextAlign::Center, TextVAlign::Middle, 160, 60},
                        Case{TextAlign::Right, TextVAlign::Bottom, -1, -1}}) {
    SCOPED_TRACE(static_cast<int>(c.align));
    // Ink left from the previous pass would widen the box FindInk returns.
    device->Clear({0, 0, 0, 1});
    TextStyle style;
    style.sizePx = 20;
    style.align = c.align;
    style.vAlign = c.vAlign;
    RectF at = device->DrawText("Огонь", box, style);
    Ink ink = FindInk(device->ReadPixels());
    ASSERT_GT(ink.count, 0);
    if (c.align == TextAlign::Left) {
      EXPECT_EQ(at.x, box.x);
      EXPECT_EQ(at.y, box.y);
      // The rectangle meets the box exactly, but the ink may start a little further in, as glyphs
      // have side bearings and a line is taller than its letters.
      EXPECT_LE(ink.minX - box.x, 3);
      EXPECT_LE(ink.minY - box.y, 8);
    } else if (c.align == TextAlign::Right) {
      EXPECT_EQ(at.x + at.w, box.x + box.w);
      EXPECT_EQ(at.y + at.h, box.y + box.h);
      EXPECT_LE(box.x + box.w - ink.maxX, 4);
      EXPECT_LE(box.y + box.h - ink.maxY, 8);
    } else {
      EXPECT_NEAR((ink.minX + ink.maxX) / 2.0f, c.wantCenterX, 3);
      EXPECT_NEAR((ink.minY + ink.maxY) / 2.0f, c.wantCenterY, 4);
    }
  }
}

TEST_F(TextRendering, WrapsAtTheBoxWidthAndAtNewlines) {
  const std::string phrase = "Погружение на глубину начинается у пирса";
  TextStyle style;
  style.sizePx = 16;
  int line = device->Text().LineHeight(16);
  ASSERT_GT(line, 10);

  RectF single = device->DrawText(phrase, {0, 0, 120, 120}, style);
  // Without wrap the text runs on past the 120 pixel box in a single line.
  EXPECT_GT(single.w, 120);
  EXPECT_LT(single.h, 2 * line);

  device->Clear({0, 0, 0, 1});
  style.wrap = true;
  RectF wrapped = device->DrawText(phrase, {0, 0, 120, 120}, style);
  EXPECT_LE(wrapped.w, 120);
  EXPECT_GE(wrapped.h, 3 * line);
  Ink ink = FindInk(device->ReadPixels());
  EXPECT_LT(ink.maxX, 120);
  // Ink below the second line shows that the returned height is really filled with text.
  EXPECT_GT(ink.maxY, 2 * line);

  // A newline breaks the line even in Measure, which is given no width to wrap at, and the block
  // is as wide as its widest line.
  Vec2 twoLines = device->Text().Measure("Да\nНет", 16);
  EXPECT_GE(twoLines.y, 2 * line);
  EXPECT_LT(twoLines.x, device->Text().Measure("Да Нет", 16).x);
}

TEST_F(TextRendering, CentredLinesOfAWrappedBlockAreCentredEach) {
  TextStyle style;
  style.sizePx = 16;
  style.wrap = true;
  style.align = TextAlign::Center;
  // A long line over a short one: the short one sits in the middle.
  device->DrawText("Длинная первая строка\nкоротко", {0, 0, 320, 120}, style);
  PixelBuffer p = device->ReadPixels();
  int line = device->Text().LineHeight(16);
  PixelBuffer second = p;
  // Blanks the rows of the first line in the copy, so that FindInk sees only the short one. A
  // pixel is 4 bytes and rows have no padding, hence (y * width + x) * 4.
  for (int y = 0; y < line; ++y)
    for (int x = 0; x < p.width; ++x)
      for (int k = 0; k < 4; ++k) second.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4 + k] = 0;
  Ink ink = FindInk(second);
  ASSERT_GT(ink.count, 0);
  // 160 is the middle of the 320 pixel box. If only the block as a whole were centred, the short
  // line would start at its left edge and miss this.
  EXPECT_NEAR((ink.minX + ink.maxX) / 2.0f, 160, 4);
}

TEST_F(TextRendering, EmptyTextAndMissingFontsDrawNothing) {
  RectF empty = device->DrawText("", {5, 5, 100, 20}, {});
  EXPECT_EQ(empty.w, 0);
  EXPECT_EQ(device->Text().Measure("", 16), (Vec2{0, 0}));

  LogCapture log;
  device->Text().SetFontFiles("/nonexistent/Regular.ttf", "/nonexistent/Bold.ttf");
  device->DrawText("Пусто", {0, 0, 320, 120}, {});
  TextStyle large;
  large.sizePx = 30;
  // Another size, and the Measure after it, need the same missing file again, yet the error is
  // expected once: it is logged per file, not per call.
  device->DrawText("Пусто", {0, 0, 320, 120}, large);
  EXPECT_EQ(device->Text().Measure("Пусто", 16), (Vec2{0, 0}));
  EXPECT_EQ(FindInk(device->ReadPixels(), 1).count, 0);
  EXPECT_EQ(log.Count(LogLevel::Error, "/nonexistent/Regular.ttf"), 1);

  device->Text().SetFontFiles(TextRenderer::DefaultRegularFont(), TextRenderer::DefaultBoldFont());
  // A failed open must not outlast the change of files. The wider bold text then shows that the
  // bold file is really used.
  EXPECT_GT(device->Text().Measure("Пусто", 16).x, 0);
  EXPECT_GT(device->Text().Measure("Пусто", 16, true).x, device->Text().Measure("Пусто", 16).x);
}

}  // namespace

// The caller keeps the memo between calls and passes it in again. A repeated request has to give
// the same texture, a changed text or size a different one, and a drop has to make the memo's
// texture invalid.
TEST_F(TextRendering, AMemoGivesTheTextAskedForAndNoTextureOnceDropped) {
  TextRenderer& text = device->Text();
  TextRenderer::Memo memo;
  const Texture* first = text.Get("12 m", 24, false, 0, TextAlign::Center, memo);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(text.Get("12 m", 24, false, 0, TextAlign::Center, memo), first);
  // The same request without the memo finds the same texture: the alignment of one
  // line does not show, so both are one key.
  EXPECT_EQ(text.Get("12 m", 24), first);

  const Texture* longer = text.Get("1200 m", 24, false, 0, TextAlign::Center, memo);
  ASSERT_NE(longer, nullptr);
  EXPECT_GT(longer->Width(), first->Width());
  // Taken as a number first, so the comparison below does not read through the older pointer while
  // another Get runs.
  const int longerHeight = longer->Height();
  EXPECT_GT(text.Get("1200 m", 30, false, 0, TextAlign::Center, memo)->Height(), longerHeight);

  // Dropped textures are made again, not handed out from the memo.
  text.DropTextures();
  EXPECT_EQ(text.TextureCount(), 0u);
  // Repeats the memo's latest request exactly, the one case where only the drop tells that its
  // texture is gone. The pointers taken earlier must not be used any more.
  ASSERT_NE(text.Get("1200 m", 30, false, 0, TextAlign::Center, memo), nullptr);
  EXPECT_EQ(text.TextureCount(), 1u);
}
