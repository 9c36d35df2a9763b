#include "engine/render/sprite_atlas.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/render_device.h"
#include "engine/render/render_test_util.h"
#include "support/temp_dir.h"

using namespace eng;
using namespace render_test;

namespace {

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
  EXPECT_EQ(a.page, 1);
  EXPECT_EQ(cache().AtlasPageCount(), 1);
  EXPECT_EQ(a.rect.w, 40);
  EXPECT_EQ(a.rect.h, 40);
  SDL_Rect both;
  EXPECT_FALSE(SDL_IntersectRect(&a.rect, &r.rect, &both));
  EXPECT_FALSE(SDL_IntersectRect(&r.rect, &b.rect, &both));
  EXPECT_EQ(cache().GetRegion(quadrants, 40, 40).rect.x, a.rect.x) << "a second ask finds the first region";

  // Mirrored and turned, as DrawTexture does it.
  device->DrawRegion(a, {64, 64}, {40, 40}, 90, true, false);
  PixelBuffer p = device->ReadPixels();
  device->Clear({0, 0, 0, 1});
  device->DrawTexture(cache().GetSvg(quadrants, 40, 40), {64, 64}, {40, 40}, 90, true, false);
  PixelBuffer own = device->ReadPixels();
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
  TextureRegion wide = atlas.Add(large);
  ASSERT_TRUE(wide.Valid());
  EXPECT_EQ(wide.page, 3);
  EXPECT_EQ(wide.texture->Width(), 50 + 2 * SpriteAtlas::kBorder);
  EXPECT_EQ(atlas.Add(small).page, 2) << "small images never go to a large one's page";
  atlas.Clear();
  EXPECT_EQ(atlas.PageCount(), 0);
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
  EXPECT_EQ(cache().RasterisedCount(), 12);
}

TEST_F(AtlasDrawing, AnotherSizeIsMadeOnAWorkerWhileTheFirstStandsIn) {
  TextureRegion first = cache().GetRegion(quadrants, 40, 40);
  ASSERT_EQ(first.rect.w, 40);
  EXPECT_EQ(cache().RasterisedCount(), 1) << "the first size is made at once";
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
  EXPECT_EQ(cache().GetRegion(quadrants, 20, 20).rect.w, 24);
}

TEST_F(AtlasDrawing, RegionsAreCappedAtTheScreenAndFrameCountsSeeTheBatches) {
  // Asked far larger than the 128-pixel target, the raster stops at the target's size.
  TextureRegion big = cache().GetRegion(quadrants, 1000, 1000);
  EXPECT_EQ(big.rect.w, 128);
  EXPECT_EQ(cache().GetSvg(quadrants, 1000, 1000).Width(), 1024) << "plain textures keep their own cap";

  device->Clear({0, 0, 0, 1});
  TextureRegion r = cache().GetRegion(red, 8, 8), b = cache().GetRegion(blue, 8, 8);
  for (int i = 0; i < 4; ++i) device->DrawRegion(i % 2 ? r : b, {10.0f + 10 * i, 10}, {8, 8});
  device->FillRect({0, 100, 10, 10}, {1, 1, 1, 1});
  device->DrawRegion(r, {50, 50}, {8, 8});
  RenderDevice::FrameStats stats = device->CurrentFrameStats();
  EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_RENDER_BATCHING, SDL_FALSE)) << "SDL merges them only when asked";
  EXPECT_EQ(stats.drawCalls, 6);
  EXPECT_EQ(stats.textureChanges, 3) << "the page, the solid fill, the page again";
  device->Present();
  EXPECT_EQ(device->LastFrameStats().drawCalls, 6);
  EXPECT_EQ(device->CurrentFrameStats().drawCalls, 0);
}

}  // namespace
