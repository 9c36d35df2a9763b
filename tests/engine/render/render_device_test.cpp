/*
 * Draws small scenes through RenderDevice and reads the pixels back to check where each shape
 * lands, how colours blend and which draws a frame counts. The offscreen tests share a fixture
 * with a 64 by 64 target cleared to opaque black and two SVG files in a temporary directory, so
 * the sample points below are worked out against that size. A test draws, calls ReadPixels for the
 * frame so far, and compares single pixels with Near or the whole lit area with FindInk. The
 * window tests at the end need a display and fail, rather than skip, when there is none.
 */
#include "engine/render/render_device.h"

#include <gtest/gtest.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/core/log.h"
#include "engine/data/data_error.h"
#include "engine/render/render_test_util.h"
#include "support/display.h"
#include "support/temp_dir.h"

using namespace eng;
using namespace render_test;

namespace {

class OffscreenRender : public ::testing::Test {
 protected:
  // Runs before each test on a new fixture object. The closing Clear gives the black background
  // that tests rely on when they draw without clearing first.
  void SetUp() override {
    device = RenderDevice::OpenOffscreen(64, 64);
    quadrants = WriteFile(dir.path() / "quadrants.svg", kQuadrantsSvg);
    white = WriteFile(dir.path() / "white.svg", kWhiteSvg);
    device->Clear({0, 0, 0, 1});
  }

  // Members are destroyed in reverse order, so the device goes before the directory that holds the
  // files it loads from.
  TempDir dir;
  std::unique_ptr<RenderDevice> device;
  std::string quadrants, white;
};

TEST_F(OffscreenRender, ClearFillsTheTargetOfTheAskedSize) {
  EXPECT_EQ(device->OutputSize(), (SizeI{64, 64}));
  // Colours go in as floats from 0 to 1 and come back as bytes: 0.039 × 255 is 9.9, 0.255 × 255 is
  // 65.0 and 0.655 × 255 is 167.0. The tolerance of 1 takes up the rounding.
  device->Clear({0.039f, 0.255f, 0.655f, 1});
  PixelBuffer pixels = device->ReadPixels();
  ASSERT_EQ(pixels.width, 64);
  ASSERT_EQ(pixels.height, 64);
  EXPECT_TRUE(Near(pixels.At(0, 0), {10, 65, 167, 255}, 1));
  EXPECT_TRUE(Near(pixels.At(63, 63), {10, 65, 167, 255}, 1));
}

TEST_F(OffscreenRender, SvgSpriteShowsItsArtWhereItIsDrawn) {
  // DrawTexture takes the centre of the sprite, not its corner. A 40-pixel sprite at 32 covers 12
  // to 52 and its quadrants meet at 32, so 22 and 42 are quadrant middles while 8 and 56 lie
  // outside.
  device->DrawTexture(device->Textures().GetSvg(quadrants, 40, 40), {32, 32}, {40, 40});
  PixelBuffer p = device->ReadPixels();
  EXPECT_TRUE(Near(p.At(22, 22), kRed));
  EXPECT_TRUE(Near(p.At(42, 22), kBlue));
  EXPECT_TRUE(Near(p.At(22, 42), kGreen));
  EXPECT_TRUE(Near(p.At(42, 42), kYellow));
  EXPECT_TRUE(Near(p.At(8, 8), kBlack));
  EXPECT_TRUE(Near(p.At(56, 56), kBlack));
}

// What lands in the top-left quadrant once the sprite is mirrored or turned.
struct Pose {
  const char* name;
  bool flipX, flipY;
  // Degrees, and positive angles turn clockwise on the screen.
  float angle;
  // Colours expected at (22, 22) and (42, 22). The top pair is enough to tell the poses apart;
  // only the half turn and the double mirror share one, because they are the same picture.
  Rgba8 topLeft, topRight;
};

TEST_F(OffscreenRender, MirrorsAndTurnsMoveTheArt) {
  // The last row pins the order of the two steps. Mirroring first puts blue and red on top and
  // yellow and green below, and the clockwise turn then brings yellow to the top left and blue to
  // the top right. Turning first and mirroring after would give red and green.
  const Pose poses[] = {
      {"as drawn", false, false, 0, kRed, kBlue},
      {"mirrored x", true, false, 0, kBlue, kRed},
      {"mirrored y", false, true, 0, kGreen, kYellow},
      {"mirrored both", true, true, 0, kYellow, kGreen},
      {"half turn", false, false, 180, kYellow, kGreen},
      {"quarter turn clockwise", false, false, 90, kGreen, kRed},
      {"mirrored x then turned", true, false, 90, kYellow, kBlue},
  };
  for (const Pose& pose : poses) {
    SCOPED_TRACE(pose.name);
    // Each pose starts from black again, so no pixel of the previous one can pass for this one's.
    device->Clear({0, 0, 0, 1});
    device->DrawTexture(device->Textures().GetSvg(quadrants, 40, 40), {32, 32}, {40, 40}, pose.angle, pose.flipX,
                        pose.flipY);
    PixelBuffer p = device->ReadPixels();
    EXPECT_TRUE(Near(p.At(22, 22), pose.topLeft, 12));
    EXPECT_TRUE(Near(p.At(42, 22), pose.topRight, 12));
  }
}

// White art makes the tint itself visible: 1 × 0.5 gives 128 in green. At half alpha over the blue
// ground, red and green come to 128 while blue stays 255, and at alpha 0 the ground is left as it
// was.
TEST_F(OffscreenRender, TintMultipliesColourAndAlpha) {
  device->Clear({0, 0, 1, 1});
  const Texture& tex = device->Textures().GetSvg(white, 20, 20);
  device->DrawTexture(tex, {16, 16}, {20, 20}, 0, false, false, {1, 0.5f, 0, 1});
  device->DrawTexture(tex, {48, 48}, {20, 20}, 0, false, false, {1, 1, 1, 0.5f});
  device->DrawTexture(tex, {48, 16}, {20, 20}, 0, false, false, {1, 1, 1, 0});
  PixelBuffer p = device->ReadPixels();
  EXPECT_TRUE(Near(p.At(16, 16), {255, 128, 0, 255}, 2));
  EXPECT_TRUE(Near(p.At(48, 48), {128, 128, 255, 255}, 3));
  EXPECT_TRUE(Near(p.At(48, 16), {0, 0, 255, 255}, 1));
}

// A negative width must not be taken as a box reaching the other way, and a line of no length
// draws nothing even at a thickness of 10. The threshold of 1 makes FindInk count a pixel with the
// faintest trace of colour.
TEST_F(OffscreenRender, NonPositiveSizesDrawNothing) {
  const Texture& tex = device->Textures().GetSvg(white, 20, 20);
  device->DrawTexture(tex, {32, 32}, {0, 20});
  device->DrawTexture(tex, {32, 32}, {-20, 20});
  device->DrawTextureRect(tex, {0, 0, 0, 1}, {0, 0, 64, 64});
  device->FillRect({10, 10, -5, 20}, {1, 1, 1, 1});
  device->FillCircle({32, 32}, 0, {1, 1, 1, 1});
  device->DrawLine({32, 32}, {32, 32}, {1, 1, 1, 1}, 10);
  EXPECT_EQ(FindInk(device->ReadPixels(), 1).count, 0);
}

TEST_F(OffscreenRender, ThickLinesCoverTheirBandAndNoMore) {
  // Thickness is spread evenly about the line: 6 around y 32 covers 29 to 35, so rows 30 and 34
  // are white while 27 and 36 stay black.
  device->DrawLine({10, 32}, {54, 32}, {1, 1, 1, 1}, 6);
  // On the diagonal the band reaches 1.5 pixels to each side, measured across the line. Pixels
  // (12, 17) and (17, 12) are about 3.5 away from it.
  device->DrawLine({4, 4}, {20, 20}, {1, 0, 0, 1}, 3);
  PixelBuffer p = device->ReadPixels();
  EXPECT_TRUE(Near(p.At(32, 32), kWhite));
  EXPECT_TRUE(Near(p.At(32, 30), kWhite));
  EXPECT_TRUE(Near(p.At(32, 34), kWhite));
  EXPECT_TRUE(Near(p.At(32, 36), kBlack));
  EXPECT_TRUE(Near(p.At(32, 27), kBlack));
  EXPECT_TRUE(Near(p.At(7, 32), kBlack));  // the ends are not extended
  EXPECT_TRUE(Near(p.At(57, 32), kBlack));
  EXPECT_TRUE(Near(p.At(12, 12), kRed));
  EXPECT_TRUE(Near(p.At(12, 17), kBlack));
  EXPECT_TRUE(Near(p.At(17, 12), kBlack));
}

TEST_F(OffscreenRender, HairlinesStillShow) {
  // A tenth of a pixel thick, yet it must light nearly the full width of 64 at the default
  // brightness threshold, and spread over two rows at most.
  device->DrawLine({0, 10.5f}, {64, 10.5f}, {1, 1, 1, 1}, 0.1f);
  Ink ink = FindInk(device->ReadPixels());
  EXPECT_GE(ink.count, 60);
  EXPECT_LE(ink.maxY - ink.minY, 1);
}

TEST_F(OffscreenRender, RectanglesFillOutlineAndBlend) {
  // Covers 4 to 24, with the position as its top-left corner. Half-transparent white over black
  // gives 128.
  device->FillRect({4, 4, 20, 20}, {1, 1, 1, 0.5f});
  // The outline grows inwards from the box of 30 to 60, so its bands are 30 to 33 and 57 to 60,
  // and pixel 34 is already inside the hollow.
  device->DrawRect({30, 30, 30, 30}, {0, 1, 0, 1}, 3);
  PixelBuffer p = device->ReadPixels();
  EXPECT_TRUE(Near(p.At(14, 14), {128, 128, 128, 255}, 2));
  EXPECT_TRUE(Near(p.At(25, 14), kBlack));
  EXPECT_TRUE(Near(p.At(31, 45), kGreen));
  EXPECT_TRUE(Near(p.At(58, 45), kGreen));
  EXPECT_TRUE(Near(p.At(45, 30), kGreen));
  EXPECT_TRUE(Near(p.At(45, 59), kGreen));
  EXPECT_TRUE(Near(p.At(34, 45), kBlack));
  EXPECT_TRUE(Near(p.At(45, 45), kBlack));

  // A translucent outline must not darken its corners twice.
  device->Clear({0, 0, 0, 1});
  device->DrawRect({10, 10, 40, 40}, {1, 1, 1, 0.5f}, 4);
  p = device->ReadPixels();
  // Pixel (11, 11) is where the top and left bands meet, while (30, 11) is in the top band alone.
  // Two overlapping strips would give 0.5 + 0.5 × 0.5 = 0.75 at the corner, about 191 against 128.
  EXPECT_TRUE(Near(p.At(11, 11), p.At(30, 11), 1));
}

TEST_F(OffscreenRender, TextureRectCutsLikeAFillAmount) {
  const Texture& tex = device->Textures().GetSvg(quadrants, 40, 40);
  // Horizontal fill of one half: only the left column of the art, squeezed into a half-wide box.
  device->DrawTextureRect(tex, {0, 0, 0.5f, 1}, {12, 12, 20, 40});
  PixelBuffer p = device->ReadPixels();
  EXPECT_TRUE(Near(p.At(22, 20), kRed));
  EXPECT_TRUE(Near(p.At(22, 44), kGreen));
  EXPECT_TRUE(Near(p.At(40, 20), kBlack));

  // Vertical fill from the bottom: the lower half of the art in the lower half of the box.
  device->Clear({0, 0, 0, 1});
  // The source is x, y, width and height, so this takes the fractions from 0.5 to 1 downwards.
  // Green and yellow now meet at x 32, and y 20 is above the box.
  device->DrawTextureRect(tex, {0, 0.5f, 1, 0.5f}, {12, 32, 40, 20});
  p = device->ReadPixels();
  EXPECT_TRUE(Near(p.At(20, 42), kGreen));
  EXPECT_TRUE(Near(p.At(44, 42), kYellow));
  EXPECT_TRUE(Near(p.At(20, 20), kBlack));
}

TEST_F(OffscreenRender, CirclesAreRound) {
  // With a radius of 20, the red samples at 14 and 49 are 18 and 17 from the centre. The corner
  // samples (15, 15) and (48, 48) are about 24 and 22.6 away, though both are within the box of 12
  // to 52.
  device->FillCircle({32, 32}, 20, {1, 0, 0, 1});
  PixelBuffer p = device->ReadPixels();
  EXPECT_TRUE(Near(p.At(32, 32), kRed));
  EXPECT_TRUE(Near(p.At(32, 14), kRed));
  EXPECT_TRUE(Near(p.At(49, 32), kRed));
  EXPECT_TRUE(Near(p.At(15, 15), kBlack));  // inside the bounding box, outside the circle
  EXPECT_TRUE(Near(p.At(48, 48), kBlack));
}

TEST_F(OffscreenRender, GeometryColoursEachCorner) {
  // The slanted side runs along x + y = 64, so (50, 50) is outside. Colours blend across the face,
  // which is why the samples near the corners only have to pass 200 in their own channel.
  const Vertex triangle[] = {
      {{2, 2}, {1, 0, 0, 1}, {}},
      {{62, 2}, {0, 1, 0, 1}, {}},
      {{2, 62}, {0, 0, 1, 1}, {}},
  };
  device->DrawGeometry(triangle);
  PixelBuffer p = device->ReadPixels();
  Rgba8 nearRed = p.At(4, 4), nearGreen = p.At(57, 4), nearBlue = p.At(4, 57);
  EXPECT_GT(nearRed.r, 200);
  EXPECT_GT(nearGreen.g, 200);
  EXPECT_GT(nearBlue.b, 200);
  EXPECT_TRUE(Near(p.At(50, 50), kBlack));

  // Indexed and textured: a quad showing the whole art.
  device->Clear({0, 0, 0, 1});
  // A vertex is position, colour, then texture coordinate. The colour is left at its default here,
  // and the art must still show its own colours.
  const Vertex quad[] = {
      {{12, 12}, {}, {0, 0}}, {{52, 12}, {}, {1, 0}}, {{52, 52}, {}, {1, 1}}, {{12, 52}, {}, {0, 1}}};
  // Two triangles that share the diagonal from corner 0 to corner 2, so four vertices do for the
  // quad.
  const int indices[] = {0, 1, 2, 0, 2, 3};
  device->DrawGeometry(quad, indices, &device->Textures().GetSvg(quadrants, 40, 40));
  p = device->ReadPixels();
  EXPECT_TRUE(Near(p.At(20, 20), kRed, 12));
  EXPECT_TRUE(Near(p.At(44, 44), kYellow, 12));
}

TEST_F(OffscreenRender, ClipsNestAndPop) {
  device->PushClip({0, 0, 32, 64});
  device->PushClip({16, 0, 48, 32});  // cut down to x 16..32, y 0..32
  device->FillRect({0, 0, 64, 64}, {1, 1, 1, 1});
  device->PopClip();
  // Only the outer clip is left after the pop, so this bar is cut at x 32: (10, 50) turns red and
  // (40, 50) stays black.
  device->FillRect({0, 40, 64, 24}, {1, 0, 0, 1});
  device->PushClip({40, 0, 10, 10});  // outside the outer clip: nothing
  // An empty intersection must block everything and not be mistaken for having no clip, or this
  // green would cover the target.
  device->FillRect({0, 0, 64, 64}, {0, 1, 0, 1});
  device->PopClip();
  device->PopClip();
  // Both clips are popped by now, and this corner lies beyond the outer one, so blue here shows
  // that clipping is fully off again.
  device->FillRect({60, 0, 4, 4}, {0, 0, 1, 1});
  PixelBuffer p = device->ReadPixels();
  EXPECT_TRUE(Near(p.At(20, 10), kWhite));
  EXPECT_TRUE(Near(p.At(10, 10), kBlack));
  EXPECT_TRUE(Near(p.At(40, 10), kBlack));
  EXPECT_TRUE(Near(p.At(20, 36), kBlack));
  EXPECT_TRUE(Near(p.At(10, 50), kRed));
  EXPECT_TRUE(Near(p.At(40, 50), kBlack));
  EXPECT_TRUE(Near(p.At(45, 5), kBlack));
  EXPECT_TRUE(Near(p.At(62, 2), kBlue));
  device->Present();
}

TEST_F(OffscreenRender, DrawsThatCannotReachTheTargetOrTheClipAreNotMade) {
  const Texture& art = device->Textures().GetSvg(white, 8, 8);
  const int indices[] = {0, 1, 2};
  auto off = [&](Vec2 at) { return Vertex{at, {1, 1, 1, 1}, {}}; };
  const Vertex farTriangle[] = {off({100, 0}), off({120, 0}), off({100, 20})};
  const Vertex edgeTriangle[] = {off({60, 60}), off({90, 60}), off({60, 90})};
  // The device is handed the address of this vector, so recording is switched off with a null
  // pointer before the vector goes out of scope.
  std::vector<RenderDevice::RecordedDraw> made;
  device->RecordDraws(&made);
  device->Clear({0, 0, 0, 1});
  // Wholly outside: beyond each side, a turned sprite whose corners stay out, a
  // circle, a triangle, a rectangle under a clip elsewhere.
  device->DrawTexture(art, {-11, 32}, {20, 20});
  device->DrawTexture(art, {32, 70}, {8, 8});
  // Turned by 45 degrees, a square of 8 reaches 4 × √2, about 5.7, from its centre. Its nearest
  // corner is therefore at 68.3, still outside 64.
  device->DrawTexture(art, {74, 74}, {8, 8}, 45);
  device->FillCircle({32, -12}, 10, {1, 1, 1, 1});
  device->DrawGeometry(farTriangle, indices);
  device->PushClip({0, 0, 16, 16});
  device->FillRect({20, 20, 8, 8}, {1, 1, 1, 1});
  // Begins at x 16, exactly where the clip ends. Touching the edge without sharing a pixel counts
  // as outside.
  device->DrawTextureRect(art, {0, 0, 1, 1}, {16, 0, 8, 8});
  device->PopClip();
  // The Clear above is not counted as a draw call either.
  EXPECT_EQ(device->CurrentFrameStats().drawCalls, 0);
  EXPECT_TRUE(made.empty());
  // Reaching in by a little: a turned sprite whose corner pokes in, a triangle over
  // the corner, a rectangle across the clip's edge.
  device->DrawTexture(art, {-11, 32}, {20, 20}, 45);
  device->DrawGeometry(edgeTriangle, indices);
  device->PushClip({0, 0, 16, 16});
  // Covers 12 to 20 and is cut at 16, so it is drawn: (14, 14) is white and (18, 18) stays black.
  device->FillRect({12, 12, 8, 8}, {1, 1, 1, 1});
  device->PopClip();
  device->RecordDraws(nullptr);
  EXPECT_EQ(device->CurrentFrameStats().drawCalls, 3);
  EXPECT_EQ(made.size(), 3u);
  PixelBuffer p = device->ReadPixels();
  EXPECT_TRUE(Near(p.At(1, 32), kWhite)) << "the corner of the turned sprite";
  EXPECT_TRUE(Near(p.At(62, 62), kWhite));
  EXPECT_TRUE(Near(p.At(14, 14), kWhite));
  EXPECT_TRUE(Near(p.At(18, 18), kBlack));
  device->Present();
}

TEST_F(OffscreenRender, ScreenshotIsAPngOfTheFrame) {
  device->DrawTexture(device->Textures().GetSvg(quadrants, 40, 40), {32, 32}, {40, 40}, 30);
  // The shots directory does not exist yet, so saving has to create it.
  std::filesystem::path file = dir.path() / "shots" / "frame.png";
  ASSERT_TRUE(device->SaveScreenshot(file));

  SDL_Surface* loaded = IMG_Load(file.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // The loader picks a surface format to suit the file. RGBA32 puts the bytes in the order red,
  // green, blue, alpha, as they are in PixelBuffer.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  PixelBuffer frame = device->ReadPixels();
  ASSERT_EQ(rgba->w, frame.width);
  ASSERT_EQ(rgba->h, frame.height);
  int mismatches = 0;
  for (int y = 0; y < rgba->h; ++y) {
    // A surface row may be padded, so rows are stepped by pitch, while the rows of the PixelBuffer
    // follow each other at width × 4 bytes. That rules out one comparison of the whole image.
    const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    // Adds one for each row that differs, however many of its pixels do.
    mismatches += std::memcmp(row, &frame.rgba[static_cast<std::size_t>(y) * frame.width * 4], frame.width * 4) != 0;
  }
  SDL_FreeSurface(rgba);
  EXPECT_EQ(mismatches, 0);
}

TEST_F(OffscreenRender, ScreenshotToAnUnwritablePlaceIsALoggedFailure) {
  LogCapture log;
  // A plain file stands where the path needs a directory, so the save fails whatever rights the
  // user running the test has.
  WriteFile(dir.path() / "file", "x");
  EXPECT_FALSE(device->SaveScreenshot(dir.path() / "file" / "frame.png"));
  EXPECT_EQ(log.Count(LogLevel::Error, "frame.png"), 1);
}

TEST_F(OffscreenRender, ResizeMakesANewTargetAndTexturesComeBack) {
  device->DrawTexture(device->Textures().GetSvg(white, 20, 20), {10, 10}, {20, 20});
  device->Resize(100, 50);
  EXPECT_EQ(device->OutputSize(), (SizeI{100, 50}));
  // The resize empties the cache, so the texture has to be asked for again before it is drawn.
  EXPECT_EQ(device->Textures().TextureCount(), 0u);
  device->Clear({0, 0, 0, 1});
  // Covers x 80 to 100 and y 30 to 50, the far corner of the new target and beyond the old width
  // of 64.
  device->DrawTexture(device->Textures().GetSvg(white, 20, 20), {90, 40}, {20, 20});
  device->DrawText("Да", {0, 0, 100, 50}, {});
  PixelBuffer p = device->ReadPixels();
  ASSERT_EQ(p.width, 100);
  EXPECT_TRUE(Near(p.At(90, 40), kWhite));
  // The sprite alone lights 20 × 20 = 400 pixels, so a larger count means the text was drawn as
  // well.
  EXPECT_GT(FindInk(p).count, 400);
}

// Sprites and text keep their textures in separate caches, so both counts must fall to 0. On the
// second pass the sprite from the end of the first is still cached, and asking for it again leaves
// the count at 1.
TEST_F(OffscreenRender, ResetEventsDropTexturesThatAreThenMadeAgain) {
  for (Uint32 type : {Uint32{SDL_RENDER_TARGETS_RESET}, Uint32{SDL_RENDER_DEVICE_RESET}}) {
    device->DrawTexture(device->Textures().GetSvg(white, 20, 20), {32, 32}, {20, 20});
    device->DrawText("Тест", {0, 0, 64, 20}, {});
    ASSERT_EQ(device->Textures().TextureCount(), 1u);
    ASSERT_EQ(device->Text().TextureCount(), 1u);
    SDL_Event event{};
    event.type = type;
    device->HandleEvent(event);
    EXPECT_EQ(device->Textures().TextureCount(), 0u);
    EXPECT_EQ(device->Text().TextureCount(), 0u);

    device->Clear({0, 0, 0, 1});
    device->DrawTexture(device->Textures().GetSvg(white, 20, 20), {32, 32}, {20, 20});
    EXPECT_TRUE(Near(device->ReadPixels().At(32, 32), kWhite));
  }
}

TEST(RenderWindow, OpensAndReadsBackAFrame) {
  if (!HasDisplay())
    FAIL() << "this test opens a real window: run it with a display, e.g. xvfb-run -a build/test/engine_tests";
  WindowOptions options;
  options.title = "Sheep window test";
  options.width = 320;
  options.height = 240;
  options.vsync = false;
  std::unique_ptr<RenderDevice> device = RenderDevice::OpenWindow(options);
  ASSERT_NE(device->Window(), nullptr);
  EXPECT_FALSE(device->Offscreen());
  SizeI size = device->OutputSize();
  // The output size is in pixels and may be larger than the size asked for, so positions below are
  // worked out from it.
  ASSERT_GE(size.width, 320);
  ASSERT_GE(size.height, 240);

  TempDir dir;
  std::string sprite = WriteFile(dir.path() / "q.svg", kQuadrantsSvg);
  device->Clear({1, 0, 0, 1});
  device->FillRect({0, 0, size.width / 2.0f, size.height / 2.0f}, {0, 0, 1, 1});
  // Mirrored in x, so the quadrant up and to the left of its centre is blue where the art has red.
  // In a 320 by 240 window the centre is (240, 180) and the sample is at (220, 160).
  device->DrawTexture(device->Textures().GetSvg(sprite, 80, 80), {size.width * 0.75f, size.height * 0.75f}, {80, 80},
                      0, true);
  // Read before Present, because SDL does not promise what the back buffer holds afterwards.
  PixelBuffer p = device->ReadPixels();
  ASSERT_EQ(p.width, size.width);
  ASSERT_EQ(p.height, size.height);
  EXPECT_TRUE(Near(p.At(10, 10), kBlue));
  EXPECT_TRUE(Near(p.At(size.width - 10, 10), kRed));
  EXPECT_TRUE(Near(p.At(static_cast<int>(size.width * 0.75f) - 20, static_cast<int>(size.height * 0.75f) - 20), kBlue,
                   12));
  device->Present();

  device->SetFullscreen(true);
  EXPECT_TRUE(device->Fullscreen());
  device->SetFullscreen(false);
  EXPECT_FALSE(device->Fullscreen());
}

}  // namespace

namespace {

WindowOptions SmallWindow() {
  WindowOptions options;
  options.title = "Sheep window test";
  options.width = 320;
  options.height = 240;
  options.vsync = false;
  return options;
}

TEST(RenderWindow, RunsWorkAlongsideTheRenderer) {
  if (!HasDisplay())
    FAIL() << "this test opens a real window: run it with a display, e.g. xvfb-run -a build/test/engine_tests";
  const WindowOptions options = SmallWindow();
  SizeI seen;
  std::thread::id helper;
  // The callback writes to locals that are read below without a lock, so OpenWindow must not
  // return until that work has finished.
  std::unique_ptr<RenderDevice> device = RenderDevice::OpenWindow(options, [&](SizeI pixels) {
    seen = pixels;
    helper = std::this_thread::get_id();
  });
  ASSERT_NE(device->Renderer(), nullptr);
  EXPECT_EQ(seen, device->OutputSize()) << "the helper knew the window's size in pixels";
  EXPECT_NE(helper, std::this_thread::get_id());
  // A default id belongs to no thread. Without this check, a callback that never ran would pass
  // the comparison above.
  EXPECT_NE(helper, std::thread::id());
}

TEST(RenderWindow, PassesOnWhatTheWorkAlongsideThrows) {
  if (!HasDisplay())
    FAIL() << "this test opens a real window: run it with a display, e.g. xvfb-run -a build/test/engine_tests";
  const WindowOptions options = SmallWindow();
  // An exception that leaves a std::thread's function ends the program, so it has to be carried
  // over to the calling thread and thrown there with its type intact.
  EXPECT_THROW(RenderDevice::OpenWindow(options, [](SizeI) { throw DataError("scene.json", "/objects/0", "a name"); }),
               DataError);
}

}  // namespace
