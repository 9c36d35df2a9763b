#pragma once
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/events/event_bus.h"
#include "engine/hud/event_system.h"
#include "engine/hud/rect_transform.h"
#include "engine/hud/screen.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_devices.h"
#include "engine/store/settings.h"
#include "game/base/base_transition.h"
#include "game/core/manager_game.h"
#include "support/engine_fixture.h"

// The game's shipped scenes on a 1280 x 720 screen, silent, with a private store.
class ShippedSceneTest : public EngineTest {
 protected:
  void SetUp() override {
    // The project's physics settings are read once, by the first engine.
    CopyAsset("data/physics.json");
    EngineTest::SetUp();
    eng::SetAssetRoot(Shipped(""));
    Forget();
    audio_ = &eng::AudioDevice::UseSilent();
    eng::Screen::SetSize(1280, 720);
    eng::Settings::Open(dir_.path() / "store.db");
    game::ManagerGame::ResetForNewProcess();
    game::BaseTransition::ResetForNewProcess();
    eng::EventBus::Reset();
    eng::EventBus::LoadDefinitions(Shipped("data/events.json").string());
    ReleaseInput();
  }
  void TearDown() override {
    ReleaseInput();
    EngineTest::TearDown();
    eng::Settings::Close();
    eng::EventBus::Reset();
    game::BaseTransition::ResetForNewProcess();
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
  // A finger down and up on the centre of the named HUD object.
  void Tap(const std::string& object) {
    eng::RectTransform* rect = Get<eng::RectTransform>(object);
    ASSERT_NE(rect, nullptr) << object;
    eng::Vec2 at = rect->ScreenCenter();
    eng::EventSystem::Get().PointerDown(0, at);
    Frames(1);
    eng::EventSystem::Get().PointerUp(0, at);
    Frames(1);
  }

  eng::SilentAudioDevice* audio_ = nullptr;
};
