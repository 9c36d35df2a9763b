/*
 * Checks that images packed into shared atlas pages draw as they would from textures of their own,
 * and that the cache makes each raster no more often than it needs to. A test asks the
 * TextureCache for a region, draws it and reads pixels back, while RasterisedCount tells how many
 * images were really made. Rasters made on workers are waited for with FinishPreparing or
 * FinishBackgroundWork before they are counted or drawn. The last test opens a real window and
 * compares trimmed regions with whole textures.
 */
#include "engine/render/sprite_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/hud/hud_draw.h"
#include "engine/render/render_device.h"
#include "engine/render/render_test_util.h"
#include "support/display.h"
#include "support/temp_dir.h"

using namespace eng;
using namespace render_test;

namespace {

// The rectangle fills the image to its edges, so a wrong colour at the rim of a drawn region comes
// from outside it and not from the art.
std::string SolidSvg(const char* fill, int w, int h) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\"><rect x=\"0\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" fill=\"" + fill + "\"/></svg>";
}

class AtlasDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    device = RenderDevice::OpenOffscreen(128, 128);
    quadrants = WriteFile(dir.path() / "quadrants.svg", kQuadrantsSvg);
    red = WriteFile(dir.path() / "red.svg", SolidSvg("#ff0000", 8, 8));
    blue = WriteFile(dir.path() / "blue.svg", SolidSvg("#0000ff", 8, 8));
    device->Clear({0, 0, 0, 1});
  }
  TextureCache& cache() { return device->Textures(); }

  // Declared before the device so that it is destroyed after it.
  TempDir dir;
  std::unique_ptr<RenderDevice> device;
  std::string quadrants, red, blue;
};

TEST_F(AtlasDrawing, SpritesShareOnePageAndDrawAsFromTexturesOfTheirOwn) {
  TextureRegion a = cache().GetRegion(quadrants, 40, 40);
  TextureRegion r = cache().GetRegion(red, 8, 8);
  TextureRegion b = cache().GetRegion(blue, 8, 8);
  ASSERT_TRUE(a.Valid() && r.Valid() && b.Valid());
  EXPECT_EQ(a.texture, r.texture);
  EXPECT_EQ(a.texture, b.texture);
  // Pages are numbered from 1.
  EXPECT_EQ(a.page, 1);
  EXPECT_EQ(cache().AtlasPageCount(), 1);
  EXPECT_EQ(a.rect.w, 40);
  EXPECT_EQ(a.rect.h, 40);
  SDL_Rect both;
  // SDL_IntersectRect returns false when two rectangles share no pixel. The variable only gives it
  // somewhere to write its result.
  EXPECT_FALSE(SDL_IntersectRect(&a.rect, &r.rect, &both));
  EXPECT_FALSE(SDL_IntersectRect(&r.rect, &b.rect, &both));
  EXPECT_EQ(cache().GetRegion(quadrants, 40, 40).rect.x, a.rect.x) << "a second ask finds the first region";

  // Mirrored and turned, as DrawTexture does it.
  device->DrawRegion(a, {64, 64}, {40, 40}, 90, true, false);
  PixelBuffer p = device->ReadPixels();
  device->Clear({0, 0, 0, 1});
  device->DrawTexture(cache().GetSvg(quadrants, 40, 40), {64, 64}, {40, 40}, 90, true, false);
  PixelBuffer own = device->ReadPixels();
  // The sprite covers 44 to 84, and this grid takes 36 points inside it, from 46 to 76 in steps of
  // 6.
  for (int y = 46; y < 82; y += 6)
    for (int x = 46; x < 82; x += 6) EXPECT_TRUE(Near(p.At(x, y), own.At(x, y), 2)) << x << "," << y;
}

TEST_F(AtlasDrawing, AnEdgeSamplesItsOwnPixelsNotItsNeighboursInThePage) {
  TextureRegion r = cache().GetRegion(red, 8, 8);
  TextureRegion b = cache().GetRegion(blue, 8, 8);
  ASSERT_EQ(r.texture, b.texture);
  // Blown up sixteen times with linear filtering, the red square stays red to its rim.
  device->DrawRegion(r, {64, 64}, {128, 128});
  PixelBuffer p = device->ReadPixels();
  for (Vec2 at : {Vec2{0, 0}, Vec2{127, 0}, Vec2{0, 127}, Vec2{127, 127}, Vec2{64, 0}, Vec2{127, 64}})
    EXPECT_TRUE(Near(p.At(int(at.x), int(at.y)), kRed, 2)) << at.x << "," << at.y;
  // A part of a region is cut from that region only.
  device->Clear({0, 0, 0, 1});
  // The source fractions are of the region, not of the page it sits on.
  device->DrawRegionRect(b, {0.5f, 0, 0.5f, 1}, {0, 0, 128, 128});
  p = device->ReadPixels();
  EXPECT_TRUE(Near(p.At(127, 64), kBlue, 2));
  EXPECT_TRUE(Near(p.At(0, 64), kBlue, 2));
}

TEST_F(AtlasDrawing, PagesFillUpAndALargeImageGetsAPageOfItsOwn) {
  SpriteAtlas atlas(device->Renderer(), 64);
  SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* large = SDL_CreateRGBSurfaceWithFormat(0, 50, 10, 32, SDL_PIXELFORMAT_RGBA32);
  std::vector<TextureRegion> regions;
  // A 64-pixel page holds two rows of two 24-pixel cells.
  for (int i = 0; i < 5; ++i) regions.push_back(atlas.Add(small));
  EXPECT_EQ(atlas.PageCount(), 2);
  std::set<const Texture*> pages;
  for (const TextureRegion& r : regions) {
    EXPECT_TRUE(r.Valid());
    pages.insert(r.texture);
  }
  EXPECT_EQ(pages.size(), 2u);
  EXPECT_EQ(regions[3].page, 1);
  EXPECT_EQ(regions[4].page, 2);
  // With its border it measures 54, which would fit a 64-pixel page, yet it gets a page cut to its
  // own width.
  TextureRegion wide = atlas.Add(large);
  ASSERT_TRUE(wide.Valid());
  EXPECT_EQ(wide.page, 3);
  EXPECT_EQ(wide.texture->Width(), 50 + 2 * SpriteAtlas::kBorder);
  // Page 2 holds one small image so far and has room for more.
  EXPECT_EQ(atlas.Add(small).page, 2) << "small images never go to a large one's page";
  atlas.Clear();
  EXPECT_EQ(atlas.PageCount(), 0);
  // The same surface was passed to Add six times and is freed here: surfaces stay with the caller.
  SDL_FreeSurface(small);
  SDL_FreeSurface(large);
}

TEST_F(AtlasDrawing, PreparingMakesEveryAskedImageAtOnceOnWorkers) {
  std::vector<std::string> files;
  for (int i = 0; i < 12; ++i) {
    std::string fill = i % 2 ? "#00ff00" : "#ffff00";
    files.push_back(WriteFile(dir.path() / ("s" + std::to_string(i) + ".svg"), SolidSvg(fill.c_str(), 10 + i, 10)));
  }
  cache().BeginPreparing();
  for (const std::string& f : files) EXPECT_FALSE(cache().GetRegion(f, 30, 0).Valid()) << "only noted";
  // A repeated request while preparing must not add a thirteenth raster.
  cache().GetRegion(files[0], 30, 0);
  EXPECT_EQ(cache().RasterisedCount(), 0);
  cache().FinishPreparing();
  EXPECT_EQ(cache().RasterisedCount(), 12) << "each image once";
  for (int i = 0; i < 12; ++i) {
    TextureRegion r = cache().GetRegion(files[i], 30, 0);
    ASSERT_TRUE(r.Valid()) << i;
    device->Clear({0, 0, 0, 1});
    device->DrawRegion(r, {64, 64}, {60, 20});
    EXPECT_TRUE(Near(device->ReadPixels().At(64, 64), i % 2 ? kGreen : kYellow)) << i;
  }
  // The requests in the loop were answered from the prepared images, so nothing was made again.
  EXPECT_EQ(cache().RasterisedCount(), 12);
}

TEST_F(AtlasDrawing, AnotherSizeIsMadeOnAWorkerWhileTheFirstStandsIn) {
  TextureRegion first = cache().GetRegion(quadrants, 40, 40);
  ASSERT_EQ(first.rect.w, 40);
  EXPECT_EQ(cache().RasterisedCount(), 1) << "the first size is made at once";
  // Returns at once with the 40-pixel region, which is drawn stretched until the larger raster is
  // ready.
  TextureRegion zoomed = cache().GetRegion(quadrants, 96, 96);
  EXPECT_EQ(zoomed.rect.w, 40) << "the size there is stands in";
  // Asked again while the worker may still be at it.
  for (int i = 0; i < 3; ++i) cache().GetRegion(quadrants, 96, 96);
  cache().FinishBackgroundWork();
  EXPECT_EQ(cache().RasterisedCount(), 2) << "made once, however often asked";
  TextureRegion made = cache().GetRegion(quadrants, 96, 96);
  EXPECT_EQ(made.rect.w, 96);
  device->DrawRegion(made, {64, 64}, {96, 96});
  PixelBuffer p = device->ReadPixels();
  EXPECT_TRUE(Near(p.At(30, 30), kRed));
  EXPECT_TRUE(Near(p.At(98, 98), kYellow));
  // A size still being made when the textures go is dropped with them.
  cache().GetRegion(quadrants, 20, 20);
  cache().DropTextures();
  // With the textures gone there is nothing to stand in, so this size is made on the spot; a
  // surviving 40-pixel raster would show as 40 here. The raster may be larger than asked, 24 for
  // 20.
  EXPECT_EQ(cache().GetRegion(quadrants, 20, 20).rect.w, 24);
}

// A caller's memo gives the region it got while the request keeps to the same raster,
// asks again for another size or image, and never hands out a region the cache dropped.
TEST_F(AtlasDrawing, AMemoKeepsTheRegionUntilTheRequestOrTheCacheChanges) {
  TextureCache::RegionMemo memo;
  TextureRegion first = cache().GetRegion(quadrants, 40, 40, memo);
  ASSERT_EQ(first.rect.w, 40);
  // Differences this small still lead to the same 40-pixel raster, so the memo's region stands.
  TextureRegion again = cache().GetRegion(quadrants, 40.0001f, 39.9999f, memo);
  EXPECT_EQ(again.rect.x, first.rect.x);
  EXPECT_EQ(again.texture, first.texture);
  EXPECT_EQ(cache().RasterisedCount(), 1);

  EXPECT_EQ(cache().GetRegion(quadrants, 96, 96, memo).rect.w, 40) << "the first size stands in";
  cache().FinishBackgroundWork();
  EXPECT_EQ(cache().GetRegion(quadrants, 96, 96, memo).rect.w, 96) << "a stand-in is not kept";
  device->DrawRegion(cache().GetRegion(red, 8, 8, memo), {64, 64}, {32, 32});
  EXPECT_TRUE(Near(device->ReadPixels().At(64, 64), kRed)) << "another image is asked for";

  // The memo outlives the drop and the request below is unchanged, so it must notice by itself
  // that its stored region is gone.
  cache().DropTextures();
  TextureRegion anew = cache().GetRegion(red, 8, 8, memo);
  ASSERT_TRUE(anew.Valid());
  device->Clear({0, 0, 0, 1});
  device->DrawRegion(anew, {64, 64}, {32, 32});
  EXPECT_TRUE(Near(device->ReadPixels().At(64, 64), kRed));
}

// A window's frames never wait for a raster: an image seen for the first time draws as
// nothing until its worker is done, and then as itself.
TEST_F(AtlasDrawing, InTheBackgroundANewImageIsMadeOnAWorkerToo) {
  cache().SetNewImagesInBackground(true);
  // An invalid region is the answer while the raster is pending; without the background setting, a
  // first request is made at once.
  EXPECT_FALSE(cache().GetRegion(quadrants, 40, 40).Valid());
  for (int i = 0; i < 3; ++i) cache().GetRegion(quadrants, 40, 40);
  cache().FinishBackgroundWork();
  EXPECT_EQ(cache().RasterisedCount(), 1) << "made once, however often asked";
  TextureRegion made = cache().GetRegion(quadrants, 40, 40);
  ASSERT_EQ(made.rect.w, 40);
  device->DrawRegion(made, {64, 64}, {40, 40});
  EXPECT_TRUE(Near(device->ReadPixels().At(54, 54), kRed));
  // A file that cannot be drawn still ends as the checker, logged once.
  LogCapture log;
  cache().GetRegion((std::filesystem::path(quadrants).parent_path() / "missing.svg").string(), 40, 40);
  // The error is logged by the background work, so it has to finish before the log is counted.
  cache().FinishBackgroundWork();
  EXPECT_EQ(log.Count(LogLevel::Error, "missing.svg"), 1);
}

TEST_F(AtlasDrawing, RegionsAreCappedAtTheScreenAndFrameCountsSeeTheBatches) {
  // Asked far larger than the 128-pixel target, the raster stops at the target's size.
  TextureRegion big = cache().GetRegion(quadrants, 1000, 1000);
  EXPECT_EQ(big.rect.w, 128);
  EXPECT_EQ(cache().GetSvg(quadrants, 1000, 1000).Width(), 1024) << "plain textures keep their own cap";

  device->Clear({0, 0, 0, 1});
  TextureRegion r = cache().GetRegion(red, 8, 8), b = cache().GetRegion(blue, 8, 8);
  // Red and blue alternate but lie on one page, so these four draws need a single texture change.
  // The fill and the last sprite bring the totals to six draws and three changes.
  for (int i = 0; i < 4; ++i) device->DrawRegion(i % 2 ? r : b, {10.0f + 10 * i, 10}, {8, 8});
  device->FillRect({0, 100, 10, 10}, {1, 1, 1, 1});
  device->DrawRegion(r, {50, 50}, {8, 8});
  RenderDevice::FrameStats stats = device->CurrentFrameStats();
  EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_RENDER_BATCHING, SDL_FALSE)) << "SDL merges them only when asked";
  EXPECT_EQ(stats.drawCalls, 6);
  EXPECT_EQ(stats.textureChanges, 3) << "the page, the solid fill, the page again";
  // Closes the frame: its counts move to LastFrameStats and the current ones start again from 0.
  device->Present();
  EXPECT_EQ(device->LastFrameStats().drawCalls, 6);
  EXPECT_EQ(device->CurrentFrameStats().drawCalls, 0);
}

// An image with a wide transparent border, unlike on every side, its ink unlike in
// every corner: a part left out in the wrong place, or mirrored the wrong way, shows.
constexpr const char* kBorderedSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="40">
<rect x="9" y="5" width="24" height="22" fill="#ff0000"/>
<circle cx="42" cy="27" r="8" fill="#0000ff" fill-opacity="0.6"/>
<rect x="20" y="30" width="6" height="3" fill="#00ff00"/>
</svg>)";

// In a window the atlas keeps only the inked part of an image, and each way of drawing
// a region draws that part where the whole image would have put it.
TEST(AtlasWindow, AnImageTrimmedOfItsTransparentBorderDrawsAsTheWholeImage) {
  if (!HasDisplay()) FAIL() << "this test opens a real window: run it with a display, e.g. xvfb-run -a";
  WindowOptions options;
  options.title = "Sheep atlas test";
  options.width = 320;
  options.height = 240;
  options.resizable = false;
  options.vsync = false;
  std::unique_ptr<RenderDevice> device = RenderDevice::OpenWindow(options);
  TempDir dir;
  std::string file = WriteFile(dir.path() / "bordered.svg", kBorderedSvg);
  TextureCache& cache = device->Textures();
  TextureRegion region = cache.GetRegion(file, 64, 40);
  ASSERT_TRUE(region.Valid());
  // The region still reports the full 64 by 40, while kept is the part really stored. The ink runs
  // from x 9 to 50 and y 5 to 35, or 41 by 30, so the limits below leave a few pixels of margin.
  EXPECT_EQ(region.rect.w, 64);
  EXPECT_EQ(region.rect.h, 40);
  EXPECT_LT(region.kept.w, 50) << "the border is left out";
  EXPECT_LT(region.kept.h, 36);

  struct Case {
    const char* what;
    // Called twice for each case, with the atlas region and then with the whole texture, so both
    // pictures come from the same drawing code.
    std::function<void(const TextureRegion&)> draw;
  };
  const Vec2 size{150, 100};
  const Case cases[] = {
      {"upright", [&](const TextureRegion& r) { device->DrawRegion(r, {160, 120}, size); }},
      {"turned and mirrored", [&](const TextureRegion& r) { device->DrawRegion(r, {150, 110}, size, 33, true); }},
      {"turned, mirrored both ways, tinted",
       [&](const TextureRegion& r) { device->DrawRegion(r, {170, 130}, size, -58, true, true, {1, 1, 1, 0.7f}); }},
      {"a part of it, as a fill amount cuts it",
       [&](const TextureRegion& r) { device->DrawRegionRect(r, {0.3f, 0.1f, 0.5f, 0.8f}, {40.5f, 30.25f, 200, 150}); }},
      {"a part of it on a turned and scaled HUD element",
       [&](const TextureRegion& r) {
         HudMatrix m = HudMatrix::Translation({160, 120}) * HudMatrix::RotationScale(21, {1.7f, 1.3f});
         DrawHudQuad(*device, m, {-40, -30, 80, 60}, r, {0.1f, 0.2f, 0.7f, 0.75f}, {1, 1, 1, 1});
       }},
  };
  for (const Case& c : cases) {
    // The ground is neither black nor grey, so a wrongly blended transparent edge shows in the
    // comparison.
    device->Clear({0.1f, 0.2f, 0.3f, 1});
    c.draw(region);
    PixelBuffer atlas = device->ReadPixels();
    device->Present();
    device->Clear({0.1f, 0.2f, 0.3f, 1});
    // Wraps a plain texture as a region with nothing trimmed, which serves as the reference
    // picture.
    c.draw(TextureRegion::Whole(cache.GetSvg(file, 64, 40)));
    PixelBuffer own = device->ReadPixels();
    device->Present();
    ASSERT_EQ(atlas.rgba.size(), own.rgba.size());
    // The largest difference in a single channel over the whole window, so one misplaced pixel is
    // enough to fail the case. A difference of up to 3 out of 255 is allowed.
    int largest = 0;
    for (std::size_t i = 0; i < atlas.rgba.size(); ++i)
      largest = std::max(largest, std::abs(int(atlas.rgba[i]) - int(own.rgba[i])));
    EXPECT_LE(largest, 3) << c.what;
  }
}

}  // namespace
