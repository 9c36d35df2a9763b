#include <gtest/gtest.h>

#include "core/menu_fixture.h"
#include "engine/hud/toggle.h"
#include "engine/render/window_settings.h"
#include "game/core/stored_keys.h"

namespace {

using eng::WindowSettings;

class MenuSettingsTest : public MenuTest {};

// The full-screen switch of the menu: a tap flips it and stores the choice under the
// window's own key, which the next start reads; the menu shows the stored choice.
TEST_F(MenuSettingsTest, TheFullScreenSwitchStoresTheChoiceForTheNextStart) {
  Open("Menu");
  eng::Toggle* toggle = Get<eng::Toggle>("Fullscreen");
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->isOn) << "a first launch plays in a window";
  EXPECT_FALSE(store().HasKey(WindowSettings::kFullscreenKey)) << "opening the menu writes nothing";

  Tap("Fullscreen");
  EXPECT_TRUE(toggle->isOn);
  EXPECT_EQ(store().GetInt(WindowSettings::kFullscreenKey, -1), 1);
  eng::WindowOptions next;
  WindowSettings::ApplyStored(next, false);
  EXPECT_TRUE(next.fullscreen);

  Open("Achievements");
  Open("Menu");
  EXPECT_TRUE(Get<eng::Toggle>("Fullscreen")->isOn) << "the menu shows the stored choice";
  Tap("Fullscreen");
  EXPECT_FALSE(Get<eng::Toggle>("Fullscreen")->isOn);
  EXPECT_EQ(store().GetInt(WindowSettings::kFullscreenKey, -1), 0);
  EXPECT_EQ(store().GetInt(game::StoredKeys::SoundGame, -1), 1) << "the sound switch is untouched";
}

// The window's keys are read with care: a damaged store never opens an unusable window,
// and a size given on the command line wins over the stored one.
TEST_F(MenuSettingsTest, StoredWindowSizesOutOfRangeAreNotUsed) {
  struct Case {
    int width, height;
    bool used;
  };
  const Case cases[] = {{900, 500, true}, {-5, 500, false}, {900, 0, false}, {100000, 600, false}, {199, 600, false}};
  for (const Case& c : cases) {
    store().SetInt(WindowSettings::kWidthKey, c.width);
    store().SetInt(WindowSettings::kHeightKey, c.height);
    eng::WindowOptions o;
    WindowSettings::ApplyStored(o, false);
    EXPECT_EQ(o.width, c.used ? c.width : 1280) << c.width << "x" << c.height;
    EXPECT_EQ(o.height, c.used ? c.height : 720) << c.width << "x" << c.height;
    eng::WindowOptions given;
    given.width = 640;
    WindowSettings::ApplyStored(given, true);
    EXPECT_EQ(given.width, 640);
  }
}

}  // namespace
