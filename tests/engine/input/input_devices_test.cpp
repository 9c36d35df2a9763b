/*
 * Feeds SDL events and scripted presses into InputDevices and checks the two things it offers: the
 * current state of controls and sticks, and a queue of press and release changes. State is
 * readable at once, while the queue fills until it is taken, which empties it. The instance is
 * shared, so the fixture resets it around each test. The last tests cover the text paths that name
 * controls.
 */
#include "engine/input/input_devices.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Reset leaves a "release all" in the queue, so tests that compare the queue start by calling
// Changes() once to discard it.
class InputDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override { Devices().Reset(); }
  void TearDown() override { Devices().Reset(); }
  static InputDevices& Devices() { return InputDevices::Get(); }

  // The event is zeroed first, so fields a test does not set have a defined value.
  static SDL_Event Key(Uint32 type, SDL_Scancode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = key;
    event.key.repeat = repeat;
    return event;
  }
  // The pad id lets a test act as several gamepads at once.
  static SDL_Event Button(Uint32 type, SDL_JoystickID pad, SDL_GameControllerButton button) {
    SDL_Event event{};
    event.type = type;
    event.cbutton.which = pad;
    event.cbutton.button = static_cast<Uint8>(button);
    return event;
  }
  static SDL_Event Axis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.which = pad;
    event.caxis.axis = static_cast<Uint8>(axis);
    event.caxis.value = value;
    return event;
  }
  // The changes since the last call, as "+path" and "-path".
  static std::vector<std::string> Changes() {
    std::vector<std::string> seen;
    // Taking the changes empties the queue. A release-all is kept apart because it stands for no
    // single control and so is logged without a path.
    for (const InputChange& change : Devices().TakeChanges()) {
      if (change.kind == InputChange::Kind::ReleaseAll)
        seen.push_back("release all");
      else
        seen.push_back((change.kind == InputChange::Kind::Press ? "+" : "-") + change.control.Path());
    }
    return seen;
  }
};

// HandleEvent returns true for key events it understands, even if they change nothing. Three downs
// and one up thus give four times true but just one press and one release in the queue.
TEST_F(InputDevicesTest, KeyEventsBecomeQueuedChangesWithoutRepeats) {
  Changes();
  EXPECT_TRUE(Devices().HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_KP_4)));
  EXPECT_TRUE(Devices().HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_KP_4, 1)));
  EXPECT_TRUE(Devices().HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_KP_4)));  // a second down without an up
  EXPECT_TRUE(Devices().IsPressed(InputControl::Key(SDL_SCANCODE_KP_4)));
  EXPECT_TRUE(Devices().HandleEvent(Key(SDL_KEYUP, SDL_SCANCODE_KP_4)));
  EXPECT_FALSE(Devices().IsPressed(InputControl::Key(SDL_SCANCODE_KP_4)));
  EXPECT_EQ(Changes(), (std::vector<std::string>{"+<Keyboard>/numpad4", "-<Keyboard>/numpad4"}));
  EXPECT_TRUE(Changes().empty());
}

// The scancode is translated on the way down and on the way up. Otherwise escape would stay held
// after the back key is let go.
TEST_F(InputDevicesTest, AndroidBackKeyIsEscape) {
  Changes();
  Devices().HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK));
  EXPECT_TRUE(Devices().IsPressed(InputControl::Key(SDL_SCANCODE_ESCAPE)));
  Devices().HandleEvent(Key(SDL_KEYUP, SDL_SCANCODE_AC_BACK));
  EXPECT_EQ(Changes(), (std::vector<std::string>{"+<Keyboard>/escape", "-<Keyboard>/escape"}));
}

// False means the event was not taken, and nothing is queued for it. That includes a key event
// whose key has no control name.
TEST_F(InputDevicesTest, OtherEventsAreNotThisLayers) {
  Changes();
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  EXPECT_FALSE(Devices().HandleEvent(mouse));
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  EXPECT_FALSE(Devices().HandleEvent(finger));
  EXPECT_FALSE(Devices().HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_AUDIOMUTE)));  // no control name
  EXPECT_TRUE(Changes().empty());
}

// Pads 3 and 5 and the scripted PressButton count as three separate holders. The first down queues
// the press; the later downs and the first two releases change nothing. The release is queued when
// pad 5, the last holder, lets go.
TEST_F(InputDevicesTest, ButtonIsHeldWhileAnyPadHoldsIt) {
  Changes();
  Devices().HandleEvent(Button(SDL_CONTROLLERBUTTONDOWN, 3, SDL_CONTROLLER_BUTTON_X));
  Devices().HandleEvent(Button(SDL_CONTROLLERBUTTONDOWN, 5, SDL_CONTROLLER_BUTTON_X));
  Devices().PressButton(SDL_CONTROLLER_BUTTON_X);
  Devices().HandleEvent(Button(SDL_CONTROLLERBUTTONUP, 3, SDL_CONTROLLER_BUTTON_X));
  Devices().ReleaseButton(SDL_CONTROLLER_BUTTON_X);
  EXPECT_TRUE(Devices().IsPressed(InputControl::Button(SDL_CONTROLLER_BUTTON_X)));
  Devices().HandleEvent(Button(SDL_CONTROLLERBUTTONUP, 5, SDL_CONTROLLER_BUTTON_X));
  EXPECT_FALSE(Devices().IsPressed(InputControl::Button(SDL_CONTROLLER_BUTTON_X)));
  EXPECT_EQ(Changes(), (std::vector<std::string>{"+<Gamepad>/buttonWest", "-<Gamepad>/buttonWest"}));
}

TEST_F(InputDevicesTest, ResetLetsGoOfEverythingAndDropsTheQueue) {
  Changes();
  Devices().PressKey(SDL_SCANCODE_ESCAPE);
  Devices().PressButton(SDL_CONTROLLER_BUTTON_A);
  Devices().Reset();
  EXPECT_FALSE(Devices().IsPressed(InputControl::Key(SDL_SCANCODE_ESCAPE)));
  EXPECT_FALSE(Devices().IsPressed(InputControl::Button(SDL_CONTROLLER_BUTTON_A)));
  // The two presses above are gone from the queue, replaced by a single change.
  EXPECT_EQ(Changes(), (std::vector<std::string>{"release all"}));
  Devices().PressKey(SDL_SCANCODE_ESCAPE);  // held again: a fresh change
  EXPECT_EQ(Changes(), (std::vector<std::string>{"+<Keyboard>/escape"}));
}

TEST_F(InputDevicesTest, LeftStickReadsUpAsPositiveWithADeadZone) {
  struct Case {
    Sint16 x, y;
    Vec2 reading;
  };
  // With a dead zone of 0.2, 16384 is about 0.5 of full, and (0.5 - 0.2) / (1 - 0.2) gives 0.375.
  // The rest position has a length of about 0.18 and reads as zero. The corner has a length of
  // about 1.41 and is cut to 1, which leaves 0.7071 on each axis.
  const Case cases[] = {
      {0, 0, {0, 0}},
      {5000, -3000, {0, 0}},             // a rest just off centre, within the dead zone
      {32767, 0, {1, 0}},                 // full right
      {-32768, 0, {-1, 0}},               // SDL's far end reads as a full push too
      {0, -32767, {0, 1}},                // SDL's y points down
      {16384, 0, {0.375f, 0}},            // half way: the reading starts from 0 at the zone's edge
      {32767, 32767, {0.7071f, -0.7071f}},  // a corner is no longer than full
  };
  Changes();
  for (const Case& c : cases) {
    // Both axes are sent for every case so that no value lingers from the one before.
    Devices().HandleEvent(Axis(2, SDL_CONTROLLER_AXIS_LEFTX, c.x));
    Devices().HandleEvent(Axis(2, SDL_CONTROLLER_AXIS_LEFTY, c.y));
    Vec2 v = Devices().LeftStick(0.2f);
    EXPECT_NEAR(v.x, c.reading.x, 1e-3f) << c.x << "," << c.y;
    EXPECT_NEAR(v.y, c.reading.y, 1e-3f) << c.x << "," << c.y;
  }
  EXPECT_TRUE(Changes().empty()) << "axes are read, not queued as presses";
}

TEST_F(InputDevicesTest, TheStickPushedFurthestOfTwoPadsWinsAndResetCentresAll) {
  Devices().HandleEvent(Axis(3, SDL_CONTROLLER_AXIS_LEFTX, 32767));
  Devices().HandleEvent(Axis(5, SDL_CONTROLLER_AXIS_LEFTX, -16000));
  Devices().HandleEvent(Axis(5, SDL_CONTROLLER_AXIS_RIGHTX, -32767));  // the right stick does not steer
  EXPECT_EQ(Devices().LeftStick(0), Vec2(1, 0));
  Devices().HandleEvent(Axis(3, SDL_CONTROLLER_AXIS_LEFTX, 0));
  // With pad 3 centred, pad 5 takes over at about -0.488. A dead zone of 0 leaves the value
  // unscaled.
  EXPECT_NEAR(Devices().LeftStick(0).x, -16000 / 32767.0f, 1e-4f);
  Devices().SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -1);  // the scripted pad, up
  // The scripted pad's full push beats pad 5, and the sticks are not mixed: x is 0 even though pad
  // 5 is still held to the left.
  EXPECT_EQ(Devices().LeftStick(0), Vec2(0, 1));
  Devices().Reset();
  EXPECT_EQ(Devices().LeftStick(0), Vec2(0, 0));
}

// A virtual pad of SDL's stands for a real one being plugged in and pulled out.
TEST_F(InputDevicesTest, HotPluggedPadIsOpenedAndItsButtonsReleasedWhenPulled) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  // Refreshes the controllers, then hands the waiting SDL events to the devices, which learn of
  // pads coming and going this way.
  auto pump = [] {
    SDL_GameControllerUpdate();
    SDL_Event event;
    while (SDL_PollEvent(&event)) Devices().HandleEvent(event);
  };
  // Takes in pads already connected to the machine, so the counts below are compared with this
  // number and not with zero.
  pump();
  int before = Devices().GamepadCount();

  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // With an axis and a button for each controller constant, the constants can serve as the virtual
  // joystick's own indices below.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Test pad";
  int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  pump();
  EXPECT_EQ(Devices().GamepadCount(), before + 1);
  Changes();

  // A handle of the test's own for setting the virtual state. SDL counts the opens, so closing it
  // later does not close the pad for the devices.
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 1);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  pump();
  EXPECT_TRUE(Devices().IsPressed(InputControl::Button(SDL_CONTROLLER_BUTTON_B)));
  EXPECT_EQ(Devices().LeftStick(0.2f), Vec2(1, 0));
  SDL_JoystickClose(stick);

  // The test sends no button-up before detaching, so the release expected below has to follow from
  // the pad's removal.
  SDL_JoystickDetachVirtual(index);
  pump();
  EXPECT_EQ(Devices().GamepadCount(), before);
  EXPECT_FALSE(Devices().IsPressed(InputControl::Button(SDL_CONTROLLER_BUTTON_B)));
  EXPECT_EQ(Devices().LeftStick(0), Vec2(0, 0)) << "a pad pulled out pushes no more";
  EXPECT_EQ(Changes(), (std::vector<std::string>{"+<Gamepad>/buttonEast", "-<Gamepad>/buttonEast"}));

  // The pads are closed first because their handles belong to the subsystem that is shut down
  // next.
  Devices().CloseGamepads();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// A path must lead back to the control it came from. Keys without a name are skipped, whereas
// gamepad buttons get no such exemption, so one without a path would fail here.
TEST(InputControlPath, EveryNamedControlRoundTrips) {
  int named = 0;
  for (int key = 0; key < SDL_NUM_SCANCODES; ++key) {
    InputControl control = InputControl::Key(static_cast<SDL_Scancode>(key));
    if (!control.HasName()) continue;
    ++named;
    EXPECT_EQ(InputControl::FromPath(control.Path()), control) << control.Path();
  }
  EXPECT_GE(named, 104);  // a full-size keyboard
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
    InputControl control = InputControl::Button(static_cast<SDL_GameControllerButton>(button));
    EXPECT_EQ(InputControl::FromPath(control.Path()), control) << control.Path();
  }
}

// Lookup is exact: the device must match the control, and the angle brackets and letter case
// count. The digit4 key is the one in the top row, distinct from numpad4, and a control name may
// itself contain a slash, as in dpad/left.
TEST(InputControlPath, NamesOfTheGamesBindings) {
  struct Case {
    const char* path;
    std::optional<InputControl> control;
  };
  const Case cases[] = {
      {"<Keyboard>/numpad4", InputControl::Key(SDL_SCANCODE_KP_4)},
      {"<Keyboard>/numpad6", InputControl::Key(SDL_SCANCODE_KP_6)},
      {"<Keyboard>/escape", InputControl::Key(SDL_SCANCODE_ESCAPE)},
      {"<Keyboard>/digit4", InputControl::Key(SDL_SCANCODE_4)},
      {"<Gamepad>/buttonSouth", InputControl::Button(SDL_CONTROLLER_BUTTON_A)},
      {"<Gamepad>/buttonEast", InputControl::Button(SDL_CONTROLLER_BUTTON_B)},
      {"<Gamepad>/buttonWest", InputControl::Button(SDL_CONTROLLER_BUTTON_X)},
      {"<Gamepad>/buttonNorth", InputControl::Button(SDL_CONTROLLER_BUTTON_Y)},
      {"<Gamepad>/dpad/left", InputControl::Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)},
      {"<Keyboard>/buttonWest", std::nullopt},
      {"<Gamepad>/numpad4", std::nullopt},
      {"<Mouse>/leftButton", std::nullopt},
      {"<Keyboard>", std::nullopt},
      {"<Keyboard>/", std::nullopt},
      {"Keyboard/escape", std::nullopt},
      {"<keyboard>/Escape", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(InputControl::FromPath(c.path), c.control) << c.path;
}

}  // namespace
