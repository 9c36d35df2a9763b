#pragma once
#include <string>
#include <string_view>

#include "engine/audio/audio_device.h"
#include "engine/core/transform.h"
#include "engine/events/event_bus.h"
#include "engine/hud/rect_transform.h"
#include "engine/hud/screen.h"
#include "engine/store/settings.h"
#include "game/core/manager_game.h"
#include "support/engine_fixture.h"

// A screen of a phone, tablet or desktop window: its size and its safe area.
struct ScreenShape {
  int width, height;
  eng::Rect safe;
};

// The shipped dive opened on a screen of a given shape, for checks of how its HUD lies.
class ShippedDiveTest : public EngineTest {
 protected:
  void SetUp() override {
    // The project's physics settings are read once, by the first engine.
    CopyAsset("data/physics.json");
    EngineTest::SetUp();
    eng::SetAssetRoot(Shipped(""));
    Forget();
    eng::AudioDevice::UseSilent();
    eng::Settings::Open(dir_.path() / "store.db");
    game::ManagerGame::ResetForNewProcess();
    eng::EventBus::Reset();
    eng::EventBus::LoadDefinitions(Shipped("data/events.json").string());
  }
  void TearDown() override {
    EngineTest::TearDown();
    eng::Settings::Close();
    eng::EventBus::Reset();
    eng::Screen::SetSize(1280, 720);
    Forget();
  }
  // Opens the dive on a screen of this shape and plays it for this many frames.
  void OpenDive(const ScreenShape& s, int frames) {
    eng::Screen::SetSize(s.width, s.height);
    eng::Screen::SetSafeArea(s.safe);
    engine().LoadSceneNow("SampleScene");
    Frames(frames);
  }
  // ROOT/CHILD of the dive, shown or hidden.
  eng::GameObject* AnyObject(std::string_view root, std::string_view child) {
    for (eng::GameObject* o : scene().RootObjects())
      if (o->name == root)
        if (eng::Transform* t = o->transform()->Find(child)) return t->gameObject();
    return nullptr;
  }
  static std::string Name(const ScreenShape& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }
};

inline bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

inline bool Inside(const eng::Rect& inner, const eng::Rect& outer) {
  constexpr float kSlack = 0.5f;  // half a pixel of rounding
  return inner.xMin() >= outer.xMin() - kSlack && inner.yMin() >= outer.yMin() - kSlack &&
         inner.xMax() <= outer.xMax() + kSlack && inner.yMax() <= outer.yMax() + kSlack;
}
