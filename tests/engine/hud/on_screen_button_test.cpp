/*
 * Presses an on-screen button with simulated fingers and checks that the gamepad control it stands
 * for is held exactly as long. The button writes to the shared InputDevices, which the fixture
 * resets on both sides of a test so that no held control leaks into the next.
 */
#include "engine/hud/on_screen_button.h"

#include <gtest/gtest.h>

#include "engine/hud/image.h"
#include "engine/input/input_actions.h"
#include "engine/input/input_devices.h"
#include "hud/hud_fixture.h"

using namespace eng;

namespace {

class OnScreenButtonTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    InputDevices::Get().Reset();
    GameObject* canvas = AddCanvas();
    button = AddBox("Fire", canvas, {1000, 50, 200, 200});
    button->AddComponent<Image>();
    button->AddComponent<OnScreenButton>()->controlPath = "<Gamepad>/buttonWest";
  }
  void TearDown() override {
    InputDevices::Get().Reset();
    HudTest::TearDown();
  }
  // Must name the same control as the controlPath given in SetUp: the west button is SDL's X.
  bool Held() const {
    return InputDevices::Get().IsPressed(InputControl::Button(SDL_CONTROLLER_BUTTON_X));
  }
  GameObject* button = nullptr;
};

TEST_F(OnScreenButtonTest, HoldsItsControlWhileAFingerIsDownAndLetsGoWhenItGoes) {
  events().PointerDown(2, {1100, 150});
  Frames(1);
  EXPECT_TRUE(Held());
  events().PointerDown(0, {100, 100});  // another finger elsewhere changes nothing
  Frames(1);
  EXPECT_TRUE(Held());
  events().PointerUp(2, {1100, 150});
  Frames(1);
  EXPECT_FALSE(Held());

  events().PointerDown(2, {1100, 150});
  Frames(1);
  // The finger is still down and no frame follows, so deactivation itself has to release the
  // control.
  button->SetActive(false);
  EXPECT_FALSE(Held()) << "a button that goes away lets its control go";
}

}  // namespace
