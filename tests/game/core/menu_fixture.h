#pragma once
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/core/clock.h"
#include "engine/hud/event_system.h"
#include "engine/hud/rect_transform.h"
#include "engine/hud/screen.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_devices.h"
#include "engine/store/settings.h"
#include "game/core/manager_game.h"
#include "support/hud_scene_fixture.h"

// The shipped menu, achievements, attempts and death screens in a private assets
// folder with its own store, beside a dive "SampleScene" that holds only the shipped
// pause panel and the HUD's pause button, and a 1280 x 720 screen.
class MenuTest : public HudSceneTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::AudioDevice::UseSilent();
    eng::Screen::SetSize(1280, 720);
    eng::Settings::Open(dir_.path() / "store.db");
    game::ManagerGame::ResetForNewProcess();
    for (const char* part : {"scenes/Menu.json", "scenes/Achievements.json", "scenes/Advertisement.json",
                             "scenes/Die_Scene.json", "templates/hud", "data/input", "art/hud", "art/menu",
                             "art/world", "art/submarine"})
      CopyAsset(part);
    WriteAsset("scenes/SampleScene.json", R"({"objects": [
      {"name": "ManagerGame", "components": [{"type": "ManagerGame"}]},
      {"name": "HUD", "components": [{"type": "RectTransform", "anchorMax": [1, 1]}, {"type": "Canvas"}],
       "children": [{"template": "templates/hud/pause_button.json", "components": [{"type": "Button",
         "onClick": [{"target": "pause", "component": "ButtonMenu", "method": "B_GamePause"}]}]}]},
      {"id": "pause", "template": "templates/hud/pause.json"}]})");
    Forget();
    ReleaseInput();
  }
  void TearDown() override {
    ReleaseInput();
    EngineTest::TearDown();
    eng::Settings::Close();
    Forget();
  }
  // A press and release of CONTROL, a frame each, then the frame in which a load lands.
  void Press(eng::InputControl control) {
    eng::InputDevices::Get().SetControl(control, true);
    Frames(1);
    eng::InputDevices::Get().SetControl(control, false);
    Frames(1);
  }
  void PressBack() { Press(eng::InputControl::Key(SDL_SCANCODE_ESCAPE)); }
};
