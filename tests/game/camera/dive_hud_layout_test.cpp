#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/hud/canvas.h"
#include "engine/hud/rect_transform.h"
#include "engine/hud/screen.h"
#include "game/inventory/functionalities.h"
#include "support/shipped_dive_fixture.h"

namespace {

// The shipped dive on screens of every shape, phones with their notches and home bars
// among them: the HUD must lie inside the safe area, and the controls a finger uses
// must stay at least a ninth of the screen high.
class DiveHudLayoutTest : public ShippedDiveTest {};

// Desktop windows and phones, with their notches and home bars, from 4:3 to 20:9.
constexpr ScreenShape kShapes[] = {
    {1280, 720, {0, 0, 1280, 720}},    {1920, 1080, {0, 0, 1920, 1080}}, {2400, 1080, {90, 0, 2220, 1080}},
    {2340, 1080, {80, 30, 2180, 1050}}, {1600, 720, {0, 0, 1600, 720}},  {2048, 1536, {0, 40, 2048, 1456}},
};

// An element that turns (a gauge's needle) swings inside its parent; its layout is the parent's.
bool Turns(const eng::GameObject& o) { return o.transform()->localAngle() != 0; }

TEST_F(DiveHudLayoutTest, EveryHudElementLiesInsideTheSafeAreaAtEveryScreenSize) {
  for (const ScreenShape& s : kShapes) {
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    SCOPED_TRACE(size);
    OpenDive(s, 190);  // the briefing has switched the whole HUD on by 3 s
    eng::GameObject* hud = scene().Find("HUD");
    ASSERT_NE(hud, nullptr);
    int checked = 0;
    for (eng::RectTransform* rt : scene().FindObjectsOfType<eng::RectTransform>()) {
      const eng::GameObject& o = *rt->gameObject();
      if (o.GetComponent<eng::Canvas>() || Turns(o) || o.transform()->root() != hud->transform()) continue;
      ++checked;
      const eng::Rect r = rt->screenRect();
      EXPECT_TRUE(Inside(r, s.safe)) << o.name << " at (" << r.xMin() << ", " << r.yMin() << ") - (" << r.xMax()
                                     << ", " << r.yMax() << ")";
    }
    EXPECT_GT(checked, 15) << "the dashboard, gauges, lives, coins, joystick and fire button";
    for (const char* control : {"Joystick", "FireButton"}) {
      const eng::Rect r = scene().Find(control)->GetComponent<eng::RectTransform>()->screenRect();
      EXPECT_GE(r.height, s.height / 9.0f) << control;
    }
    const eng::Rect dash = scene().Find("Dashboard")->GetComponent<eng::RectTransform>()->screenRect();
    EXPECT_NEAR(dash.height / dash.width, 0.3535714f, 1e-3) << "the dashboard keeps its shape";
  }
}

// A briefing speaks of the joystick and the buttons while it switches them on: the speech
// boxes must leave every control in view and in reach, and the submarine in the middle of
// the screen in view, on phones and desktop windows alike.
TEST_F(DiveHudLayoutTest, TheSpeechBoxesLeaveTheControlsAndTheSubmarineInView) {
  for (const ScreenShape& s : kShapes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    OpenDive(s, 2);
    std::vector<std::pair<std::string, eng::Rect>> controls;
    for (const char* name : {"Joystick", "ActButton", "FireButton", "BagButton"}) {
      eng::GameObject* control = AnyObject("HUD", name);
      ASSERT_NE(control, nullptr) << name;
      for (eng::RectTransform* rt : control->GetComponentsInChildren<eng::RectTransform>(true))
        controls.emplace_back(rt->gameObject()->name, rt->screenRect());
    }
    for (const char* name : {"NPC", "Player"}) {
      eng::GameObject* speech = AnyObject("Dialogue", name);
      ASSERT_NE(speech, nullptr) << name;
      const eng::Rect box = speech->GetComponent<eng::RectTransform>()->screenRect();
      EXPECT_TRUE(Inside(box, s.safe)) << name;
      EXPECT_GE(box.width, 400) << name << ": room for a line of the briefing";
      EXPECT_LT(box.yMax(), s.safe.center().y - 40) << name << " reaches the submarine";
      for (const auto& [control, r] : controls) EXPECT_FALSE(Overlap(box, r)) << name << " covers " << control;
    }
  }
}

// A briefing may speak while the inventory is open: its speech boxes must leave the item
// description readable.
TEST_F(DiveHudLayoutTest, OverTheInventoryTheSpeechBoxesLeaveTheItemDescription) {
  for (const ScreenShape& s : kShapes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    OpenDive(s, 2);
    auto* inventory = scene().FindObjectOfType<game::Functionalities>();
    ASSERT_NE(inventory, nullptr);
    inventory->ShowMyInventory(true);
    Frames(2);
    eng::GameObject* description = AnyObject("InventoryScreen", "Panel/Description");
    ASSERT_NE(description, nullptr);
    const eng::Rect panel = description->GetComponent<eng::RectTransform>()->screenRect();
    EXPECT_TRUE(Inside(panel, {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)}));
    for (const char* name : {"NPC", "Player"}) {
      eng::GameObject* speech = AnyObject("Dialogue", name);
      ASSERT_NE(speech, nullptr) << name;
      EXPECT_FALSE(Overlap(speech->GetComponent<eng::RectTransform>()->screenRect(), panel)) << name;
    }
  }
}

}  // namespace
