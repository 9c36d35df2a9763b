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
#include "support/engine_fixture.h"

// The shipped menu, achievements, attempts and death screens in a private assets
// folder with its own store, beside a dive "SampleScene" that holds only the shipped
// pause panel, and a 1280 x 720 screen.
class MenuTest : public EngineTest {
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
      {"template": "templates/hud/pause.json"}]})");
    Forget();
    ReleaseInput();
  }
  void TearDown() override {
    ReleaseInput();
    EngineTest::TearDown();
    eng::Settings::Close();
    Forget();
  }
  static void ReleaseInput() {
    eng::InputDevices::Get().Reset();
    eng::InputSystem::Update();
  }

  eng::Settings& store() { return eng::Settings::Get(); }
  // Opens scene NAME at once and runs its first frame.
  void Open(const std::string& name) {
    engine().LoadSceneNow(name);
    Frames(1);
  }
  template <class T>
  T* Get(const std::string& object) {
    eng::GameObject* o = scene().Find(object);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // A press and release of CONTROL, a frame each, then the frame in which a load lands.
  void Press(eng::InputControl control) {
    eng::InputDevices::Get().SetControl(control, true);
    Frames(1);
    eng::InputDevices::Get().SetControl(control, false);
    Frames(1);
  }
  void PressBack() { Press(eng::InputControl::Key(SDL_SCANCODE_ESCAPE)); }
  // A finger down and up on the centre of the named HUD object.
  void Tap(const std::string& object) {
    eng::Vec2 at = Get<eng::RectTransform>(object)->ScreenCenter();
    eng::EventSystem::Get().PointerDown(0, at);
    Frames(1);
    eng::EventSystem::Get().PointerUp(0, at);
    Frames(1);
  }
};
