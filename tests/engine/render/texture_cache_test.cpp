/*
 * Writes small SVG and PNG files into a temporary folder and asks a device's texture cache for
 * them in various sizes. SVGs are rasterised at sizes rounded up to steps, so nearby requests
 * share a texture, while PNGs keep their own size. Textures are told apart by their SDL pointers,
 * and TextureCount and Bytes show what the cache holds. The remaining tests cover files that can't
 * be used, where Get falls back to a checker, Probe returns a reason and Check throws, and the
 * eviction of old textures over a byte budget.
 */
#include "engine/render/texture_cache.h"

#include <gtest/gtest.h>
#include <SDL_image.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/data/asset_path.h"
#include "engine/data/data_error.h"
#include "engine/render/render_device.h"
#include "engine/render/render_test_util.h"
#include "support/temp_dir.h"

using namespace eng;
using namespace render_test;

namespace {

constexpr const char* kWideSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
<rect x="0" y="0" width="200" height="100" fill="#ff8000"/>
</svg>)";

class TextureCaching : public ::testing::Test {
 protected:
  void SetUp() override {
    device = RenderDevice::OpenOffscreen(64, 64);
    square = WriteFile(dir.path() / "square.svg", kQuadrantsSvg);
    wide = WriteFile(dir.path() / "wide.svg", kWideSvg);
  }
  TextureCache& cache() { return device->Textures(); }

  // Writes a plain green, opaque PNG. The save is checked with EXPECT because ASSERT can't be used
  // in a function that returns a value.
  std::string WritePng(const std::string& name, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    std::string file = (dir.path() / name).string();
    EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
    return file;
  }

  // Members are destroyed in reverse order, so the device and its cache go before the folder
  // holding their files.
  TempDir dir;
  std::unique_ptr<RenderDevice> device;
  std::string square, wide;
};

// A zero side means it is not asked for and follows from the other; two zeros ask for the SVG's
// own size.
struct Request {
  float w, h;
  int wantW, wantH;
};

TEST_F(TextureCaching, SvgsRasteriseAtTheAskedSizeRoundedUpToAStep) {
  // Between 64 and 128 a step is 16, so 100 becomes 112; between 128 and 256 it is 32, so 200
  // becomes 224; from 256 on it is 64, so 257 becomes 320.
  const Request squares[] = {
      {0, 0, 40, 40},       // own size
      {40, 40, 40, 40},     // a step already
      {3, 0, 8, 8},         // the smallest raster
      {10, 0, 16, 16},      // steps of 8 below 64
      {0, 100, 112, 112},   // then four steps per doubling
      {100, 50, 112, 112},  // stretched: enough pixels for the larger side
      {50, 100, 112, 112},
      {200, 0, 224, 224},
      {256, 0, 256, 256},
      {257, 0, 320, 320},
      {50000, 0, 2048, 2048},  // capped
  };
  for (const Request& r : squares) {
    SCOPED_TRACE(::testing::Message() << r.w << " x " << r.h);
    const Texture& t = cache().GetSvg(square, r.w, r.h);
    EXPECT_EQ(t.Width(), r.wantW);
    EXPECT_EQ(t.Height(), r.wantH);
  }
  // A wide SVG keeps its shape whichever side is asked.
  const Request wides[] = {{100, 0, 112, 56}, {0, 100, 224, 112}, {100, 100, 224, 112}, {0, 0, 200, 100}};
  // The raster has to cover both asked sides: a height of 100 needs a width of 200, which rounds
  // up to 224 and brings the height to 112. The own size, 200 x 100, is not rounded, though 200 is
  // no step.
  for (const Request& r : wides) {
    SCOPED_TRACE(::testing::Message() << "wide " << r.w << " x " << r.h);
    const Texture& t = cache().GetSvg(wide, r.w, r.h);
    EXPECT_EQ(t.Width(), r.wantW);
    EXPECT_EQ(t.Height(), r.wantH);
  }
}

TEST_F(TextureCaching, ZoomingWithinAStepReusesTheTexture) {
  SDL_Texture* first = cache().GetSvg(square, 97, 97).Sdl();
  // All sizes from 97 to 112 round up to 112, and 113 is the first to need the next step, 128.
  // Steps of 0.5 are exact in a float, so the loop does reach 112.
  for (float size = 97; size <= 112; size += 0.5f) EXPECT_EQ(cache().GetSvg(square, size, size).Sdl(), first) << size;
  EXPECT_NE(cache().GetSvg(square, 113, 113).Sdl(), first);
  EXPECT_EQ(cache().TextureCount(), 2u);
}

TEST_F(TextureCaching, RasterCapFollowsTheSetting) {
  cache().SetMaxRasterSize(64);
  // The cap holds for the longer side and the shape is kept, so 200 x 100 comes out as 64 x 32.
  EXPECT_EQ(cache().GetSvg(wide, 1000, 0).Width(), 64);
  EXPECT_EQ(cache().GetSvg(wide, 1000, 0).Height(), 32);
}

TEST_F(TextureCaching, NaturalSizeComesFromTheSvgsOwnDeclaration) {
  struct Case {
    const char* root;
    Vec2 size;
  };
  // Absolute units count 96 pixels to the inch, so 2in is 192. A missing side follows from the
  // viewBox: width 60 with a 30 x 10 box gives 60 * 10 / 30 = 20. Percentages say nothing about a
  // size of their own, so the viewBox decides there.
  const Case cases[] = {
      {R"(width="200" height="100")", {200, 100}},
      {R"(width="2in" height="1in")", {192, 96}},
      {R"(width='30px' height='15.5px')", {30, 15.5f}},
      {R"(viewBox="0 0 30 10")", {30, 10}},
      {R"(viewBox="5,5,30,10" width="60")", {60, 20}},
      {R"(width="100%" height="100%" viewBox="0 0 8 4")", {8, 4}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    // A new file name for each case keeps the cache from answering with the size of an earlier
    // one.
    std::string file = WriteFile(dir.path() / ("n" + std::to_string(n++) + ".svg"),
                                 std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" )") + c.root +
                                     R"(><rect x="0" y="0" width="5" height="5" fill="red"/></svg>)");
    Vec2 size = cache().NaturalSize(file);
    EXPECT_NEAR(size.x, c.size.x, 0.01f);
    EXPECT_NEAR(size.y, c.size.y, 0.01f);
  }
}

TEST_F(TextureCaching, PngsLoadAtTheirOwnSize) {
  std::string png = WritePng("bar.png", 5, 3);
  EXPECT_EQ(cache().NaturalSize(png), (Vec2{5, 3}));
  // The asked 100 x 100 has no effect on a PNG; scaling is left to the draw, here to 20 x 20
  // pixels.
  const Texture& t = cache().Get(png, 100, 100);
  EXPECT_EQ(t.Width(), 5);
  EXPECT_EQ(t.Height(), 3);
  device->DrawTexture(t, {32, 32}, {20, 20});
  EXPECT_TRUE(Near(device->ReadPixels().At(32, 32), kGreen));
  // Probe returns an error text or nothing, so false means that the file can be used.
  EXPECT_FALSE(cache().Probe(png));
}

TEST_F(TextureCaching, RelativePathsAreUnderTheAssetRoot) {
  // The asset root is shared beyond this test's device, so the old one is put back at the end.
  std::filesystem::path saved = AssetRoot();
  SetAssetRoot(dir.path());
  WriteFile(dir.path() / "art" / "sub.svg", kWideSvg);
  EXPECT_FALSE(cache().Probe("art/sub.svg"));
  EXPECT_EQ(cache().Get("art/sub.svg", 100, 0).Width(), 112);
  SetAssetRoot(saved);
}

TEST_F(TextureCaching, AMissingFileLogsOnceAndDrawsTheChecker) {
  LogCapture log;
  std::string missing = (dir.path() / "nope.svg").string();
  const Texture& first = cache().GetSvg(missing, 32, 32);
  SDL_Texture* fallback = first.Sdl();
  // Another size and another method meet the same missing file and get the same fallback, without
  // a second error.
  EXPECT_EQ(cache().GetSvg(missing, 64, 64).Sdl(), fallback);
  EXPECT_EQ(cache().Get(missing).Sdl(), fallback);
  EXPECT_EQ(cache().NaturalSize(missing), (Vec2{16, 16}));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "nope.svg"), 1);

  std::string alsoMissing = (dir.path() / "gone.png").string();
  EXPECT_EQ(cache().GetImage(alsoMissing).Sdl(), fallback);
  EXPECT_EQ(log.Count(LogLevel::Error, "gone.png"), 1);

  device->DrawTexture(cache().GetSvg(missing, 32, 32), {32, 32}, {64, 64});
  PixelBuffer p = device->ReadPixels();
  EXPECT_TRUE(Near(p.At(4, 4), {255, 0, 255, 255}, 2));
  // (20, 4) lies in the next cell of the checker, so the fallback is seen as a pattern and not as
  // one flat colour.
  EXPECT_TRUE(Near(p.At(4 + 16, 4), kBlack, 2));
  // The fallback is not counted among the cached textures.
  EXPECT_EQ(cache().TextureCount(), 0u);
}

TEST_F(TextureCaching, ProbeAndCheckNameWhatIsWrong) {
  std::string notSvg = WriteFile(dir.path() / "junk.svg", "this is no picture");
  std::string notPng = WriteFile(dir.path() / "junk.png", "this is no picture either");
  std::string sizeless = WriteFile(dir.path() / "sizeless.svg",
                                   R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)");
  std::string missing = (dir.path() / "absent.svg").string();
  LogCapture log;
  struct Case {
    std::string path, reason;
  };
  for (const Case& c : {Case{notSvg, "not a readable SVG"}, Case{notPng, "not a readable image"},
                        Case{sizeless, "no <svg> element with a width and height or a viewBox"},
                        Case{missing, "no such file"}}) {
    SCOPED_TRACE(c.path);
    std::optional<std::string> error = cache().Probe(c.path);
    // Stops here if there is no error, since the next line reads the text.
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(c.reason), std::string::npos) << *error;
    try {
      cache().Check(c.path, "scenes/Dive.json", "/objects/2/components/0/sprite");
      ADD_FAILURE() << "Check passed";
    } catch (const DataError& e) {
      // Check passes on the file and place it was given and puts the image's path and the reason
      // into expected().
      EXPECT_EQ(e.file(), "scenes/Dive.json");
      EXPECT_EQ(e.place(), "/objects/2/components/0/sprite");
      EXPECT_NE(e.expected().find(c.path), std::string::npos) << e.what();
      EXPECT_NE(e.expected().find(c.reason), std::string::npos) << e.what();
    }
  }
  // Neither Probe nor Check logs, so the first real request below still has its one error to
  // report.
  EXPECT_EQ(log.Lines().size(), 0u);
  EXPECT_NO_THROW(cache().Check(square, "scenes/Dive.json", "/objects/0"));
  EXPECT_EQ(cache().GetSvg(notSvg, 10, 10).Sdl(), cache().Fallback().Sdl());
  EXPECT_EQ(log.Count(LogLevel::Error, "junk.svg"), 1);
}

TEST_F(TextureCaching, TheBudgetEvictsTheLeastRecentlyUsed) {
  // A pixel takes 4 bytes: 50176, 25088 and 6400 bytes. The budget of 76264 holds the first two,
  // but all three would need 81664.
  const std::size_t square112 = 112 * 112 * 4, wide112 = 112 * 56 * 4, square40 = 40 * 40 * 4;
  cache().SetBudgetBytes(square112 + wide112 + 1000);
  SDL_Texture* a = cache().GetSvg(square, 100, 0).Sdl();
  cache().GetSvg(wide, 100, 0);
  EXPECT_EQ(cache().Bytes(), square112 + wide112);
  EXPECT_EQ(cache().GetSvg(square, 100, 0).Sdl(), a);  // now the wide one is the oldest

  // Has to push out the wide texture, because the square one was used again just before. Without
  // that use the square would be the oldest and a would be gone.
  cache().GetSvg(square, 40, 40);
  EXPECT_EQ(cache().TextureCount(), 2u);
  EXPECT_EQ(cache().Bytes(), square112 + square40);
  EXPECT_EQ(cache().GetSvg(square, 100, 0).Sdl(), a);
  EXPECT_EQ(cache().TextureCount(), 2u);

  // Something larger than the whole budget still loads, alone.
  cache().SetBudgetBytes(square40);
  // A smaller budget takes effect at once, before any further request.
  EXPECT_EQ(cache().TextureCount(), 1u);
  const Texture& big = cache().GetSvg(wide, 400, 0);
  // 400 rounds up to 448, and 448 x 224 pixels are far over the budget of 6400 bytes. The texture
  // in use is kept all the same and the older one goes.
  EXPECT_EQ(big.Width(), 448);
  EXPECT_EQ(cache().TextureCount(), 1u);
}

}  // namespace
