/*
 * Draws HUD trees into a small offscreen device, reads the pixels back and compares chosen points
 * with expected colours or, for text, measures where the ink fell. The fixture supplies the device
 * and one canvas; a test adds boxes, a picture or a label, takes a frame with Draw() and samples
 * it with At(), which speaks HUD coordinates. Components are changed between draws, so one tree
 * serves several checks. One test hands the device to RenderSystem instead, to see that an
 * ordinary engine frame draws the HUD as well.
 */
#include "engine/hud/hud_renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/hud/text.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/render_test_util.h"
#include "hud/hud_fixture.h"

using namespace eng;
using namespace render_test;

namespace {

// A 200 × 100 offscreen frame; device rows run top down, so HUD y = 100 − row.
class HudDrawing : public HudTest {
 protected:
  // The base setup leaves the screen at 800 × 600. The tests can still place things on a 200 × 100
  // frame because drawing makes the screen follow the device.
  void SetUp() override {
    HudTest::SetUp();
    device = RenderDevice::OpenOffscreen(200, 100);
    canvas = AddCanvas();
  }
  // Clearing first keeps the pixels of an earlier draw out of this one, so a test may change a
  // component and draw again. The fixture must still own the device.
  PixelBuffer Draw() {
    device->Clear({0, 0, 0, 1});
    DrawHud(*device);
    return device->ReadPixels();
  }
  // The pixel whose centre is at HUD point (X, Y).
  static Rgba8 At(const PixelBuffer& p, int x, int y) { return p.At(x, 99 - y); }
  Image* Solid(const std::string& name, GameObject* parent, Rect r, Color c) {
    Image* image = AddBox(name, parent, r)->GetComponent<Image>();
    image->color = c;
    return image;
  }

  std::unique_ptr<RenderDevice> device;
  GameObject* canvas = nullptr;
};

TEST_F(HudDrawing, ImagesLandWhereTheLayoutPutsThemWithYUp) {
  // The box spans x 20..70 and y 10..40 with the upper ends excluded, so (69, 39) is its last
  // pixel and y = 40 the first row above it. Drawn upside down it would cover y 60..90 and both
  // red checks would fail.
  Solid("Box", canvas, {20, 10, 50, 30}, {1, 0, 0, 1});
  PixelBuffer p = Draw();
  EXPECT_EQ(Screen::size(), (Vec2{200, 100})) << "the screen follows the device";
  EXPECT_TRUE(Near(At(p, 20, 10), kRed));
  EXPECT_TRUE(Near(At(p, 69, 39), kRed));
  EXPECT_TRUE(Near(At(p, 19, 20), kBlack));
  EXPECT_TRUE(Near(At(p, 40, 40), kBlack));
  EXPECT_TRUE(Near(At(p, 40, 9), kBlack));
}

TEST_F(HudDrawing, EveryRenderedFrameEndsWithTheHud) {
  Solid("Box", canvas, {0, 0, 50, 50}, {1, 1, 1, 1});
  // The move leaves the fixture's device null, so Draw() cannot be used from here on and the
  // pixels are read through RenderSystem.
  RenderSystem::Get().SetDevice(std::move(device));
  Frames(1);
  PixelBuffer p = RenderSystem::Get().device()->ReadPixels();
  EXPECT_TRUE(Near(At(p, 25, 25), kWhite));
  EXPECT_TRUE(Near(At(p, 75, 75), kBlack)) << "no camera: a black frame under the HUD";
}

TEST_F(HudDrawing, FillAmountCutsFromItsOrigin) {
  struct Case {
    const char* what;
    FillMethod method;
    int origin;
    float amount;
    Vec2 shown, hidden;
  };
  // The bar is 100 units square, so amounts read as percentages. Origin 0 keeps the left or bottom
  // part, origin 1 the right or top: a horizontal 0.25 from origin 1 leaves x 75..100, which shows
  // 90 and hides 60.
  const Case cases[] = {
      {"left half", FillMethod::Horizontal, 0, 0.5f, {10, 50}, {60, 50}},
      {"right quarter", FillMethod::Horizontal, 1, 0.25f, {90, 50}, {60, 50}},
      {"bottom fifth", FillMethod::Vertical, 0, 0.2f, {50, 10}, {50, 30}},
      {"top tenth", FillMethod::Vertical, 1, 0.1f, {50, 95}, {50, 80}},
  };
  Image* bar = Solid("Bar", canvas, {0, 0, 100, 100}, {0, 1, 0, 1});
  for (const Case& c : cases) {
    bar->fillMethod = c.method;
    bar->fillOrigin = c.origin;
    bar->fillAmount = c.amount;
    PixelBuffer p = Draw();
    EXPECT_TRUE(Near(At(p, int(c.shown.x), int(c.shown.y)), kGreen)) << c.what;
    EXPECT_TRUE(Near(At(p, int(c.hidden.x), int(c.hidden.y)), kBlack)) << c.what;
  }
  bar->fillAmount = 0;
  EXPECT_TRUE(Near(At(Draw(), 50, 50), kBlack)) << "empty";
}

TEST_F(HudDrawing, PicturesAreCutTheSameWayAsTheirRectangle) {
  std::string file = "art/quadrants.svg";
  WriteFile(dir_.path() / file, kQuadrantsSvg);
  Image* image = AddBox("Picture", canvas, {0, 0, 100, 100})->GetComponent<Image>();
  image->sprite = {file};
  PixelBuffer whole = Draw();
  EXPECT_TRUE(Near(At(whole, 25, 75), kRed));
  EXPECT_TRUE(Near(At(whole, 75, 75), kBlue));
  EXPECT_TRUE(Near(At(whole, 25, 25), kGreen));
  EXPECT_TRUE(Near(At(whole, 75, 25), kYellow));
  // A fill cuts the picture and does not squeeze it: the lower quarters stay where they were and y
  // 50..100 goes black.
  image->fillAmount = 0.5f;
  image->fillMethod = FillMethod::Vertical;
  PixelBuffer bottom = Draw();
  EXPECT_TRUE(Near(At(bottom, 25, 25), kGreen)) << "the bottom half of the picture, in place";
  EXPECT_TRUE(Near(At(bottom, 25, 75), kBlack));

  image->fillAmount = 1;
  image->preserveAspect = true;
  // The rectangle is now 200 × 100 and the square picture keeps a side of 100, so it covers x
  // 50..150. That leaves (20, 50) empty and puts (75, 75) in its upper left quarter.
  image->GetComponent<RectTransform>()->sizeDelta = {200, 100};
  PixelBuffer fitted = Draw();
  EXPECT_TRUE(Near(At(fitted, 20, 50), kBlack)) << "a square picture in a wide rectangle is centred";
  EXPECT_TRUE(Near(At(fitted, 75, 75), kRed));
  EXPECT_TRUE(Near(At(fitted, 125, 25), kYellow));
}

TEST_F(HudDrawing, LayersGroupsAndTurnsShowInTheFrame) {
  GameObject* top = AddCanvas("Top", 1);
  Solid("Over", top, {0, 0, 100, 100}, {0, 0, 1, 1});
  Solid("Under", canvas, {0, 0, 200, 100}, {1, 0, 0, 1});
  PixelBuffer p = Draw();
  EXPECT_TRUE(Near(At(p, 50, 50), kBlue)) << "the higher canvas is drawn over, though made first";
  EXPECT_TRUE(Near(At(p, 150, 50), kRed));

  // Half of blue over opaque red gives 255 × 0.5 = 127.5 in both channels, rounded to 128.
  top->AddComponent<CanvasGroup>()->alpha = 0.5f;
  EXPECT_TRUE(Near(At(Draw(), 50, 50), {128, 0, 128, 255}));

  // The pivot is the middle of the left edge, at (150, 50). Unturned the needle covers x 150..190
  // and y 45..55; after a quarter turn it covers x 145..155 and y 50..90, so (180, 50) shows the
  // red behind it again.
  GameObject* needle = AddElement("Needle", canvas, {{0, 0}, {0, 0}, {0, 0.5f}, {150, 50}, {40, 10}});
  needle->GetComponent<Image>()->color = {0, 1, 0, 1};
  needle->transform()->SetLocalAngle(90);
  PixelBuffer turned = Draw();
  EXPECT_TRUE(Near(At(turned, 150, 80), kGreen)) << "turned up about its pivot";
  EXPECT_TRUE(Near(At(turned, 180, 50), kRed));
}

TEST_F(HudDrawing, RussianTextIsDrawnInsideItsRectangle) {
  // Made without an image, so that any ink found comes from the text.
  GameObject* label = AddBox("Label", canvas, {10, 10, 180, 80}, false);
  auto* text = label->AddComponent<Text>();
  text->text = "Привет, моряк!";
  text->fontSize = 20;
  text->alignment = Alignment::MiddleCenter;
  Ink ink = FindInk(Draw());
  // Stops the test here when nothing was drawn, since the bounds below mean something only if
  // there is ink.
  ASSERT_GT(ink.count, 50) << "Cyrillic glyphs drew";
  EXPECT_GE(ink.minX, 10);
  EXPECT_LE(ink.maxX, 190);
  EXPECT_GE(ink.minY, 10);
  EXPECT_LE(ink.maxY, 90);
  EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 50, 6) << "centred vertically";
  EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 100, 6) << "centred horizontally";

  text->alignment = Alignment::UpperLeft;
  Ink left = FindInk(Draw());
  EXPECT_LT(left.minX, ink.minX);
  EXPECT_LT(left.minY, 20) << "from the top of the rectangle";
  text->SetEnabled(false);
  EXPECT_EQ(FindInk(Draw()).count, 0);
}

}  // namespace
