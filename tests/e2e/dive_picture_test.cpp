// The dive drawn from the sprite atlas is the picture the sprites draw from
// textures of their own, but for the filtering of a few edge pixels: offscreen, and
// in a window, where the atlas leaves the images' transparent borders out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/hud/joystick.h"
#include "engine/hud/screen.h"
#include "engine/render/render_system.h"
#include "engine/store/settings.h"
#include "support/display.h"
#include "support/temp_dir.h"

namespace {

struct Difference {
  int largest = 0;    // the largest difference of one channel
  double share = 0;   // of the pixels, those with a channel off by more than 16
};

Difference Compare(const eng::PixelBuffer& a, const eng::PixelBuffer& b) {
  Difference d;
  int off = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    int most = 0;
    for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
    d.largest = std::max(d.largest, most);
    if (most > 16) ++off;
  }
  d.share = static_cast<double>(off) / (a.rgba.size() / 4);
  return d;
}

TEST(DivePicture, TheAtlasDrawsTheSamePictureAsTexturesOfTheirOwn) {
  TempDir dir;
  eng::Settings::Open(dir.path() / "s.db");
  eng::Screen::SetSize(640, 360);
  {
    eng::Engine engine;
    eng::RenderSystem& render = eng::RenderSystem::Get();
    render.SetDevice(eng::RenderDevice::OpenOffscreen(640, 360));
    engine.LoadSceneNow("SampleScene");
    eng::Joystick::SetScriptedInput(eng::Vec2{1, 0});
    engine.RunFrames(90, 1.0 / 60);
    eng::Joystick::SetScriptedInput(std::nullopt);

    eng::RenderDevice& device = *render.device();
    render.DrawFrame();
    eng::PixelBuffer atlas = device.ReadPixels();
    eng::RenderDevice::FrameStats batched = device.CurrentFrameStats();
    EXPECT_GE(device.Textures().AtlasPageCount(), 1);

    device.Textures().SetAtlasEnabled(false);
    render.DrawFrame();
    eng::PixelBuffer own = device.ReadPixels();
    eng::RenderDevice::FrameStats apart = device.CurrentFrameStats();
    EXPECT_EQ(batched.drawCalls, apart.drawCalls);
    EXPECT_LT(batched.textureChanges, apart.textureChanges) << "sprites of one page batch";

    ASSERT_EQ(atlas.rgba.size(), own.rgba.size());
    Difference d = Compare(atlas, own);
    EXPECT_LT(d.share, 0.002) << "largest channel difference " << d.largest;
  }
  eng::Settings::Close();
}

// In a window (SDL's GL renderer on llvmpipe under Xvfb) the atlas trims the images,
// and every draw takes only the part kept, placed and turned as the whole image:
// fewer pixels filled, the same picture.
TEST(DivePicture, InAWindowTheTrimmedAtlasDrawsTheSamePicture) {
  if (!HasDisplay()) FAIL() << "this test opens a real window: run it with a display, e.g. xvfb-run -a";
  TempDir dir;
  eng::Settings::Open(dir.path() / "s.db");
  {
    eng::Engine engine;
    eng::RenderSystem& render = eng::RenderSystem::Get();
    eng::WindowOptions window;
    window.width = 640;
    window.height = 360;
    window.resizable = false;
    window.vsync = false;
    render.SetDevice(eng::RenderDevice::OpenWindow(window));
    eng::RenderDevice& device = *render.device();
    eng::Screen::SetSize(device.OutputSize().width, device.OutputSize().height);
    engine.LoadSceneNow("SampleScene");
    eng::Joystick::SetScriptedInput(eng::Vec2{1, 0});
    engine.RunFrames(90, 1.0 / 60);
    eng::Joystick::SetScriptedInput(std::nullopt);

    struct Shot {
      eng::PixelBuffer pixels;
      eng::RenderDevice::FrameStats stats;
    };
    auto shoot = [&](bool atlas) {
      device.Textures().SetAtlasEnabled(atlas);
      render.DrawFrame();
      // Sizes made on workers stand in with others until they are done.
      device.Textures().FinishBackgroundWork();
      render.DrawFrame();
      Shot shot{device.ReadPixels(), device.CurrentFrameStats()};
      device.Present();
      return shot;
    };
    Shot trimmed = shoot(true), own = shoot(false);
    EXPECT_EQ(trimmed.stats.drawCalls, own.stats.drawCalls);
    EXPECT_LT(trimmed.stats.pixels, own.stats.pixels) << "the transparent borders are not filled";
    ASSERT_EQ(trimmed.pixels.rgba.size(), own.pixels.rgba.size());
    Difference d = Compare(trimmed.pixels, own.pixels);
    EXPECT_LT(d.share, 0.002) << "largest channel difference " << d.largest;
  }
  eng::Settings::Close();
}

}  // namespace
