#include "engine/render/window_settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "engine/render/sdl_video.h"
#include "engine/store/settings.h"
#include "support/display.h"
#include "support/temp_dir.h"

using namespace eng;

namespace {

// A window the player resizes keeps its new size in the store, under the window's own
// keys, and the next start opens at that size.
TEST(WindowSettingsWindow, AResizedWindowIsStoredAndOpensSoNextTime) {
  if (!HasDisplay())
    FAIL() << "this test opens a real window: run it with a display, e.g. xvfb-run -a build/test/engine_tests";
  TempDir dir;
  Settings::Open(dir.path() / "store.db");
  WindowOptions options;
  options.title = "Sheep window settings test";
  options.width = 800;
  options.height = 600;
  options.vsync = false;
  {
    std::unique_ptr<RenderDevice> device = RenderDevice::OpenWindow(options);
    SDL_SetWindowSize(device->Window(), 640, 400);
    // The change reaches the program as window events, as a player's drag does.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until && Settings::Get().GetInt(WindowSettings::kWidthKey, 0) != 640) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) WindowSettings::HandleEvent(e, *device);
      SDL_Delay(10);
    }
    EXPECT_EQ(Settings::Get().GetInt(WindowSettings::kWidthKey, 0), 640);
    EXPECT_EQ(Settings::Get().GetInt(WindowSettings::kHeightKey, 0), 400);

    // Full screen keeps the window's size for later.
    device->SetFullscreen(true);
    WindowSettings::Remember(*device);
    EXPECT_EQ(Settings::Get().GetInt(WindowSettings::kWidthKey, 0), 640);
  }
  WindowOptions next;
  WindowSettings::ApplyStored(next, false);
  EXPECT_EQ(next.width, 640);
  EXPECT_EQ(next.height, 400);
  EXPECT_FALSE(next.fullscreen);
  Settings::Close();
}

}  // namespace
