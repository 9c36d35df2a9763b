#pragma once
#include <string>
#include <string_view>

#include "engine/core/transform.h"
#include "engine/hud/rect_transform.h"
#include "engine/hud/screen.h"
#include "hangar/shipped_scene_fixture.h"

// A screen of a phone, tablet or desktop window: its size and its safe area.
struct ScreenShape {
  int width, height;
  eng::Rect safe;
};

// Desktop windows and phones with their notches and home bars from 20:9 down to the 4:3 of
// tablets and small windows.
inline constexpr ScreenShape kScreenShapes[] = {
    {1280, 720, {0, 0, 1280, 720}},     {1920, 1080, {0, 0, 1920, 1080}}, {2400, 1080, {90, 0, 2220, 1080}},
    {2340, 1080, {80, 30, 2180, 1050}}, {1600, 720, {0, 0, 1600, 720}},   {2048, 1536, {0, 40, 2048, 1456}},
    {1024, 768, {0, 0, 1024, 768}},     {1152, 864, {0, 0, 1152, 864}},   {1280, 1024, {0, 0, 1280, 1024}},
};

// The shipped dive opened on a screen of a given shape, for checks of how its HUD lies.
class ShippedDiveTest : public ShippedSceneTest {
 protected:
  void TearDown() override {
    ShippedSceneTest::TearDown();
    eng::Screen::SetSize(1280, 720);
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
