/*
 * Checks how RenderSystem puts a frame together: the world first, then the overlays in ascending
 * order, and screenshots of the last frame or the next. The tests load a small world from JSON,
 * run frames through the shared fixture and look at single pixels, either of the returned frame or
 * of a PNG on disk. The device and the overlays are set on the one object that RenderSystem::Get
 * returns, not on anything local to a test.
 */
#include "engine/render/render_system.h"

#include <gtest/gtest.h>
#include <SDL_image.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_render_fixture.h"

using namespace eng;
using namespace render_test;

namespace {

using RenderFrames = WorldRender;

// Reads one pixel of a saved image; x and y must lie inside it. It returns a value, which rules
// out the ASSERT macros, so an unreadable file is recorded with ADD_FAILURE and an empty colour
// comes back.
Rgba8 PngPixel(const std::filesystem::path& file, int x, int y) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) {
    ADD_FAILURE() << "cannot read " << file << ": " << IMG_GetError();
    return {};
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
  Rgba8 c{p[0], p[1], p[2], p[3]};
  SDL_FreeSurface(s);
  return c;
}

TEST_F(RenderFrames, OverlaysDrawAfterTheWorldInTheirOrderUntilRemoved) {
  LoadWorld(R"({"name": "S", "components": [{"type": "SpriteRenderer", "sprite": "art/white.svg", "size": [4, 4]}]})"_json);
  std::vector<int> calls;
  RenderSystem& rs = RenderSystem::Get();
  int red = rs.AddOverlay(10, [&](RenderDevice& d) {
    calls.push_back(10);
    d.FillRect({90, 90, 20, 20}, {1, 0, 0, 1});
  });
  // Added second but with the lower number, so the call order shows sorting and not the order of
  // adding. The two squares overlap from 90 to 100, and (95, 95) shows which was drawn last.
  rs.AddOverlay(-5, [&](RenderDevice& d) {
    calls.push_back(-5);
    d.FillRect({80, 80, 20, 20}, {0, 0, 1, 1});
  });
  PixelBuffer p = RenderFrame();
  EXPECT_EQ(calls, (std::vector<int>{-5, 10}));
  EXPECT_TRUE(Near(p.At(85, 85), kBlue)) << "over the world";
  EXPECT_TRUE(Near(p.At(95, 95), kRed)) << "the higher order on top";
  EXPECT_TRUE(Near(p.At(110, 112), kWhite));

  rs.RemoveOverlay(red);
  p = RenderFrame();
  EXPECT_TRUE(Near(p.At(105, 105), kWhite));
  // Two calls in the first frame and one in the second, since the removed overlay is not called
  // again.
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(RenderFrames, AScreenshotAfterTheLastFrameHoldsThatFrame) {
  LoadWorld(R"({"name": "S", "position": [2, 2], "components": [{"type": "SpriteRenderer", "sprite": "art/red.svg"}]})"_json);
  Frames(3);
  auto file = dir_.path() / "shots" / "last.png";
  ASSERT_TRUE(RenderSystem::Get().Screenshot(file));
  // World y points up: an object at (2, 2) appears above and to the right of the image centre,
  // (100, 100).
  EXPECT_TRUE(Near(PngPixel(file, 140, 60), kRed));
  EXPECT_TRUE(Near(PngPixel(file, 100, 100), kBlack));

  // A screenshot asked for during a run is taken from the next frame.
  scene().Find("S")->transform()->SetPosition({-2, -2, 0});
  auto next = dir_.path() / "next.png";
  RenderSystem::Get().RequestScreenshot(next);
  // The request alone writes nothing; the file appears with the frame that follows, which also
  // shows the object's new place.
  EXPECT_FALSE(std::filesystem::exists(next));
  Frames(1);
  EXPECT_TRUE(Near(PngPixel(next, 60, 140), kRed));
  EXPECT_TRUE(Near(PngPixel(next, 140, 60), kBlack));
}

TEST_F(RenderFrames, AScreenshotBeforeAnyFrameDrawsOne) {
  LoadWorld(R"({"name": "S", "components": [{"type": "SpriteRenderer", "sprite": "art/blue.svg"}]})"_json);
  auto file = dir_.path() / "first.png";
  ASSERT_TRUE(RenderSystem::Get().Screenshot(file));
  EXPECT_TRUE(Near(PngPixel(file, 100, 100), kBlue));
}

TEST_F(RenderFrames, WithoutADeviceFramesRunAndScreenshotsFailLoudly) {
  RenderSystem::Get().SetDevice(nullptr);
  LoadWorld(R"({"name": "S", "components": [{"type": "SpriteRenderer", "sprite": "art/red.svg"}]})"_json);
  bool drawn = false;
  RenderSystem::Get().AddOverlay(0, [&](RenderDevice&) { drawn = true; });
  Frames(5);
  EXPECT_FALSE(drawn);
  // Starts after the five frames, so the single error counted is the screenshot's own.
  LogCapture log;
  EXPECT_FALSE(RenderSystem::Get().Screenshot(dir_.path() / "none.png"));
  EXPECT_EQ(log.Count(LogLevel::Error, "no render device"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "none.png"));
}

TEST_F(RenderFrames, RenderersLeaveTheDrawingListWithTheirObjects) {
  const auto sprite = R"({"components": [{"type": "SpriteRenderer", "sprite": "art/red.svg"}]})"_json;
  scene_json::Json objects = scene_json::Json::array();
  // All 200 sprites lie on the same spot. The centre therefore stays red while 50 are left and
  // turns black only when the last is gone.
  for (int i = 0; i < 200; ++i) objects.push_back(scene_json::With(sprite, {{"name", "S" + std::to_string(i)}}));
  LoadWorld(objects);
  EXPECT_EQ(RenderSystem::Get().RendererCount(), 200u);
  for (int i = 0; i < 150; ++i) Destroy(scene().Find("S" + std::to_string(i)));
  // The count is read after a frame has run since the objects were destroyed.
  PixelBuffer p = RenderFrame();
  EXPECT_EQ(RenderSystem::Get().RendererCount(), 50u);
  EXPECT_TRUE(Near(p.At(100, 100), kRed));
  for (int i = 150; i < 200; ++i) Destroy(scene().Find("S" + std::to_string(i)));
  p = RenderFrame();
  EXPECT_EQ(RenderSystem::Get().RendererCount(), 0u);
  p = RenderFrame();
  EXPECT_TRUE(Near(p.At(100, 100), kBlack));
}

}  // namespace
