/*
 * Steers one on-screen stick with simulated pointers and checks the values it reports and where
 * its handle sits. HoldAt() presses and drags, a frame delivers the events, and the offset from
 * the centre divided by the 100-unit radius gives the value, limited to length 1. Input set from
 * code or by a script goes through the same stick, and the tests check that it outranks the finger
 * or stands in for one.
 */
#include "engine/hud/joystick.h"

#include <gtest/gtest.h>

#include <cmath>

#include "hud/hud_fixture.h"

using namespace eng;

namespace {

class JoystickTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    GameObject* canvas = AddCanvas();
    // A 200-pixel stick centred at (150, 150); its handle a third of its size.
    GameObject* base = AddBox("SwimControl", canvas, {50, 50, 200, 200});
    // Anchored and pivoted at the centre, so the handle's anchoredPosition is its offset from the
    // middle of the stick.
    GameObject* knob = AddElement("Handle", base, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {66, 66}});
    stick = base->AddComponent<Joystick>();
    stick->handle = knob->GetComponent<RectTransform>();
    handle = knob->GetComponent<RectTransform>();
  }
  // Presses at the centre, drags to AT and reads the stick.
  Vec2 HoldAt(Vec2 at) {
    // Pressing at the exact centre starts from zero, so the value returned comes from the drag
    // alone. The pointer stays down until Release().
    events().PointerDown(0, {150, 150});
    events().PointerMove(0, at);
    Frames(1);
    return {stick->Horizontal(), stick->Vertical()};
  }
  void Release() {
    events().PointerUp(0, {150, 150});
    Frames(1);
  }
  Joystick* stick = nullptr;
  RectTransform* handle = nullptr;
};

TEST_F(JoystickTest, ValuesFollowThePointerFromTheCentre) {
  struct Case {
    const char* what;
    Vec2 at, expected;
  };
  // On the diagonal the offset is (300, 300), or (3, 3) in radii; cut to length 1 it becomes
  // (√0.5, √0.5), about 0.707 each. Limiting the axes separately would give (1, 1).
  const float d = std::sqrt(0.5f);
  const Case cases[] = {
      {"centre", {150, 150}, {0, 0}},
      {"full right", {250, 150}, {1, 0}},
      {"half down", {150, 100}, {0, -0.5f}},
      {"beyond the rim to the left", {-250, 150}, {-1, 0}},
      {"beyond the rim on the diagonal", {450, 450}, {d, d}},
      {"a small move counts at once", {153, 150}, {0.03f, 0}},
  };
  for (const Case& c : cases) {
    Vec2 v = HoldAt(c.at);
    EXPECT_NEAR(v.x, c.expected.x, 1e-4) << c.what;
    EXPECT_NEAR(v.y, c.expected.y, 1e-4) << c.what;
    Release();
    EXPECT_EQ(stick->Horizontal(), 0) << "let go: " << c.what;
    EXPECT_EQ(stick->Vertical(), 0) << "let go: " << c.what;
  }
}

TEST_F(JoystickTest, DeadZoneReadsSmallInputsAsNothing) {
  stick->deadZone = 0.2f;
  // 15 of 100 units is 0.15, below the zone. The later 25 units read as a plain 0.25: values past
  // the zone are not rescaled, which would have given (0.25 − 0.2) / 0.8 = 0.0625.
  EXPECT_EQ(HoldAt({165, 150}), (Vec2{0, 0}));
  events().PointerMove(0, {150, 175});
  Frames(1);
  EXPECT_NEAR(stick->Vertical(), 0.25f, 1e-5);
}

TEST_F(JoystickTest, HandleShowsTheInputWithinItsRange) {
  HoldAt({350, 150});
  EXPECT_EQ(handle->anchoredPosition, (Vec2{100, 0}));
  // The handle's offset is value × radius × range, here 1 × 100 × 0.5 = 50. The reported value is
  // not affected, and a frame without new pointer events is enough to move the handle.
  stick->handleRange = 0.5f;
  Frames(1);
  EXPECT_EQ(handle->anchoredPosition, (Vec2{50, 0}));
  Release();
  EXPECT_EQ(handle->anchoredPosition, (Vec2{0, 0}));
}

TEST_F(JoystickTest, SetInputOverridesUntilCleared) {
  stick->SetInput({0, -3});
  EXPECT_EQ(stick->Value(), (Vec2{0, -1})) << "clamped to length 1";
  EXPECT_EQ(HoldAt({250, 150}), (Vec2{0, -1})) << "the finger does not count meanwhile";
  // The finger is still down at the right rim, so its value comes back at once, without another
  // frame.
  stick->ClearInput();
  EXPECT_EQ(stick->Value(), (Vec2{1, 0}));
  Release();

  Joystick::SetScriptedInput(Vec2{0.5f, 0.5f});
  EXPECT_EQ(stick->Value(), (Vec2{0.5f, 0.5f}));
  Frames(1);
  EXPECT_EQ(handle->anchoredPosition, (Vec2{50, 50}));
  Joystick::SetScriptedInput(std::nullopt);
  EXPECT_EQ(stick->Value(), (Vec2{0, 0}));
}

TEST_F(JoystickTest, OnlyThePointerThatTookItSteers) {
  HoldAt({250, 150});
  // The second finger also lands on the stick and drags to its lower rim; if it counted, the value
  // would be (0, −1).
  events().PointerDown(1, {150, 100});
  events().PointerMove(1, {150, 50});
  Frames(1);
  EXPECT_EQ(stick->Value(), (Vec2{1, 0}));
  events().PointerUp(1, {150, 50});
  Frames(1);
  EXPECT_TRUE(stick->Held());
  // No frame runs after this, so hiding the stick must drop the pointer immediately.
  stick->gameObject()->SetActive(false);
  EXPECT_FALSE(stick->Held());
  EXPECT_EQ(stick->Value(), (Vec2{0, 0})) << "hidden, it lets go";
}

}  // namespace
