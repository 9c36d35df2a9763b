#pragma once
#include <string>

#include "engine/hud/event_system.h"
#include "engine/hud/rect_transform.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_devices.h"
#include "engine/store/settings.h"
#include "support/engine_fixture.h"

// Scenes driven through their HUD: opening a scene, finding its objects, tapping them.
class HudSceneTest : public EngineTest {
 protected:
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
};
