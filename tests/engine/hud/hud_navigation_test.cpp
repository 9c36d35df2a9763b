/*
 * Drives the HUD focus with simulated keys and gamepad buttons and checks which control holds it
 * and what a submit does. A test sets a control on InputDevices, runs frames so that HudNavigation
 * takes it in, then reads the focus by object name. The input devices are a shared singleton, so
 * the fixture resets them before and after a test. Clicked buttons hide themselves, which makes a
 * click visible as an object that can no longer be found.
 */
#include "engine/hud/hud_navigation.h"

#include <gtest/gtest.h>

#include "engine/hud/button.h"
#include "engine/hud/toggle.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_devices.h"
#include "hud/hud_fixture.h"

using eng::HudNavigation;
using eng::InputControl;

namespace {

// A column of three buttons with a toggle to the right of the middle one:
//   Top
//   Middle  Switch
//   Bottom
class HudNavigationTest : public HudTest {
 protected:
  // Positions are offsets from the screen's centre, (400, 300), because the layout's default
  // anchors are used. Creation order matters too: Top is made first, and the first move with
  // nothing focused goes to the first control that can take it.
  void SetUp() override {
    HudTest::SetUp();
    eng::InputDevices::Get().Reset();
    canvas_ = AddCanvas();
    for (auto [name, y] : {std::pair{"Top", 120.0f}, {"Middle", 0.0f}, {"Bottom", -120.0f}})
      AddButton(name, {0, y});
    eng::GameObject* sw = AddElement("Switch", canvas_, {.position = {250, 10}});
    toggle_ = sw->AddComponent<eng::Toggle>();
  }
  // The update comes after the reset, so that the input system sees the devices in their reset
  // state before the engine is torn down.
  void TearDown() override {
    eng::InputDevices::Get().Reset();
    eng::InputSystem::Update();
    HudTest::TearDown();
  }
  // The click list has the button deactivate its own object, so scene().Find(name) returns null
  // once it has been clicked.
  eng::Button* AddButton(const std::string& name, eng::Vec2 at) {
    auto* b = AddElement(name, canvas_, {.position = at, .size = {200, 80}})->AddComponent<eng::Button>();
    b->onClick.push_back({.target = b->gameObject(), .component = "GameObject", .method = "SetActive", .argument = eng::Json(false)});
    return b;
  }
  // Takes one frame with the control down and one with it up. Without the second frame, a repeated
  // Press of the same control could look like one long hold.
  void Press(InputControl c) {
    eng::InputDevices::Get().SetControl(c, true);
    Frames(1);
    eng::InputDevices::Get().SetControl(c, false);
    Frames(1);
  }
  // An empty string stands for no focus, so tests can compare names without a null check.
  std::string Focused() {
    eng::Selectable* s = HudNavigation::Get().focused();
    return s ? s->name() : "";
  }
  eng::GameObject* canvas_ = nullptr;
  eng::Toggle* toggle_ = nullptr;
};

const InputControl kUp = InputControl::Key(SDL_SCANCODE_UP), kDown = InputControl::Key(SDL_SCANCODE_DOWN),
                   kRight = InputControl::Key(SDL_SCANCODE_RIGHT), kLeft = InputControl::Key(SDL_SCANCODE_LEFT),
                   kEnter = InputControl::Key(SDL_SCANCODE_RETURN);

TEST_F(HudNavigationTest, ArrowsAndTheDpadMoveTheFocusToTheNearestAhead) {
  Frames(1);
  EXPECT_EQ(Focused(), "");
  // Each row starts from the focus the row before left, so the order of the rows is part of the
  // test. From Switch, left picks Middle, 10 units off its height, over Top and Bottom, which are
  // 110 and 130 off.
  const std::pair<InputControl, const char*> moves[] = {
      {kDown, "Top"},  // the first move takes the first made
      {kDown, "Middle"},
      {kRight, "Switch"},
      {kRight, "Switch"},  // nothing further right
      {kLeft, "Middle"},
      {InputControl::Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), "Bottom"},
      {kUp, "Middle"},
      {kUp, "Top"},
      {kUp, "Top"},
  };
  for (auto [control, expected] : moves) {
    Press(control);
    EXPECT_EQ(Focused(), expected);
  }
}

TEST_F(HudNavigationTest, SubmitPressesTheFocusedButtonOrFlipsTheToggle) {
  Press(kDown);
  ASSERT_EQ(Focused(), "Top");
  Press(InputControl::Button(SDL_CONTROLLER_BUTTON_A));
  EXPECT_EQ(scene().Find("Top"), nullptr) << "its click hid it";
  Press(kDown);
  EXPECT_EQ(Focused(), "Middle") << "with the focused button gone the focus starts again from the first";
  Press(kRight);
  Press(kEnter);
  EXPECT_TRUE(toggle_->isOn);
  Press(InputControl::Key(SDL_SCANCODE_SPACE));
  EXPECT_FALSE(toggle_->isOn);
}

TEST_F(HudNavigationTest, OnlyWhatAPointerCouldPressTakesTheFocus) {
  scene().Find("Middle")->GetComponent<eng::Button>()->interactable = false;
  scene().Find("Top")->GetComponent<eng::Button>()->interactable = false;
  // A panel over the bottom button hides it from the pointer and so from the keys.
  AddElement("Cover", canvas_, {.position = {0, -120}, .size = {300, 100}});
  Press(kDown);
  EXPECT_EQ(Focused(), "Switch") << "neither the dead buttons nor the covered bottom";
  Press(kDown);
  EXPECT_EQ(Focused(), "Switch");
  toggle_->interactable = false;
  Press(kEnter);
  EXPECT_FALSE(toggle_->isOn);
  engine().NewEmptyScene();
  EXPECT_EQ(HudNavigation::Get().focused(), nullptr) << "the focus goes with its scene";
}

TEST_F(HudNavigationTest, TapsThatBeginAndEndBetweenTwoFramesEachCount) {
  // A slow frame can hold several key events: each tap moves once.
  for (int tap = 0; tap < 2; ++tap) {
    // With no focus at the start, the first tap lands on Top and the second on Middle. Looking
    // just at the control's state at frame time would miss both, as it is up again by then.
    eng::InputDevices::Get().SetControl(kDown, true);
    eng::InputDevices::Get().SetControl(kDown, false);
  }
  Frames(1);
  EXPECT_EQ(Focused(), "Middle");
  eng::InputDevices::Get().SetControl(kEnter, true);
  eng::InputDevices::Get().SetControl(kEnter, false);
  Frames(1);
  EXPECT_EQ(scene().Find("Middle"), nullptr) << "the short Enter pressed the focused button";
  eng::InputDevices::Get().SetControl(kDown, true);
  // Middle is hidden by now, so a move repeated in each of the three frames would have gone on
  // from Top to Bottom.
  Frames(3);
  EXPECT_EQ(Focused(), "Top") << "a held key moves once (to the first again), not once a frame";
  eng::InputDevices::Get().SetControl(kDown, false);
}

}  // namespace
