// The dive drawn from the sprite atlas is the picture the sprites draw from
// textures of their own, but for the filtering of a few edge pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/hud/joystick.h"
#include "engine/hud/screen.h"
#include "engine/render/render_system.h"
#include "engine/store/settings.h"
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

}  // namespace
